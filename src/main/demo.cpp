// A small start-up check of the framework until the game program exists: brings the
// facade up on the desktop services, runs one pass of the event loop and shuts down.
#include "core/platform.h"
#include "core/tasklist.h"
#include "mac/debug.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "sys/system.h"

int main(int argc, char** argv)
{
  TPlatformData* data =
      new TPlatformData(argc, argv, false, sys::TSystem::CreateDesktop(argc, argv, "0.1"));
  TPlatform* platform = new TPlatform(data);
  platform->Exit(0);
  TEvent event = {};
  while (platform->GetEvent(&event) && event.type != TEvent::kEvQuit)
    platform->GetTaskList()->DoAll(TTask::kEventLoopPass);
  WriteDbg("quillon: platform up after %u ms, shutting down", platform->Timer());
  delete platform;
  return 0;
}
