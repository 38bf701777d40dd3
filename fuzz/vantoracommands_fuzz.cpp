// The session recorder's command stream. The input is lines of "key=value"
// handed to the newest handler; the first line is the stored play time
// ("time.dat", none when empty). A few keys of our own steer the run:
//   @tick=N    the clock moves on N milliseconds (wrapping at 32 bits)
//   @get=K     asks the handler for state K
//   @query     asks the four yes/no questions
//   @new       makes another handler (up to four live at once)
//   @drop=N    deletes live handler N (0 the newest)
// "commondatadir" always names the run's own folder, whatever the value.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "oslayer.h"
#include "scratchfolder.h"
#include "vantorahandler.h"

namespace {

uint32_t gNow = 0;

class TFuzzOsLayer : public TOsLayer
{
public:
  uint32_t Milliseconds() override { return gNow; }
  TLocalTime LocalTime() override { return TLocalTime{2008, 3, 7, 14, 5, 9}; }
  void StartDiagnostics(const std::string&) override {}
};

std::string gFolder;

void RemoveFiles()
{
  const char* const kFiles[] = {"/vantora.txt", "/time.dat", "/dxdiag.xml"};
  for (const char* name : kFiles) unlink((gFolder + name).c_str());
}

void RemoveFolder()
{
  RemoveFiles();
  rmdir(gFolder.c_str());
}

const std::string& Folder()
{
  if (gFolder.empty()) {
    gFolder = MakeScratchFolder();
    atexit(RemoveFolder);
  }
  return gFolder;
}

void WriteFile(const std::string& path, const std::string& content)
{
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return;
  fwrite(content.data(), 1, content.size(), file);
  fclose(file);
}

TVantoraHandler* MakeHandler()
{
  return new TVantoraHandler(std::unique_ptr<TOsLayer>(new TFuzzOsLayer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string& folder = Folder();
  RemoveFiles();
  gNow = 0;

  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  if (!lines[0].empty()) WriteFile(folder + "/time.dat", lines[0]);

  std::vector<TVantoraHandler*> handlers;  // newest last
  handlers.push_back(MakeHandler());
  handlers.back()->OnSetState("commondatadir", folder.c_str());

  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    size_t equals = line.find('=');
    std::string key = line.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    if (key == "@tick") {
      gNow += static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 10));
      continue;
    }
    if (key == "@new") {
      if (handlers.size() < 4) handlers.push_back(MakeHandler());
      continue;
    }
    if (key == "@drop") {
      if (handlers.empty()) continue;
      size_t index = strtoul(value.c_str(), nullptr, 10) % handlers.size();
      size_t at = handlers.size() - 1 - index;
      delete handlers[at];
      handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(at));
      if (TVantoraHandler::GetLiveHandler() != (handlers.empty() ? nullptr : handlers.back()))
        abort();  // the record lost the newest live handler
      continue;
    }
    if (handlers.empty()) continue;
    TVantoraHandler* handler = handlers.back();
    if (key == "@get") {
      const char* answer = handler->OnGetState(value.c_str(), value.c_str());
      if (answer != value.c_str()) abort();
    } else if (key == "@query") {
      handler->QueryRestartMode();
      handler->QueryJumpToMenu();
      handler->QueryMuteGame();
      handler->QueryReserved();
    } else if (key == "commondatadir") {
      handler->OnSetState(key.c_str(), folder.c_str());
    } else {
      handler->OnSetState(key.c_str(), value.c_str());
    }
  }
  // What the module's unload hook does with handlers the host never deleted.
  TVantoraHandler::DeleteLiveHandlers();
  if (TVantoraHandler::GetLiveHandler()) abort();
  return 0;
}
