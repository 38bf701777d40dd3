#include "core/io/savedfile.h"

#include "core/io/file.h"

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
