/*
 * Checks the TUtils singleton inside a windowed run: its starting state, timers, pause switches,
 * load choice, pause-menu permissions and script bindings. The fixture creates the singleton once
 * the window run exists, and tests then change it directly or through Lua. Time moves by advancing
 * the run's clock and then updating the timers, so tick lengths are exact. Effects are read back
 * from the timers, the game state table or captured stderr.
 */
#include "foundation/utils.h"

#include <string>

#include <gtest/gtest.h>

#include "core/app/gamestate.h"
#include "foundation/metrics.h"
#include "foundation/userdata.h"
#include "lua.h"
#include "../../core/windowfixture.h"

namespace {

struct UtilsTest : testing::Test
{
  UtilsTest() { utils = TUtils::Create(); }
  ~UtilsTest() override
  {
    // Runs before the member `run` is destroyed, so the script and window still exist here. Both
    // deletes must tolerate having nothing to delete: one test deletes TUtils itself, and most
    // never create user data.
    TUtils::Delete();
    TUserData::Delete();
  }

  void Step(unsigned ms)
  {
    // The clock must move first, because UpdateTimers measures the tick from it.
    run.time->Advance(ms);
    utils->UpdateTimers();
  }
  std::string State(const char* key) { return TGameState::GetInstance()->GetState(key).c_str(); }
  // Runs a text in the window script; its log comes back.
  std::string Lua(const char* text)
  {
    testing::internal::CaptureStderr();
    run.wm->GetScript()->DoLuaString(text, -1, 0);
    return testing::internal::GetCapturedStderr();
  }

  // Declared before `utils` and built before the constructor body, so TUtils::Create finds the
  // window run ready.
  TWindowRun run;
  TUtils* utils = nullptr;
};

}  // namespace

TEST_F(UtilsTest, StartsWithNothingGrantedAndNothingToLoad)
{
  EXPECT_EQ(TUtils::GetInstance(), utils);
  EXPECT_FALSE(utils->mPauseMenuCanShow);
  EXPECT_FALSE(utils->mConfirmExitCanShow);
  EXPECT_EQ(utils->mLoadPart, -1);
  EXPECT_TRUE(utils->mFirstMenu);
  for (const TTimer& timer : utils->mTimers) EXPECT_FALSE(timer.IsPaused());
  TUtils* again = TUtils::Create();
  EXPECT_EQ(TUtils::GetInstance(), again);
  // Step works through this pointer, so it has to follow the latest Create.
  utils = again;
}

TEST_F(UtilsTest, EveryUpdateAdvancesAllEightTimers)
{
  Step(20);
  for (const TTimer& timer : utils->mTimers) EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.02f);
  // A long frame is capped: 250 ms counts as 0.06 s, not 0.25 s.
  Step(250);
  for (const TTimer& timer : utils->mTimers) EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.06f);
}

TEST_F(UtilsTest, TheGamePauseStopsTheWorldOnlyAndResumesFromNow)
{
  Step(20);
  utils->SetGamePause(true);
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kGameTimer].GetTickTime(), 0.0f);
  Step(40);
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kGameTimer].GetTickTime(), 0.0f);
  for (int i : {TUtils::kShopTimer, TUtils::kStatusBarTimer, TUtils::kPanelTimer, TUtils::kPanelSpriteTimer})
    EXPECT_FLOAT_EQ(utils->mTimers[i].GetTickTime(), 0.04f) << i;
  // Time passes with no timer update. If resuming did not restart from the present, the next tick
  // would hit the 0.06 cap instead of reading 0.025.
  run.time->Advance(10000);
  utils->SetGamePause(false);
  Step(25);
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kGameTimer].GetTickTime(), 0.025f);

  utils->SetPanelSpritePause(true);
  Step(30);
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kPanelSpriteTimer].GetTickTime(), 0.0f);
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kGameTimer].GetTickTime(), 0.03f);
  utils->SetPanelSpritePause(false);
  Step(10);
  // The 30 ms spent paused are dropped; counting them would give 0.04.
  EXPECT_FLOAT_EQ(utils->mTimers[TUtils::kPanelSpriteTimer].GetTickTime(), 0.01f);
}

TEST_F(UtilsTest, PausingAndResumingTheWorldDrivesTheMetricTimers)
{
  utils->SetGamePause(false);
  EXPECT_EQ(State(TMetrics::kStoryModePlayTime), "1");
  utils->SetGamePause(true);
  EXPECT_EQ(State(TMetrics::kStoryModePlayTime), "0");

  TUserData* user = TUserData::Create(nullptr, nullptr);
  // The mode is set before resuming, which picks the endless metric over the story one used
  // without user data.
  user->mGameMode = TUserData::kEndlessMedium;
  utils->SetGamePause(false);
  EXPECT_EQ(State(TMetrics::kEndlessModePlayTime), "1");
  EXPECT_EQ(State(TMetrics::kStoryModePlayTime), "0");

  // Choosing what to load next stops every metric timer.
  utils->SetLoadPart(TUtils::kLoadGame);
  EXPECT_EQ(utils->mLoadPart, 2);
  EXPECT_EQ(State(TMetrics::kEndlessModePlayTime), "0");
}

TEST_F(UtilsTest, ThePauseWindowMayOpenOnlyWithBothPermissionsAndNotOverItself)
{
  struct Case
  {
    bool pause, exit;
    const char* top;
    bool open;
  } cases[] = {
      {true, true, "main_menu", true},  {true, true, "panel_pause", false}, {true, false, "main_menu", false},
      {false, true, "main_menu", false}, {false, false, "panel_pause", false}, {true, true, "", true},
  };
  for (const Case& c : cases)
  {
    utils->SetPauseMenuCanShow(c.pause);
    utils->SetConfirmExitCanShow(c.exit);
    EXPECT_EQ(utils->PauseAndExitAllowed(), c.pause && c.exit);
    EXPECT_EQ(utils->MayOpenPauseMenu(c.top), c.open) << c.top << c.pause << c.exit;
    run.screen->SetName(c.top);
    // The overload without an argument takes the name from the top screen, so it must agree with
    // the call above.
    EXPECT_EQ(utils->MayOpenPauseMenu(), c.open) << c.top << c.pause << c.exit;
  }
}

TEST_F(UtilsTest, ScriptsReachTheFiveFunctionsUntilTheUtilitiesGo)
{
  // An empty log means the script ran without an error.
  EXPECT_EQ(Lua("SetPauseMenuCanShow(true) SetConfirmExitCanShow(true) SetLoadPart(3)"), "");
  EXPECT_TRUE(utils->mPauseMenuCanShow);
  EXPECT_TRUE(utils->mConfirmExitCanShow);
  EXPECT_EQ(utils->mLoadPart, 3);
  EXPECT_EQ(Lua("SetGamePause(true) SetPanelSpritePause(true)"), "");
  EXPECT_TRUE(utils->mTimers[TUtils::kGameTimer].IsPaused());
  EXPECT_TRUE(utils->mTimers[TUtils::kPanelSpriteTimer].IsPaused());
  EXPECT_EQ(Lua("SetGamePause(false) SetConfirmExitCanShow(false)"), "");
  EXPECT_FALSE(utils->mTimers[TUtils::kGameTimer].IsPaused());
  EXPECT_FALSE(utils->mConfirmExitCanShow);

  TUtils::Delete();
  utils = nullptr;
  // Still bound, but a call is a script error, not a call into freed memory.
  std::string log = Lua("SetGamePause(true)");
  EXPECT_NE(log, "");
  EXPECT_EQ(Lua("assert(type(SetGamePause) == 'function')"), "");
}
