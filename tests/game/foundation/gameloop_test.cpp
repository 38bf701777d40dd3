// The main loop's decisions, fed one event at a time through a host that records what
// the loop asked of it; then the host the game runs on, over a headless window manager.
#include "foundation/gameloop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowscript.h"
#include "foundation/utils.h"
#include "lua.h"
#include "mac/event.h"
#include "../../core/windowfixture.h"

namespace {

// Answers with the permissions and top modal it is given and notes every call in order.
class TFakeHost : public TGameLoopHost
{
public:
  bool ExitConfirmAllowed() override { return mExit; }
  bool PauseAndExitAllowed() override { return mPause && mExit; }
  str TopModalName() override { return mTop.c_str(); }
  void RunInTopModal(str text) override { Note("top modal runs " + std::string(text.c_str())); }
  void RunText(str text) override
  {
    Note("runs " + std::string(text.c_str()));
    // The pause script, as it should, names its window and withdraws a permission.
    if (mScriptsBehave && text == TGameLoop::kPauseText)
    {
      mTop = "panel_pause";
      mPause = false;
    }
  }
  bool PressInTopModal(str name) override
  {
    Note("presses " + std::string(name.c_str()));
    return true;
  }
  void SetPanelSpritePause(bool pause) override { Note(pause ? "sprites pause" : "sprites run"); }
  void StoreFullScreen() override { Note("stores the display mode"); }
  void HandleEvent(TEvent* event) override { Note("window manager gets " + std::to_string(event->type)); }

  void Note(const std::string& what) { mCalls.push_back(what); }
  std::vector<std::string> Take()
  {
    std::vector<std::string> calls;
    calls.swap(mCalls);
    return calls;
  }

  bool mExit = false;
  bool mPause = false;
  bool mScriptsBehave = false;
  std::string mTop = "mainmenu";
  std::vector<std::string> mCalls;
};

const std::string kPause = std::string("runs ") + TGameLoop::kPauseText;
const std::string kQuit = std::string("top modal runs ") + TGameLoop::kQuitText;

std::string Handled(unsigned type)
{
  return "window manager gets " + std::to_string(type);
}

struct GameLoopTest : testing::Test
{
  // One event through the loop; the calls it made come back.
  std::vector<std::string> Send(unsigned type, int param = 0)
  {
    TEvent event = {type, param, 0, 0, 0};
    EXPECT_TRUE(loop.OnEvent(&event));
    return host.Take();
  }

  TFakeHost host;
  TGameLoop loop{&host};
};

}  // namespace

TEST_F(GameLoopTest, ACloseRequestOpensTheQuitDialogOnlyWithTheExitPermission)
{
  EXPECT_EQ(Send(TEvent::kEvCloseRequest), (std::vector<std::string>{Handled(TEvent::kEvCloseRequest)}));
  host.mExit = true;
  EXPECT_EQ(Send(TEvent::kEvCloseRequest), (std::vector<std::string>{kQuit, Handled(TEvent::kEvCloseRequest)}));
}

TEST_F(GameLoopTest, TheQuitEventEndsTheLoopAndReachesNobody)
{
  host.mExit = host.mPause = true;
  TEvent quit = {TEvent::kEvQuit, 0, 0, 0, 0};
  EXPECT_FALSE(loop.OnEvent(&quit));
  EXPECT_TRUE(host.Take().empty());
}

TEST_F(GameLoopTest, ActivationDrivesThePanelSpritesAndThePauseWindow)
{
  struct Case
  {
    int param;
    bool pause, exit;
    std::vector<std::string> calls;
    bool active;
  } cases[] = {
      {1, true, true, {"sprites run", Handled(TEvent::kEvActivate)}, true},
      // Going to the back pauses the sprites whatever the permissions.
      {0, false, false, {"sprites pause", Handled(TEvent::kEvActivate)}, false},
      {0, true, false, {"sprites pause", Handled(TEvent::kEvActivate)}, false},
      {0, false, true, {"sprites pause", Handled(TEvent::kEvActivate)}, false},
  };
  for (const Case& c : cases)
  {
    host.mPause = c.pause;
    host.mExit = c.exit;
    EXPECT_EQ(Send(TEvent::kEvActivate, c.param), c.calls) << c.param << c.pause << c.exit;
    EXPECT_EQ(loop.IsActive(), c.active);
  }
}

TEST_F(GameLoopTest, GoingToTheBackWithBothPermissionsOpensThePauseWindowOnce)
{
  host.mPause = host.mExit = true;
  host.mScriptsBehave = true;
  EXPECT_EQ(Send(TEvent::kEvActivate, 0), (std::vector<std::string>{"sprites pause", kPause, Handled(TEvent::kEvActivate)}));
  // The open pause window withdrew a permission: later events in the back open nothing.
  EXPECT_EQ(Send(TEvent::kEvIdle), (std::vector<std::string>{Handled(TEvent::kEvIdle)}));
  EXPECT_EQ(Send(TEvent::kEvActivate, 1), (std::vector<std::string>{"sprites run", Handled(TEvent::kEvActivate)}));
}

TEST_F(GameLoopTest, PermissionsGrantedWhileInTheBackOpenThePauseWindowAfterTheNextEvent)
{
  Send(TEvent::kEvActivate, 0);
  EXPECT_EQ(Send(TEvent::kEvIdle), (std::vector<std::string>{Handled(TEvent::kEvIdle)}));
  host.mPause = host.mExit = true;
  EXPECT_EQ(Send(TEvent::kEvIdle), (std::vector<std::string>{Handled(TEvent::kEvIdle), kPause}));
  // In the front again nothing more opens.
  host.mTop = "mainmenu";
  Send(TEvent::kEvActivate, 1);
  EXPECT_EQ(Send(TEvent::kEvIdle), (std::vector<std::string>{Handled(TEvent::kEvIdle)}));
}

TEST_F(GameLoopTest, EscapeOpensThePauseWindowOrPressesItsResumeButton)
{
  struct Case
  {
    bool pause, exit;
    const char* top;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, "level", {kPause, Handled(TEvent::kEvKeyDown)}},
      {false, true, "panel_pause", {"presses resume", Handled(TEvent::kEvKeyDown)}},
      {false, false, "panel_pause", {"presses resume", Handled(TEvent::kEvKeyDown)}},
      // Anywhere else Escape is the window manager's.
      {false, true, "mainmenu", {Handled(TEvent::kEvKeyDown)}},
      {true, false, "level", {Handled(TEvent::kEvKeyDown)}},
  };
  for (const Case& c : cases)
  {
    host.mPause = c.pause;
    host.mExit = c.exit;
    host.mTop = c.top;
    EXPECT_EQ(Send(TEvent::kEvKeyDown, TEvent::kEscape), c.calls) << c.top << c.pause << c.exit;
  }
  // Other keys are never the loop's.
  host.mPause = host.mExit = true;
  host.mTop = "level";
  EXPECT_EQ(Send(TEvent::kEvKeyDown, 'p'), (std::vector<std::string>{Handled(TEvent::kEvKeyDown)}));
  EXPECT_EQ(Send(TEvent::kEvChar, TEvent::kEscape), (std::vector<std::string>{Handled(TEvent::kEvChar)}));
}

// A pause script that keeps both permissions while its window is up must not get a second
// pause window over the first on every event in the background, nor on Escape.
TEST_F(GameLoopTest, ThePauseWindowIsNeverOpenedOverItself)
{
  host.mPause = host.mExit = true;
  host.mTop = "panel_pause";
  EXPECT_EQ(Send(TEvent::kEvActivate, 0), (std::vector<std::string>{"sprites pause", Handled(TEvent::kEvActivate)}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(TEvent::kEvIdle), (std::vector<std::string>{Handled(TEvent::kEvIdle)}));
  EXPECT_EQ(Send(TEvent::kEvKeyDown, TEvent::kEscape),
            (std::vector<std::string>{"presses resume", Handled(TEvent::kEvKeyDown)}));
}

TEST_F(GameLoopTest, TheDisplayModeThePlatformSwitchedIsStored)
{
  EXPECT_EQ(Send(TEvent::kEvFullscreenToggled),
            (std::vector<std::string>{"stores the display mode", Handled(TEvent::kEvFullscreenToggled)}));
}

namespace {

// Counts its presses.
class TCountingAction : public TButton::Action
{
public:
  explicit TCountingAction(int* presses) : mPresses(presses) {}
  bool DoAction(TButton*) override
  {
    ++*mPresses;
    return false;
  }

private:
  int* mPresses;
};

struct PlatformLoopHostTest : testing::Test
{
  PlatformLoopHostTest() { utils = TUtils::Create(); }
  ~PlatformLoopHostTest() override { TUtils::Delete(); }

  std::string Global(const char* name)
  {
    lua_State* L = run.wm->GetScript()->GetState();
    lua_getglobal(L, name);
    const char* text = lua_tostring(L, -1);
    std::string value = text ? text : "nil";
    lua_pop(L, 1);
    return value;
  }

  TWindowRun run;
  TUtils* utils = nullptr;
  TPlatformLoopHost host{run.platform};
};

}  // namespace

TEST_F(PlatformLoopHostTest, ReadsTheUtilitiesPermissionsAndTheTopModal)
{
  EXPECT_FALSE(host.ExitConfirmAllowed());
  utils->SetConfirmExitCanShow(true);
  EXPECT_TRUE(host.ExitConfirmAllowed());
  EXPECT_FALSE(host.PauseAndExitAllowed());
  utils->SetPauseMenuCanShow(true);
  EXPECT_TRUE(host.PauseAndExitAllowed());
  TUtils::Delete();
  EXPECT_FALSE(host.ExitConfirmAllowed());
  EXPECT_FALSE(host.PauseAndExitAllowed());
  utils = TUtils::Create();

  TModalWindow* modal = new TModalWindow;
  modal->SetName("panel_pause");
  run.wm->PushModal(modal);
  EXPECT_EQ(std::string(host.TopModalName().c_str()), "panel_pause");
}

TEST_F(PlatformLoopHostTest, PressesTheResumeButtonAnywhereInsideTheTopModal)
{
  TModalWindow* modal = new TModalWindow;
  modal->SetName("panel_pause");
  run.wm->PushModal(modal);
  EXPECT_FALSE(host.PressInTopModal("resume"));
  TWindow* panel = new TWindow;
  modal->AdoptChild(panel, true);
  int presses = 0;
  TButton* resume = new TButton;
  resume->SetName("resume");
  resume->SetCommand(new TCountingAction(&presses));
  panel->AdoptChild(resume, true);
  EXPECT_TRUE(host.PressInTopModal("resume"));
  EXPECT_EQ(presses, 1);
  // A window of that name that is no button is not pressed.
  TWindow* other = new TWindow;
  other->SetName("back");
  panel->AdoptChild(other, true);
  EXPECT_FALSE(host.PressInTopModal("back"));
}

TEST_F(PlatformLoopHostTest, RunsScriptTextAndTheSpriteTimer)
{
  host.RunText("gLoopHostRan = 'yes'");
  EXPECT_EQ(Global("gLoopHostRan"), "yes");
  host.RunInTopModal("gLoopHostDepth = GetWindowDepth()");
  EXPECT_EQ(Global("gLoopHostDepth"), "1");
  host.SetPanelSpritePause(true);
  EXPECT_TRUE(utils->mTimers[TUtils::kPanelSpriteTimer].IsPaused());
  host.SetPanelSpritePause(false);
  EXPECT_FALSE(utils->mTimers[TUtils::kPanelSpriteTimer].IsPaused());
  // Without settings there is nothing to store into.
  host.StoreFullScreen();
}
