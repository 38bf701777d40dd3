/*
 * Starts the game on a set of system services and tears it down again. HollenbyExec checks the
 * resources folder, builds the platform data and the platform, passes command-line settings on,
 * then queues the game's main function as a one-shot timer and runs the loop until that timer asks
 * it to quit. The platform is built before the configuration and display calls, and window and
 * sound are requested before the timer fires.
 */
#include "mac/hollenbyexec.h"

#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "gl/gldisplayhandler.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "sys/syslog.h"
#include "sys/system.h"

namespace {

// The version of the build, "1.0" unless the build names one.
#ifndef QUILLON_VERSION
#define QUILLON_VERSION "1.0"
#endif

// The application event loop: runs one-shot timers until asked to quit.
class TApplicationLoop
{
public:
  void InstallTimer(std::function<void()> fire) { mTimers.push_back(fire); }
  void Quit() { mQuit = true; }
  void Run(TPlatformData* data)
  {
    while (!mQuit)
    {
      if (!mTimers.empty())
      {
        // The timer is copied out and removed before it fires, so it runs once and may install
        // another timer without disturbing the one being run.
        std::function<void()> fire = mTimers.front();
        mTimers.erase(mTimers.begin());
        fire();
        continue;
      }
      // Nothing left to start: the loop only ends with the game.
      if (data->IsExitRequested()) break;
      data->System().Events().Sleep(1);
    }
  }

private:
  std::vector<std::function<void()>> mTimers;
  bool mQuit = false;
};

}  // namespace

str JoinCommandLine(int argc, char** argv)
{
  str line;
  // Starts at 1 to leave out the program name; the arguments a and b give "a b " with the trailing
  // blank kept.
  for (int i = 1; i < argc && argv; ++i)
  {
    line += argv[i];
    line += " ";
  }
  return line;
}

bool FindCheatCode(int argc, char** argv, str* code)
{
  bool found = false;
  for (int i = 1; i < argc && argv; ++i)
  {
    const char* at = argv[i] ? strstr(argv[i], "--cheat") : nullptr;
    if (!at) continue;
    // The character after the switch (normally '=') is skipped, but never the end.
    const char* rest = at + 7;
    // For --cheat=abc the pointer moves from the = to abc; a bare --cheat still counts as found
    // and yields an empty code.
    if (*rest) ++rest;
    if (code) *code = rest;
    found = true;
  }
  return found;
}

int HollenbyExec(int argc, char** argv, TMainFunction main, bool unused)
{
  return HollenbyExec(argc, argv, main, unused, nullptr);
}

int HollenbyExec(int argc, char** argv, TMainFunction main, bool unused,
                 std::unique_ptr<sys::TSystem> system)
{
  TPlatform* platform = nullptr;
  try
  {
    if (!system) system = sys::TSystem::CreateDesktop(argc, argv, QUILLON_VERSION);
    // Without its data the program would only show a window of missing texts.
    const sys::TProductInfo& product = system->Product();
    if (product.resourcesFolder.empty() && !product.resourcesSought.empty())
    {
      std::string line = product.name + ": cannot start: no assets folder in ";
      for (size_t i = 0; i < product.resourcesSought.size(); ++i)
        line += (i ? " nor in " : "") + product.resourcesSought[i];
      sys::WriteErrorLine(line.c_str());
      return 2;
    }
    TPlatformData* data = new TPlatformData(argc, argv, unused, std::move(system));
    platform = new TPlatform(data);
    TRenderer::GetInstance();

    str commandLine = JoinCommandLine(argc, argv);
    str cheat;
    if (FindCheatCode(argc, argv, &cheat)) TPlatform::SetConfig(kCheatCode, cheat);

    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->RebuildDisplay();

    str corvell = TPlatform::GetConfig("CorvellUnicode", str());
    // A non-empty CorvellUnicode setting wins: the UTF-8 mode is then not even read, so the two
    // flags are never both true.
    int utf8 = corvell.length() ? 0 : TPlatform::GetConfig(TPlatform::kUTF8Mode, str()).to_int();
    if (corvell.length() || utf8) data->SetTextInputMode(corvell.length() != 0, utf8 != 0);

    TApplicationLoop loop;
    // The locals are captured by reference, which holds because the loop runs inside their scope.
    // Quit follows the return of main, so the loop ends without another pass.
    loop.InstallTimer([&]() {
      main(TPlatform::GetInstance(), commandLine.c_str());
      loop.Quit();
    });
    platform->CreateApplicationWindow();
    platform->InitSound();
    loop.Run(data);

    delete platform;
    platform = nullptr;
    return 0;
  }
  catch (...)
  {
    sys::WriteErrorLine("Unhandled exception");
    return 1;
  }
}
