// The game against damage to its own data: the real program over a copy of the resources
// folder with one file damaged or taken away still reaches its main menu and says which
// file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programfixture.h"

using namespace programtest;
namespace fs = std::filesystem;

namespace {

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
  TPngImage menu = Frame(home, "menu");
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
    TPngImage map = Frame(home, "map");
    TPngImage started = Frame(home, "started");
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

// A resources setting naming no folder is a mistake the player must see: the game says
// where it looked and stops with a failure status before any window, instead of running
// on other data or none. A game that starts anyway is killed well before the suite's limit.
TEST(GastrovaDamagedMenu, AResourcesSettingNamingNoFolderEndsWithOneLineAndAFailureStatus)
{
  ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
  std::string home = MakeHome("noresources");
  ASSERT_FALSE(home.empty());
  const fs::path resources = fs::path(home) / "nowhere";
  TScript script(home);
  script.Wait(2000).Close();
  TRun run = RunGame(home, "noresources", script.Text(), {"QUILLON_RESOURCES=" + resources.string()}, {}, 60);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_NE(WEXITSTATUS(run.status), 0) << run.err;
  std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find(resources.string()), std::string::npos) << lines[0];
  if (!testing::Test::HasFailure()) fs::remove_all(home);
}

}  // namespace
