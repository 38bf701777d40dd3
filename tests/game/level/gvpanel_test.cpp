/*
 * Drives the level's pop-up panels through their whole life, from the Lua script that opens one to
 * the frame on which it is gone. A panel flies in along a curve with its buttons held, frees them
 * on arrival, and leaves when its Lua hide function is called, by a button or by the test. Once it
 * has left it runs its exit Lua a single time and then closes its modal. The tests step frames and
 * read what the fixture recorded: Lua calls, sounds, metric commands and log text. As these
 * records are shared, tests that open several panels clear them or note where they stood.
 */
#include "level/gvpanel.h"

#include <string>
#include <vector>

#include "../foundation/configfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedspritedata.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/metrics.h"
#include "level/gvepanelfinish.h"
#include "level/gvepanelstart.h"
#include "level/gvpanelfail.h"
#include "level/gvpanelstart.h"
#include "level/gvpanelwin.h"
#include "level/gvpanelwinvt.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

// The tests count these sounds to tell how often a panel began to enter or leave. The disappear
// sound is played again when an exit is restarted.
const char kAppear[] = "audio/sfx/game_interface/panel_appear.ogg";
const char kDisappear[] = "audio/sfx/game_interface/panel_disappear.ogg";

// One panel's expected course: the script that opens it, the Lua call that sends it away, and what
// it must leave behind at each stage.
struct sPanelCase
{
  const char* script;
  // Whether the game is put into an endless mode before the script is opened.
  bool endless;
  std::vector<const char*> buttons;
  const char* hide;
  // What the panel runs once it has gone, in order.
  const char* exit;
  // Whether the appear sound is played on entry. Only the two start panels do so.
  bool appears;
  // The last game-state command the exit writes, or empty.
  const char* metric;
};

// Every exit first ends the pause and finishes with CloseWindow. The finish panel is hidden here
// without a button press, so its row lists what its default choice, playing again, runs.
const sPanelCase kPanels[] = {
  {"scripts/gv_panel_start.lua", false, {"start"}, "HideStartPanel()",
   "SetPauseMenuCanShow(true);SetConfirmExitCanShow(true);SetGamePause(false);CloseWindow()", true, "level1=1"},
  {"scripts/gve_panel_start.lua", true, {"start"}, "HideEndlessStartPanel()",
   "SetPauseMenuCanShow(true);SetConfirmExitCanShow(true);SetGamePause(false);CloseWindow()", true,
   "EndlessModePlayTime=1"},
  {"scripts/gv_panel_win.lua", false, {"continue"}, "HideWinPanel()", "SetGamePause(false);NextLevel();CloseWindow()",
   false, ""},
  // The lost level was logged when the panel opened: the level is made current again and
  // reset without a second log.
  {"scripts/gv_panel_fail.lua", false, {"tryagain"}, "HideFailPanel()",
   "SetGamePause(false);SetCurrLevelNum(1);ResetLevel(false);CloseWindow()", false, ""},
  {"scripts/gve_panel_finish.lua", true, {"tryagain", "quit", "highscores"}, "HideEndlessFailPanel()",
   "SetGamePause(false);ResetLevel(false);ResetEndlessData();CloseWindow()", false, ""},
};

// Joins the lines from the given index on, for a failure message that shows only what the test
// itself caused.
std::string Joined(const std::vector<std::string>& lines, size_t from)
{
  std::string out;
  for (size_t i = from; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

class TGVPanelTest : public TPanelTest
{
protected:
  void SetUp() override
  {
    TPanelTest::SetUp();
    StartPanels();
  }

  void Endless() { User()->mGameMode = TUserData::kEndlessEasy; }

  // True when every button is in the asked state. With a mix of held and free buttons it is false
  // for both values, so a false for one value does not prove the other; the tests therefore ask
  // for the state they expect.
  bool AllButtons(TGVPanel* panel, bool enabled)
  {
    for (const char* name : panel->GetButtonNames())
      if (Enabled(panel->GetChildWindow(name, -1)) != enabled) return false;
    return true;
  }

  // Opens the panel and steps it until it has arrived; the frames that took.
  int Arrive(TGVPanel* panel) { return FramesUntil([&] { return !panel->IsEntering(); }); }

  // A panel described in place: a card of w x h and the panel's buttons, along the
  // given curve sets.
  template <class T>
  T* Build(const char* type, const char* enter, const char* exit, int w, int h)
  {
    // The names 'panel' and 'continue' matter: the tests look up the card and the button by them.
    // The card starts at (0, 0), so any other position comes from the panel's own placement.
    Lua(std::string("PushModal( 'built' )\n"
                    "MakeDialog{ ") + type + "{ name = 'built', x = 0, y = 0, w = 800, h = 600, enter_curve = '" + enter +
        "', exit_curve = '" + exit + "', Window{ name = 'panel', x = 0, y = 0, w = " + std::to_string(w) +
        ", h = " + std::to_string(h) + ", Window{ name = 'continue', x = 0, y = 0, w = 10, h = 10 } } } }");
    return Panel<T>();
  }
};

TEST_F(TGVPanelTest, EveryPanelFliesInHoldsItsButtonsAndRunsItsExitOnce)
{
  for (const sPanelCase& c : kPanels)
  {
    SCOPED_TRACE(c.script);
    // The mode is set on every row, since a row would otherwise inherit it from the one before.
    User()->mGameMode = c.endless ? TUserData::kEndlessEasy : TUserData::kStory;
    ClearSounds();
    size_t logged = mLog.size();
    Open(c.script);
    TGVPanel* panel = Panel<TGVPanel>();
    ASSERT_NE(panel, nullptr) << mLog;
    const std::string log = mLog.substr(logged);
    // A script error may be logged while the panel still opens, so the text added to the log by
    // this opening is searched for traces of Lua trouble.
    EXPECT_EQ(log.find("Lua"), std::string::npos) << log;
    EXPECT_EQ(log.find("lua_"), std::string::npos) << log;
    // Both lists are turned into strings because comparing const char pointers would compare
    // addresses. The order of the buttons counts too.
    ASSERT_EQ(std::vector<std::string>(panel->GetButtonNames().begin(), panel->GetButtonNames().end()),
              std::vector<std::string>(c.buttons.begin(), c.buttons.end()));
    for (const char* name : c.buttons) ASSERT_NE(panel->GetChildWindow(name, -1), nullptr) << name;
    EXPECT_TRUE(panel->IsEntering());
    EXPECT_TRUE(AllButtons(panel, false));

    // Held on every pass of the entry; pressable on the pass on which it ends.
    for (int n = 0; panel->IsEntering() && n < 500; ++n)
    {
      EXPECT_TRUE(AllButtons(panel, false));
      Frame();
    }
    ASSERT_FALSE(panel->IsEntering());
    EXPECT_TRUE(AllButtons(panel, true));
    // Arriving must not run any of the exit's Lua.
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(CountSound(kAppear), c.appears ? 1 : 0);

    Lua(c.hide);
    EXPECT_TRUE(panel->IsLeaving());
    EXPECT_TRUE(AllButtons(panel, false));
    EXPECT_EQ(CountSound(kDisappear), 1);
    // Noted after the hide call and before the exit runs, so a metric found beyond this point was
    // written by the exit.
    size_t commands = mCommands.size();
    FramesUntil([&] { return panel->HasLeft(); });
    // The buttons stay held after the exit has ended, so no second press can come in before the
    // window closes.
    EXPECT_TRUE(AllButtons(panel, false));
    EXPECT_EQ(Calls(), c.exit);
    if (*c.metric)
    {
      ASSERT_GT(mCommands.size(), commands);
      EXPECT_EQ(mCommands.back(), c.metric);
    }
    // Its close message closes the panel's modal; the panel goes with it.
    Frame();
    Frame();
    EXPECT_EQ(Panel<TGVPanel>(), nullptr);
    EXPECT_EQ(Windows()->GetTopModalWindow(), mScreen);
    // Reading Calls above also emptied it, so anything found now would be a second run of the
    // exit.
    EXPECT_EQ(Calls(), "");
  }
}

// The first name is the one scripts use, the second what the class reports. They can't be derived
// from each other: GVEPanelFail stands for TGVEPanelFinish. The order must match the order of
// PanelWindowTypes, as the two are compared by index.
TEST_F(TGVPanelTest, EachClassIsRegisteredUnderItsTypeName)
{
  const std::vector<std::pair<std::string, std::string>> expected = {
    {"GVPanelStatus", "TGVPanelStatus"}, {"GVPanelStars", "TGVPanelStars"}, {"GVPanelStart", "TGVPanelStart"},
    {"GVPanelWin", "TGVPanelWin"},       {"GVPanelFail", "TGVPanelFail"},   {"GVEPanelStart", "TGVEPanelStart"},
    {"GVEPanelFail", "TGVEPanelFinish"}, {"GVPanelWinVT", "TGVPanelWinVT"}};
  ASSERT_EQ(PanelWindowTypes().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    const TGVPanelWindowType& type = PanelWindowTypes()[i];
    EXPECT_EQ(type.mName, expected[i].first);
    // The script side and the table must agree on the class id, and the id alone must be enough to
    // create the window.
    EXPECT_EQ(Script()->GetWindowType(type.mName), type.mClassId());
    TWindow* w = TWindow::CreateFromId(type.mClassId());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTypeName(), expected[i].second);
    EXPECT_TRUE(w->IsKindOf(type.mClassId()));
    EXPECT_TRUE(w->IsKindOf(TWindow::ClassId()));
    // The window was never put under a parent, so the test has to delete it.
    delete w;
  }
}

TEST_F(TGVPanelTest, AClickReachesTheButtonOnlyOnceThePanelHasArrived)
{
  Open("scripts/gv_panel_start.lua");
  TGVPanel* panel = Panel<TGVPanelStart>();
  ASSERT_NE(panel, nullptr) << mLog;
  TWindow* start = panel->GetChildWindow("start", -1);
  ASSERT_NE(start, nullptr);
  // Ten frames bring the panel into its entry without ending it, which the next line confirms.
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_TRUE(panel->IsEntering());
  ClickOn(start);
  Frame();
  EXPECT_TRUE(panel->IsEntering());
  EXPECT_EQ(CountSound(kDisappear), 0);

  Arrive(panel);
  ClickOn(start);
  Frame();
  EXPECT_TRUE(panel->IsLeaving());
  // A count of exactly one shows that the early click was dropped and not kept for the arrival.
  EXPECT_EQ(CountSound(kDisappear), 1);
}

TEST_F(TGVPanelTest, TheCardFollowsTheCurvesWhileTheBackdropFades)
{
  Open("scripts/gv_panel_win.lua");
  TGVPanel* panel = Panel<TGVPanelWin>();
  ASSERT_NE(panel, nullptr) << mLog;
  TWindow* card = panel->GetChildWindow("panel", -1);
  ASSERT_NE(card, nullptr);
  // The curves give the card's centre, while its rectangle is checked by its left and top edges,
  // hence the halves.
  const int halfW = int(card->GetWindowWidth() / 2), halfH = int(card->GetWindowHeight() / 2);

  // The same curves stepped beside the panel, with the panel timer's frame steps.
  auto follow = [&](const char* path, bool entering) {
    // The test owns this second copy of the curve, so advancing it does not disturb the one the
    // panel follows.
    std::unique_ptr<TBezierFunctionUnion> curve(TResourceManager::GetInstance()->GetBezierUnion(path));
    curve->Start(false);
    for (int n = 0; n < 500 && (entering ? panel->IsEntering() : panel->IsLeaving()); ++n)
    {
      // The frame comes first, and the copy then advances by the tick of that same frame. The
      // other way round it would use the previous tick and drift from the panel.
      Frame();
      curve->Advance(TUtils::GetInstance()->mTimers[TUtils::kPanelTimer].GetTickTime());
      EXPECT_EQ(card->GetRect().left, int(curve->getValue("x_coord", 0)) - halfW);
      EXPECT_EQ(card->GetRect().top, int(curve->getValue("y_coord", 0)) - halfH);
      EXPECT_FLOAT_EQ(panel->GetBackdrop()->mDrawSpec.mAlpha, curve->getValue("alpha", 0));
    }
  };
  follow("config/curves/fx_start.xml", true);
  // Arrived: centred on the screen over a darkened level.
  EXPECT_EQ(card->GetRect().left, 400 - halfW);
  // (400, 300) is the middle of the 800 x 600 screen.
  EXPECT_EQ(card->GetRect().top, 300 - halfH);
  EXPECT_NEAR(panel->GetBackdrop()->mDrawSpec.mAlpha, 0.6f, 1e-4);
  Lua("HideWinPanel()");
  follow("config/curves/fx_end.xml", false);
  // The exit ends with the card's top at or below the bottom edge of the screen, so nothing of it
  // is left in view.
  EXPECT_GE(card->GetRect().top, 600);
  EXPECT_NEAR(panel->GetBackdrop()->mDrawSpec.mAlpha, 0.0f, 1e-4);
}

TEST_F(TGVPanelTest, PlacementTruncatesAndMissingChannelsOrCurvesStillEnd)
{
  // Static, because AddMemoryFile is handed pointers into these strings and the buffers should
  // outlive the test.
  static std::string still, bare;
  // Both keys of a channel hold the same value, so the placement is the same on every pass. This
  // set has no alpha channel and the second has only "scale", which leaves the card without a
  // position.
  still = "<Curves count=\"2\">" + CurveXml(1, "x_coord", {{0, 99.9f, 0, 0, 0.1f, 0}, {0.2f, 99.9f, -0.1f, 0, 0, 0}}) +
          CurveXml(2, "y_coord", {{0, 50.5f, 0, 0, 0.1f, 0}, {0.2f, 50.5f, -0.1f, 0, 0, 0}}) + "</Curves>";
  bare = "<Curves count=\"1\">" + CurveXml(1, "scale", {{0, 3, 0, 0, 0.1f, 0}, {0.2f, 3, -0.1f, 0, 0, 0}}) +
         "</Curves>";
  TFile::AddMemoryFile("config/curves/test_still.xml", &still[0], unsigned(still.size()));
  TFile::AddMemoryFile("config/curves/test_bare.xml", &bare[0], unsigned(bare.size()));
  for (const char* path : {"config/curves/test_still.xml", "config/curves/test_bare.xml"})
  {
    TResourceManager::GetInstance()->AddXml(path);
    TResourceManager::GetInstance()->AddBSet(path);
  }

  // 99.9 and 50.5 truncate to 99 and 50; a card of 21 x 11 is offset by half its size.
  TGVPanelWin* panel = Build<TGVPanelWin>("GVPanelWin", "config/curves/test_still.xml", "", 21, 11);
  ASSERT_NE(panel, nullptr) << mLog;
  TWindow* card = panel->GetChildWindow("panel", -1);
  Frame();
  // The halves are whole numbers too: 21 / 2 is 10 and 11 / 2 is 5, so the edges are 99 - 10 = 89
  // and 50 - 5 = 45.
  EXPECT_EQ(card->GetRect().left, 89);
  EXPECT_EQ(card->GetRect().top, 45);
  EXPECT_EQ(panel->GetBackdrop()->mDrawSpec.mAlpha, 0.0f);
  Arrive(panel);
  EXPECT_TRUE(Enabled(panel->GetChildWindow("continue", -1)));

  // An exit curve that names no set ends on the next pass and still runs the exit.
  Lua("HideWinPanel()");
  Frame();
  EXPECT_TRUE(panel->HasLeft());
  EXPECT_EQ(Calls(), "SetGamePause(false);NextLevel();CloseWindow()");
  // Two frames let the first panel close before the next one is built under the same name.
  Frame();
  Frame();

  // Without its channels the card stays centred on (0, 0) and the backdrop invisible.
  TGVPanelWinVT* vt = Build<TGVPanelWinVT>("GVPanelWinVT", "config/curves/test_bare.xml", "", 21, 11);
  ASSERT_NE(vt, nullptr) << mLog;
  Frame();
  // A missing coordinate reads as 0, which gives 0 - 10 and 0 - 5.
  EXPECT_EQ(vt->GetChildWindow("panel", -1)->GetRect().left, -10);
  EXPECT_EQ(vt->GetChildWindow("panel", -1)->GetRect().top, -5);
  EXPECT_EQ(vt->GetBackdrop()->mDrawSpec.mAlpha, 0.0f);
  Arrive(vt);
  Lua("HideWinVTPanel()");
  FramesUntil([&] { return vt->HasLeft(); });
  EXPECT_EQ(Calls(), "SetGamePause(false);ToMainMenu();CloseWindow()");
}

TEST_F(TGVPanelTest, ASecondHideRestartsTheExitWhoseLuaRunsOnce)
{
  Open("scripts/gv_panel_win.lua");
  TGVPanel* panel = Panel<TGVPanelWin>();
  ASSERT_NE(panel, nullptr) << mLog;
  Arrive(panel);
  Lua("HideWinPanel()");
  // The length of an undisturbed exit in frames, measured so that the test does not depend on the
  // curve's timing. It must be above 10 for half of it to fall well inside the exit.
  const int whole = FramesUntil([&] { return panel->HasLeft(); });
  ASSERT_GT(whole, 10);
  EXPECT_EQ(Calls(), "SetGamePause(false);NextLevel();CloseWindow()");
  Frame();
  Frame();

  Open("scripts/gv_panel_win.lua");
  panel = Panel<TGVPanelWin>();
  ASSERT_NE(panel, nullptr);
  Arrive(panel);
  ClearSounds();
  Lua("HideWinPanel()");
  for (int i = 0; i < whole / 2; ++i) Frame();
  Lua("HideWinPanel()");
  EXPECT_EQ(CountSound(kDisappear), 2);
  const int again = FramesUntil([&] { return panel->HasLeft(); });
  // The second call starts the exit from the beginning. With a whole of 40, the exit is cut at
  // frame 20 and then takes about 40 more, not the 20 that were left. One frame either way is
  // allowed for.
  EXPECT_GE(again, whole - 1);
  EXPECT_LE(again, whole + 1);
  EXPECT_EQ(Calls(), "SetGamePause(false);NextLevel();CloseWindow()");

  // Once it has gone, a late call moves nothing on a second time.
  Lua("HideWinPanel()");
  // Long enough for a restarted exit to run to its end, had the late call begun one. The loop
  // stops early if the window goes first.
  for (int i = 0; i < whole + 5; ++i)
  {
    if (!Panel<TGVPanelWin>()) break;
    Frame();
  }
  EXPECT_EQ(CountSound(kDisappear), 2);
  EXPECT_EQ(Calls(), "");
}

TEST_F(TGVPanelTest, StartPanelsWinkOnceTheyHaveArrived)
{
  struct
  {
    const char* script;
    bool endless;
  } cases[] = {{"scripts/gv_panel_start.lua", false}, {"scripts/gve_panel_start.lua", true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.script);
    User()->mGameMode = c.endless ? TUserData::kEndlessEasy : TUserData::kStory;
    Open(c.script);
    TGVPanel* panel = Panel<TGVPanel>();
    ASSERT_NE(panel, nullptr) << mLog;
    boost::shared_ptr<TAnimatedSprite> wink = panel->GetWink();
    ASSERT_TRUE(wink);
    EXPECT_EQ(wink->mLayer, TGVPanel::kWinkLayer);
    // The story wink stops while panel sprites are paused; the endless one runs on.
    TClock* panelClock = TUtils::GetInstance()->mTimers[TUtils::kPanelSpriteTimer].GetClock();
    EXPECT_EQ(wink->GetData()->mClock, c.endless ? nullptr : panelClock);
    // The wink must stay hidden while the panel is still flying in.
    for (int i = 0; i < 5; ++i)
    {
      Frame();
      EXPECT_FALSE(wink->mVisible);
    }
    Arrive(panel);
    EXPECT_TRUE(wink->mVisible);
    // Row 2 of the matrix holds the position, which is the same for both start panels.
    EXPECT_EQ(wink->mDrawSpec.mMatrix.row[2].x, 252.0f);
    EXPECT_EQ(wink->mDrawSpec.mMatrix.row[2].y, 316.0f);
    Lua(c.endless ? "HideEndlessStartPanel()" : "HideStartPanel()");
    // No frame has passed since the hide call, so the wink is hidden by the call itself and not at
    // the end of the exit.
    EXPECT_FALSE(wink->mVisible);
    FramesUntil([&] { return panel->HasLeft(); });
    Frame();
    Frame();
  }
}

TEST_F(TGVPanelTest, TheFinishPanelStoresTheLevelDataBeforeCarryingOutTheChoice)
{
  Endless();
  // The stand-ins say how high the stored high score was when the choice was carried out.
  Lua("ToMainMenu = function( b ) table.insert( gCalls, 'ToMainMenu(' .. tostring( b ) .. ')@' .. GetHighScore() ) end\n"
      "ToHighscore = function() table.insert( gCalls, 'ToHighscore()@' .. GetHighScore() ) end");
  struct
  {
    const char* button;
    const char* exit;
  } cases[] = {
    {"quit", "SetGamePause(false);ToMainMenu(true)@0;CloseWindow()"},
    {"highscores", "SetGamePause(false);ToHighscore()@0;CloseWindow()"},
    {"tryagain", "SetGamePause(false);ResetLevel(false);ResetEndlessData();CloseWindow()"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.button);
    // A stale sum that storing the level data puts right.
    User()->mHighScore = 777;
    Open("scripts/gve_panel_finish.lua");
    TGVEPanelFinish* panel = Panel<TGVEPanelFinish>();
    ASSERT_NE(panel, nullptr) << mLog;
    // Playing again is the choice from the start, before any button is pressed.
    EXPECT_EQ(panel->GetResult(), TGVEPanelFinish::kPlayAgain);
    Arrive(panel);
    ClickOn(panel->GetChildWindow(c.button, -1));
    Frame();
    EXPECT_TRUE(panel->IsLeaving());
    FramesUntil([&] { return panel->HasLeft(); });
    EXPECT_EQ(User()->mHighScore, 0u);
    EXPECT_EQ(Calls(), c.exit);
    Frame();
    Frame();
  }
}

TEST_F(TGVPanelTest, AFinishPanelWithNoChoiceSetPlaysAgain)
{
  Endless();
  Open("scripts/gve_panel_finish.lua");
  TGVEPanelFinish* panel = Panel<TGVEPanelFinish>();
  ASSERT_NE(panel, nullptr) << mLog;
  Arrive(panel);
  // The value 7 matches no choice, and the panel then falls back to playing again instead of
  // leaving without an action.
  Lua("SetEndlessFinishlResult( 7 ); HideEndlessFailPanel()");
  FramesUntil([&] { return panel->HasLeft(); });
  EXPECT_EQ(Calls(), "SetGamePause(false);ResetLevel(false);ResetEndlessData();CloseWindow()");
}

TEST_F(TGVPanelTest, AFailedLevelLogsItsCompletionOnce)
{
  TUserData* user = User();
  user->mWorkData.levelscore = 40;
  user->mTimeLeft = 0;
  // What the level window writes when it finds the level lost, as it opens the panel.
  size_t before = mCommands.size();
  // No level window runs here, so the test logs the loss itself. The panel must then add no second
  // completion when it resets the level.
  TMetrics::ExitStoryLevel(TMetrics::kLevelFailed);
  Open("scripts/gv_panel_fail.lua");
  TGVPanelFail* panel = Panel<TGVPanelFail>();
  ASSERT_NE(panel, nullptr) << mLog;
  Arrive(panel);
  ClickOn(panel->GetChildWindow("tryagain", -1));
  FramesUntil([&] { return panel->HasLeft(); });
  Frame();
  Frame();

  int completions = 0;
  // Each matching line adds one, so the sum is the number of completions logged since the index
  // was taken.
  for (size_t i = before; i < mCommands.size(); ++i) completions += mCommands[i] == "begin-status=LevelComplete";
  EXPECT_EQ(completions, 1) << Joined(mCommands, before);
  EXPECT_EQ(Calls(), "SetGamePause(false);SetCurrLevelNum(1);ResetLevel(false);CloseWindow()");
  // The level is current again with its clock full, ready to be played once more.
  EXPECT_EQ(user->GetCurrLevelNum(), 1u);
  // The time left was set to 0 above. Without this check the next line would also pass if both
  // values were 0.
  EXPECT_GT(user->mLevelTime, 0.0f);
  EXPECT_EQ(user->mTimeLeft, user->mLevelTime);
}

TEST_F(TGVPanelTest, APanelsGlobalsLiveAsLongAsThePanel)
{
  Endless();
  EXPECT_TRUE(GlobalIsNil("HideEndlessFailPanel"));
  Open("scripts/gve_panel_finish.lua");
  TGVEPanelFinish* panel = Panel<TGVEPanelFinish>();
  ASSERT_NE(panel, nullptr) << mLog;
  EXPECT_FALSE(GlobalIsNil("HideEndlessFailPanel"));
  EXPECT_FALSE(GlobalIsNil("SetEndlessFinishlResult"));
  Arrive(panel);
  // The call changes the result of the panel that is open, which shows that the global is bound to
  // this panel.
  Lua("SetEndlessFinishlResult( 2 )");
  EXPECT_EQ(panel->GetResult(), TGVEPanelFinish::kHiscores);
  Lua("HideEndlessFailPanel()");
  FramesUntil([&] { return panel->HasLeft(); });
  Frame();
  Frame();
  ASSERT_EQ(Panel<TGVEPanelFinish>(), nullptr);
  // The globals go with the panel, so a script that calls one later finds nil and not a function
  // of a deleted window.
  EXPECT_TRUE(GlobalIsNil("HideEndlessFailPanel"));
  EXPECT_TRUE(GlobalIsNil("SetEndlessFinishlResult"));
}

}  // namespace
