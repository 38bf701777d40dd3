/*
 * Adapts the hb_ file functions to the callback table through which the script library reads
 * files; the pointer handed from callback to callback is the file that Open returned.
 */
#include "core/asset/scriptfilereader.h"

#include "core/io/file.h"
#include "lauxlib.h"

namespace {

void* Open(const char* name, int text)
{
  return hb_open(name, text ? kFileReadText : kFileRead);
}

size_t Read(void* file, void* buffer, size_t size)
{
  TFile* f = static_cast<TFile*>(file);
  if (hb_eof(f)) return 0;
  int n = hb_read(f, buffer, static_cast<int>(size));
  // A negative count must become 0, as the cast would turn it into a huge size.
  return n > 0 ? static_cast<size_t>(n) : 0;
}

int Error(void* file)
{
  return hb_error(static_cast<TFile*>(file));
}

void Close(void* file)
{
  hb_close(static_cast<TFile*>(file));
}

const luaL_FileReader kVirtualFileReader = {Open, Read, Error, Close};

}  // namespace

void InstallScriptFileReader()
{
  luaL_setfilereader(&kVirtualFileReader);
}
