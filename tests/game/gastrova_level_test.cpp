// A story level of the real program from the main menu on: a new player's Play leads
// through the map into level 1, its start panel, the walk-through's first guest seated,
// served, paid and cleared away with the mouse as a person does it, the won panel, and on
// to level 2; a second run finds the progress saved. The program runs over a copy of its
// resources whose level 1 is short, has one guest and a low goal, so one served guest
// wins it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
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

namespace {

namespace fs = std::filesystem;

// Where the screens put things, in game coordinates.
// The start and won panels' button, once the card has flown in.
const int kPanelButton[] = {514, 440};
// Restaurant 1's first level, as its walk-through points at them.
const int kFirstInLine[] = {60, 480};
const int kSeat1Drop[] = {258, 330};
const int kSeat1[] = {314, 340};
const int kSandwichBoard[] = {326, 150};
const int kCounterPlace[] = {400, 150};
const int kBin[] = {760, 170};
const int kSkip[] = {531, 557};
const TColour kCream = {255, 244, 224};
const TColour kTomato = {224, 87, 60};
const TColour kMustardDark = {201, 138, 23};

// The program's resources with a level 1 of one guest, a short day and a low goal.
std::string MakeTestPack(const std::string& home)
{
  const fs::path from = fs::path(GASTROVA_PROGRAM).parent_path().parent_path() / "share" / "gastrova";
  const fs::path to = fs::path(home) / "resources";
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) return std::string();
  const fs::path pack = to / "assets" / "config" / "levels" / "pack1.xml";
  std::string text = ReadAll(pack.string());
  std::smatch m;
  std::regex level1("<level1 [^>]*>");
  if (!std::regex_search(text, m, level1)) return std::string();
  std::string tag = m.str();
  tag = std::regex_replace(tag, std::regex("level_time=\"[^\"]*\""), "level_time=\"20\"");
  tag = std::regex_replace(tag, std::regex(" goal=\"[^\"]*\""), " goal=\"20\"");
  tag = std::regex_replace(tag, std::regex("min_goal=\"[^\"]*\""), "min_goal=\"10\"");
  tag = std::regex_replace(tag, std::regex("expert=\"[^\"]*\""), "expert=\"100000\"");
  text.replace(size_t(m.position()), size_t(m.length()), tag);
  // Only the first guest of level 1 comes.
  const size_t line = text.find("<line1>");
  const size_t end = text.find("</line1>", line);
  const size_t first = text.find("<customer2 ", line);
  if (line == std::string::npos || end == std::string::npos || first == std::string::npos || first > end)
    return std::string();
  text.erase(first, end - first);
  std::ofstream(pack.string()) << text;
  return to.string();
}

// The game's clock follows the frames, at most 60 ms a frame: under the sanitizers frames
// come slower than that, so the waits for the kitchen and the guests stretch.
int Slow(int ms)
{
  const char* asan = getenv("ASAN_OPTIONS");
  return asan && *asan ? ms * 5 / 2 : ms;
}

class GastrovaLevel : public TProgramTest
{
protected:
  GastrovaLevel() : TProgramTest("gastrova_level", "GASTROVA_LEVEL_KEEP") {}
  void SetUp() override
  {
    TProgramTest::SetUp();
    if (HasFatalFailure()) return;
    mResources = MakeTestPack(mHome);
    ASSERT_FALSE(mResources.empty()) << "no test pack";
  }
  TRun Run(const std::string& name, TScript& script)
  {
    return TProgramTest::Run(name, script, {"QUILLON_RESOURCES=" + mResources});
  }

  std::string mResources;
};

}  // namespace

TEST_F(GastrovaLevel, FromTheMenuThroughLevelOneToLevelTwo)
{
  // A new player's Play opens the map, whose Play starts level 1 through the loader.
  TScript one(mHome);
  one.FullScreen(true);
  one.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1000).Type("Ann").Wait(300);
  one.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(2500);
  one.Move(kMapPlay[0], kMapPlay[1]).Click(kMapPlay[0], kMapPlay[1]).PassIntro().Wait(5000).Capture("level1-start");
  one.Move(kPanelButton[0], kPanelButton[1]).Click(kPanelButton[0], kPanelButton[1]).Wait(3500);
  one.Capture("level1-hint");
  // The walk-through's first guest: from the line onto the first seat, where she orders.
  one.Move(kFirstInLine[0], kFirstInLine[1]).Down(kFirstInLine[0], kFirstInLine[1]).Wait(200);
  one.Move(150, 420).Move(kSeat1Drop[0], kSeat1Drop[1]).Wait(200).Up(kSeat1Drop[0], kSeat1Drop[1]).Wait(Slow(5000));
  // The chef's sandwich from the board, over the counter, to the guest.
  one.Move(kSandwichBoard[0], kSandwichBoard[1]).Click(kSandwichBoard[0], kSandwichBoard[1]).Wait(Slow(12000));
  one.Move(kCounterPlace[0], kCounterPlace[1]).Click(kCounterPlace[0], kCounterPlace[1]).Wait(Slow(3000));
  one.Move(kSeat1[0], kSeat1[1]).Click(kSeat1[0], kSeat1[1]).Wait(Slow(15000));
  // The bill, the plate, the bin; the day has ended meanwhile, and the hint still up about
  // the next guests is skipped, so the level ends.
  one.Click(kSeat1[0], kSeat1[1]).Wait(Slow(6000)).Click(kSeat1[0], kSeat1[1]).Wait(Slow(3000));
  one.Move(kBin[0], kBin[1]).Click(kBin[0], kBin[1]).Wait(Slow(4000)).Capture("level1-served");
  one.Move(kSkip[0], kSkip[1]).Click(kSkip[0], kSkip[1]).Wait(Slow(8000)).Capture("level1-won");
  one.Move(kPanelButton[0], kPanelButton[1]).Click(kPanelButton[0], kPanelButton[1]).Wait(4000);
  one.Capture("level2-start");
  // The game closed from the level: the quit dialog asks first.
  one.Close().Wait(1000).Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(8000);
  TRun run = RunGame(mHome, "one", one.Text(), {"QUILLON_RESOURCES=" + mResources});
  ExpectCleanRun(run);

  // The start panel's card with its title strip over the level, the level's status bar
  // below it.
  TPngImage start = Shot("level1-start");
  EXPECT_GT(CountColour(start, 160, 122, 640, 165, kMint, 30), 10000);
  EXPECT_GT(CountColour(start, 360, 180, 640, 380, kPaper, 16), 20000);
  // The first hint's card over the running level, its arrow pointing at the line.
  TPngImage hint = Shot("level1-hint");
  EXPECT_EQ(CountColour(hint, 160, 122, 640, 165, kMint, 30), 0);
  EXPECT_GT(CountColour(hint, 290, 400, 590, 520, kCream, 16), 20000);
  EXPECT_GT(CountColour(hint, 80, 450, 160, 510, kTomato, 30), 800);
  // The won panel: its warm title strip where the start panel's is teal.
  TPngImage won = Shot("level1-won");
  EXPECT_GT(CountColour(won, 160, 122, 640, 165, kMustardDark, 30), 10000);
  EXPECT_GT(CountColour(won, 360, 180, 640, 300, kPaper, 16), 15000);
  // Level 2 starts in the same screen with its start panel.
  TPngImage second = Shot("level2-start");
  EXPECT_GT(CountColour(second, 160, 122, 640, 165, kMint, 30), 10000);

  // One result for level 1: won (reason 0) with the one guest's score over the goal.
  std::vector<std::string> states = Lines(run.states);
  std::vector<std::vector<std::string>> blocks;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == "begin-status\tLevelComplete")
    {
      std::vector<std::string> block;
      for (size_t j = i + 1; j < states.size() && states[j] != "end-status\tLevelComplete"; ++j)
        block.push_back(states[j]);
      blocks.push_back(block);
    }
  ASSERT_EQ(blocks.size(), 1u) << run.states;
  ASSERT_EQ(blocks[0].size(), 8u) << run.states;
  EXPECT_EQ(blocks[0][0], "add-value\t1");
  EXPECT_EQ(blocks[0][2], "add-value\t0");
  const int score = std::atoi(blocks[0][5].substr(blocks[0][5].find('\t') + 1).c_str());
  EXPECT_GE(score, 20) << blocks[0][5];
  EXPECT_TRUE(Has(run.states, "LatestLevelStory\t2")) << run.states;

  // The save: level 2 current and open, level 1's best score kept.
  {
    TSave save(mHome);
    EXPECT_EQ(save.Int("curlevel", 0), 2);
    EXPECT_EQ(save.Int("highlevel", 0), 2);
    EXPECT_EQ(save.Int("1levelhighscore", 0), score);
  }

  // A restarted game reads it back: the player's progress reaches the metrics again.
  TScript two(mHome);
  two.FullScreen(true);
  two.Wait(3000).Capture("menu-again");
  TRun again = Run("two", two);
  EXPECT_TRUE(Has(again.states, "LatestLevelStory\t2")) << again.states;
}
