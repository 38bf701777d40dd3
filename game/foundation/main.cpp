// The game's entry: its identity in the configuration table, then the framework, which
// calls Main once the window, renderer and script layer stand.
#include "core/app/gamestatelog.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/audiomanager.h"
#include "foundation/gameloop.h"
#include "foundation/gamenames.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/statistics.h"
#include "foundation/utils.h"
#include "level/gvroomcontract.h"
#include "mac/debug.h"
#include "mac/hollenbyexec.h"
#include "restaurant/gvrestaurantcontract.h"
#include "sys/system.h"
#include "windowtypes.h"

// The build setting GASTROVA_ENCRYPTION_KEY: it keys the preference and hiscore files, so
// builds that share saves share it. It hides the files from casual reading, no more.
#ifndef GASTROVA_ENCRYPTION_KEY
#error "GASTROVA_ENCRYPTION_KEY is set by the build"
#endif

namespace {

const char* const kMainScript = "scripts/mainloop.lua";

void QuillonInit()
{
  TPlatform::SetConfig(TPlatform::kGameName, "gastrova");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, GASTROVA_ENCRYPTION_KEY);
  TPlatform::SetConfig(TPlatform::kHBGameHandle, HBGAMEHANDLE);
  for (int i = 0; i < kGameModeCount; ++i)
    TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kHBGameModeName, i + 1), HBGAMEMODENAMES[i]);
  for (int i = 0; i < kGameMedalCount; ++i)
    TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kHBGameMedalName, i + 1), HBGAMEMEDALNAMES[i]);
}

void Main(TPlatform* platform, const char*)
{
  TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
  // The test hook sees the session's commands from the first one on.
  TGameStateLog::InstallFromEnvironment();
  TMetrics::Initialize();
  // Without its texts the game still runs, its labels in place of them; say why once.
  if (!TFile::Exists("strings.xml")) WriteDbg("String table strings.xml is missing; labels show in place of texts");
  if (TStringTable* strings = platform->GetStringTable())
    platform->SetWindowTitle(strings->GetString("windowtitle", "", "", "", "", ""));

  TResourceManager::Create();
  TSettings::CreateSettings()->InitGameToSettings();
  TAudioManager::Create();
  TUtils::Create();
  TSpriteHolder::Create();
  TResourceManager* resources = TResourceManager::GetInstance();
  resources->LoadCursors();
  platform->SetCursor(resources->GetCursor(TResourceManager::kCursorArrow), TPoint{1, 1}, false);

  // The level builds the restaurants' objects through this contract only.
  TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TGVRestaurantContract));
  TWindowManager* windows = TWindowManager::GetInstance();
  RegisterGameWindowTypes(windows);
  windows->GetScript()->RunScript(kMainScript);

  TPlatformLoopHost host(platform);
  TGameLoop(&host).Run(platform);

  TSpriteHolder::Delete();
  TSettings::DeleteSettings();
  TUtils::Delete();
  TAudioManager::Delete();
  TResourceManager::Delete();
  TStatistics::Delete();
}

}  // namespace

// The whole program on the given OS services (the desktop ones when null): the campaign
// test program runs the game through it on its own clock and event source.
int RunGastrova(int argc, char** argv, std::unique_ptr<sys::TSystem> system)
{
  QuillonInit();
  return HollenbyExec(argc, argv, Main, false, std::move(system));
}

// The campaign test program brings its own main and compiles this file with the switch.
#ifndef GASTROVA_OWN_MAIN
int main(int argc, char** argv)
{
  return RunGastrova(argc, argv, nullptr);
}
#endif
