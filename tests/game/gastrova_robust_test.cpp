// The game against damage to its own data: the real program over a copy of the resources
// folder with one file damaged or taken away still reaches its main menu and says which
// file, and a program killed while it saves leaves a whole save behind.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "mac/platformdata.h"
#include "programfixture.h"
#include "sys/system.h"
#include "sys/timesource.h"

using namespace programtest;
namespace fs = std::filesystem;

namespace {

const int kPlay[] = {400, 280};
const int kOptions[] = {400, 354};
const int kQuit[] = {400, 500};
const int kDialogLeftButton[] = {302, 403};
const int kMapBack[] = {42, 40};
const int kMapPlay[] = {683, 498};
const int kMute[] = {512, 340};
const int kOptionsOk[] = {400, 431};

enum EDamage
{
  kRemove,
  // The first half of the file only, as a write cut short leaves it.
  kCut,
  // Text that is not what the file should hold.
  kGarble,
};

// What the player does before the menu is looked at, so the damaged file is read.
enum EVisit
{
  kMenuOnly,
  kOpenOptions,
  // A new player on the map, its start button pressed, and back to the menu.
  kMapAndStart,
};

struct TDamageCase
{
  const char* name;
  // Relative to the resources folder's assets.
  const char* file;
  EDamage damage;
  EVisit visit;
  // Lines of the error stream naming the file at most; the decoder of a picture and its
  // asset set each say their part.
  int maxLines;
  // What those lines name, when not the file's whole path: an asset is named without its
  // extension when no file of any kind is found for it.
  const char* named = nullptr;
};

const TDamageCase kDamageCases[] = {
  {"LevelPack", "config/levels/pack1.xml", kRemove, kMapAndStart, 1},
  {"StationFile", "config/1/o_coffee_st.xml", kCut, kMenuOnly, 1},
  {"WindowScript", "scripts/options.lua", kGarble, kOpenOptions, 1},
  {"Picture", "ui/surfaces/mainmenu.png", kCut, kMenuOnly, 4},
  {"StringTable", "strings.xml", kCut, kMenuOnly, 1},
  {"StringTableGone", "strings.xml", kRemove, kMenuOnly, 1},
  {"StationFileGone", "config/3/o_main_left.xml", kRemove, kMenuOnly, 1},
  {"PictureGone", "ui/surfaces/mainmenu.png", kRemove, kMenuOnly, 1, "ui/surfaces/mainmenu"},
};

void Damage(const fs::path& file, EDamage damage)
{
  if (damage == kRemove)
  {
    fs::remove(file);
    return;
  }
  std::string text = ReadAll(file.string());
  if (damage == kCut) text.resize(text.size() / 2);
  if (damage == kGarble) text = "function ( = {\n  <not a script>\n";
  std::ofstream(file.string(), std::ios::binary | std::ios::trunc) << text;
}

std::string MakeHome(const char* tag)
{
  std::string home = testing::TempDir() + "gastrova_robust_" + tag + "_XXXXXX";
  if (!mkdtemp(&home[0])) return std::string();
  return home;
}

class GastrovaDamagedData : public ::testing::TestWithParam<TDamageCase>
{
};

TEST_P(GastrovaDamagedData, StartsOnTheMenuAndNamesTheFileOnce)
{
  const TDamageCase& c = GetParam();
  ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
  std::string home = MakeHome(c.name);
  ASSERT_FALSE(home.empty());
  const fs::path resources = fs::path(home) / "resources";
  fs::copy(GASTROVA_RESOURCES_DIR, resources, fs::copy_options::recursive);
  ASSERT_TRUE(fs::exists(resources / "assets" / c.file)) << c.file;
  Damage(resources / "assets" / c.file, c.damage);

  TScript script(home);
  script.FullScreen(true);
  script.Wait(3000);
  if (c.visit == kOpenOptions) script.Click(kOptions[0], kOptions[1]).Wait(1200);
  if (c.visit == kMapAndStart)
  {
    script.Click(kPlay[0], kPlay[1]).Wait(1000).Type("Ann").Wait(300).Click(kDialogLeftButton[0], kDialogLeftButton[1]);
    script.Wait(1500).Capture("map").Click(kMapPlay[0], kMapPlay[1]).Wait(2500).Capture("started");
    script.Click(kMapBack[0], kMapBack[1]).Wait(1200);
  }
  script.Capture("menu").Click(kQuit[0], kQuit[1]).Wait(1000);
  script.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(10000);
  TRun run = RunGame(home, c.name, script.Text(), {"QUILLON_RESOURCES=" + resources.string()});
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;

  // The menu's Play button in its place, drawn whatever the damaged file left out.
  TImage menu = Frame(home, "menu");
  EXPECT_GT(Count(menu, 300, 262, 500, 298, [](const unsigned char* p) { return p[0] > 200 && p[1] < 130 && p[2] < 110; }),
            3000)
    << run.err;
  int naming = 0;
  const std::string named = c.named ? c.named : c.file;
  for (const std::string& line : Lines(run.err)) naming += line.find(named) != std::string::npos;
  EXPECT_GE(naming, 1) << run.err;
  EXPECT_LE(naming, c.maxLines) << run.err;
  if (c.visit == kMapAndStart)
  {
    // Without its levels the first restaurant offers none: the start button leaves the
    // map where it is.
    TImage map = Frame(home, "map");
    TImage started = Frame(home, "started");
    EXPECT_GT(CountColour(map, 100, 440, 560, 460, kPaper), 5000);
    EXPECT_GT(CountColour(started, 100, 440, 560, 460, kPaper), 5000);
  }
  if (!testing::Test::HasFailure()) fs::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(Files, GastrovaDamagedData, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<TDamageCase>& info) { return std::string(info.param.name); });

// Without the menu's own script there is nothing to show: the game ends by itself, having
// said which file it could not read.
TEST(GastrovaDamagedMenu, AMissingMenuScriptEndsTheGameWithOneLine)
{
  ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
  std::string home = MakeHome("menu");
  ASSERT_FALSE(home.empty());
  const fs::path resources = fs::path(home) / "resources";
  fs::copy(GASTROVA_RESOURCES_DIR, resources, fs::copy_options::recursive);
  fs::remove(resources / "assets" / "scripts" / "mainmenu.lua");
  TScript script(home);
  script.Wait(20000);
  TRun run = RunGame(home, "menu", script.Text(), {"QUILLON_RESOURCES=" + resources.string()});
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  int naming = 0;
  for (const std::string& line : Lines(run.err)) naming += line.find("scripts/mainmenu.lua") != std::string::npos;
  EXPECT_EQ(naming, 1) << run.err;
  if (!testing::Test::HasFailure()) fs::remove_all(home);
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
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(
    std::unique_ptr<sys::TTimeSource>(new sys::TFakeTimeSource),
    std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(home + "/data/gastrova")),
    sys::TProductInfo{"gastrova", "1.0", ""}));
  TPlatform::SetConfig("encryptionkey", GASTROVA_ENCRYPTION_KEY);
  testing::internal::CaptureStderr();
  TPlatform* platform = new TPlatform(new TPlatformData(0, nullptr, false, std::move(system)));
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

// One run of the game killed ms milliseconds after it starts, without a chance to clean up.
bool RunAndKill(const std::string& home, const std::string& script, int ms)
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
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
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
  const int kOpened = 4200, kPresses = 120, kPressEvery = 100;
  TScript saving(home);
  saving.FullScreen(true);
  saving.Wait(3000).Click(kOptions[0], kOptions[1]).Wait(1200);
  for (int i = 0; i < kPresses; ++i) saving.Click(kMute[0], kMute[1]).Wait(kPressEvery);
  saving.Click(kOptionsOk[0], kOptionsOk[1]).Wait(10000);

  std::mt19937 moments(20241219);
  std::uniform_int_distribution<int> when(kOpened, kOpened + kPresses * kPressEvery);
  const fs::path folder = fs::path(home) / "data" / "gastrova";
  int changed = 0;
  for (int round = 0; round < 6; ++round)
  {
    const int ms = when(moments);
    const std::string old = ReadAll((folder / "prefs.dat").string());
    ASSERT_TRUE(RunAndKill(home, saving.Text(), ms)) << "round " << round;
    changed += ReadAll((folder / "prefs.dat").string()) != old;
    TSaveCheck after = ReadSave(home);
    EXPECT_TRUE(after.loads) << "killed at " << ms << " ms: " << after.log;
    EXPECT_EQ(after.players, 1) << ms;
    EXPECT_EQ(after.name, "Ann") << ms;
    EXPECT_TRUE(after.soundOff == 0 || after.soundOff == 1) << ms << ": " << after.soundOff;
    // Only the save and, at most, the new one not yet put in its place.
    for (const auto& entry : fs::directory_iterator(folder))
    {
      const std::string leaf = entry.path().filename().string();
      if (leaf.rfind("prefs.dat", 0) == 0) EXPECT_TRUE(leaf == "prefs.dat" || leaf == "prefs.dat.tmp") << leaf;
    }
  }
  // The kills came while the game saved: some runs left a newer save than they found.
  EXPECT_GT(changed, 0);
  std::printf("kills: 6, saves changed by %d of them\n", changed);
  if (!testing::Test::HasFailure()) fs::remove_all(home);
}

}  // namespace
