// The player record through a real preference file in a scratch user folder: what Save
// writes and under which keys, what Load accepts, that nothing of one player leaks into
// the next, that a save rewrites the file once, and that progress survives a restart.
#include "foundation/userdata.h"

#include <string>

#include <gtest/gtest.h>

#include "profilefixture.h"

namespace {

using profiletest::TProfileTest;
using profiletest::TSaveCounter;

// Fallback for reads, so that a key never written can be told from a stored 0 or an empty string.
const char kAbsent[] = "<absent>";

class TUserDataSave : public TProfileTest
{
protected:
  void SetUp() override
  {
    TProfileTest::SetUp();
    Start();
  }

  // Returns the raw stored text. Numbers are compared as strings, so this sees exactly what was
  // written before Load applies any range.
  std::string Stored(TPrefs& prefs, const std::string& key, int player = 0)
  {
    return prefs.GetStr(key.c_str(), kAbsent, player).c_str();
  }

  // The new player becomes the current one and its record is loaded, so User() can be used at
  // once.
  void NewPlayer(const char* name)
  {
    testing::internal::CaptureStderr();
    Settings()->CreateNewUser(name);
    mLog += testing::internal::GetCapturedStderr();
  }
};

TEST_F(TUserDataSave, ANewPlayerStartsFromTheDefaults)
{
  NewPlayer("Ann");
  TUserData* user = User();
  EXPECT_EQ(user->mCurrLevel, 1u);
  EXPECT_EQ(user->mHighLevel, 1u);
  EXPECT_EQ(user->mWorld, 1u);
  EXPECT_EQ(user->mLevelInWorld, 1u);
  EXPECT_EQ(user->mHighScore, 0u);
  for (int medal : user->mMedals) EXPECT_EQ(medal, 0);
  for (int world : user->mWorlds) EXPECT_EQ(world, 0);
  // The bound is included: the records are indexed by level number, with an unused-looking index 0
  // that must hold the defaults as well.
  for (unsigned n = 0; n <= TUserData::kLevelCount; ++n)
  {
    EXPECT_EQ(user->mLevels[n].upgvessa, 1) << n;
    EXPECT_EQ(user->mLevels[n].upgquenby, 1) << n;
    EXPECT_EQ(user->mLevels[n].counters, 1) << n;
    EXPECT_EQ(user->mLevels[n].upgcoffee, 0) << n;
    EXPECT_EQ(user->mLevels[n].levelhighscore, 0) << n;
  }
  // The first level's parameters come from its pack.
  EXPECT_EQ(user->mGoal, 100u);
  EXPECT_FLOAT_EQ(user->mLevelTime, 60.5f);
  EXPECT_NE(user->mLevelNode, nullptr);
  EXPECT_EQ(user->mPrevLevelNode, nullptr);
}

TEST_F(TUserDataSave, SaveWritesTheProgressAndTheCurrentLevelsRecordOnly)
{
  NewPlayer("Ann");
  TUserData* user = User();
  // Sets the level first, because it decides which record UpdateLevelData fills from mWorkData and
  // which number stands before the saved keys.
  user->SetCurrLevelNum(12);
  user->mWorkData.levelscore = 4321;
  user->mWorkData.upgcoffee = 2;
  user->mWorkData.customerslostontable = 3;
  user->mWorkData.customerslostonqueue = 4;
  user->mWorkData.customerstotal = 20;
  user->mMedals[TUserData::kMedalWorld1] = 1;
  user->mWorlds[1] = 1;
  user->mFlamesTutorialShown = 1;
  user->mLevels[11].levelhighscore = 999;  // not current: stays unwritten
  // Copies the working data into record 12 and raises its high score from 0 to 4321, which the
  // file must show under both keys.
  user->UpdateLevelData(false);
  user->mLevels[12].expertcollected = 2;
  user->Save();

  auto prefs = Reread();
  EXPECT_EQ(Stored(*prefs, "curlevel"), "12");
  EXPECT_EQ(Stored(*prefs, "highlevel"), "1");
  EXPECT_EQ(Stored(*prefs, "flamestutorialshowed"), "1");
  // The keys count from 1 and the arrays from 0: kMedalWorld1 ends up as medal4, and mWorlds[1] as
  // world2.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(Stored(*prefs, "medal" + std::to_string(i)), i == 4 ? "1" : "0");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Stored(*prefs, "world" + std::to_string(i)), i == 2 ? "1" : "0");
  EXPECT_EQ(Stored(*prefs, "12levelscore"), "4321");
  EXPECT_EQ(Stored(*prefs, "12levelhighscore"), "4321");
  EXPECT_EQ(Stored(*prefs, "12upgcoffee"), "2");
  EXPECT_EQ(Stored(*prefs, "12customerslostontable"), "3");
  EXPECT_EQ(Stored(*prefs, "12customerslostonqueue"), "4");
  EXPECT_EQ(Stored(*prefs, "12customerstotal"), "20");
  // Any expert value but 1 is stored as 0.
  EXPECT_EQ(Stored(*prefs, "12expertcollected"), "0");
  // Every stored key of the record is written under the level number, the others not.
  for (const TLevelData::TField& f : TLevelData::kFields)
  {
    // A field without a key exists only in memory and is never written.
    if (!f.mKey) continue;
    EXPECT_NE(Stored(*prefs, std::string("12") + f.mKey), kAbsent) << f.mKey;
    EXPECT_EQ(Stored(*prefs, std::string("11") + f.mKey), kAbsent) << f.mKey;
    EXPECT_EQ(Stored(*prefs, std::string("1") + f.mKey), kAbsent) << f.mKey;
  }
  EXPECT_EQ(Stored(*prefs, "12endlesschairs"), kAbsent);
  EXPECT_EQ(Stored(*prefs, "12customersserved"), kAbsent);
}

TEST_F(TUserDataSave, EachSaveRewritesTheFileOnce)
{
  NewPlayer("Ann");
  // Count starts again after each call, so each line below checks the saves of its own step.
  TSaveCounter saves(UserFolder());
  User()->Save();
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  User()->SaveEndless();
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  // UpdateLevelData saves on its own, so a Save straight after it would only rewrite the file.
  User()->UpdateLevelData(false);
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  User()->Save();
  User()->Save();
  EXPECT_EQ(saves.Count("prefs.dat"), 2);
}

TEST_F(TUserDataSave, WithoutACurrentPlayerNothingIsWritten)
{
  TUserData* user = User();
  user->mMedals[0] = 1;
  TSaveCounter saves(UserFolder());
  user->Save();
  user->SaveEndless();
  EXPECT_EQ(saves.Count("prefs.dat"), 0);
  auto prefs = Reread();
  // A save that did not check for a player would have put the medal under -1, where this looks.
  EXPECT_EQ(Stored(*prefs, "medal1", -1), kAbsent);
  EXPECT_EQ(prefs->GetNumUsers(), 0);
}

TEST_F(TUserDataSave, EndlessBestScoresUseTheDifficultyDigitAndRestaurantWord)
{
  NewPlayer("Ann");
  TUserData* user = User();
  // Numbers the fifteen scores 1 to 15 in order, so two entries mixed up by a wrong key would not
  // match.
  int v = 1;
  for (auto& world : user->mEndlessBest)
    for (int& best : world) best = v++;
  user->SaveEndless();
  auto prefs = Reread();
  const char* words[] = {"endlessvessa", "endlessquenby", "endlessitalian", "endlessjapan", "endlessvessatv"};
  for (int w = 0; w < 5; ++w)
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(Stored(*prefs, std::to_string(d) + words[w]), std::to_string(user->mEndlessBest[w][d]));
  // Restaurant 3 at medium difficulty (game mode 2).
  EXPECT_EQ(Stored(*prefs, "1endlessitalian"), std::to_string(user->mEndlessBest[2][1]));

  // Clears the scores in memory, so the 15 found at [4][2] must have been read back.
  for (auto& world : user->mEndlessBest)
    for (int& best : world) best = 0;
  user->LoadEndless();
  EXPECT_EQ(user->mEndlessBest[4][2], 15);
}

TEST_F(TUserDataSave, LoadRefusesUpgradeValuesOutsideTheirRange)
{
  NewPlayer("Ann");
  TPrefs* prefs = Prefs();
  // 3 and -1 lie outside the range of this upgrade and the default 1 stands, while 0 is in range
  // and is taken. The ranges differ by field: 2 is accepted for upgchili but refused for upgdonut.
  prefs->SetInt("5upgvessa", 3, 0, false);
  prefs->SetInt("6upgvessa", -1, 0, false);
  prefs->SetInt("7upgvessa", 0, 0, false);
  prefs->SetInt("8upgchili", 2, 0, false);
  prefs->SetInt("8upgdonut", 2, 0, false);
  prefs->SetInt("9counters", 5, 0, false);
  prefs->SetInt("9levelhighscore", -70, 0, true);
  User()->Load();
  TUserData* user = User();
  EXPECT_EQ(user->mLevels[5].upgvessa, 1);
  EXPECT_EQ(user->mLevels[6].upgvessa, 1);
  EXPECT_EQ(user->mLevels[7].upgvessa, 0);
  EXPECT_EQ(user->mLevels[8].upgchili, 2);
  EXPECT_EQ(user->mLevels[8].upgdonut, 0);
  EXPECT_EQ(user->mLevels[9].counters, 1);
  // Scores take any value.
  EXPECT_EQ(user->mLevels[9].levelhighscore, -70);
}

TEST_F(TUserDataSave, NothingOfThePlayerLoadedBeforeRemains)
{
  NewPlayer("Ann");
  TPrefs* prefs = Prefs();
  prefs->SetInt("5upgvessa", 2, 0, false);
  prefs->SetInt("7levelhighscore", 500, 0, false);
  prefs->SetInt("7expertcollected", 1, 0, false);
  prefs->SetInt("medal3", 1, 0, false);
  prefs->SetInt("world2", 1, 0, false);
  prefs->SetInt("highlevel", 30, 0, false);
  prefs->SetInt("curlevel", 17, 0, false);
  prefs->SetInt("flamestutorialshowed", 1, 0, false);
  prefs->SetInt("2endlessjapan", 800, 0, true);
  // Choosing the player again loads the values written above. The asserts make sure Ann's record
  // is really filled before the switch, or the checks on Ben would prove nothing.
  Settings()->SetCurrentUser(0);
  TUserData* user = User();
  ASSERT_EQ(user->mLevels[5].upgvessa, 2);
  ASSERT_EQ(user->mCurrLevel, 17u);
  ASSERT_EQ(user->mEndlessBest[3][2], 800);

  NewPlayer("Ben");
  // Ben's one stored upgrade is out of range: the default stands, not Ann's 2.
  Prefs()->SetInt("5upgvessa", 9, 1, true);
  Settings()->SetCurrentUser(1);
  EXPECT_EQ(user->mLevels[5].upgvessa, 1);
  EXPECT_EQ(user->mLevels[7].levelhighscore, 0);
  EXPECT_EQ(user->mLevels[7].expertcollected, 0);
  EXPECT_EQ(user->mMedals[2], 0);
  EXPECT_EQ(user->mWorlds[1], 0);
  EXPECT_EQ(user->mHighLevel, 1u);
  EXPECT_EQ(user->mCurrLevel, 1u);
  EXPECT_EQ(user->mFlamesTutorialShown, 0);
  EXPECT_EQ(user->mEndlessBest[3][2], 0);
  EXPECT_EQ(user->mHighScore, 0u);
  EXPECT_EQ(user->mWorkData.upgvessa, 1);
}

TEST_F(TUserDataSave, StoredLevelsOutsideTheStoryAreClamped)
{
  NewPlayer("Ann");
  struct TCase
  {
    int curlevel, highlevel;
    unsigned current, highest;
  };
  // The current level is held to 1 to 50, but the highest may be 51, one past the last level. So
  // 77 and 99 become 50 and 51, while values already in range are untouched.
  const TCase cases[] = {
    {0, 0, 1, 1}, {-4, -9, 1, 1}, {77, 99, 50, 51}, {50, 51, 50, 51}, {23, 24, 23, 24},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.curlevel);
    Prefs()->SetInt("curlevel", c.curlevel, 0, false);
    Prefs()->SetInt("highlevel", c.highlevel, 0, true);
    testing::internal::CaptureStderr();
    User()->Load();
    mLog += testing::internal::GetCapturedStderr();
    EXPECT_EQ(User()->mCurrLevel, c.current);
    EXPECT_EQ(User()->mHighLevel, c.highest);
    // A clamped level must also have its parameters found, not just a valid number.
    EXPECT_NE(User()->mLevelNode, nullptr);
  }
  // The record of the highest level a restaurant shows is always a real one.
  User()->mGameMode = TUserData::kEndlessEasy;
  // The last case is still loaded, with 24 as the highest level, and restaurant 5 gives record 23.
  EXPECT_EQ(User()->GetHighLevelDataForWorld(5), &User()->mLevels[23]);
}

TEST_F(TUserDataSave, ProgressSurvivesARestart)
{
  NewPlayer("Ann");
  TUserData* user = User();
  user->SetCurrLevelNum(23);
  user->mWorkData.levelscore = 1500;
  user->mWorkData.upgjukebox = 2;
  user->SetHighLevelNum(24, false);
  // Puts the working data into record 23 and saves it, so this has to come after the score, the
  // upgrade and the highest level are set.
  user->UpdateLevelData(false);
  user->mEndlessBest[1][0] = 640;
  user->SaveEndless();

  Restart();
  user = User();
  EXPECT_EQ(user->mCurrLevel, 23u);
  EXPECT_EQ(user->mHighLevel, 24u);
  EXPECT_EQ(user->mWorld, 3u);
  EXPECT_EQ(user->mLevels[23].levelhighscore, 1500);
  EXPECT_EQ(user->mLevels[23].upgjukebox, 2);
  // After the restart the working data is filled again from the record of the current level, so
  // play goes on with the upgrades bought there.
  EXPECT_EQ(user->mWorkData.upgjukebox, 2);
  EXPECT_EQ(user->mWorkData.levelscore, 1500);
  EXPECT_EQ(user->mHighScore, 1500u);
  EXPECT_EQ(user->mEndlessBest[1][0], 640);
  // The medal of the restaurant before the current one.
  EXPECT_EQ(user->mMedals[TUserData::kMedalWorld2], 1);
}

TEST_F(TUserDataSave, LoadReportsTheHighestLevelToTheMetrics)
{
  NewPlayer("Ann");
  Prefs()->SetInt("highlevel", 7, 0, true);
  // Creating the player has already sent commands; clearing them leaves exactly what this Load
  // reports.
  ClearCommands();
  User()->Load();
  EXPECT_EQ(mCommands, (std::vector<std::string>{"LatestLevelStory=7"}));
}

}  // namespace
