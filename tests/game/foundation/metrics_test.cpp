// The commands the game writes on the game-state channel, recorded by a handler and
// compared with the exact sequences the consumer reads; and the level statistics.
#include "foundation/metrics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "profilefixture.h"

namespace {

using profiletest::TProfileTest;

// One entry is one command as "key=value", the form in which TRecorder keeps them.
typedef std::vector<std::string> TCommands;

// The nine stops, with the level timers of level n.
TCommands Stops(int n)
{
  std::string level = std::to_string(n);
  // The order counts, since comparing vectors compares positions too. For level 12 the fourth
  // entry is TutorialTime12=0 and the last is level12=0.
  return {"StoryModePlayTime=0",   "EndlessModePlayTime=0", "MainMenuScreenTime=0",
          "TutorialTime" + level + "=0", "ComicScreenTime=0", "HelpScreenTime=0",
          "UpgradeScreenTime=0",   "EndlessUpgradeScreenTime=0", "level" + level + "=0"};
}

TCommands Then(TCommands first, const TCommands& second)
{
  // The parameter is a copy, so extending it leaves the caller's list as it was.
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Builds one status block: two values give begin-status, two add-value commands and end-status,
// four in all. The values are int, so a larger sum has to be written out as text.
TCommands Values(const char* block, std::initializer_list<int> values)
{
  TCommands out{std::string("begin-status=") + block};
  for (int v : values) out.push_back("add-value=" + std::to_string(v));
  out.push_back(std::string("end-status=") + block);
  return out;
}

class TMetricsTest : public TProfileTest
{
protected:
  void SetUp() override
  {
    TProfileTest::SetUp();
    Start();
    // Capturing starts after Start has returned, because Start captures stderr itself and gtest
    // allows one capture at a time.
    testing::internal::CaptureStderr();
    Settings()->CreateNewUser("Ann");
    mLog += testing::internal::GetCapturedStderr();
    // Drops whatever start-up and the new user wrote, so a test sees just its own commands.
    ClearCommands();
  }
};

TEST_F(TMetricsTest, StartUpDeclaresTheSessionAndProgressBlocks)
{
  // Has to come before Initialize, which writes the version as the first value of the session
  // block.
  TPlatform::SetConfig("version", "2.5");
  TMetrics::Initialize();
  TCommands expected = {
    "SessionTime=1",
    "begin-session=SessionData",
    "add-value=2.5",
    "add-timer=SessionTime",
    "add-timer=StoryModePlayTime",
    "add-timer=MainMenuScreenTime",
    "add-timer=ComicScreenTime",
    "add-timer=HelpScreenTime",
    "add-timer=UpgradeScreenTime",
    "end-session=SessionData",
  };
  // Four marks with four commands each, after the ten above: 10 + 4 * 4 = 26.
  for (int m : {15, 30, 45, 59})
  {
    std::string n = std::to_string(m);
    expected.push_back("begin-elapsed(" + n + ")=Progress-" + n);
    expected.push_back("add-state=LatestLevelStory");
    expected.push_back("add-timer=StoryModePlayTime");
    expected.push_back("end-elapsed(" + n + ")=Progress-" + n);
  }
  EXPECT_EQ(expected.size(), 26u);
  EXPECT_EQ(mCommands, expected);
}

TEST_F(TMetricsTest, EachSwitchStopsEveryTimerThenStartsItsOwn)
{
  User()->SetCurrLevelNum(12);
  TMetrics::SwitchToStory();
  // Story mode starts two timers, its own and the level's; the switches in the table below start
  // one.
  EXPECT_EQ(mCommands, Then(Stops(12), {"StoryModePlayTime=1", "level12=1"}));

  struct TCase
  {
    void (*run)();
    const char* started;
  };
  const TCase cases[] = {
    {&TMetrics::SwitchToEndless, "EndlessModePlayTime=1"},
    {&TMetrics::SwitchToMainMenu, "MainMenuScreenTime=1"},
    {&TMetrics::SwitchToComics, "ComicScreenTime=1"},
    {&TMetrics::SwitchToHelpScreen, "HelpScreenTime=1"},
    {&TMetrics::SwitchToUpgradeScreen, "UpgradeScreenTime=1"},
    {&TMetrics::SwitchToEndlessUpgradeScreen, "EndlessUpgradeScreenTime=1"},
  };
  for (const TCase& c : cases)
  {
    ClearCommands();
    c.run();
    // All nine stops come first, even for the timer about to start, so its 0 is written before its
    // 1.
    EXPECT_EQ(mCommands, Then(Stops(12), {c.started})) << c.started;
  }

  ClearCommands();
  TMetrics::StartTutorialTimer();
  TMetrics::StopTutorialTimer();
  TMetrics::SetLatestLevelStory(31);
  // The tutorial timer starts and stops without touching the others, and 31 is written as given
  // although the current level is 12.
  EXPECT_EQ(mCommands, TCommands({"TutorialTime12=1", "TutorialTime12=0", "LatestLevelStory=31"}));
}

TEST_F(TMetricsTest, WithoutAPlayerRecordTheLevelTimersAreLeftOut)
{
  TUserData::Delete();
  TMetrics::StopTimers();
  // The two timers named after the level need the player record; the other seven of the nine are
  // still stopped.
  EXPECT_EQ(mCommands, TCommands({"StoryModePlayTime=0", "EndlessModePlayTime=0", "MainMenuScreenTime=0",
                                  "ComicScreenTime=0", "HelpScreenTime=0", "UpgradeScreenTime=0",
                                  "EndlessUpgradeScreenTime=0"}));
  ClearCommands();
  TMetrics::StartTutorialTimer();
  TMetrics::ExitStoryLevel(TMetrics::kLevelWon);
  EXPECT_EQ(mCommands, TCommands());
}

TEST_F(TMetricsTest, PurchasesAreReportedInStoryModeOnly)
{
  TMetrics::PurchaseItem(13, 4, 1200, 500);
  // The block does not keep the argument order: (13, 4, 1200, 500) is written as 4, 13, 500, 1200,
  // with each pair swapped.
  EXPECT_EQ(mCommands, Values("UpgradeItem", {4, 13, 500, 1200}));
  ClearCommands();
  Settings()->SetCurrentGameMode(TUserData::kEndlessEasy);
  TMetrics::PurchaseItem(13, 4, 1200, 500);
  EXPECT_EQ(mCommands, TCommands());
}

TEST_F(TMetricsTest, LeavingAStoryLevelWritesItsStatisticsThenTheLevelBlock)
{
  TUserData* user = User();
  for (unsigned n = 1; n <= 3; ++n) user->mLevels[n].levelhighscore = 100 * n;
  user->SetCurrLevelNum(4);  // expert 800
  user->mWorkData.levelscore = 850;
  user->mTutorialState = 1;
  TStatistics* stats = TStatistics::GetInstance();
  // The statistics are one shared instance, so old counts are cleared first. The level number set
  // next becomes the first value of both statistics blocks.
  stats->ClearData();
  stats->SetLevelNumber(4);
  stats->CustomerLeft(true, 0);
  stats->CustomerLeft(false, 0);
  stats->CustomerLeft(false, 0);
  stats->CustomerLeft(true, 10);
  stats->CustomerLeft(false, 9);
  stats->CustomerLeft(false, 7);
  stats->CustomerLeft(false, 6);
  stats->CustomerLeft(false, 3);
  stats->CustomerLeft(false, 2);
  stats->CustomerLeft(false, 11);
  stats->CustomerLeft(false, -4);
  stats->ComboDeliver(0);
  stats->ComboDeliver(4);
  stats->ComboPay(1);
  stats->ComboPay(1);
  stats->ComboClear(3);
  stats->ComboColor(2, 3);
  ClearCommands();
  TMetrics::ExitStoryLevel(TMetrics::kLevelRestarted);
  // 4 is the level and 11 the number of CustomerLeft calls. The counts after it, 1 + 2 + 3 + 1 + 1
  // + 1 + 2, add up to 11, so a customer falls into exactly one group.
  TCommands expected = Values("LevelCustomersStory", {4, 11, 1, 2, 3, 1, 1, 1, 2});
  // After the level come five slots each for deliver, pay and clear, indexed by the argument: 0
  // and 4 give 1 0 0 0 1, 1 twice gives 0 2 0 0 0, and 3 gives 0 0 0 1 0.
  expected = Then(expected, Values("LevelCombosStory", {4, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0}));
  // 850 is this level's score, and 1450 adds the high scores of the levels before it: 100 + 200 +
  // 300 + 850.
  expected = Then(expected, {"begin-status=LevelComplete", "add-value=4", "add-timer=level4", "add-value=3",
                             "add-timer=TutorialTime4", "add-value=1", "add-value=850", "add-value=1450",
                             "add-value=1", "end-status=LevelComplete"});
  EXPECT_EQ(mCommands, expected);

  // The counts start again at 0; the colour combos were counted and never written.
  ClearCommands();
  // The dump before this one also reset the level number, so the first value is 0 and not 4.
  stats->DumpData();
  EXPECT_EQ(mCommands, Then(Values("LevelCustomersStory", {0, 0, 0, 0, 0, 0, 0, 0, 0}),
                            Values("LevelCombosStory", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));

  ClearCommands();
  Settings()->SetCurrentGameMode(TUserData::kEndlessMedium);
  TMetrics::ExitStoryLevel(TMetrics::kLevelWon);
  EXPECT_EQ(mCommands, TCommands());
}

TEST_F(TMetricsTest, TheLevelBlockCarriesCashPastThirtyTwoBits)
{
  TUserData* user = User();
  // One score of 2000000000 still fits into a signed 32-bit integer, but nine of them make
  // 18000000000, and the current level adds 5.
  for (unsigned n = 1; n <= 9; ++n) user->mLevels[n].levelhighscore = 2000000000;
  user->SetCurrLevelNum(10);
  user->mWorkData.levelscore = 5;
  TMetrics::ExitStoryLevel(TMetrics::kLevelWon);
  ASSERT_GE(mCommands.size(), 3u);
  // The total is third from the end, followed by one more value and end-status.
  EXPECT_EQ(mCommands[mCommands.size() - 3], "add-value=18000000005");
}

TEST_F(TMetricsTest, StatisticsCountOnlyWhatTheirBlocksHold)
{
  TStatistics* stats = TStatistics::GetInstance();
  stats->ClearData();
  testing::internal::CaptureStderr();
  // Slots 0 to 4 stand for sizes 2 to 6, which is why 5 is logged as size 7. Arguments outside the
  // slots are dropped, not moved to the nearest one.
  stats->ComboDeliver(5);
  stats->ComboPay(-1);
  stats->ComboClear(1000);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("combo of size 7 is not counted"), std::string::npos) << log;
  stats->ComboColor(0, 0);
  stats->ComboColor(6, 0);
  stats->ComboColor(1, 4);
  stats->ComboColor(5, 3);
  stats->ComboColor(5, 3);
  // Of the five calls above, the two for (5, 3) are counted. Asking for a pair outside the table,
  // such as (6, 0), gives 0.
  EXPECT_EQ(stats->GetColourCombos(5, 3), 2);
  EXPECT_EQ(stats->GetColourCombos(1, 0), 0);
  EXPECT_EQ(stats->GetColourCombos(6, 0), 0);
  ClearCommands();
  stats->DumpData();
  // The last slot of the clear counts, which would be 1 if the combo of 1000 had been put there.
  EXPECT_EQ(mCommands[mCommands.size() - 2], "add-value=0");
  EXPECT_EQ(stats->GetColourCombos(5, 3), 0);
  // One instance from the first use to Delete.
  EXPECT_EQ(TStatistics::GetInstance(), stats);
}

TEST_F(TMetricsTest, ScriptsStartTheHelpTimerAndStopTheTimers)
{
  User()->SetCurrLevelNum(3);
  Lua("StartHelpScreenTimer()");
  // The script function does the same as SwitchToHelpScreen: all the stops, then its own start.
  EXPECT_EQ(mCommands, Then(Stops(3), {"HelpScreenTime=1"}));
  ClearCommands();
  Lua("StopMetricTimers()");
  EXPECT_EQ(mCommands, Stops(3));
}

}  // namespace
