// The window manager with injected events: routing inside the top modal, input nobody
// takes, deferred deletion, the modal stack and its clocks, listeners, hotkeys, redraws.
#include "core/ui/windowmanager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/base/clock.h"
#include "core/text/hbminivecdraw.h"
#include "core/ui/modalwindow.h"
#include "core/base/tasklist.h"
#include "core/ui/windowscript.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

// Replaces Press, so a press is only counted and no button command runs.
class TPressCounter : public TButton
{
public:
  explicit TPressCounter(const char* name) { SetName(name); }
  bool Press() override
  {
    ++mPresses;
    return true;
  }
  int mPresses = 0;
};

// Counts draws in place of drawing, which shows whether a layer was painted or skipped.
class TDrawCounter : public TProbe
{
public:
  using TProbe::TProbe;
  void Draw() override { ++mDraws; }
  int mDraws = 0;
};

// A modal pushed over the screen with a probe as its default focus taking messages.
struct TModalWithSink
{
  // The modal is pushed before the sink is adopted and made the default focus. The sink sits in a
  // single pixel at 790,590, so clicks elsewhere miss it and only keys and messages reach it. Both
  // pointers are borrowed: they must not be used once the modal has been popped and an event has
  // followed.
  TModalWithSink(TWindowRun& run, std::vector<std::string>* log)
  {
    modal = new TModalWindow;
    run.wm->PushModal(modal);
    sink = new TProbe(log, "sink");
    sink->mTakeMessages = true;
    sink->Place(790, 590, 1, 1);
    modal->AdoptChild(sink, false);
    modal->SetDefaultFocus(sink);
  }
  TModalWindow* modal;
  TProbe* sink;
};

}  // namespace

TEST(TWindowManager, MouseGoesToTheWindowUnderThePointerInsideTheTopModal)
{
  std::vector<std::string> log;
  TWindowRun run;
  // Covers the whole screen and would take any mouse event, so a click that got past the modal
  // would show up in the log.
  TProbe* beneath = new TProbe(&log, "beneath");
  beneath->Place(0, 0, 800, 600);
  beneath->mTakeMouse = true;
  run.screen->AdoptChild(beneath, false);
  TModalWindow* modal = new TModalWindow;
  run.wm->PushModal(modal);
  // A new modal of no width takes its parent's size.
  EXPECT_EQ(modal->GetWindowWidth(), 800u);
  EXPECT_EQ(modal->GetParent(), run.screen);
  EXPECT_EQ(run.wm->GetTopModalWindow(), modal);
  TProbe* top = new TProbe(&log, "top");
  top->Place(100, 100, 50, 50);
  top->mTakeMouse = true;
  modal->AdoptChild(top, false);

  // The probe starts at 100,100, so it sees 120,130 as 20,30.
  run.Click(120, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"top down 20,30", "top up 20,30"}));
  // A click takes the focus to the nearest window that takes it: the modal.
  EXPECT_EQ(run.wm->GetFocusWindow(), modal);
  log.clear();
  run.Click(10, 10);
  // The click misses top and lands on the modal itself; beneath lies under that point too, but
  // belongs to a lower layer.
  EXPECT_TRUE(log.empty());
}

TEST(TWindowManager, UnhandledMouseUpAndKeyDownBecomePressAnyKey)
{
  std::vector<std::string> log;
  TWindowRun run;
  TModalWithSink top(run, &log);
  EXPECT_EQ(run.wm->GetFocusWindow(), top.sink);
  run.Click(10, 10);
  run.Event(TEvent::kEvKeyDown, 0, 0, 'q');
  run.Event(TEvent::kEvChar, 0, 0, 'q');
  // The mouse-down leaves no message, only the mouse-up does. The key is offered to the focus
  // window first and turns into a message once declined. That message arrives before the char
  // event that follows.
  EXPECT_EQ(log, (std::vector<std::string>{"sink msg:4:mouse:up", "sink key:q", "sink msg:4:raw:q",
                                           "sink char:q"}));
  log.clear();

  // With "overlaymouse" set the manager posts for mouse-ups only.
  TPlatform::SetConfig("overlaymouse", "1");
  run.Click(10, 10);
  run.Event(TEvent::kEvKeyDown, 0, 0, 'q');
  // The key itself is still offered to the sink; only the message that would follow it is gone.
  EXPECT_EQ(log, (std::vector<std::string>{"sink msg:4:mouse:up", "sink key:q"}));
}

TEST(TWindowManager, ClosedWindowsAreDeletedAtTheNextEvent)
{
  TWindowRun run;
  int deleted = 0;
  TProbe* probe = new TProbe(nullptr, "p");
  probe->mDeleted = &deleted;
  run.screen->AdoptChild(probe, false);
  // The window is taken out of the tree before it is handed over for deletion, so nothing can
  // reach it through its parent in the meantime.
  run.screen->OrphanChild(probe);
  run.wm->SafeDestroyWindow(probe);
  // Deletion waits for the next event, so a window can be closed from inside one of its own
  // handlers without being deleted while that handler runs.
  EXPECT_EQ(deleted, 0);
  run.Event(TEvent::kEvMouseMove, 5, 5);
  EXPECT_EQ(deleted, 1);

  // DestroyAllChildren takes every child out at once and deletes them later.
  for (int i = 0; i < 3; ++i)
  {
    TProbe* child = new TProbe(nullptr, "c");
    child->mDeleted = &deleted;
    run.screen->AdoptChild(child, false);
  }
  run.screen->DestroyAllChildren();
  EXPECT_TRUE(run.screen->GetChildren().empty());
  EXPECT_EQ(deleted, 1);
  run.Event(TEvent::kEvActivate);
  // The first probe and the three children make 4. The kind of event does not matter: here it is
  // an activation, above it was a mouse move.
  EXPECT_EQ(deleted, 4);
}

TEST(TWindowManager, CoveredModalsStandStill)
{
  std::vector<std::string> log;
  TWindowRun run;
  run.time->Set(1000);
  TModalWithSink first(run, &log);
  run.time->Advance(100);
  // A modal's clock starts at 0 when it is pushed, whatever the outer time: 1100 - 1000 = 100.
  EXPECT_EQ(first.modal->GetClock()->GetTime(), 100u);

  first.sink->StartWindowAnimation(10);
  run.time->Advance(10);
  // Advancing the time alone runs no animation; the step is taken when an event is processed.
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(first.sink->mAnimations, 1);

  TModalWithSink second(run, &log);
  // Each pushed modal becomes a child of the one that was on top before it.
  EXPECT_EQ(second.modal->GetParent(), first.modal);
  run.time->Advance(500);
  run.Event(TEvent::kEvIdle);
  // The first clock read 100 + 10 = 110 when it was covered and keeps that value through the 500
  // that only the second clock counts.
  EXPECT_EQ(first.modal->GetClock()->GetTime(), 110u);
  EXPECT_EQ(second.modal->GetClock()->GetTime(), 500u);
  EXPECT_EQ(first.sink->mAnimations, 1);

  // The modal was given no name, so its id text serves to pop it.
  run.wm->PopModal(second.modal->GetIdText());
  EXPECT_EQ(run.wm->GetTopModalWindow(), first.modal);
  EXPECT_EQ(run.wm->GetFocusWindow(), first.sink);
  run.time->Advance(10);
  run.Event(TEvent::kEvIdle);
  // The clock goes on from 110 and not from the outer time, so 10 more make 120.
  EXPECT_EQ(first.modal->GetClock()->GetTime(), 120u);
  // No burst of missed steps: the animation's clock stood still.
  EXPECT_EQ(first.sink->mAnimations, 2);
}

TEST(TWindowManager, PoppingByNameAnnouncesTheClosedModalsAtTheNextEvent)
{
  std::vector<std::string> log;
  TWindowRun run;
  TModalWithSink base(run, &log);
  TModalWindow* middle = new TModalWindow;
  middle->SetName("middle");
  run.wm->PushModal(middle);
  TProbe* inside = new TProbe(&log, "inside");
  middle->AdoptChild(inside, false);
  TModalWindow* upper = new TModalWindow;
  run.wm->PushModal(upper);
  // The id texts are taken before the pop, because the next event may delete both windows and the
  // expected log still needs them.
  str middleId = middle->GetIdText();
  str upperId = upper->GetIdText();

  // Popping a modal also pops those above it, so upper goes along with middle.
  run.wm->PopModal("middle");
  EXPECT_EQ(run.wm->GetTopModalWindow(), base.modal);
  EXPECT_EQ(run.wm->GetModalStack().size(), 2u);  // the screen and base
  // Windows inside a popped modal are told at once, while the messages about the closed modals
  // wait for the next event.
  EXPECT_EQ(log, (std::vector<std::string>{"inside popped"}));
  log.clear();
  run.Event(TEvent::kEvIdle);
  // The announcements come from the top down, upper before middle, and go to the sink of the modal
  // that is now on top.
  EXPECT_EQ(log, (std::vector<std::string>{std::string("sink msg:6:") + upperId.c_str(),
                                           std::string("sink msg:6:") + middleId.c_str()}));
  log.clear();

  // A name nobody carries pops nothing.
  run.wm->PopModal("nobody");
  EXPECT_EQ(run.wm->GetTopModalWindow(), base.modal);

  // A kCloseWindow message named with a modal's id text closes it; an empty name is swallowed.
  TModalWindow* dialog = new TModalWindow;
  run.wm->PushModal(dialog);
  run.wm->PostWindowMessage(new TMessage(TMessage::kCloseWindow, ""));
  // Delivers the posted messages directly, without needing an event.
  run.wm->DispatchMessages();
  EXPECT_EQ(run.wm->GetTopModalWindow(), dialog);
  run.wm->PostWindowMessage(new TMessage(TMessage::kCloseWindow, dialog->GetIdText()));
  run.wm->DispatchMessages();
  EXPECT_EQ(run.wm->GetTopModalWindow(), base.modal);

  // The screen's name pops everything; later events are ignored.
  run.wm->PopModal("_screen_");
  EXPECT_EQ(run.wm->GetTopModalWindow(), nullptr);
  EXPECT_TRUE(run.wm->GetModalStack().empty());
  // With an empty stack there is no window to route to; these events must pass without touching
  // one.
  run.Click(10, 10);
  run.Event(TEvent::kEvIdle);
}

TEST(TWindowManager, MouseListenersTakeEveryMouseEvent)
{
  std::vector<std::string> log;
  TWindowRun run;
  TProbe* other = new TProbe(&log, "other");
  other->Place(0, 0, 800, 600);
  other->mTakeMouse = true;
  TProbe* listener = new TProbe(&log, "listener");
  listener->Place(100, 100, 50, 50);
  listener->mTakeMouse = true;
  run.screen->AdoptChild(other, false);
  run.screen->AdoptChild(listener, false);
  run.wm->AddMouseListener(listener);
  // Adding the same window twice must not double its events: the log below has a single entry for
  // each move.
  run.wm->AddMouseListener(listener);

  // The listener starts at 100,100, so 110,120 becomes 10,20. The second point lies outside it,
  // yet it still gets the move, as 200,200 and after a leave, and other gets nothing.
  run.Event(TEvent::kEvMouseMove, 110, 120);
  run.Event(TEvent::kEvMouseMove, 300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"listener move 10,20", "listener leave",
                                           "listener move 200,200"}));
  log.clear();

  // One that stops listening when the pointer leaves gets no event, and others see it again.
  listener->mManager = run.wm;
  listener->mLeaveStops = true;
  run.Event(TEvent::kEvMouseMove, 300, 300);
  // The pointer was already outside, but leave is reported again. The event that ended the
  // listening is used up and not passed on to other; the next one is.
  EXPECT_EQ(log, (std::vector<std::string>{"listener leave"}));
  log.clear();
  run.Event(TEvent::kEvMouseMove, 300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"other move 300,300"}));
  log.clear();

  // Pushing a modal drops the listeners, telling them.
  listener->mLeaveStops = false;
  run.wm->AddMouseListener(listener);
  run.wm->PushModal(new TModalWindow);
  EXPECT_FALSE(run.wm->IsMouseListener(listener));
  EXPECT_EQ(log, (std::vector<std::string>{"listener leave"}));
}

// Differently spelled hotkeys must compare equal. The modifiers get a fixed order with shift
// first, control is shortened to ctrl and the key becomes upper case. A lone @ stays as it is, and
// a letter behind it is raised like any other.
TEST(TModalWindow, KeyTexts)
{
  struct Case
  {
    const char* in;
    const char* out;
  } cases[] = {
    {"alt-shift-Q", "shift-alt-Q"}, {"shift-alt-q", "shift-alt-Q"}, {"control-z", "ctrl-Z"},
    {"ctrl-z", "ctrl-Z"},           {"Control-Shift-s", "shift-ctrl-S"}, {"x", "X"},
    {"@?", "@?"},                   {"@", "@"},          {"@a", "@A"},
  };
  for (const Case& c : cases) EXPECT_EQ(TModalWindow::NormalizeKeyString(c.in), c.out) << c.in;
}

TEST(TModalWindow, HotkeysPressTheirButtons)
{
  std::vector<std::string> log;
  TWindowRun run;
  TModalWithSink top(run, &log);
  TPressCounter* ok = new TPressCounter("ok");
  TPressCounter* letter = new TPressCounter("letter");
  TPressCounter* digit = new TPressCounter("digit");
  top.modal->AdoptChild(ok, false);
  top.modal->AdoptChild(letter, false);
  top.modal->AdoptChild(digit, false);
  // Hotkeys refer to buttons by name. The button is looked up when the key is pressed, which is
  // why a name that matches none can be registered further down.
  top.modal->AddHotkey("ctrl-s", "ok");
  top.modal->AddHotkey("@a", "letter");
  top.modal->AddHotkey("@1", "digit");

  run.Event(TEvent::kEvKeyDown, 0, 0, 's', TEvent::kControl);
  EXPECT_EQ(ok->mPresses, 1);
  // A hotkey with @ is matched against the typed character itself, and its letter is stored as A.
  // So 'a' does not match and 'A' does, without any modifier flag; '1' has no case and matches
  // directly.
  run.Event(TEvent::kEvKeyDown, 0, 0, 'a');
  EXPECT_EQ(letter->mPresses, 0);
  run.Event(TEvent::kEvKeyDown, 0, 0, 'A');
  EXPECT_EQ(letter->mPresses, 1);
  run.Event(TEvent::kEvKeyDown, 0, 0, '1');
  EXPECT_EQ(digit->mPresses, 1);
  // The typed lower-case a was nobody's and became a kPressAnyKey.
  EXPECT_EQ(log, (std::vector<std::string>{"sink key:s", "sink key:a", "sink msg:4:raw:a", "sink key:A",
                                           "sink key:1"}));

  // Normalizes to the same text as ctrl-s and so replaces that entry: the press now goes to digit,
  // from 1 to 2.
  top.modal->AddHotkey("Control-S", "digit");
  run.Event(TEvent::kEvKeyDown, 0, 0, 's', TEvent::kControl);
  EXPECT_EQ(digit->mPresses, 2);
  // An empty button name removes the hotkey, so the key counts as unhandled again.
  top.modal->AddHotkey("ctrl-s", "");
  log.clear();
  run.Event(TEvent::kEvKeyDown, 0, 0, 's', TEvent::kControl);
  EXPECT_EQ(digit->mPresses, 2);
  EXPECT_EQ(log.size(), 2u);  // the key and its kPressAnyKey

  top.modal->AddHotkey("z", "missing");
  testing::internal::CaptureStderr();
  // The key counts as handled even though its button is missing; the failure shows only on stderr,
  // which has to be captured before this call.
  EXPECT_TRUE(top.modal->OnKeyDown('z', 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: Hot key button not found. Button:'missing'"),
            std::string::npos);
}

TEST(TModalWindow, EnterWithoutADefaultButtonSendsDefaultAction)
{
  std::vector<std::string> log;
  TWindowRun run;
  TModalWithSink top(run, &log);
  run.Event(TEvent::kEvChar, 0, 0, TEvent::kEnter);
  run.Event(TEvent::kEvChar, 0, 0, TEvent::kEscape);
  // The sink is offered each character first. Once it declines, Enter and Escape lead to the same
  // message with an empty name, as the modal has no button for either.
  EXPECT_EQ(log, (std::vector<std::string>{"sink char:\r", "sink msg:2:", "sink char:\x1b", "sink msg:2:"}));
}

TEST(TModalWindow, OpaqueChildrenMakeTheModalOpaque)
{
  TWindowRun run;
  TModalWindow* modal = new TModalWindow;
  run.wm->PushModal(modal);
  EXPECT_FALSE(modal->GetFlags() & TWindow::kOpaque);
  TWindow* cover = new TWindow;
  modal->AdoptChild(cover, false);
  cover->SetFlags(TWindow::kEnabled | TWindow::kOpaque);
  // The flag alone is not enough: the cover still has no size, so it hides nothing of the 800 by
  // 600 modal.
  EXPECT_FALSE(modal->HasOpaqueChild(cover));
  cover->SetWindowSize(800, 600);
  EXPECT_TRUE(modal->HasOpaqueChild(cover));
  EXPECT_TRUE(modal->GetFlags() & TWindow::kOpaque);
  cover->SetWindowSize(800, 599);
  // One row short is enough to lose the flag. The modal's flag follows the child's size at once,
  // without an event.
  EXPECT_FALSE(modal->GetFlags() & TWindow::kOpaque);
  cover->SetWindowSize(800, 600);
  // Orphaning also clears the modal's flag, and leaves the cover for the test to delete.
  modal->OrphanChild(cover);
  EXPECT_FALSE(modal->GetFlags() & TWindow::kOpaque);
  delete cover;
}

TEST(TWindowManager, RedrawsAtMostEvery12msAndSkipsCoveredLayers)
{
  // Starts without a screen, so that the display size can be set first; SetScreen then gives the
  // screen that size.
  TWindowRun run(false);
  run.data->SetDisplay(800, 600, false);
  TScreen* screen = new TScreen;
  run.wm->SetScreen(screen);
  EXPECT_EQ(screen->GetWindowWidth(), 800u);
  EXPECT_EQ(screen->GetWindowHeight(), 600u);
  // Nothing is drawn while drawing is suspended, so this has to come before the first count.
  run.wm->SetDrawingSuspended(false);
  TDrawCounter* beneath = new TDrawCounter(nullptr, "beneath");
  beneath->Place(0, 0, 100, 100);
  screen->AdoptChild(beneath, false);

  run.time->Set(1000);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(beneath->mDraws, 1);
  EXPECT_FALSE(run.wm->IsRedrawPending());
  run.time->Advance(5);
  run.wm->InvalidateScreen();
  run.Event(TEvent::kEvIdle);
  // Only 5 ms have passed since the draw at 1000. The request is held back and not lost: at 1012
  // the full 12 ms are over and it is served without a new one.
  EXPECT_EQ(beneath->mDraws, 1);
  run.time->Advance(7);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(beneath->mDraws, 2);
  // Nothing invalidated: nothing drawn.
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(beneath->mDraws, 2);
  // Nor while a movie plays.
  run.wm->SetDrawingSuspended(true);
  run.wm->InvalidateScreen();
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(beneath->mDraws, 2);
  run.wm->SetDrawingSuspended(false);

  // A full-screen opaque dialog hides every layer beneath it.
  TModalWindow* dialog = new TModalWindow;
  run.wm->PushModal(dialog);
  TDrawCounter* above = new TDrawCounter(nullptr, "above");
  above->Place(0, 0, 100, 100);
  dialog->AdoptChild(above, false);
  TWindow* cover = new TWindow;
  // Adopted after above, so the cover lies in front of it. above is still drawn, since whole modal
  // layers are skipped and not single windows within the top one.
  dialog->AdoptChild(cover, false);
  cover->SetFlags(TWindow::kEnabled | TWindow::kOpaque);
  cover->SetWindowSize(800, 600);
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(beneath->mDraws, 2);
  EXPECT_EQ(above->mDraws, 1);
  cover->SetFlags(TWindow::kEnabled);  // bit 11 alone does not ask for a redraw
  run.wm->InvalidateScreen();
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  // Without the opaque flag on the cover, the screen's layer shows again and both counters go up.
  EXPECT_EQ(beneath->mDraws, 3);
  EXPECT_EQ(above->mDraws, 2);
  run.wm->SetTopModalOnly(true);
  run.wm->InvalidateScreen();
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  // Now the lower layer is skipped although nothing opaque covers it.
  EXPECT_EQ(beneath->mDraws, 3);
  EXPECT_EQ(above->mDraws, 3);
  // Hidden windows draw nothing, nor do their children.
  above->SetFlags(0);
  run.time->Advance(50);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(above->mDraws, 3);
}

namespace {

// Counts through a pointer to the test's own variable, because the action is handed to the button
// with SetCommand and the test keeps no pointer to it.
class TCountingAction : public TButton::Action
{
public:
  explicit TCountingAction(int* runs) : mRuns(runs) {}
  bool DoAction(TButton*) override
  {
    ++*mRuns;
    return false;
  }
  int* mRuns;
};

}  // namespace

TEST(TModalWindow, EnterPressesTheDefaultButtonAndEscapeSkipsADisabledCancel)
{
  std::vector<std::string> log;
  TWindowRun run;
  TModalWithSink top(run, &log);
  int runs = 0, cancels = 0;
  TButton* ok = new TButton;
  ok->SetName("ok");
  // The buttons are told apart by these flags: Enter presses the one with 8, and Escape would
  // press the one with 16.
  ok->AddFlags(8);
  ok->SetCommand(new TCountingAction(&runs));
  TButton* cancel = new TButton;
  cancel->SetName("cancel");
  cancel->AddFlags(16);
  cancel->SetCommand(new TCountingAction(&cancels));
  top.modal->AdoptChild(ok, false);
  top.modal->AdoptChild(cancel, false);
  // Removes kEnabled only. The 16 lies in bits 0-7, which SetFlags does not touch, so this is
  // still the cancel button, but a disabled one.
  cancel->SetFlags(0);

  run.Event(TEvent::kEvChar, 0, 0, TEvent::kEnter);
  EXPECT_EQ(runs, 1);
  run.Event(TEvent::kEvChar, 0, 0, TEvent::kEscape);
  EXPECT_EQ(cancels, 0);
  // The message with the empty name comes first for both keys, and the press follows it: Enter
  // goes on to ok, while Escape ends there because its button is disabled.
  EXPECT_EQ(log, (std::vector<std::string>{"sink char:\r", "sink msg:2:", "sink msg:3:ok", "sink char:\x1b",
                                           "sink msg:2:"}));
}

TEST(TWindow, ModalsHandTheirMessagesToTheDefaultFocusAsTheScriptPostedThem)
{
  TWindowRun run;
  TWindowScript* script = run.wm->GetScript();
  if (!script) GTEST_SKIP() << "needs the script layer";
  lua_State* L = script->GetState();

  // Keeps the bare pointer it was given, so that the test can check which object arrived and not
  // just an equal one.
  class TKeeper : public TWindow
  {
  public:
    bool OnMessage(TMessage* m) override
    {
      mSeen = m;
      return true;
    }
    TMessage* mSeen = nullptr;
  };
  TModalWindow* modal = new TModalWindow;
  run.wm->PushModal(modal);
  TKeeper* keeper = new TKeeper;
  modal->AdoptChild(keeper, false);
  modal->SetDefaultFocus(keeper);

  // lua_settable takes the key and then the value from the stack, so the name goes first. The
  // result is a global m that holds the boxed message.
  lua_pushstring(L, "m");
  TMessage::PushBox(L, new TMessage(TMessage::kUserMessageBase, "posted"));
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_getglobal(L, "m");
  TMessage* own = TMessage::FromLua(L, -1);
  // Refers to the value by its stack position, so it has to be built before the pop. The global m
  // still holds the message afterwards, which keeps Lua from collecting it.
  TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L, -1);
  lua_pop(L, 1);
  // Sent up from a window inside the modal, the message meets the modal layer.
  TWindow* inner = new TWindow;
  modal->AdoptChild(inner, false);
  inner->SendWindowMessage(wrapper);
  // The modal passes on the message inside the wrapper and not the wrapper itself, so the receiver
  // sees the very object that the script made.
  EXPECT_EQ(keeper->mSeen, own);
}

TEST(TWindowManager, GlyphsDrawnIntoTexturesAskForARedraw)
{
  {
    // Lives in its own block so that the manager is gone by the last check, which expects the hook
    // to have been taken back.
    TWindowRun run(false);
    run.data->SetDisplay(800, 600, false);
    TScreen* screen = new TScreen;
    run.wm->SetScreen(screen);
    run.wm->SetDrawingSuspended(false);
    run.time->Set(1000);
    // Serves the redraw still due from the setup, so that the pending state seen later can only
    // come from the hook.
    run.Event(TEvent::kEvIdle);
    EXPECT_FALSE(run.wm->IsRedrawPending());
    // An ASSERT and not an EXPECT, because the next line calls through this pointer.
    ASSERT_NE(gInvalidateScreenHook, nullptr);
    gInvalidateScreenHook();
    EXPECT_TRUE(run.wm->IsRedrawPending());
  }
  EXPECT_EQ(gInvalidateScreenHook, nullptr);
}
