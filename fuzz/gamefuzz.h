// The game's level fuzzers: one headless platform for the whole run over the source tree's
// configuration (no textures), and each input standing for one file of it while a level of
// its restaurant is built and played for a few frames through the game's own classes.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/platform.h"
#include "core/asset/assetmanager.h"
#include "core/base/tasklist.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "foundation/audiomanager.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "level/gvscoresys.h"
#include "mac/platformdata.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/gvrestaurantcontract.h"
#include "sys/system.h"
#include "sys/timesource.h"

namespace gamefuzz {

// Every run draws the same customers.
const unsigned kSeed = 20240611;
const float kFrameSeconds = 0.1f;

inline sys::TFakeTimeSource*& Clock()
{
  static sys::TFakeTimeSource* clock = nullptr;
  return clock;
}

// Brought up on the first input and kept: the services a level needs, as the game's start
// makes them.
inline TPlatform* Platform()
{
  static TPlatform* platform = nullptr;
  if (platform) return platform;
  static char folder[] = "/tmp/gastrova-fuzz-XXXXXX";
  if (!mkdtemp(folder)) abort();
  // The player folder goes with the run; libFuzzer ends runs through exit.
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  auto* clock = new sys::TFakeTimeSource;
  Clock() = clock;
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(std::unique_ptr<sys::TTimeSource>(clock),
                                                        std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(folder)),
                                                        sys::TProductInfo{"gastrova", "1.0", ""}));
  TPlatform::SetConfig("encryptionkey", "FuzzTestKeys");
  TPlatform::SetConfig("hbgamehandle", "gastrova");
  TPlatformData* data = new TPlatformData(0, nullptr, false, std::move(system));
  platform = new TPlatform(data);
  data->mRandom.Seed(kSeed);
  if (!TAssetManager::GetInstance()) new TAssetManager;
  TFile::ScanFolderForResources(GASTROVA_ASSETS_DIR, ".");
  platform->GetStringTable()->LoadStringTable("strings.xml");
  TResourceManager::Create();
  TSettings::CreateSettings();
  TUtils::Create();
  TSpriteHolder::Create();
  TAudioManager::Create(nullptr, [] { return (TPrefs*)nullptr; });
  TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TGVRestaurantContract));
  TGVScoreSys::Create()->Init();
  return platform;
}

// The input as the file of that path (the bytes stay the caller's), that file read again,
// and the player's nodes looked up in the new trees.
inline void UseConfig(const std::string& path, const uint8_t* data, size_t size)
{
  static const uint8_t kEmpty = 0;
  TFile::AddMemoryFile(path.c_str(), const_cast<uint8_t*>(size ? data : &kEmpty), static_cast<unsigned>(size));
  // The file the last input stood for is read from the real data again first.
  static std::string last;
  TResourceManager* resources = TResourceManager::GetInstance();
  if (!last.empty() && last != path) resources->ReloadXml(last.c_str());
  last = path;
  resources->ReloadXml(path.c_str());
  TFile::AddMemoryFile(path.c_str(), nullptr, 0);
  TUserData::GetInstance()->ResolveNodes();
  TGVObjectConfig::ResetLog();
}

// The same for a level pack.
inline void UsePack(const std::string& path, const uint8_t* data, size_t size)
{
  static const uint8_t kEmpty = 0;
  TFile::AddMemoryFile(path.c_str(), const_cast<uint8_t*>(size ? data : &kEmpty), static_cast<unsigned>(size));
  TResourceManager* resources = TResourceManager::GetInstance();
  resources->UnLoadPacks();
  resources->LoadPacks();
  TFile::AddMemoryFile(path.c_str(), nullptr, 0);
}

// The story level made current: 1 to 50, its restaurant's tenth-level stations and all.
inline void MakeCurrent(unsigned level)
{
  TUserData* user = TUserData::GetInstance();
  user->mGameMode = TUserData::kStory;
  user->SetCurrLevelNum(level);
  user->mTimeLeft = user->mLevelTime;
  TGVScoreSys::GetInstance()->Init();
}

// Advances the game clock and steps the level frames times, as the level window does.
inline void Play(TGVLevel* level, int frames)
{
  TPlatform* platform = Platform();
  for (int i = 0; i < frames; ++i)
  {
    Clock()->Advance(unsigned(kFrameSeconds * 1000));
    platform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    TUtils::GetInstance()->UpdateTimers();
    level->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
  }
}

// Builds the current level, plays it and takes it down with its room's life.
inline void BuildAndPlay(int frames)
{
  TGVLevel* level = new TGVLevel;
  Play(level, frames);
  delete level;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChildren();
}

}  // namespace gamefuzz
