/*
 * Saves a block of bytes by writing a temporary file and renaming it over the real one once the
 * write, flush and close have all succeeded.
 */
#include "core/io/replacefile.h"

#include "core/io/file.h"
#include "core/base/log.h"

bool WriteAndReplace(const str& temp, const str& name, const void* data, unsigned long size,
                     const char* what)
{
  TFile* f = hb_open(temp.c_str(), kFileWrite);
  if (!f)
  {
    WriteDbg("%s not saved: %s does not open for writing", what, temp.c_str());
    return false;
  }
  unsigned long written = f->Write(data, size);
  bool flushed = f->Flush();
  int closed = f->Close();
  hb_close(f);
  // The results are judged only after hb_close, so the failing path gives the handle back too.
  if (written != size || !flushed || closed != 0)
  {
    WriteDbg("%s not saved: writing %s failed (%lu of %lu bytes)", what, temp.c_str(), written,
             size);
    return false;
  }
  if (!TFile::Rename(temp, name))
  {
    WriteDbg("%s not saved: %s could not replace %s", what, temp.c_str(), name.c_str());
    return false;
  }
  return true;
}
