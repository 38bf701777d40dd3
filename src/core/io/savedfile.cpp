/*
 * Reads saved files whole and moves damaged ones out of the way. ReadSavedFile sorts what it finds
 * by kind and size before opening anything; KeepDamagedFile works by name alone, so it can follow
 * a damaged result without the bytes. Neither keeps state between calls.
 */
#include "core/io/savedfile.h"

#include "core/io/file.h"
#include "core/base/log.h"

eSavedFile ReadSavedFile(const str& name, unsigned long maxBytes, std::vector<char>* bytes,
                         str* why)
{
  bytes->clear();
  *why = str();
  unsigned long long size = 0;
  switch (TFile::Kind(name, &size))
  {
    case TFile::kMissing:
      return kSavedMissing;
    case TFile::kFolder:
      *why = "is a folder, not a file";
      return kSavedDamaged;
    case TFile::kOther:
      *why = "is not a regular file";
      return kSavedDamaged;
    case TFile::kRegular:
      break;
  }
  // Past this check the size fits an unsigned long, so the cast for the read cuts nothing off.
  if (size > maxBytes)
  {
    *why = str::getFormatted("holds %llu bytes, more than the %lu read", size, maxBytes);
    return kSavedDamaged;
  }
  TFile* f = hb_open(name.c_str(), kFileRead);
  if (!f) return kSavedMissing;
  bytes->resize(size_t(size));
  unsigned long got = size > 0 ? f->Read(bytes->data(), (unsigned long)size) : 0;
  hb_close(f);
  if (got != size)
  {
    *why = "does not read whole";
    bytes->clear();
    return kSavedDamaged;
  }
  return size == 0 ? kSavedEmpty : kSavedRead;
}

bool KeepDamagedFile(const str& name, const char* what)
{
  for (int i = 0; i < kKeptDamagedCopies; ++i)
  {
    str copy = name + ".bad";
    if (i > 0) copy += str::getFormatted(".%d", i);
    switch (TFile::MoveToFreeName(name, copy))
    {
      case TFile::kMoved:
        WriteDbg("%s: the damaged %s was kept as %s", what, name.c_str(), copy.c_str());
        return true;
      case TFile::kNameTaken:
        // Goes on with the loop, not just the switch: with name.bad taken, i = 1 tries name.bad.1,
        // and so on up to name.bad.4.
        continue;
      case TFile::kNotMoved:
        // Nothing left to keep when the file has gone meanwhile.
        if (TFile::Kind(name, nullptr) == TFile::kMissing) return true;
        return false;
    }
  }
  WriteDbg("%s: %d damaged copies of %s are kept already; this one is not kept", what,
           kKeptDamagedCopies, name.c_str());
  return true;
}
