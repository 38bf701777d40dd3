// The story and endless rules of the player record: making a level current, the level
// parameters from the packs, the medals and when each is earned, the high score in the
// hiscore tables, the shop's cash, and the records a restaurant shows.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/io/xmlnode.h"
#include "foundation/userdata.h"
#include "mac/hbhiscores.h"
#include "profilefixture.h"

namespace {

using profiletest::TProfileTest;

// Gives each test its own newly created player to work on. Tests write straight into the record's
// fields: mLevels is indexed from 1 to kLevelCount, with entry 0 holding the defaults, and
// mWorkData is the working copy of the level being played. Calls on the record or on Settings()
// then show what was derived from them.
class TProgression : public TProfileTest
{
protected:
  void SetUp() override
  {
    TProfileTest::SetUp();
    Start();
    // Whatever the creation of the user prints is caught and kept in mLog, so a later search of
    // the log covers the setup as well.
    testing::internal::CaptureStderr();
    Settings()->CreateNewUser("Ann");
    mLog += testing::internal::GetCapturedStderr();
    user = User();
  }

  // Level n's goal as its pack states it, or -1 without a node.
  static int Goal(TXmlNode* node) { return node ? node->GetAttribute("goal").to_int() : -1; }

  // Gives all fifty levels the same expert flag and number of lost customers. The whole loss is
  // put on the table count and the queue count is cleared, so a test can afterwards spoil one
  // level on its own.
  void AllLevels(int expert, int lost)
  {
    for (unsigned n = 1; n <= TUserData::kLevelCount; ++n)
    {
      user->mLevels[n].expertcollected = expert;
      user->mLevels[n].customerslostontable = lost;
      user->mLevels[n].customerslostonqueue = 0;
    }
  }

  // The count follows the current game mode: a row logged in an endless mode is no longer counted
  // once the mode is back to story.
  int Scores()
  {
    return Settings()->GetHiscores()->GetScoreCount(true);
  }

  TUserData* user = nullptr;
};

// Level 11 opens the second restaurant: (11 - 1) / 10 + 1 = 2 and (11 - 1) % 10 + 1 = 1. Its own
// stored upgrades are wiped, here upgcoffee from 2 to 0, because every restaurant begins without
// what was bought earlier.
TEST_F(TProgression, TheFirstLevelOfARestaurantStartsFromTheDefaults)
{
  user->mLevels[11].upgcoffee = 2;
  user->mLevels[11].levelscore = 800;
  user->mLevels[10].upgchili = 1;
  user->SetCurrLevelNum(11);
  EXPECT_EQ(user->mCurrLevel, 11u);
  EXPECT_EQ(user->mWorld, 2u);
  EXPECT_EQ(user->mLevelInWorld, 1u);
  EXPECT_EQ(user->mMedals[TUserData::kMedalWorld1], 1);
  EXPECT_EQ(user->mLevels[11].upgcoffee, 0);
  EXPECT_EQ(user->mWorkData.upgcoffee, 0);
  // Scores are not upgrades: the level's last score stays with the working record.
  EXPECT_EQ(user->mWorkData.levelscore, 800);
  // The previous record still crosses the restaurant border and is level 10's, but the previous
  // node does not: the first level of a restaurant gets null there, so users of mPrevLevelNode
  // must check it.
  EXPECT_EQ(user->mPrevData.upgchili, 1);
  EXPECT_EQ(Goal(user->mLevelNode), 1100);
  EXPECT_EQ(user->mPrevLevelNode, nullptr);
  EXPECT_NE(user->mPathNode, nullptr);
  // The half second shows that the time is read as a fraction; an integer read would give 660.
  EXPECT_FLOAT_EQ(user->mLevelTime, 660.5f);
  EXPECT_FLOAT_EQ(user->mTimeLeft, 660.5f);
  EXPECT_EQ(user->mGoal, 1100u);
  EXPECT_EQ(user->mMinGoal, 550);
  EXPECT_EQ(user->mExpert, 2200u);
}

// Within a restaurant the stored upgrades carry over, while the customer counters start at zero.
// Both sources of old counts are covered: the 9 stored in level 14's record, and the 5 and 3 left
// in the working record by earlier play.
TEST_F(TProgression, ALaterLevelKeepsItsRecordAndSeesThePreviousNode)
{
  user->mLevels[14].upgcoffee = 2;
  user->mLevels[14].customerstotal = 9;
  user->mWorkData.customersserved = 5;
  user->mWorkData.customerscanlose = 3;
  user->SetCurrLevelNum(14);
  EXPECT_EQ(user->mLevelInWorld, 4u);
  EXPECT_EQ(user->mWorkData.upgcoffee, 2);
  EXPECT_EQ(user->mWorkData.customerstotal, 0);
  EXPECT_EQ(user->mWorkData.customersserved, 0);
  EXPECT_EQ(user->mWorkData.customerscanlose, 0);
  EXPECT_EQ(Goal(user->mLevelNode), 1400);
  EXPECT_EQ(Goal(user->mPrevLevelNode), 1300);
}

TEST_F(TProgression, EveryRestaurantAwardsTheMedalOfTheOneBefore)
{
  struct TCase
  {
    unsigned level, world, inWorld;
    int medal;  // -1: none
  };
  // Level 35 gives restaurant (35 - 1) / 10 + 1 = 4, place (35 - 1) % 10 + 1 = 5 and medal index 4
  // + 1 = 5, the one for finishing restaurant 3. Levels 10, 20 and 50 are last places and must not
  // spill into the next restaurant.
  const TCase cases[] = {{1, 1, 1, -1}, {10, 1, 10, -1}, {20, 2, 10, 3}, {21, 3, 1, 4},
                         {35, 4, 5, 5}, {41, 5, 1, 6},   {50, 5, 10, 6}};
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.level);
    // Medals stay once earned, so they are cleared before each case; otherwise those of earlier
    // cases would still be set.
    for (int& medal : user->mMedals) medal = 0;
    user->SetCurrLevelNum(c.level);
    EXPECT_EQ(user->mWorld, c.world);
    EXPECT_EQ(user->mLevelInWorld, c.inWorld);
    for (int m = 0; m < TUserData::kMedalCount; ++m) EXPECT_EQ(user->mMedals[m], m == c.medal ? 1 : 0) << m;
  }
}

TEST_F(TProgression, LevelFiftyOneFinishesTheStoryAndOtherNumbersAreRefused)
{
  user->SetCurrLevelNum(50);
  AllLevels(1, 0);
  // The expert and service medals need a highest level of 51 as well as perfect records. 51 is a
  // marker for a finished story, not a playable level, so the current level stays at 50.
  user->mHighLevel = 51;
  user->SetCurrLevelNum(51);
  EXPECT_EQ(user->mCurrLevel, 50u);
  EXPECT_EQ(user->mWorld, 5u);
  EXPECT_EQ(user->mLevelInWorld, 10u);
  EXPECT_EQ(user->mMedals[TUserData::kMedalCompleted], 1);
  EXPECT_EQ(user->mMedals[TUserData::kMedalWorld5], 1);
  // The medal check ran with it.
  EXPECT_EQ(user->mMedals[TUserData::kMedalExpert], 1);
  EXPECT_EQ(user->mMedals[TUserData::kMedalSuperService], 1);

  user->SetCurrLevelNum(7);
  for (int& medal : user->mMedals) medal = 0;
  // A mark in the working record. Level 7 has no stored coffee upgrade, so a refused call that
  // reloaded the record anyway would set this back to 0.
  user->mWorkData.upgcoffee = 2;
  testing::internal::CaptureStderr();
  user->SetCurrLevelNum(0);
  user->SetCurrLevelNum(52);
  // Larger than a signed 32-bit integer can hold: read as signed it would be -294967296 and slip
  // past a check against the upper limit alone.
  user->SetCurrLevelNum(4000000000u);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Level 52 does not exist"), std::string::npos) << log;
  EXPECT_EQ(user->mCurrLevel, 7u);
  EXPECT_EQ(user->mWorkData.upgcoffee, 2);
  for (int medal : user->mMedals) EXPECT_EQ(medal, 0);
}

// In an endless mode the number passed in just picks the restaurant: 25 gives restaurant 3, while
// the story position stays at level 7. The endless record, its speed and its pending goals start
// over.
TEST_F(TProgression, AnEndlessLevelResetsTheEndlessRecord)
{
  user->SetCurrLevelNum(7);
  Settings()->SetCurrentGameMode(TUserData::kEndlessMedium);
  user->mEndlessData.upgchili = 2;
  user->mEndlessData.levelscore = 70;
  user->mEndlessGoalsPending = 3;
  user->mEndlessSpeed = 2.5f;
  user->SetCurrLevelNum(25);
  EXPECT_EQ(user->mWorld, 3u);
  EXPECT_EQ(user->mCurrLevel, 7u);
  EXPECT_EQ(user->mLevelInWorld, 7u);
  EXPECT_EQ(user->mEndlessData.upgchili, 0);
  EXPECT_EQ(user->mEndlessData.levelscore, 0);
  // The allowance depends on the difficulty: 4 lost customers on medium here, 3 on hard in the
  // script test below.
  EXPECT_EQ(user->mEndlessData.customerscanlose, 4);
  EXPECT_EQ(user->mEndlessGoalsPending, 0);
  EXPECT_EQ(user->mEndlessUpgradesOpen, 1);
  EXPECT_FLOAT_EQ(user->mEndlessSpeed, 1.0f);
  // Both nodes come from the endless pack, and so does the goal of 7. It is not derived from story
  // level 7; the story goals checked in these tests are a hundred times the level number.
  EXPECT_EQ(Goal(user->mLevelNode), 7);
  EXPECT_EQ(Goal(user->mPrevLevelNode), 7);
  EXPECT_EQ(user->mGoal, 7u);
  EXPECT_FLOAT_EQ(user->mLevelTime, 90.0f);
  // The endless score is the one in play.
  user->mEndlessData.levelscore = 33;
  EXPECT_EQ(user->GetLevelScore(), 33u);
  EXPECT_EQ(user->GetCash(), 0);

  struct TCase
  {
    unsigned level, world;
  };
  // 51 would compute to restaurant (51 - 1) / 10 + 1 = 6, so the result is held at 5.
  for (TCase c : {TCase{1, 1}, TCase{10, 1}, TCase{11, 2}, TCase{40, 4}, TCase{41, 5}, TCase{51, 5}})
  {
    user->SetCurrLevelNum(c.level);
    EXPECT_EQ(user->mWorld, c.world) << c.level;
  }
}

// For level 14 the sum runs over levels 11 to 13: 1000 + 2000 + 3000 = 6000. At level 11 the range
// is empty and the cash is 0, whatever the restaurant before has earned.
TEST_F(TProgression, CashIsTheRestaurantsBestScoresBeforeTheCurrentLevel)
{
  user->mLevels[10].levelhighscore = 50000;  // another restaurant
  user->mLevels[11].levelhighscore = 1000;
  user->mLevels[12].levelhighscore = 2000;
  user->mLevels[13].levelhighscore = 3000;
  user->mLevels[14].levelhighscore = 4000;  // the current level itself
  user->SetCurrLevelNum(14);
  EXPECT_EQ(user->GetCash(), 6000);
  user->SetCurrLevelNum(11);
  EXPECT_EQ(user->GetCash(), 0);

  // Sums past 32 bits neither wrap nor go negative.
  for (unsigned n = 1; n <= 9; ++n) user->mLevels[n].levelhighscore = INT_MAX;
  user->SetCurrLevelNum(10);
  // The LL suffix makes the expected value, 19327352823, a 64-bit product; in plain int the test's
  // own arithmetic would overflow.
  EXPECT_EQ(user->GetCash(), 9LL * INT_MAX);
  for (unsigned n = 1; n <= 9; ++n) user->mLevels[n].levelhighscore = INT_MIN;
  // The level is not set again before this call, so the cash is summed from the stored records on
  // demand. A negative total counts as no cash.
  EXPECT_EQ(user->GetCash(), 0);

  Settings()->SetCurrentGameMode(TUserData::kEndlessEasy);
  EXPECT_EQ(user->GetCash(), 0);
}

TEST_F(TProgression, ExpertAndSuperServiceMedalsWaitForTheEndOfTheStory)
{
  AllLevels(1, 0);
  user->mHighLevel = 50;
  user->CheckForMedals();
  EXPECT_EQ(user->mMedals[TUserData::kMedalExpert], 0);
  EXPECT_EQ(user->mMedals[TUserData::kMedalSuperService], 0);
  user->mHighLevel = 51;
  user->CheckForMedals();
  EXPECT_EQ(user->mMedals[TUserData::kMedalExpert], 1);
  EXPECT_EQ(user->mMedals[TUserData::kMedalSuperService], 1);

  struct TCase
  {
    int expert, lost;
    int expertMedal, serviceMedal;
  };
  // One level out of fifty decides. A customer lost in the queue costs the service medal but not
  // the expert one, and an expert flag of 2 does not pass for 1. The highest level is still 51
  // from above, so just the records differ between cases.
  for (TCase c : {TCase{1, 1, 1, 0}, TCase{2, 0, 0, 1}, TCase{0, 3, 0, 0}})
  {
    for (int& medal : user->mMedals) medal = 0;
    AllLevels(1, 0);
    user->mLevels[33].expertcollected = c.expert;
    user->mLevels[33].customerslostonqueue = c.lost;
    user->CheckForMedals();
    EXPECT_EQ(user->mMedals[TUserData::kMedalExpert], c.expertMedal) << c.expert << " " << c.lost;
    EXPECT_EQ(user->mMedals[TUserData::kMedalSuperService], c.serviceMedal) << c.expert << " " << c.lost;
  }
}

TEST_F(TProgression, TheTotalScoreMedalNeedsMoreThan350000)
{
  // Makes level 2 current, so that the updates below store their upgrades there and leave level
  // 1's score as the test sets it.
  user->SetCurrLevelNum(2);
  user->mLevels[1].levelhighscore = 350000;
  user->UpdateLevelData(true);
  EXPECT_EQ(user->mHighScore, 350000u);
  EXPECT_EQ(user->mMedals[TUserData::kMedalTotalScore], 0);
  EXPECT_EQ(Scores(), 1);
  user->mLevels[1].levelhighscore = 350001;
  // Even when it stores just the upgrades, the update adds up the best scores again, checks the
  // medals and logs the total.
  user->UpdateLevelData(true);
  EXPECT_EQ(user->mMedals[TUserData::kMedalTotalScore], 1);
  // One row per player, replaced by the higher score.
  EXPECT_EQ(Scores(), 1);
  int score = 0;
  ASSERT_TRUE(Settings()->GetHiscores()->GetScore(true, 0, nullptr, nullptr, 0, nullptr, &score, nullptr, 0));
  EXPECT_EQ(score, 350001);
}

// Fifty times INT_MAX is far beyond 32 bits, and the hiscore table takes an int, so the sum stops
// at INT_MAX. At the other end, fifty times -5 is -250, which would become a huge number in the
// unsigned mHighScore; it is held at 0.
TEST_F(TProgression, TheHighScoreSumIsClampedToTheTablesRange)
{
  for (unsigned n = 1; n <= TUserData::kLevelCount; ++n) user->mLevels[n].levelhighscore = INT_MAX;
  user->UpdateLevelData(true);
  EXPECT_EQ(user->mHighScore, unsigned(INT_MAX));
  for (unsigned n = 1; n <= TUserData::kLevelCount; ++n) user->mLevels[n].levelhighscore = -5;
  user->UpdateLevelData(true);
  EXPECT_EQ(user->mHighScore, 0u);
}

TEST_F(TProgression, AZeroScoreIsNotLoggedAndEndlessScoresGoToTheirTable)
{
  user->UpdateLevelData(false);
  EXPECT_EQ(Scores(), 0);
  Settings()->SetCurrentGameMode(TUserData::kEndlessHard);
  user->SetCurrLevelNum(3);
  user->mEndlessData.levelscore = 420;
  user->UpdateLevelData(false);
  EXPECT_EQ(Scores(), 1);
  // Back in story mode the table is still empty, which shows that the 420 went to the table of the
  // hard mode.
  Settings()->SetCurrentGameMode(TUserData::kStory);
  EXPECT_EQ(Scores(), 0);
}

TEST_F(TProgression, UpdatingStoresTheResultOrOnlyTheUpgrades)
{
  user->SetCurrLevelNum(5);
  user->mLevels[5].levelscore = 100;
  user->mLevels[5].levelhighscore = 900;
  user->mLevels[5].customerstotal = 30;
  user->mWorkData.levelscore = 1000;  // expert of level 5 is 1000
  user->mWorkData.upgdessert = 1;
  user->mWorkData.customerstotal = 12;
  user->mWorkData.customerslostontable = 2;
  user->mWorkData.customersserved = 10;

  // With true, the upgrades and the expert flag are stored, but scores and customer counts stay as
  // they were. The score of 1000 equals the expert mark, and reaching the mark is enough.
  user->UpdateLevelData(true);
  EXPECT_EQ(user->mLevels[5].upgdessert, 1);
  EXPECT_EQ(user->mLevels[5].levelscore, 100);
  EXPECT_EQ(user->mLevels[5].levelhighscore, 900);
  EXPECT_EQ(user->mLevels[5].customerstotal, 30);
  EXPECT_EQ(user->mLevels[5].expertcollected, 1);

  user->UpdateLevelData(false);
  EXPECT_EQ(user->mLevels[5].levelscore, 1000);
  EXPECT_EQ(user->mLevels[5].levelhighscore, 1000);
  EXPECT_EQ(user->mLevels[5].customerstotal, 12);
  EXPECT_EQ(user->mLevels[5].customerslostontable, 2);
  EXPECT_EQ(user->mLevels[5].customersserved, 10);
  EXPECT_EQ(user->mHighScore, 1000u);

  // A lower score is the last one but not the best.
  user->mWorkData.levelscore = 300;
  // The last score is overwritten by the lower one, while the best score and the expert flag keep
  // what was reached before.
  user->UpdateLevelData(false);
  EXPECT_EQ(user->mLevels[5].levelscore, 300);
  EXPECT_EQ(user->mLevels[5].levelhighscore, 1000);
  EXPECT_EQ(user->mLevels[5].expertcollected, 1);
}

TEST_F(TProgression, GoalAndExpertCompareTheWorkingScore)
{
  user->SetCurrLevelNum(3);  // goal 300, expert 600
  // Each limit is tested one point below and exactly on it, since both comparisons include the
  // limit itself.
  for (int score : {0, 299, 300, 599, 600})
  {
    user->mWorkData.levelscore = score;
    EXPECT_EQ(user->GoalCollect(), score >= 300) << score;
    EXPECT_EQ(user->ExpertCollect(), score >= 600) << score;
  }
}

TEST_F(TProgression, TheHighestLevelRisesUnlessForced)
{
  ClearCommands();
  user->SetHighLevelNum(12, false);
  // A lower number without force changes nothing and sends no command either, which is why the
  // list below has two entries for three calls.
  user->SetHighLevelNum(8, false);
  EXPECT_EQ(user->mHighLevel, 12u);
  user->SetHighLevelNum(8, true);
  EXPECT_EQ(user->mHighLevel, 8u);
  EXPECT_EQ(mCommands, (std::vector<std::string>{"LatestLevelStory=12", "LatestLevelStory=8"}));
}

TEST_F(TProgression, ARestaurantShowsTheWorkingRecordOrItsHighestStoredOne)
{
  EXPECT_EQ(user->GetHighLevelDataForWorld(2), &user->mWorkData);
  Settings()->SetCurrentGameMode(TUserData::kEndlessEasy);
  // The endless cases fit the smaller of mHighLevel and ten times the restaurant, minus one: 35
  // gives 20 - 1 = 19, 14 gives 13 and 51 gives 50 - 1 = 49. Restaurant 0 would give -1, an index
  // in front of the array, and gets the defaults instead.
  user->mHighLevel = 35;
  EXPECT_EQ(user->GetHighLevelDataForWorld(2), &user->mLevels[19]);
  user->mHighLevel = 14;
  EXPECT_EQ(user->GetHighLevelDataForWorld(2), &user->mLevels[13]);
  user->mHighLevel = 51;
  EXPECT_EQ(user->GetHighLevelDataForWorld(5), &user->mLevels[49]);
  // No restaurant 0: the defaults, not memory before the records.
  testing::internal::CaptureStderr();
  EXPECT_EQ(user->GetHighLevelDataForWorld(0), &user->mLevels[0]);
  testing::internal::GetCapturedStderr();
}

TEST_F(TProgression, IntroPicturesAreLookedUpByLevel)
{
  user->SetCurrLevelNum(3);
  EXPECT_EQ(user->IsIntroPictureRequired(), 1);
  EXPECT_EQ(user->mIntroOffX, 12);
  EXPECT_EQ(user->mIntroOffY, -4);
  EXPECT_EQ(std::string(user->mIntroPath.c_str()), "intro/three");
  user->SetCurrLevelNum(4);
  EXPECT_EQ(user->IsIntroPictureRequired(), 0);
  // A level without a picture leaves the offsets of the last one in place, so they mean something
  // just after a call that returned 1.
  EXPECT_EQ(user->mIntroOffX, 12);
}

// The level nodes come from the configuration documents; after they are read anew the
// record looks its nodes up in the new documents.
TEST_F(TProgression, NodesAreLookedUpAgainAfterTheConfigurationIsReread)
{
  user->SetCurrLevelNum(12);
  TXmlNode* before = user->mPathNode;
  ASSERT_NE(before, nullptr);
  // No level is set after this, so the record has to renew its nodes by itself. Comparing with the
  // manager's present tree proves it, as a node of the old tree would not be null either.
  TResourceManager::GetInstance()->ResetXmls();
  EXPECT_NE(user->mPathNode, nullptr);
  EXPECT_EQ(user->mPathNode, TResourceManager::GetInstance()->GetXml("config/levels/path.xml")->GetChild("path"));
  EXPECT_EQ(Goal(user->mLevelNode), 1200);
}

// Runs the script functions against known values in the record. Eval gives its result as text,
// with strings in quotes, so a function returning '13' is told apart from one returning 13.
TEST_F(TProgression, ScriptsReachEveryProgressFunction)
{
  Lua("SetCurrLevelNum(13)");
  ASSERT_EQ(user->mCurrLevel, 13u);
  user->mWorkData.levelscore = 2700;  // goal 1300, expert 2600
  user->mWorkData.customerslostontable = 2;
  user->mWorkData.customerslostonqueue = 1;
  user->mWorkData.customersserved = 8;
  user->mHighScore = 4242;
  struct TCase
  {
    const char* expression;
    const char* value;
  };
  const TCase cases[] = {
    {"GetCurrGameMode()", "0"},
    {"GetCurrLevelNum()", "13"},
    {"GetCurrLevelNumStr()", "'13'"},
    {"GetHighScore()", "4242"},
    {"GetLevelTime()", "780.5"},
    {"GetLevelGoal()", "1300"},
    {"GetLevelGoalStr()", "'1300'"},
    {"GetLevelExpert()", "2600"},
    {"GetLevelExpertStr()", "'2600'"},
    {"GetLevelScore()", "2700"},
    {"GetCustomersLost()", "3"},
    {"GetCustomersLostStr()", "'3'"},
    {"GetCustomersLostEndlessStr()", "'6'"},
    {"GetCustomersServed()", "8"},
    {"GetCustomersServedStr()", "'8'"},
    {"GetCustomersServedEndlessStr()", "'8'"},
    {"GetExpertAchieved()", "1"},
    {"GetLevelWin()", "1"},
    {"IsIntroPictureRequired()", "0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;

  // One point under the goal of 1300, so neither the win nor the expert result may hold.
  user->mWorkData.levelscore = 1299;
  EXPECT_EQ(Eval("GetExpertAchieved()"), "0");
  EXPECT_EQ(Eval("GetLevelWin()"), "0");

  Lua("SetCurrLevelNum(3)");
  EXPECT_EQ(Eval("IsIntroPictureRequired()"), "1");
  EXPECT_EQ(Eval("GetIntroPictureOffX()"), "12");
  EXPECT_EQ(Eval("GetIntroPictureOffY()"), "-4");
  EXPECT_EQ(Eval("GetIntroPictureName()"), "'intro/three'");

  // From here the same script functions read the endless record: 2 customers lost instead of the 3
  // in the working record.
  Settings()->SetCurrentGameMode(TUserData::kEndlessHard);
  user->mEndlessData.upgchili = 2;
  user->mEndlessData.customersserved = 4;
  user->mEndlessData.customerslostonqueue = 2;
  EXPECT_EQ(Eval("GetCurrGameMode()"), "3");
  EXPECT_EQ(Eval("GetCustomersLost()"), "2");
  EXPECT_EQ(Eval("GetCustomersLostEndlessStr()"), "'3'");
  EXPECT_EQ(Eval("GetCustomersServedEndlessStr()"), "'4'");
  Lua("ResetEndlessData()");
  EXPECT_EQ(user->mEndlessData.upgchili, 0);
  EXPECT_EQ(user->mEndlessData.customerscanlose, 3);
  EXPECT_EQ(Eval("GetCustomersServed()"), "0");

  ClearCommands();
  Lua("StopMetricTimers()");
  Lua("StartHelpScreenTimer()");
  // Stops the test here if no command was sent, because back() on an empty vector is undefined.
  ASSERT_FALSE(mCommands.empty());
  EXPECT_EQ(mCommands.back(), "HelpScreenTime=1");
  // Lua words a call to a global that does not exist as "attempt to call", so this catches a
  // function that was not bound.
  EXPECT_EQ(mLog.find("attempt to call"), std::string::npos) << mLog;
}

}  // namespace
