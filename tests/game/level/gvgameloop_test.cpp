// The level window made by the game's script (scripts/gv_game_loop.lua) over the headless
// level services: a level's start, fade-in and start panel, its end with the result panel
// and sting, what follows it, the metrics and the saved record a level leaves, the mouse
// and the pause button, and the developer keys.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/ui/button.h"
#include "core/ui/text.h"
#include "foundation/loader.h"
#include "level/gvgameloop.h"
#include "level/gvpaneltutorial.h"
#include "level/tutorialpanel.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

struct sStepCase
{
  unsigned level;
  unsigned levelInWorld;
  unsigned world;
  int step;
};

TEST(GVGameLoopSteps, WhatFollowsEachStoryLevel)
{
  const sStepCase cases[] = {
    {1, 1, 1, TGVGameLoop::kNextLevel},    {2, 2, 1, TGVGameLoop::kNextShop},
    {9, 9, 1, TGVGameLoop::kNextShop},     {10, 10, 1, TGVGameLoop::kNextComic2},
    {11, 1, 2, TGVGameLoop::kNextShop},    {20, 10, 2, TGVGameLoop::kNextComic3},
    {30, 10, 3, TGVGameLoop::kNextComic4}, {40, 10, 4, TGVGameLoop::kNextComic5},
    {49, 9, 5, TGVGameLoop::kNextShop},    {50, 10, 5, TGVGameLoop::kNextComic6},
  };
  for (const sStepCase& c : cases)
    EXPECT_EQ(TGVGameLoop::NextStepAfter(c.level, c.levelInWorld, c.world), c.step) << "level " << c.level;
  EXPECT_STREQ(TGVGameLoop::StepScript(TGVGameLoop::kNextComic2), "SwapToModal('scripts/comic_2_1.lua')");
  EXPECT_STREQ(TGVGameLoop::StepScript(TGVGameLoop::kNextShop), "SwapToModal('scripts/sh_shop_loop.lua')");
  EXPECT_STREQ(TGVGameLoop::StepScript(TGVGameLoop::kNextMainMenu), "SwapToModal('scripts/loader.lua')");
  EXPECT_STREQ(TGVGameLoop::StepScript(TGVGameLoop::kNextLevel), "");
}

class GVGameLoopTest : public TPanelTest
{
protected:
  void Open(unsigned level)
  {
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    leveltest::sLevelOptions options;
    options.level = level;
    StartPanels(options);
    Windows()->AddWindowType("GVGameLoop", TGVGameLoop::ClassId());
    RegisterTutorialWindowTypes(Windows());
    testing::internal::CaptureStderr();
    TSettings::GetInstance()->CreateNewUser("Tess");
    User()->mGameMode = TUserData::kStory;
    User()->SetCurrLevelNum(level);
    mLog += testing::internal::GetCapturedStderr();
    Lua("DoModal( 'scripts/gv_game_loop.lua' )");
    mLoopModal = Windows()->GetTopModalWindow();
    TWindow* made = mLoopModal ? mLoopModal->GetChildWindow("gameloop", -1) : nullptr;
    mLoop = made ? made->GetCast<TGVGameLoop>() : nullptr;
    ASSERT_NE(mLoop, nullptr) << mLog;
  }

  void Frames(int n)
  {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool LoopOnTop() { return Windows()->GetTopModalWindow() == mLoopModal; }
  std::string TopName()
  {
    TModalWindow* top = Windows()->GetTopModalWindow();
    if (!top || top->GetChildren().empty()) return std::string();
    return top->GetChildren().back()->GetName().c_str();
  }
  // Frames until the named panel is the top modal; false when it never comes.
  bool UntilPanel(const char* name) { return FramesUntil([&] { return TopName() == name; }) < 500; }

  // Through the fade-in and the start panel to the running level.
  void PlayFromStart()
  {
    ASSERT_TRUE(UntilPanel("gvpanelstart")) << mLog;
    Lua("HideStartPanel()");
    ASSERT_LT(FramesUntil([&] { return LoopOnTop(); }), 500) << mLog;
    Frame();
  }

  void PlayFromStartEndless()
  {
    ASSERT_TRUE(UntilPanel("gvepanelstart")) << mLog;
    Lua("HideEndlessStartPanel()");
    ASSERT_LT(FramesUntil([&] { return LoopOnTop(); }), 500) << mLog;
    Frame();
  }

  int Count(const std::string& command)
  {
    return int(std::count(mCommands.begin(), mCommands.end(), command));
  }
  // The values of the "LevelComplete" blocks: level, exit reason.
  std::vector<std::string> ExitReasons()
  {
    std::vector<std::string> reasons;
    for (size_t i = 0; i < mCommands.size(); ++i)
      if (mCommands[i] == "begin-status=LevelComplete" && i + 3 < mCommands.size())
        reasons.push_back(mCommands[i + 1] + " " + mCommands[i + 3]);
    return reasons;
  }

  void EndWithScore(unsigned score)
  {
    Record().levelscore = int(score);
    User()->mTimeLeft = 0.0f;
  }

  TModalWindow* mLoopModal = nullptr;
  TGVGameLoop* mLoop = nullptr;
};

TEST_F(GVGameLoopTest, ALevelFadesInUnderItsStartPanelThenRuns)
{
  Open(2);
  // The first pass builds the current level, paused behind black.
  Frame();
  ASSERT_NE(mLoop->GetLevel(), nullptr) << mLog;
  EXPECT_TRUE(mLoop->IsFadingIn());
  EXPECT_FALSE(mLoop->IsPauseButtonEnabled());
  EXPECT_TRUE(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].IsPaused());
  // Half a second of fading, then the start panel over the level.
  int frames = FramesUntil([&] { return TopName() == "gvpanelstart"; });
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 30);
  EXPECT_EQ(mLoop->GetFade(), 0.0f);
  EXPECT_EQ(mLoop->GetBlackout()->mDrawSpec.mAlpha, 0.0f);
  // The window waits under the panel: its pause button stays held back.
  Frames(10);
  EXPECT_FALSE(mLoop->IsPauseButtonEnabled());

  Lua("HideStartPanel()");
  ASSERT_LT(FramesUntil([&] { return LoopOnTop(); }), 500) << mLog;
  EXPECT_FALSE(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].IsPaused());
  Frame();
  EXPECT_TRUE(mLoop->IsPauseButtonEnabled());
  const float left = User()->mTimeLeft;
  Frames(10);
  EXPECT_LT(User()->mTimeLeft, left);
}

TEST_F(GVGameLoopTest, AWonFirstLevelGoesOnToTheSecondInTheSameWindowKeepingItsHistory)
{
  Open(1);
  // Level 2 was played before: its record must survive level 1 being won again.
  User()->mLevels[2].levelscore = 1500;
  User()->mLevels[2].levelhighscore = 1800;
  User()->mLevels[2].customerstotal = 9;
  User()->mLevels[2].customerslostontable = 2;
  User()->mLevels[2].customerslostonqueue = 1;
  User()->Save();
  PlayFromStart();
  Lua("SkipTutorial()");
  ClearSounds();
  const int goal = int(User()->mGoal);
  ASSERT_GT(goal, 0);
  EndWithScore(goal);
  ASSERT_TRUE(UntilPanel("gvpanelwin")) << mLog;
  EXPECT_EQ(CountSound(TGVGameLoop::kStingGoal), 1);
  EXPECT_EQ(ExitReasons(), (std::vector<std::string>{"add-value=1 add-value=0"}));
  EXPECT_EQ(User()->mLevels[1].levelhighscore, goal);
  // The window is held under the panel: the end is handled once.
  Frames(20);
  EXPECT_EQ(CountSound(TGVGameLoop::kStingGoal), 1);

  Lua("HideWinPanel()");
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingOut(); }), 500) << mLog;
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingIn(); }), 500) << mLog;
  ASSERT_NE(mLoop->GetLevel(), nullptr);
  EXPECT_EQ(User()->mCurrLevel, 2u);
  EXPECT_EQ(User()->mHighLevel, 2u);
  EXPECT_EQ(mLoop->GetNextStep(), TGVGameLoop::kNextLevel);
  EXPECT_TRUE(mLoop->IsFadingIn());
  EXPECT_EQ(ExitReasons().size(), 1u);

  // What was saved: level 2's history as it was, the story moved on.
  User()->Load();
  EXPECT_EQ(User()->mHighLevel, 2u);
  EXPECT_EQ(User()->mLevels[2].levelhighscore, 1800);
  EXPECT_EQ(User()->mLevels[2].customerstotal, 9);
  EXPECT_EQ(User()->mLevels[2].customerslostontable, 2);
  EXPECT_EQ(User()->mLevels[2].customerslostonqueue, 1);
  EXPECT_EQ(User()->mLevels[1].levelhighscore, goal);
}

TEST_F(GVGameLoopTest, AFailedLevelLogsItsResultOnceAndPlaysAgain)
{
  Open(2);
  PlayFromStart();
  ClearSounds();
  EndWithScore(0);
  ASSERT_TRUE(UntilPanel("gvpanelfail")) << mLog;
  EXPECT_EQ(CountSound(TGVGameLoop::kStingBad), 1);
  EXPECT_EQ(ExitReasons(), (std::vector<std::string>{"add-value=2 add-value=1"}));
  Lua("HideFailPanel()");
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingOut(); }), 500) << mLog;
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingIn(); }), 500) << mLog;
  ASSERT_NE(mLoop->GetLevel(), nullptr);
  EXPECT_EQ(User()->mCurrLevel, 2u);
  EXPECT_EQ(User()->mHighLevel, 1u);
  EXPECT_EQ(ExitReasons().size(), 1u);

  // A restart asked for after the result was logged is not logged again either.
  PlayFromStart();
  EndWithScore(0);
  ASSERT_TRUE(UntilPanel("gvpanelfail")) << mLog;
  Lua("ResetLevel( true )");
  EXPECT_EQ(ExitReasons(), (std::vector<std::string>{"add-value=2 add-value=1", "add-value=2 add-value=1"}));
}

TEST_F(GVGameLoopTest, ARestartDuringPlayIsLoggedAsOne)
{
  Open(2);
  PlayFromStart();
  Lua("ResetLevel( true )");
  EXPECT_TRUE(mLoop->IsFadingOut());
  EXPECT_EQ(ExitReasons(), (std::vector<std::string>{"add-value=2 add-value=3"}));
  // The fade-out ends with the level gone and the same level started anew.
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingIn(); }), 500) << mLog;
  EXPECT_EQ(User()->mCurrLevel, 2u);
}

TEST_F(GVGameLoopTest, AFinishedLevelWaitsWhileAHintIsStillToBeRead)
{
  Open(2);
  PlayFromStart();
  TGVPanelTutorial* hint = mLoop->GetPanelTutorial();
  ASSERT_NE(hint, nullptr);
  // A hint put up over a level that has just run out of time with its goal reached.
  EndWithScore(User()->mGoal);
  hint->Setup("shop", mLoop->GetLevel());
  hint->SetSpriteHolder();
  for (int i = 0; i < 50 && !hint->IsShown(); ++i) hint->OnTaskAnimate();
  ASSERT_TRUE(hint->HoldsLevelEnd());
  ASSERT_TRUE(mLoop->GetLevel()->Finished());
  Frames(20);
  EXPECT_TRUE(LoopOnTop());
  EXPECT_EQ(ExitReasons().size(), 0u);
  hint->Hide();
  EXPECT_TRUE(UntilPanel("gvpanelwin")) << mLog;
}

TEST_F(GVGameLoopTest, HoldingTheMouseOverTheLevelHoldsThePauseButton)
{
  Open(2);
  Frame();
  // During the fade-in a release leaves it held.
  EXPECT_TRUE(mLoop->OnMouseDown(TPoint{400, 300}));
  EXPECT_TRUE(mLoop->OnMouseUp(TPoint{400, 300}));
  EXPECT_FALSE(mLoop->IsPauseButtonEnabled());
  PlayFromStart();
  ASSERT_TRUE(mLoop->IsPauseButtonEnabled());
  mLoop->OnMouseMove(TPoint{400, 300});
  mLoop->OnMouseDown(TPoint{400, 300});
  EXPECT_FALSE(mLoop->IsPauseButtonEnabled());
  mLoop->OnMouseUp(TPoint{400, 300});
  EXPECT_TRUE(mLoop->IsPauseButtonEnabled());
}

TEST_F(GVGameLoopTest, TheMainMenuDropsWhatTheLevelChangedAndGoesThroughTheLoader)
{
  Open(2);
  PlayFromStart();
  User()->mLevels[2].levelhighscore = 0;
  User()->Save();
  Record().levelscore = 777;
  Lua("ToMainMenu( true )");
  EXPECT_EQ(mLoop->GetNextStep(), TGVGameLoop::kNextMainMenu);
  EXPECT_EQ(ExitReasons(), (std::vector<std::string>{"add-value=2 add-value=2"}));
  EXPECT_EQ(User()->mLevels[2].levelhighscore, 0);
  // The swap to the loader replaces the level window, which leaves its globals unset.
  Windows()->AddWindowType("Loader", TLoader::ClassId());
  FramesUntil([&] { return mLoopModal->GetChildWindow("loader", -1) != nullptr; });
  EXPECT_NE(mLoopModal->GetChildWindow("loader", -1), nullptr) << mLog;
  EXPECT_EQ(mLoopModal->GetChildWindow("gameloop", -1), nullptr);
  mLoop = nullptr;
  Frame();
  EXPECT_TRUE(GlobalIsNil("NextLevel"));
}

TEST_F(GVGameLoopTest, DeveloperKeysAnswerOnlyInCheatMode)
{
  Open(2);
  // Before the first level the reload key reloads the configuration only, without a sound.
  TPlatform::SetConfig(TPlatform::kCheatMode, "1");
  const unsigned generation = TResourceManager::GetInstance()->GetXmlGeneration();
  EXPECT_TRUE(mLoop->OnKeyDown('r', 0));
  EXPECT_NE(TResourceManager::GetInstance()->GetXmlGeneration(), generation);
  EXPECT_EQ(CountSound(TGVGameLoop::kCheatSound), 0);
  EXPECT_EQ(mLoop->GetLevel(), nullptr);
  TPlatform::SetConfig(TPlatform::kCheatMode, "0");
  PlayFromStart();
  ClearSounds();
  const float left = User()->mTimeLeft;
  ASSERT_GT(left, 0.0f);
  EXPECT_TRUE(mLoop->OnKeyDown('t', 0));
  EXPECT_EQ(User()->mTimeLeft, left);
  EXPECT_EQ(CountSound(TGVGameLoop::kCheatSound), 0);

  TPlatform::SetConfig(TPlatform::kCheatMode, "1");
  mLoop->OnKeyDown('g', 0);
  EXPECT_EQ(Record().levelscore, int(User()->mGoal));
  EXPECT_EQ(Record().levelhighscore, int(User()->mGoal));
  mLoop->OnKeyDown('T', 0);
  EXPECT_EQ(User()->mTimeLeft, 0.0f);
  EXPECT_EQ(CountSound(TGVGameLoop::kCheatSound), 2);
  // The level so won ends with its panel.
  EXPECT_TRUE(UntilPanel("gvpanelwin")) << mLog;
  TPlatform::SetConfig(TPlatform::kCheatMode, "0");
}

// The last level of a restaurant won: after the fade-out its comic replaces the level
// screen, with the page and its captions, and the next restaurant's first level is
// current; its Continue goes to that level's loader.
TEST_F(GVGameLoopTest, TheCafesLastLevelGoesOnThroughTheComic)
{
  Open(10);
  Lua("ReadFile( 'scripts/gamestyle.lua' )");
  Windows()->AddWindowType("Loader", TLoader::ClassId());
  PlayFromStart();
  EndWithScore(User()->mGoal);
  ASSERT_TRUE(UntilPanel("gvpanelwin")) << mLog;
  Lua("HideWinPanel()");
  FramesUntil([&] { return mLoopModal->GetChildWindow("page", -1) != nullptr; });
  ASSERT_NE(mLoopModal->GetChildWindow("page", -1), nullptr) << mLog;
  mLoop = nullptr;
  EXPECT_EQ(mLoopModal->GetChildWindow("gameloop", -1), nullptr);
  EXPECT_EQ(User()->mCurrLevel, 11u);
  EXPECT_EQ(User()->mWorld, 2u);
  EXPECT_EQ(Count("ComicScreenTime=1"), 1);
  TWindow* caption = mLoopModal->GetChildWindow("caption3", -1);
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(caption->GetCast<TText>(), nullptr);
  TWindow* next = mLoopModal->GetChildWindow("continue", -1);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->GetCast<TButton>(), nullptr);
  next->GetCast<TButton>()->DoCommand();
  FramesUntil([&] { return mLoopModal->GetChildWindow("loader", -1) != nullptr; }, 50);
  EXPECT_NE(mLoopModal->GetChildWindow("loader", -1), nullptr) << mLog;
  EXPECT_EQ(TUtils::GetInstance()->mLoadPart, int(TUtils::kLoadGame));
}

// After the story's last level the final comic's two pages come, level 1 current again.
TEST_F(GVGameLoopTest, TheLastLevelEndsWithTheFinalComic)
{
  Open(50);
  Lua("ReadFile( 'scripts/gamestyle.lua' )");
  PlayFromStart();
  EndWithScore(User()->mGoal);
  ASSERT_TRUE(UntilPanel("gvpanelwin")) << mLog;
  Lua("HideWinPanel()");
  FramesUntil([&] { return mLoopModal->GetChildWindow("page", -1) != nullptr; });
  ASSERT_NE(mLoopModal->GetChildWindow("page", -1), nullptr) << mLog;
  mLoop = nullptr;
  EXPECT_EQ(User()->mCurrLevel, 1u);
  EXPECT_EQ(User()->mHighLevel, 51u);
  EXPECT_EQ(User()->mMedals[TUserData::kMedalCompleted], 1);
  TWindow* next = mLoopModal->GetChildWindow("continue", -1);
  ASSERT_NE(next, nullptr);
  next->GetCast<TButton>()->DoCommand();
  Frame();
  // The second page, with its own button.
  TWindow* again = mLoopModal->GetChildWindow("continue", -1);
  ASSERT_NE(again, nullptr) << mLog;
  EXPECT_NE(mLoopModal->GetChildWindow("page", -1), nullptr);
}

// An endless game ends with its finish panel; the restaurant's best score for the
// difficulty is replaced only by a greater one, and play again starts a fresh game here.
TEST_F(GVGameLoopTest, AnEndlessGameKeepsOnlyAGreaterBestScore)
{
  Open(1);
  Frame();
  ASSERT_NE(mLoop->GetLevel(), nullptr);
  // The game set up as the endless map does it, medium in restaurant 1, then the level
  // started anew.
  testing::internal::CaptureStderr();
  TSettings::GetInstance()->SetCurrentGameMode(TUserData::kEndlessMedium);
  User()->SetCurrLevelNum(1);
  mLog += testing::internal::GetCapturedStderr();
  Lua("ResetLevel( false )");
  User()->mEndlessBest[0][1] = 500;
  ASSERT_TRUE(UntilPanel("gvepanelstart")) << mLog;
  Lua("HideEndlessStartPanel()");
  ASSERT_LT(FramesUntil([&] { return LoopOnTop(); }), 500) << mLog;
  Frame();
  ClearSounds();
  User()->mEndlessData.levelscore = 500;
  User()->mEndlessData.customerscanlose = 0;
  ASSERT_TRUE(UntilPanel("gvepanelfinish")) << mLog;
  EXPECT_EQ(CountSound(TGVGameLoop::kStingExpert), 1);
  EXPECT_EQ(User()->mEndlessBest[0][1], 500);
  EXPECT_EQ(ExitReasons().size(), 0u);
  Lua("HideEndlessFailPanel()");
  ASSERT_LT(FramesUntil([&] { return mLoop->IsFadingIn(); }), 500) << mLog;

  PlayFromStartEndless();
  User()->mEndlessData.levelscore = 501;
  User()->mEndlessData.customerscanlose = 0;
  ASSERT_TRUE(UntilPanel("gvepanelfinish")) << mLog;
  EXPECT_EQ(User()->mEndlessBest[0][1], 501);
}

}  // namespace
