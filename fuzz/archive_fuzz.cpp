// Archive reader: the input is an archive registered as a memory block, so the
// entry table and every entry are read without touching the disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/io/file.h"
#include "core/io/flatfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TFile::ShutDownFileSystem();
  TFlatFile::mFlatFiles.clear();
  std::vector<uint8_t> copy(data, data + size);
  TFile::AddMemoryFile("fuzz.hbp", copy.empty() ? (void*)"" : copy.data(), (unsigned)size);

  std::map<str, str> entries;
  TFlatFile::ReadFlatFile(entries, "fuzz.hbp");
  char buffer[512];
  for (const auto& entry : entries)
  {
    TFile::mResourceMap[entry.first] = entry.second;
    for (int mode : {kFileRead, kFileReadText})
    {
      TFile* f = hb_open(entry.first.c_str(), mode);
      if (!f) continue;
      while (hb_read(f, buffer, sizeof buffer) > 0) {}
      hb_seek(f, -3, kSeekEnd);
      hb_getc(f);
      hb_ungetc(f);
      hb_ungetc(f);
      hb_seek(f, 1, kSeekStart);
      while (hb_gets(f, buffer, 64)) {}
      hb_close(f);
    }
  }
  TFile::ShutDownFileSystem();
  TFlatFile::mFlatFiles.clear();
  return 0;
}
