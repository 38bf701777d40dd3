// The framework's own program: runs the sample screens of the assets folder until the
// window is closed.
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/lua/script.h"
#include "core/io/stringtable.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "mac/event.h"
#include "mac/hollenbyexec.h"

namespace {

void Main(TPlatform* platform, const char*)
{
  TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
  if (TStringTable* strings = platform->GetStringTable())
    platform->SetWindowTitle(strings->GetString("windowtitle", "", "", "", "", ""));
  platform->SetDisplay(800, 600, false);
  TWindowManager* windows = platform->GetWindowManager();
  windows->GetScript()->RunScript("scripts/mainloop.lua");

  TEvent event = {};
  for (;;)
  {
    platform->GetEvent(&event);
    if (event.type == TEvent::kEvQuit) break;
    // No quit dialog here: closing the window ends the program.
    if (event.type == TEvent::kEvCloseRequest) platform->Exit(0);
    windows->HandleEvent(&event);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  TPlatform::SetConfig(TPlatform::kGameName, "quillon");
  return HollenbyExec(argc, argv, Main, false);
}
