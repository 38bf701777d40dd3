#ifndef GASTROVA_TESTS_FOUNDATION_PROFILEFIXTURE_H
#define GASTROVA_TESTS_FOUNDATION_PROFILEFIXTURE_H

// A headless platform over a scratch working folder whose user folder holds the real
// preference and hiscore files, level packs as memory files behind a resource manager,
// the settings with their player record, and a recorder of the game-state channel. The
// game can be "restarted" (settings and platform made again over the same folder).

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/gamestate.h"
#include "core/app/platform.h"
#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/prefs.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "lua.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace profiletest {

namespace fs = std::filesystem;

// A key for the test files only; the game's own key is a build setting.
const char kTestKey[] = "TestKeyQwErT";

// Keeps every command of the channel in order, as "key=value".
class TRecorder : public TGameStateHandler
{
public:
  explicit TRecorder(std::vector<std::string>* log) : mLog(log) {}
  bool OnSetState(const char* key, const char* value) override
  {
    mLog->push_back(std::string(key) + "=" + value);
    return false;
  }

private:
  std::vector<std::string>* mLog;
};

// Counts the times a file of the folder is replaced, as a save does.
class TSaveCounter
{
public:
  explicit TSaveCounter(const fs::path& folder)
  {
    mFd = inotify_init1(IN_NONBLOCK);
    if (mFd >= 0) inotify_add_watch(mFd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~TSaveCounter()
  {
    if (mFd >= 0) close(mFd);
  }
  // Replacements of name since the last call.
  int Count(const std::string& name)
  {
    int n = 0;
    alignas(inotify_event) char buf[8192];
    for (;;)
    {
      ssize_t got = read(mFd, buf, sizeof buf);
      if (got <= 0) break;
      for (char* p = buf; p < buf + got;)
      {
        inotify_event* e = reinterpret_cast<inotify_event*>(p);
        if ((e->mask & IN_MOVED_TO) && e->len && name == e->name) ++n;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

private:
  int mFd = -1;
};

class TProfileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mOld = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "gastrova-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    mRoot = pattern;
    fs::current_path(mRoot);
    fs::create_directory(mRoot / "assets");
    fs::create_directory(mRoot / "user");
  }

  void TearDown() override
  {
    Stop();
    fs::current_path(mOld);
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }

  // Brings the platform up and, with settings, the resource manager and the settings.
  void Start(bool settings = true)
  {
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
      std::unique_ptr<sys::TTimeSource>(new sys::TFakeTimeSource),
      std::unique_ptr<sys::TFolders>(new sys::TFixedFolders((mRoot / "user").string())),
      sys::TProductInfo{"gastrova", "1.0", "", {}}));
    TPlatform::SetConfig("encryptionkey", kTestKey);
    TPlatform::SetConfig("hbgamehandle", "gastrova");
    testing::internal::CaptureStderr();
    mData = new TPlatformData(0, nullptr, false, std::move(system));
    mPlatform = new TPlatform(mData);
    mPlatform->InitSound();
    // The platform's file system starts empty of memory files each time.
    PutPacks();
    TGameState::AddHandler(new TRecorder(&mCommands));
    if (settings)
    {
      TResourceManager::Create();
      TSettings::CreateSettings();
    }
    mLog += testing::internal::GetCapturedStderr();
  }

  void Stop()
  {
    if (!mPlatform) return;
    testing::internal::CaptureStderr();
    TSettings::DeleteSettings();
    TResourceManager::Delete();
    TStatistics::Delete();
    delete mPlatform;
    mPlatform = nullptr;
    mData = nullptr;
    mLog += testing::internal::GetCapturedStderr();
  }

  void Restart()
  {
    Stop();
    Start();
  }

  TSettings* Settings() { return TSettings::GetInstance(); }
  TUserData* User() { return TUserData::GetInstance(); }
  TPrefs* Prefs() { return Settings()->GetPrefs(); }

  // A fresh read of the preference file as a restarted game would see it.
  std::unique_ptr<TPrefs> Reread() { return std::unique_ptr<TPrefs>(new TPrefs(false)); }

  fs::path UserFolder() const { return mRoot / "user"; }

  // Registers text as a virtual file; the fixture keeps it alive.
  void Put(const std::string& name, const std::string& text)
  {
    mBlocks.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &mBlocks.back()[0], unsigned(text.size()));
  }

  // Level packs whose levels say where they are: goal 100 x level number, expert 200 x,
  // level time the level number in minutes; endless levels carry goal 7.
  void PutPacks()
  {
    for (int world = 1; world <= 5; ++world)
    {
      std::string pack = "<levels>";
      for (int k = 1; k <= 10; ++k)
      {
        int n = 10 * (world - 1) + k;
        pack += "<level" + std::to_string(k) + " level_time=\"" + std::to_string(60 * n) + ".5\" goal=\"" +
                std::to_string(100 * n) + "\" min_goal=\"" + std::to_string(50 * n) + "\" expert=\"" +
                std::to_string(200 * n) + "\"/>";
      }
      Put("config/levels/pack" + std::to_string(world) + ".xml", pack + "</levels>");
    }
    Put("config/levels/endless_pack.xml", "<levels><level1 level_time=\"90\" goal=\"7\" expert=\"9\"/></levels>");
    Put("config/levels/path.xml", "<path><p x=\"1\"/></path>");
    Put("config/levels/intro.xml",
        "<pictures><level3 off_x=\"12\" off_y=\"-4\" path=\"intro/three\"/></pictures>");
  }

  lua_State* L() { return TWindowManager::GetInstance()->GetScript()->GetState(); }

  // Runs Lua text on the window script; its error lines go to the log.
  void Lua(const std::string& text)
  {
    testing::internal::CaptureStderr();
    TWindowManager::GetInstance()->GetScript()->DoLuaString(text.c_str(), -1, 0);
    mLog += testing::internal::GetCapturedStderr();
  }

  // The value of a global as text: "nil", "true"/"false", a number or a string.
  std::string Global(const char* name)
  {
    lua_getglobal(L(), name);
    std::string value;
    if (lua_isnil(L(), -1))
      value = "nil";
    else if (lua_isboolean(L(), -1))
      value = lua_toboolean(L(), -1) ? "true" : "false";
    else if (lua_type(L(), -1) == LUA_TSTRING)
      value = std::string("'") + lua_tostring(L(), -1) + "'";
    else if (lua_type(L(), -1) == LUA_TFUNCTION)
      value = "function";
    else
      value = lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "?";
    lua_pop(L(), 1);
    return value;
  }

  // Evaluates one expression in Lua and returns it as Global shows it.
  std::string Eval(const std::string& expression)
  {
    Lua("gEvalResult = " + expression);
    return Global("gEvalResult");
  }

  // Commands from here on only.
  void ClearCommands() { mCommands.clear(); }

  fs::path mOld;
  fs::path mRoot;
  TPlatformData* mData = nullptr;
  TPlatform* mPlatform = nullptr;
  std::vector<std::string> mCommands;
  std::string mLog;
  std::list<std::string> mBlocks;
};

}  // namespace profiletest

#endif
