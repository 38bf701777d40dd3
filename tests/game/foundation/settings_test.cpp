// Player profiles and options over the real preference file: creating, renaming, deleting
// and choosing players at the edges, the volumes and mute switch on the sound manager,
// the display mode, what survives a restart, and the scripts' eleven functions.
#include "foundation/settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/modalwindow.h"
#include "core/ui/screen.h"
#include "mac/hbhiscores.h"
#include "mac/soundmanager.h"
#include "profilefixture.h"

namespace {

using profiletest::TProfileTest;
using profiletest::TSaveCounter;

// Every test starts with a running game and no players. The helpers keep the expected log noise
// out of the test output but collect it in mLog, so a test can still search it at its end.
class TSettingsTest : public TProfileTest
{
protected:
  void SetUp() override
  {
    TProfileTest::SetUp();
    Start();
  }

  // Runs f with its log lines kept out of the test output.
  template <class F>
  std::string Quiet(F f)
  {
    // gtest allows one stderr capture at a time, so f must not itself call Quiet or Add.
    testing::internal::CaptureStderr();
    f();
    std::string log = testing::internal::GetCapturedStderr();
    // The text is both returned and appended to mLog: a test can look at the output of this one
    // call or at all that was collected so far.
    mLog += log;
    return log;
  }

  // Creating a player also makes it the current one, so after several calls the last name added is
  // current.
  void Add(const char* name)
  {
    Quiet([&] { Settings()->CreateNewUser(name); });
  }

  // A name's place in the result is its player number. The copies are std::string so that whole
  // lists compare by content.
  std::vector<std::string> Names()
  {
    std::vector<std::string> names;
    for (int i = 0; i < Settings()->GetNumUsers(); ++i) names.push_back(Settings()->GetUserName(i).c_str());
    return names;
  }

  TSoundManager* Sound() { return mPlatform->GetSoundManager(); }

  // Writing TNames({"B", "C"}) keeps the comma inside parentheses; bare braces would be split into
  // two macro arguments by EXPECT_EQ.
  typedef std::vector<std::string> TNames;
};

TEST_F(TSettingsTest, TheFirstPlayerGetsTheDefaultVolumesAndBecomesCurrent)
{
  EXPECT_EQ(Settings()->GetNumUsers(), 0);
  EXPECT_EQ(Settings()->GetCurrentUser(), -1);
  Add("A");
  EXPECT_EQ(Settings()->GetNumUsers(), 1);
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  EXPECT_EQ(std::string(Settings()->GetCurrentUserName().c_str()), "A");
  // The stored levels are thousandths, so 750 becomes a volume of 0.75. The fallback -9 is no
  // expected value, which keeps a missing key from passing as a stored one. The last argument is
  // the player number; options that belong to no player are read with -1.
  EXPECT_EQ(Prefs()->GetInt("soundlevel", -9, 0), 750);
  EXPECT_EQ(Prefs()->GetInt("musiclevel", -9, 0), 750);
  EXPECT_EQ(Prefs()->GetInt("soundoff", -9, 0), 0);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1000), 0.75f);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(0), 0.75f);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1001), 0.75f);
  EXPECT_EQ(User()->mCurrLevel, 1u);
  EXPECT_EQ(User()->mHighLevel, 1u);
}

TEST_F(TSettingsTest, ANewPlayerTakesTheCurrentPlayersVolumes)
{
  Add("A");
  // The two levels differ from each other and from the default 750, so a swapped or freshly
  // defaulted value would show in the checks on player 1.
  Prefs()->SetInt("soundlevel", 300, 0, false);
  Prefs()->SetInt("musiclevel", 120, 0, false);
  Prefs()->SetInt("soundoff", 1, 0, true);
  Add("B");
  EXPECT_EQ(Settings()->GetCurrentUser(), 1);
  EXPECT_EQ(Prefs()->GetInt("soundlevel", -9, 1), 300);
  EXPECT_EQ(Prefs()->GetInt("musiclevel", -9, 1), 120);
  EXPECT_EQ(Prefs()->GetInt("soundoff", -9, 1), 1);
  // The mute switch is copied along with the levels. Music reads 0 too, although its stored level
  // is still 120.
  EXPECT_FLOAT_EQ(Sound()->GetVolume(-1), 0.0f);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1001) , 0.0f);
  // The switch is written straight to the preferences, so SetSoundForCurrentUser is called to
  // bring the sound manager in line. The volumes then come back as 300 / 1000 = 0.3 on 1000 and
  // 120 / 1000 = 0.12 on 1001, which shows that muting did not overwrite the levels.
  Prefs()->SetInt("soundoff", 0, 1, true);
  Settings()->SetSoundForCurrentUser();
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1000), 0.3f);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1001), 0.12f);
}

TEST_F(TSettingsTest, MakingAPlayerSavesTheFileOnce)
{
  // Count gives the saves since the previous Count, or since the counter was made, which is why
  // each step below expects 1 and not a running total.
  TSaveCounter saves(UserFolder());
  Add("A");
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  Add("B");
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  // B is current as player 1. Removing player 0 shifts B down, so the stored current player must
  // change from 1 to 0 in the same single save.
  Settings()->DeleteUser(0);
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  auto prefs = Reread();
  EXPECT_EQ(prefs->GetNumUsers(), 1);
  EXPECT_EQ(std::string(prefs->GetStr("name", "", 0).c_str()), "B");
  EXPECT_EQ(prefs->GetInt("curuser", -9, -1), 0);
}

// Player numbers are positions, so each deletion renumbers those behind it. First B moves from 1
// to 0 and stays current. Then D, current at 2 and last, is deleted and C at 1 takes over.
TEST_F(TSettingsTest, DeletingMakesThePlayerBeforeOrTheLastOneCurrent)
{
  Add("A");
  Add("B");
  Settings()->DeleteUser(0);
  EXPECT_EQ(Names(), TNames({"B"}));
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  EXPECT_EQ(std::string(Settings()->GetCurrentUserName().c_str()), "B");

  Add("C");
  Add("D");
  Settings()->SetCurrentUser(2);
  Settings()->DeleteUser(2);
  EXPECT_EQ(Names(), TNames({"B", "C"}));
  EXPECT_EQ(Settings()->GetCurrentUser(), 1);

  // The same number is deleted twice on purpose: once B is gone, C has moved to 0. With nobody
  // left the current player becomes -1, and that is stored as well.
  Settings()->DeleteUser(0);
  Settings()->DeleteUser(0);
  EXPECT_EQ(Settings()->GetNumUsers(), 0);
  EXPECT_EQ(Settings()->GetCurrentUser(), -1);
  EXPECT_EQ(Reread()->GetInt("curuser", -9, -1), -1);
}

TEST_F(TSettingsTest, PlayersThatDoNotExistAreNeitherChosenNorDeleted)
{
  Add("A");
  Add("B");
  Settings()->SetCurrentUser(0);
  // The counter is made after the setup, so that creating and choosing the players is not counted.
  TSaveCounter saves(UserFolder());
  // With two players, 2 is the first number past the end and -2 the first below the "no player"
  // value. -1 is refused here only by DeleteUser, since there is no such player to delete.
  std::string log = Quiet([&] {
    Settings()->SetCurrentUser(2);
    Settings()->SetCurrentUser(-2);
    Settings()->DeleteUser(2);
    Settings()->DeleteUser(-1);
  });
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  EXPECT_EQ(Names(), TNames({"A", "B"}));
  EXPECT_EQ(saves.Count("prefs.dat"), 0);
  EXPECT_NE(log.find("Player 2 does not exist"), std::string::npos) << log;

  // -1 means no player and is always taken.
  Settings()->SetCurrentUser(-1);
  EXPECT_EQ(Settings()->GetCurrentUser(), -1);
}

TEST_F(TSettingsTest, AStoredCurrentPlayerThatIsGoneIsDropped)
{
  Add("A");
  // This writes the number behind the settings' back, with only player 0 in the file, so the
  // restart has to deal with a current player that is not there.
  Prefs()->SetInt("curuser", 7, -1, true);
  Restart();
  EXPECT_EQ(Settings()->GetCurrentUser(), -1);
  // Neither saving progress nor renaming may bring a player 7 into being. The second restart and
  // the player count would expose a record written for it.
  User()->Save();
  Settings()->ChangeCurrentUserName("Ghost");
  Restart();
  EXPECT_EQ(Settings()->GetNumUsers(), 1);
  EXPECT_EQ(Names(), TNames({"A"}));
}

TEST_F(TSettingsTest, RenamingNeedsACurrentPlayer)
{
  Add("A");
  Settings()->ChangeCurrentUserName("Anna");
  EXPECT_EQ(Names(), TNames({"Anna"}));
  EXPECT_EQ(Reread()->GetStr("name", "", 0), "Anna");

  // Without a current player the name has no owner. The last check reads the entry under -1, where
  // a rename that used the current number unchecked would have put it.
  Settings()->SetCurrentUser(-1);
  Quiet([&] { Settings()->ChangeCurrentUserName("Nobody"); });
  EXPECT_EQ(Names(), TNames({"Anna"}));
  EXPECT_EQ(std::string(Prefs()->GetStr("name", "<absent>", -1).c_str()), "<absent>");
}

TEST_F(TSettingsTest, ChoosingAPlayerBringsItsNameVolumesAndProgress)
{
  Add("A");
  // B's level 1 is checked before switching back, so the 14 seen afterwards can only have come
  // from A's stored progress.
  Prefs()->SetInt("curlevel", 14, 0, false);
  Prefs()->SetInt("musiclevel", 500, 0, true);
  Add("B");
  EXPECT_EQ(User()->mCurrLevel, 1u);
  Settings()->SetCurrentUser(0);
  EXPECT_EQ(User()->mCurrLevel, 14u);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1001), 0.5f);
  // The player's name goes with the scores it logs.
  User()->mLevels[1].levelhighscore = 77;
  User()->UpdateLevelData(true);
  char name[32] = "";
  // Only the name is asked for; the other output pointers are null. The entry read is the first
  // one of the table.
  ASSERT_TRUE(Settings()->GetHiscores()->GetScore(true, 0, nullptr, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(std::string(name), "A");
}

TEST_F(TSettingsTest, MuteTogglesBetweenSilenceAndFullMasterVolume)
{
  Add("A");
  // Drops what was recorded while the player was made, so the exact list below holds just the two
  // toggles.
  ClearCommands();
  Settings()->ToggleSoundMute();
  EXPECT_EQ(Prefs()->GetInt("soundoff", -9, 0), 1);
  EXPECT_FLOAT_EQ(Sound()->GetVolume(-1), 0.0f);
  Settings()->ToggleSoundMute();
  EXPECT_EQ(Prefs()->GetInt("soundoff", -9, 0), 0);
  // Unmuting puts the master volume, asked for with -1, back to 1 and not to the player's 0.75;
  // the sound and music levels are kept apart from it.
  EXPECT_FLOAT_EQ(Sound()->GetVolume(-1), 1.0f);
  EXPECT_EQ(mCommands, (std::vector<std::string>{"mute=1", "mute=0"}));
  EXPECT_EQ(Reread()->GetInt("soundoff", -9, 0), 0);
}

TEST_F(TSettingsTest, TrimSpacesTakesOnlyOuterSpaces)
{
  struct TCase
  {
    const char* in;
    const char* out;
  };
  // Inner spaces and tabs stay. A string of spaces alone becomes empty, which IsNameInUse does not
  // report as taken.
  const TCase cases[] = {{"  ab c  ", "ab c"}, {"   ", ""}, {"", ""}, {"\tx\t", "\tx\t"}, {" a", "a"}, {"b ", "b"}};
  for (const TCase& c : cases) EXPECT_EQ(std::string(Settings()->TrimSpaces(c.in).c_str()), c.out) << c.in;
}

TEST_F(TSettingsTest, NamesInUseAreComparedByteForByte)
{
  Add("Ann");
  Add("Bo b");
  EXPECT_TRUE(Settings()->IsNameInUse("Ann"));
  EXPECT_TRUE(Settings()->IsNameInUse("Bo b"));
  EXPECT_FALSE(Settings()->IsNameInUse("ann"));
  // A trailing space makes another name, so a caller that wants "Ann " to count as taken has to
  // trim it first.
  EXPECT_FALSE(Settings()->IsNameInUse("Ann "));
  EXPECT_FALSE(Settings()->IsNameInUse(""));
}

TEST_F(TSettingsTest, OnlyTheFourGameModesAreTaken)
{
  Settings()->SetCurrentGameMode(2);
  EXPECT_EQ(Settings()->GetCurrentGameMode(), 2);
  EXPECT_EQ(User()->mGameMode, 2);
  // 4 and -1 lie just outside the range 0 to 3. A refused mode must leave both the settings and
  // the player record at 2, as the two are kept in step.
  for (int mode : {4, -1, 100})
  {
    Settings()->SetCurrentGameMode(mode);
    EXPECT_EQ(Settings()->GetCurrentGameMode(), 2) << mode;
    EXPECT_EQ(User()->mGameMode, 2) << mode;
  }
  // Each mode logs into its own table.
  Add("A");
  Settings()->SetCurrentGameMode(3);
  User()->mEndlessData.levelscore = 5;
  User()->LogHighScore();
  EXPECT_EQ(Settings()->GetHiscores()->GetScoreCount(true), 1);
  // GetHiscores answers for the current mode, so the score logged under mode 3 disappears from the
  // count once mode 1 is chosen.
  Settings()->SetCurrentGameMode(1);
  EXPECT_EQ(Settings()->GetHiscores()->GetScoreCount(true), 0);
}

TEST_F(TSettingsTest, TheStoredDisplayModeStartsTheGame)
{
  struct TCase
  {
    int stored;  // -1: never stored
    bool full;
  };
  // The case without a stored value has to come first: the key stays in the preferences once a
  // later case has written it. Nothing stored means full screen, and of the stored values tried
  // only 1 does.
  for (TCase c : {TCase{-1, true}, TCase{1, true}, TCase{0, false}, TCase{2, false}})
  {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0) Prefs()->SetInt("fullscreen", c.stored, -1, true);
    Settings()->InitGameToSettings();
    unsigned w = 0, h = 0;
    // Starts as the opposite of the expected answer, so the check fails if GetDisplay leaves it
    // alone.
    bool full = !c.full;
    mPlatform->GetDisplay(&w, &h, &full);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(Settings()->IsFullScreen(), c.full);
  }
}

TEST_F(TSettingsTest, OptionsAndPlayersSurviveARestart)
{
  Add("A");
  Add("B");
  Settings()->SetCurrentUser(0);
  Prefs()->SetInt("soundlevel", 250, 0, true);
  Settings()->ToggleSoundMute();
  // No mode is stored yet, so the game starts full screen and the toggle below must end in a
  // window, stored as 0.
  Settings()->InitGameToSettings();
  ASSERT_TRUE(Settings()->ToggleFullScreen());
  EXPECT_FALSE(Settings()->IsFullScreen());
  EXPECT_EQ(Prefs()->GetInt("fullscreen", -9, -1), 0);

  Restart();
  EXPECT_EQ(Names(), TNames({"A", "B"}));
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  Settings()->InitGameToSettings();
  EXPECT_FALSE(Settings()->IsFullScreen());
  EXPECT_FLOAT_EQ(Sound()->GetVolume(-1), 0.0f);
  // The level of 250 was stored before muting and came through the restart, so unmuting gives
  // 0.25.
  Settings()->ToggleSoundMute();
  EXPECT_FLOAT_EQ(Sound()->GetVolume(1000), 0.25f);

  // The platform's own switch is stored as it happened.
  ASSERT_TRUE(mPlatform->SetFullscreen(true));
  Settings()->UpdateFullScreen();
  EXPECT_EQ(Reread()->GetInt("fullscreen", -9, -1), 1);
}

TEST_F(TSettingsTest, QuitToMainMenuPopsEveryModalAboveTheBottomOne)
{
  TWindowManager* wm = TWindowManager::GetInstance();
  Settings()->InitGameToSettings();
  ASSERT_NE(wm->GetScreen(), nullptr);
  size_t bottom = wm->GetModalStack().size();
  // The windows are handed to the manager and not deleted here.
  for (int i = 0; i < 3; ++i) wm->PushModal(new TModalWindow);
  ASSERT_EQ(wm->GetModalStack().size(), bottom + 3);
  Settings()->QuitToMainMenu();
  EXPECT_EQ(wm->GetModalStack().size(), 1u);
  EXPECT_EQ(wm->GetTopModalWindow(), static_cast<TModalWindow*>(wm->GetScreen()));
  // With just the screen left on the stack, a second call must not pop the screen itself.
  Settings()->QuitToMainMenu();
  EXPECT_EQ(wm->GetModalStack().size(), 1u);
}

TEST_F(TSettingsTest, ScriptsReachEveryFunction)
{
  // CreateNewUser keeps outer spaces; trimming is left to the script, as the next call does with
  // TrimSpaces.
  Lua("CreateNewUser('  Zed  ')");
  EXPECT_EQ(Names(), TNames({"  Zed  "}));
  Lua("CreateNewUser(TrimSpaces('  Yan  '))");
  EXPECT_EQ(Names(), TNames({"  Zed  ", "Yan"}));
  EXPECT_EQ(Eval("GetNumUsers()"), "2");
  EXPECT_EQ(Eval("IsNameInUse('Yan')"), "true");
  EXPECT_EQ(Eval("IsNameInUse('yan')"), "false");
  EXPECT_EQ(Eval("TrimSpaces('  a b ')"), "'a b'");
  Lua("SetCurrentUser(0)");
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  Lua("ChangeCurrentUserName('Zoe')");
  EXPECT_EQ(Names(), TNames({"Zoe", "Yan"}));
  // Yan goes and Zoe stays current as player 0, which is where the mute switch is looked up
  // further down.
  Lua("DeleteUser(1)");
  EXPECT_EQ(Names(), TNames({"Zoe"}));
  Lua("SetCurrentGameMode(3)");
  EXPECT_EQ(Settings()->GetCurrentGameMode(), 3);
  Lua("ToggleSoundMute()");
  EXPECT_EQ(Prefs()->GetInt("soundoff", -9, 0), 1);
  Settings()->InitGameToSettings();
  bool before = Settings()->IsFullScreen();
  EXPECT_EQ(Eval("ToggleFullScreen()"), "true");
  EXPECT_NE(Settings()->IsFullScreen(), before);
  TWindowManager* wm = TWindowManager::GetInstance();
  wm->PushModal(new TModalWindow);
  Lua("QuitToMainMenu()");
  EXPECT_EQ(wm->GetModalStack().size(), 1u);
  // Lua reports a call to a missing global with these words, so their absence means that every
  // name used above was bound.
  EXPECT_EQ(mLog.find("attempt to call"), std::string::npos) << mLog;
}

TEST_F(TSettingsTest, TheFunctionsLeaveWithTheSettings)
{
  EXPECT_EQ(Global("CreateNewUser"), "function");
  EXPECT_EQ(Global("GetCurrLevelNum"), "function");
  // Deleting the settings clears the globals, so a second reference is kept to reach the closure
  // afterwards.
  Lua("gKeptCreate = CreateNewUser");
  Quiet([] { TSettings::DeleteSettings(); });
  // Besides the eleven functions of the test before, the list holds GetCurrLevelNum and
  // ResetEndlessData, which must go at the same time.
  for (const char* name : {"ToggleFullScreen", "ToggleSoundMute", "SetCurrentGameMode", "GetNumUsers", "CreateNewUser",
                           "SetCurrentUser", "ChangeCurrentUserName", "DeleteUser", "IsNameInUse", "TrimSpaces",
                           "QuitToMainMenu", "GetCurrLevelNum", "ResetEndlessData"})
    EXPECT_EQ(Global(name), "nil") << name;
  // A closure a script kept fails as a script error, not in freed memory.
  Lua("gKeptCreate('X')");
  EXPECT_NE(mLog.find("deleted object"), std::string::npos) << mLog;
}

}  // namespace
