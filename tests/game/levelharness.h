#ifndef GASTROVA_TESTS_GAME_LEVELHARNESS_H
#define GASTROVA_TESTS_GAME_LEVELHARNESS_H

// Level play brought up headless without a test framework, for the level tests' fixture
// and the level frame benchmark alike: a headless platform over a scratch user folder,
// with its fake clock as the game-world clock and a fixed seed for its random numbers;
// the real sample configuration (the top-level assets/ folder over the generated
// resources folder when one is built) behind a resource manager; the settings with their
// player record; the sprite root, the game timers and the restaurant library's room
// contract. Needs QUILLON_SOURCE_DIR.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/app/gamestate.h"
#include "core/app/platform.h"
#include "core/asset/assetmanager.h"
#include "core/base/tasklist.h"
#include "core/gfx/renderer.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "foundation/audiomanager.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/statistics.h"
#include "foundation/utils.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "mac/platformdata.h"
#include "restaurant/gvrestaurantcontract.h"
#include "sys/system.h"
#include "sys/timesource.h"

namespace leveltest {

namespace fs = std::filesystem;

// Every scenario draws the same customers.
const unsigned kSeed = 20240611;
// The frame of the scenarios: 20 ms of game time.
const unsigned kFrameMs = 20;

// The folder holding the generated "assets", from the environment or the build; empty
// when neither names a built one.
inline std::string ResourcesDir()
{
  const char* env = std::getenv("GASTROVA_RESOURCES_DIR");
  std::string dir = env && *env ? env : std::string();
#ifdef GASTROVA_RESOURCES_DIR
  if (dir.empty()) dir = GASTROVA_RESOURCES_DIR;
#endif
  if (dir.empty() || !fs::is_directory(fs::path(dir) / "assets")) return std::string();
  return dir;
}

// The first point near at (within radius pixels, 2-pixel steps, nearest rows first)
// that holds.
inline bool FindPoint(const TVec2& at, int radius, const std::function<bool(const TPoint&)>& holds, TPoint* found)
{
  for (int r = 0; r <= radius; r += 2)
    for (int dy = -r; dy <= r; dy += 2)
      for (int dx = -r; dx <= r; dx += 2)
      {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        TPoint p{int(at.x) + dx, int(at.y) + dy};
        if (p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 600) continue;
        if (holds(p))
        {
          *found = p;
          return true;
        }
      }
  return false;
}

class TLevelHarness
{
public:
  // Everything but the scoring, which the caller makes once the level's record is set.
  // A handler given sees every command of the game-state channel; the harness owns it.
  void Start(const fs::path& userFolder, const char* key, unsigned seed, bool display,
             TGameStateHandler* handler = nullptr)
  {
    mDisplay = display;
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
      std::unique_ptr<sys::TTimeSource>(new sys::TFakeTimeSource),
      std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(userFolder.string())),
      sys::TProductInfo{"gastrova", "1.0", "", {}}));
    TPlatform::SetConfig("encryptionkey", key);
    TPlatform::SetConfig("hbgamehandle", "gastrova");
    mData = new TPlatformData(0, nullptr, false, std::move(system));
    mPlatform = new TPlatform(mData);
    mData->mRandom.Seed(seed);
    if (!TAssetManager::GetInstance()) mAssets = new TAssetManager;
    if (display)
    {
      TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
      mData->SetDisplay(TSettings::kDisplayWidth, TSettings::kDisplayHeight, false);
    }
    // The source tree's files win over the copies in the generated folder.
    std::string resources = ResourcesDir();
    if (!resources.empty()) TFile::ScanFolderForResources((fs::path(resources) / "assets").string().c_str(), ".");
    TFile::ScanFolderForResources((std::string(QUILLON_SOURCE_DIR) + "/assets").c_str(), ".");
    mPlatform->GetStringTable()->LoadStringTable("strings.xml");
    if (handler) TGameState::AddHandler(handler);

    TResourceManager::Create();
    TSettings::CreateSettings();
    TUtils::Create();
    TSpriteHolder::Create();
    TAudioManager::Create(nullptr, [] { return (TPrefs*)nullptr; });
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TGVRestaurantContract));
  }

  // The cursors and the game set of a restaurant, loaded whole; the set loaded before is
  // let go.
  void LoadGameSet(int world)
  {
    TResourceManager* manager = TResourceManager::GetInstance();
    manager->LoadCursors();
    manager->CreateGameData(world);
    while (!manager->GetLoadQueue().empty()) manager->LoadData();
    manager->UnLoadData();
  }

  // Undoes Start; the caller has dropped its level and scoring first.
  void Stop()
  {
    if (!mPlatform) return;
    TGVRoomContract::Install(nullptr);
    TAudioManager::Delete();
    TSpriteHolder::Delete();
    TUtils::Delete();
    TSettings::DeleteSettings();
    TResourceManager::Delete();
    TStatistics::Delete();
    if (mDisplay) TRenderer::ShutDown();
    delete mPlatform;
    mPlatform = nullptr;
    mData = nullptr;
    delete mAssets;
    mAssets = nullptr;
  }

  // One frame of ms milliseconds on the fake clock as the program runs it: the platform's
  // tasks (the animations among them) of the event pass and the draw pass, then the level
  // stepped with the game timer's tick as the level window does.
  void Step(TGVLevel* level, unsigned ms = kFrameMs)
  {
    Time().Advance(ms);
    mPlatform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    mPlatform->GetTaskList()->DoAll(TTask::kDrawPass);
    TUtils::GetInstance()->UpdateTimers();
    level->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
  }

  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(mData->System().Time()); }

  TPlatformData* mData = nullptr;
  TPlatform* mPlatform = nullptr;
  TAssetManager* mAssets = nullptr;

private:
  bool mDisplay = false;
};

}  // namespace leveltest

#endif
