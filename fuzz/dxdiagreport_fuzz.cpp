// The hardware report reader on whole "dxdiag.xml" files: the input is the
// report the diagnostics tool left in the data folder when the session ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "oslayer.h"
#include "scratchfolder.h"
#include "sessionlog.h"

namespace {

class TFuzzOsLayer : public TOsLayer
{
public:
  uint32_t Milliseconds() override { return 0; }
  TLocalTime LocalTime() override { return TLocalTime{2008, 3, 7, 14, 5, 9}; }
  void StartDiagnostics(const std::string&) override {}
};

std::string gFolder;

void RemoveFiles()
{
  unlink((gFolder + "/vantora.txt").c_str());
  unlink((gFolder + "/dxdiag.xml").c_str());
}

void RemoveFolder()
{
  RemoveFiles();
  rmdir(gFolder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (gFolder.empty()) {
    gFolder = MakeScratchFolder();
    atexit(RemoveFolder);
  }
  RemoveFiles();
  TFuzzOsLayer os;
  TSessionLog log(os);
  // Setting the folder removes an old report, so the tool's one comes after.
  log.SetDataDirectory(gFolder);
  FILE* file = fopen((gFolder + "/dxdiag.xml").c_str(), "wb");
  if (!file) abort();
  fwrite(data, 1, size, file);
  fclose(file);
  log.WriteDxDiagReport();
  return 0;
}
