// The game killed while it saves: the real program, killed at seeded moments while it
// saves again and again, leaves a save that a restarted game reads whole each time.
// (Kept apart from the frame-reading tests: this one links the game's own save store.)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "mac/platformdata.h"
#include "programfixture.h"
#include "programstores.h"
#include "sys/system.h"
#include "sys/timesource.h"

using namespace programtest;
namespace fs = std::filesystem;

namespace {

std::string MakeHome(const char* tag)
{
  std::string home = testing::TempDir() + "gastrova_save_" + tag + "_XXXXXX";
  if (!mkdtemp(&home[0])) return std::string();
  return home;
}

// The save as a restarted game reads it, through the game's own store; the lines the
// store logs while reading tell whether it found the file damaged.
struct TSaveCheck
{
  bool loads = false;
  int players = 0;
  std::string name, log;
  int soundOff = -1;
};

TSaveCheck ReadSave(const std::string& home)
{
  TSaveCheck check;
  testing::internal::CaptureStderr();
  TPlatform* platform = OpenPlatform(home);
  {
    TPrefs prefs(false);
    check.players = prefs.GetNumUsers();
    if (check.players > 0)
    {
      check.name = prefs.GetStr("name", "", 0).c_str();
      check.soundOff = prefs.GetInt("soundoff", -1, 0);
    }
  }
  delete platform;
  check.log = testing::internal::GetCapturedStderr();
  check.loads = check.log.find("Preferences") == std::string::npos;
  return check;
}

// One run of the game killed, without a chance to clean up, ms milliseconds after its first
// save replaced the save file it found (old); a loaded machine only delays that first save.
// False when the game did not run, or did not save within a minute.
bool RunAndKill(const std::string& home, const std::string& script, const fs::path& save, const std::string& old,
                int ms)
{
  std::string scriptPath = home + "/kill-events.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> env = {
    "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QUILLON_EVENTSCRIPT=" + scriptPath, "HOME=" + home,
    "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
  };
  for (char** e = environ; *e; ++e)
    if (!strncmp(*e, "PATH=", 5) || !strncmp(*e, "ASAN_OPTIONS=", 13)) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = GASTROVA_PROGRAM;
  char* argv[] = {&program[0], nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool saved = false;
  while (!saved && std::chrono::steady_clock::now() < limit)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    saved = ReadAll(save.string()) != old;
  }
  if (saved) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return saved && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(GastrovaSave, AKillWhileTheGameSavesLeavesTheOldOrTheNewWholeFile)
{
  ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
  std::string home = MakeHome("kill");
  ASSERT_FALSE(home.empty());

  // A player made and the game left through its quit dialog: the old save.
  TScript first(home);
  first.FullScreen(true);
  first.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1000).Type("Ann").Wait(300);
  first.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(1500).Click(kMapBack[0], kMapBack[1]).Wait(1200);
  first.Click(kQuit[0], kQuit[1]).Wait(1000).Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(10000);
  TRun run = RunGame(home, "first", first.Text());
  ASSERT_FALSE(run.timedOut) << run.err;
  TSaveCheck before = ReadSave(home);
  ASSERT_TRUE(before.loads) << before.log;
  ASSERT_EQ(before.players, 1);
  ASSERT_EQ(before.name, "Ann");

  // Every press of the sound switch in the options saves at once, so the game saves some
  // ten times a second from the moment the options open.
  const int kPresses = 120, kPressEvery = 100;
  TScript saving(home);
  saving.FullScreen(true);
  saving.Wait(3000).Click(kOptions[0], kOptions[1]).Wait(1200);
  for (int i = 0; i < kPresses; ++i) saving.Click(kMute[0], kMute[1]).Wait(kPressEvery);
  saving.Click(kOptionsOk[0], kOptionsOk[1]).Wait(10000);

  // Each kill comes at a seeded moment of the stretch of saves, counted from the first.
  std::mt19937 moments(20241219);
  std::uniform_int_distribution<int> when(0, kPresses * kPressEvery * 3 / 4);
  const fs::path folder = fs::path(home) / "data" / "gastrova";
  for (int round = 0; round < 6; ++round)
  {
    const int ms = when(moments);
    const std::string old = ReadAll((folder / "prefs.dat").string());
    ASSERT_TRUE(RunAndKill(home, saving.Text(), folder / "prefs.dat", old, ms))
      << "round " << round << ": the game did not save, or was not killed";
    TSaveCheck after = ReadSave(home);
    EXPECT_TRUE(after.loads) << "killed at " << ms << " ms: " << after.log;
    EXPECT_EQ(after.players, 1) << ms;
    EXPECT_EQ(after.name, "Ann") << ms;
    EXPECT_TRUE(after.soundOff == 0 || after.soundOff == 1) << ms << ": " << after.soundOff;
    // Only the save and, at most, the new one not yet put in its place.
    for (const auto& entry : fs::directory_iterator(folder))
    {
      const std::string leaf = entry.path().filename().string();
      if (leaf.rfind("prefs.dat", 0) == 0)
      {
        EXPECT_TRUE(leaf == "prefs.dat" || leaf == "prefs.dat.tmp") << leaf;
      }
    }
  }
  if (!testing::Test::HasFailure()) fs::remove_all(home);
}

}  // namespace
