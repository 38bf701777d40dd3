// The event pump and the translation of system input into event records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/base/task.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "sys/eventsource.h"
#include "sys/inputevent.h"
#include "sys/system.h"

namespace {

typedef sys::TInputEvent I;

// Platform data fed from a queued source, with no display set. The data owns the source through
// its system, so events is valid only as long as data is. Each test makes its own pump, so held
// modifiers, pointer position and text mode start afresh.
struct TPump
{
  TPump()
  {
    std::unique_ptr<sys::TQueuedEventSource> source(new sys::TQueuedEventSource);
    events = source.get();
    sys::TProductInfo info;
    info.name = "quillon";
    info.version = "1.0";
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(nullptr, nullptr, info, nullptr, std::move(source)));
    // Keeps the start-up log lines out of the test output.
    testing::internal::CaptureStderr();
    data.reset(new TPlatformData(0, nullptr, false, std::move(system)));
    testing::internal::GetCapturedStderr();
  }

  TEvent Next()
  {
    // The odd start values make a field that GetEvent leaves unset stand out in a failed check.
    TEvent e{0, -99, -99, -99, 0};
    data->GetEvent(&e);
    return e;
  }
  // Every event but the idle ones, until the source and the queue are empty.
  std::vector<TEvent> Drain()
  {
    std::vector<TEvent> out;
    int idle = 0;
    // One idle event does not mean the end: a window close, for one, is answered idle while its
    // request waits in the queue. So three idle answers in a row with an empty source are needed,
    // and any other event starts the count again. The guard ends the loop after 100 polls in any
    // case.
    for (int guard = 0; guard < 100 && idle < 3; ++guard)
    {
      TEvent e = Next();
      if (e.type != TEvent::kEvIdle)
        out.push_back(e), idle = 0;
      else if (events->Pending() == 0)
        ++idle;
    }
    return out;
  }
  // For a function key, character is 16 in these tests and functionKey tells which one it is;
  // other keys leave functionKey at 0.
  void Key(I::EKind kind, int character, int functionKey = 0)
  {
    I e;
    e.kind = kind;
    e.character = character;
    e.functionKey = functionKey;
    events->Push(e);
  }
  void Text(int cp)
  {
    I e;
    e.kind = I::kText;
    e.character = cp;
    events->Push(e);
  }
  void Modifier(unsigned bit, bool down)
  {
    I e;
    e.kind = down ? I::kKeyDown : I::kKeyUp;
    // The bit passed along with the event tells the source which modifier went down or up. The
    // event itself has no character, and no key record comes of it.
    events->Push(e, bit);
  }
  void Mouse(I::EKind kind, int x, int y, int button = 0)
  {
    I e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    events->Push(e);
  }
  void Simple(I::EKind kind)
  {
    I e;
    e.kind = kind;
    events->Push(e);
  }

  sys::TQueuedEventSource* events;
  std::unique_ptr<TPlatformData> data;
};

// Only type and param are compared this way; positions and modifiers are checked by the tests that
// care about them.
struct TExpected
{
  unsigned type;
  int param;
};

void ExpectEvents(const std::vector<TEvent>& got, const std::vector<TExpected>& want, const char* what)
{
  // Stops before the loop can index past a shorter result. It leaves only this helper, so the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i)
  {
    EXPECT_EQ(got[i].type, want[i].type) << what << " #" << i;
    EXPECT_EQ(got[i].param, want[i].param) << what << " #" << i;
  }
}

}  // namespace

TEST(PlatformEvents, KeysOfTheRawPath)
{
  struct TCase
  {
    const char* what;
    int character;
    int functionKey;
    bool text;  // a text event of the character follows the key
    unsigned shift;
    std::vector<TExpected> want;
  };
  // Key records carry the capital letter whatever Shift does; the character comes from the text
  // event. Return, Backspace and Left have no text event, so the key itself gives the character.
  // F1 to F4 map to 'p' to 's' on the way down (F4 is 'p' + 3), F5 gives 0, none of them gives a
  // character, and the release reports the raw 16.
  const std::vector<TCase> cases = {
    {"A", 'a', 0, true, 0, {{TEvent::kEvKeyDown, 'A'}, {TEvent::kEvChar, 'a'}, {TEvent::kEvKeyUp, 'A'}}},
    {"Shift+A", 'a', 0, false, 1, {{TEvent::kEvKeyDown, 'A'}, {TEvent::kEvChar, 'A'}, {TEvent::kEvKeyUp, 'A'}}},
    {"Return", 13, 0, false, 0, {{TEvent::kEvKeyDown, 13}, {TEvent::kEvChar, 13}, {TEvent::kEvKeyUp, 13}}},
    {"Backspace", 8, 0, false, 0, {{TEvent::kEvKeyDown, 8}, {TEvent::kEvChar, 8}, {TEvent::kEvKeyUp, 8}}},
    {"Left", 28, 0, false, 0, {{TEvent::kEvKeyDown, 28}, {TEvent::kEvChar, 28}, {TEvent::kEvKeyUp, 28}}},
    {"F1", 16, 1, false, 0, {{TEvent::kEvKeyDown, 'p'}, {TEvent::kEvKeyUp, 16}}},
    {"F4", 16, 4, false, 0, {{TEvent::kEvKeyDown, 's'}, {TEvent::kEvKeyUp, 16}}},
    {"F5", 16, 5, false, 0, {{TEvent::kEvKeyDown, 0}, {TEvent::kEvKeyUp, 16}}},
  };
  for (const TCase& c : cases)
  {
    TPump pump;
    if (c.shift) pump.Modifier(I::kShift, true);
    pump.Key(I::kKeyDown, c.character, c.functionKey);
    if (c.text) pump.Text(c.character);
    // The text flag is off for the Shift case because the text differs from the key: 'A' where the
    // key says 'a'.
    if (c.shift) pump.Text('A');
    pump.Key(I::kKeyUp, c.character, c.functionKey);
    if (c.shift) pump.Modifier(I::kShift, false);
    std::vector<TEvent> got = pump.Drain();
    ExpectEvents(got, c.want, c.what);
    // The shift column doubles as the expected modifier value, 1 while Shift is held and 0
    // otherwise. Shift is let go only after the key is up, so every record of the case has it.
    for (const TEvent& e : got) EXPECT_EQ(e.modifiers, c.shift) << c.what;
  }
}

TEST(PlatformEvents, SeparateEventsKeepTheirOrderAndAKeyComesBeforeItsCharacter)
{
  TPump pump;
  // One Return press gives two records, and the second waits in the queue. It must come out before
  // the 'h' that already stands in the source, or characters would trail behind later keys.
  pump.Key(I::kKeyDown, 13);
  pump.Key(I::kKeyDown, 'h');
  pump.Text('h');
  pump.Mouse(I::kMouseMove, 5, 6);
  ExpectEvents(pump.Drain(),
               {{TEvent::kEvKeyDown, 13}, {TEvent::kEvChar, 13}, {TEvent::kEvKeyDown, 'H'},
                {TEvent::kEvChar, 'h'}, {TEvent::kEvMouseMove, 0}},
               "sequence");
}

TEST(PlatformEvents, KeysCarryThePointerAndTheHeldModifiers)
{
  TPump pump;
  pump.Mouse(I::kMouseMove, 120, 45);
  pump.Modifier(I::kControl, true);
  pump.Modifier(I::kAlt, true);
  pump.Key(I::kKeyDown, 'x');
  // Option is released between press and release of the key, so the key down carries both
  // modifiers and the key up only Control. The modifier changes themselves give no record, which
  // leaves three with the mouse move.
  pump.Modifier(I::kAlt, false);
  pump.Key(I::kKeyUp, 'x');
  std::vector<TEvent> got = pump.Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].type, unsigned(TEvent::kEvKeyDown));
  EXPECT_EQ(got[1].x, 120);
  EXPECT_EQ(got[1].y, 45);
  EXPECT_EQ(got[1].modifiers, unsigned(TEvent::kControl | TEvent::kOption));
  EXPECT_EQ(got[2].type, unsigned(TEvent::kEvKeyUp));
  EXPECT_EQ(got[2].modifiers, unsigned(TEvent::kControl));
  // Leaving the program forgets keys that are released elsewhere.
  pump.Simple(I::kAppDeactivated);
  // Control was never released here, yet the modifiers are clear: its release would go to another
  // program and never be seen.
  EXPECT_EQ(pump.Next().modifiers, 0u);
}

TEST(PlatformEvents, TextInputModes)
{
  {
    TPump pump;
    // In this mode text arrives as whole code points, so 0x1F600 stays one event. A plain letter
    // also gets a key record in front, 'K' before 'k', while 0xE9 and 0x1F600 get none. The 'e'
    // key gives nothing by itself, but Backspace has no text event and so supplies both records.
    pump.data->SetTextInputMode(false, true);
    pump.Key(I::kKeyDown, 'e');  // the text event carries it
    pump.Text(0xE9);
    pump.Text('k');
    pump.Text(0x1F600);
    pump.Key(I::kKeyDown, 8);
    ExpectEvents(pump.Drain(),
                 {{TEvent::kEvUnicodeChar, 0xE9}, {TEvent::kEvKeyDown, 'K'}, {TEvent::kEvUnicodeChar, 'k'},
                  {TEvent::kEvUnicodeChar, 0x1F600}, {TEvent::kEvKeyDown, 8}, {TEvent::kEvUnicodeChar, 8}},
                 "utf8mode");
  }
  {
    TPump pump;
    // Here each text event gives a key record and a character. 0xE9 fits in a byte: the key record
    // holds it as a signed char, 233 - 256 = -23, while the character keeps 233. 0x20AC does not
    // fit and becomes '?' in both.
    pump.data->SetTextInputMode(true, false);
    pump.Text(0xE9);
    pump.Text(0x20AC);
    ExpectEvents(pump.Drain(),
                 {{TEvent::kEvKeyDown, int(static_cast<signed char>(0xE9))}, {TEvent::kEvChar, 0xE9},
                  {TEvent::kEvKeyDown, '?'}, {TEvent::kEvChar, '?'}},
                 "CorvellUnicode");
  }
  {
    // With neither mode set, text gives the character alone, and 0xE9 arrives sign-extended as
    // -23, unlike in the mode above.
    TPump pump;
    pump.Text(0xE9);
    pump.Text(0x20AC);
    ExpectEvents(pump.Drain(), {{TEvent::kEvChar, int(static_cast<signed char>(0xE9))}, {TEvent::kEvChar, '?'}},
                 "raw 8-bit");
  }
}

TEST(PlatformEvents, TextEventsHaveNoPosition)
{
  TPump pump;
  pump.data->SetTextInputMode(false, true);
  pump.Mouse(I::kMouseMove, 10, 20);
  pump.Text('z');
  std::vector<TEvent> got = pump.Drain();
  ASSERT_EQ(got.size(), 3u);
  // The records are the move, the key down for 'Z' and the character. Both text records report 0
  // although the pointer stands at 10, 20.
  EXPECT_EQ(got[1].x, 0);
  EXPECT_EQ(got[2].y, 0);
}

TEST(PlatformEvents, MouseButtonsAndWheel)
{
  struct TCase
  {
    const char* what;
    unsigned modifier;
    int button;
    std::vector<TExpected> want;
  };
  // A release is followed by a mouse move, even for the eighth button, which gives no button
  // record at all. Control or Option turns the left button into another one, so no plain mouse
  // down or up is sent for those clicks.
  const std::vector<TCase> cases = {
    {"left", 0, 1, {{TEvent::kEvMouseDown, 0}, {TEvent::kEvMouseUp, 0}, {TEvent::kEvMouseMove, 0}}},
    {"right", 0, 2,
     {{TEvent::kEvMouseButton, TPlatform::kRightButtonDown}, {TEvent::kEvMouseButton, TPlatform::kRightButtonUp},
      {TEvent::kEvMouseMove, 0}}},
    {"middle", 0, 3,
     {{TEvent::kEvMouseButton, TPlatform::kMiddleButtonDown},
      {TEvent::kEvMouseButton, TPlatform::kMiddleButtonUp}, {TEvent::kEvMouseMove, 0}}},
    {"control-click", I::kControl, 1, {{TEvent::kEvMouseButton, 1}, {TEvent::kEvMouseButton, 0}, {TEvent::kEvMouseMove, 0}}},
    {"option-click", I::kAlt, 1, {{TEvent::kEvMouseButton, 3}, {TEvent::kEvMouseButton, 2}, {TEvent::kEvMouseMove, 0}}},
    {"fourth button", 0, 8, {{TEvent::kEvMouseMove, 0}}},
  };
  for (const TCase& c : cases)
  {
    TPump pump;
    if (c.modifier) pump.Modifier(c.modifier, true);
    // Press and release stand one pixel apart, so the final check can tell which of the two
    // positions the added move has taken.
    pump.Mouse(I::kMouseDown, 30, 40, c.button);
    pump.Mouse(I::kMouseUp, 31, 41, c.button);
    std::vector<TEvent> got = pump.Drain();
    ExpectEvents(got, c.want, c.what);
    ASSERT_FALSE(got.empty());
    // The move after a release stands at the release position.
    EXPECT_EQ(got.back().x, 31) << c.what;
    EXPECT_EQ(got.back().y, 41) << c.what;
  }

  TPump pump;
  pump.Mouse(I::kMouseMove, 7, 8);
  // The sign picks the direction and the size does not count: -2 still gives a single wheel-down
  // record.
  for (auto wheel : {std::make_pair(0, 1), std::make_pair(0, -2), std::make_pair(1, 0), std::make_pair(-1, 0)})
  {
    I e;
    e.kind = I::kWheel;
    e.wheelX = wheel.first;
    e.wheelY = wheel.second;
    pump.events->Push(e);
  }
  std::vector<TEvent> got = pump.Drain();
  ExpectEvents(got,
               {{TEvent::kEvMouseMove, 0}, {TEvent::kEvMouseButton, TPlatform::kWheelUp},
                {TEvent::kEvMouseButton, TPlatform::kWheelDown},
                {TEvent::kEvMouseButton, TPlatform::kHorizontalWheelPositive},
                {TEvent::kEvMouseButton, TPlatform::kHorizontalWheelNegative}},
               "wheel");
  // The wheel events were pushed without a position, so 7, 8 can only come from the last mouse
  // move.
  EXPECT_EQ(got[1].x, 7);
  EXPECT_EQ(got[1].y, 8);
}

TEST(PlatformEvents, MouseLeavingGivesAnExitAtItsPosition)
{
  TPump pump;
  pump.Mouse(I::kMouseLeave, -3, 700);
  std::vector<TEvent> got = pump.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, unsigned(TEvent::kEvMouseExit));
  // The point lies outside the window and is passed on as it is, not clamped to the edge.
  EXPECT_EQ(got[0].x, -3);
  EXPECT_EQ(got[0].y, 700);
}

TEST(PlatformEvents, ActivationAndBackground)
{
  TPump pump;
  pump.Simple(I::kAppDeactivated);
  TEvent e = pump.Next();
  EXPECT_EQ(e.type, unsigned(TEvent::kEvActivate));
  EXPECT_EQ(e.param, 0);
  EXPECT_FALSE(pump.data->IsForeground());
  pump.Simple(I::kAppActivated);
  e = pump.Next();
  EXPECT_EQ(e.param, 1);
  EXPECT_TRUE(pump.data->IsForeground());
  // Collapsing the window counts as going to the background even though the program itself stays
  // active; expanding it brings the foreground back.
  pump.Simple(I::kWindowCollapsed);
  e = pump.Next();
  EXPECT_EQ(e.type, unsigned(TEvent::kEvActivate));
  EXPECT_EQ(e.param, 0);
  EXPECT_FALSE(pump.data->IsForeground());
  pump.Simple(I::kWindowExpanded);
  EXPECT_EQ(pump.Next().param, 1);
  EXPECT_TRUE(pump.data->IsForeground());
  // Events without a record of their own give idle ones.
  for (I::EKind kind : {I::kAppHidden, I::kAppShown, I::kWindowMoved, I::kWindowExposed, I::kDisplayChanged, I::kNone,
                       I::kMouseEnter})
  {
    // These kinds still use up one poll each: the caller gets an idle event, not the next input.
    pump.Simple(kind);
    EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle)) << kind;
  }
}

TEST(PlatformEvents, BackgroundPollsSleepLongerUpToASecond)
{
  TPump pump;
  pump.Simple(I::kAppDeactivated);
  // This poll delivers the deactivation and does not sleep, so the count below starts with the
  // first idle one.
  pump.Next();
  std::vector<unsigned> want;
  for (int i = 1; i <= 10; ++i)
  {
    EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
    // Each idle poll in the background sleeps 10 ms longer than the one before: 10, 20, 30 and so
    // on up to 100 after ten polls.
    want.push_back(unsigned(i * 10));
  }
  EXPECT_EQ(pump.events->Sleeps(), want);
  // 210 idle polls would reach 2100 ms without a limit; the growth stops at 1000, which the
  // hundredth poll reaches. This bounds how long new input can wait.
  for (int i = 0; i < 200; ++i) pump.Next();
  EXPECT_EQ(pump.events->Sleeps().back(), 1000u);
  EXPECT_EQ(pump.data->GetSleepTime(), 1000u);
  // An event in between does not sleep and does not reset the growth.
  pump.events->ClearSleeps();
  pump.Mouse(I::kMouseMove, 1, 1);
  pump.Next();
  EXPECT_TRUE(pump.events->Sleeps().empty());
  // Back in front: no sleep, and the growth starts again from nothing.
  pump.Simple(I::kAppActivated);
  pump.Next();
  pump.Next();
  EXPECT_TRUE(pump.events->Sleeps().empty());
  EXPECT_EQ(pump.data->GetSleepTime(), 0u);
  pump.Simple(I::kAppDeactivated);
  pump.Next();
  // The first poll delivered the deactivation and this one is idle. It sleeps 10 ms and not 1000,
  // because coming to the front had cleared the growth.
  pump.Next();
  EXPECT_EQ(pump.events->Sleeps(), std::vector<unsigned>{10});
}

namespace {

// Counts its runs through a pointer to the test's own variable, so the number can be read while
// the task list holds the task.
struct TCountingTask : TTask
{
  explicit TCountingTask(int* runs) : mRuns(runs) {}
  // The list may offer other moments to run; this task accepts only the pass made by the event
  // loop.
  bool Ready(ETaskContext context) override { return context == kEventLoopPass; }
  bool DoTask() override
  {
    ++*mRuns;
    // The task stays on the list after returning true: the test sees a second run without adding
    // it again.
    return true;
  }
  int* mRuns;
};

}  // namespace

TEST(PlatformEvents, OnlyIdlePollsRunThePlatformTasks)
{
  TPump pump;
  int runs = 0;
  pump.data->mTaskList.AdoptTask(new TCountingTask(&runs));
  pump.Next();
  EXPECT_EQ(runs, 1);
  pump.Key(I::kKeyDown, 13);
  // The key comes from the source on this poll and its character from the queue on the next.
  // Neither poll is idle, so the task must not run on either.
  pump.Next();
  pump.Next();  // the character, from the queue
  EXPECT_EQ(runs, 1);
  pump.data->QueueEvent(TEvent{TEvent::kEvMouseMove, 0, 1, 2, 0});
  pump.Next();
  EXPECT_EQ(runs, 1);
  // Source and queue are both empty again, so this poll is idle and the count goes up by one.
  pump.Next();
  EXPECT_EQ(runs, 2);
}

TEST(PlatformEvents, CloseButtonAndQuitRequestBecomeOneCloseRequestEach)
{
  TPump pump;
  // The click is translated into a queued request and the poll that reads it answers idle, so the
  // request shows up one poll later. The idle event after it proves that it was not queued twice.
  pump.Simple(I::kWindowClose);
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvCloseRequest));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  // The system's quit request is offered to the game the same way.
  pump.Simple(I::kQuitRequest);
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvCloseRequest));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
}

TEST(PlatformEvents, ExitGivesExactlyOneQuitBeforeEverythingElse)
{
  TPump pump;
  // The three calls fill three places: the source, the queue and the pending quit. They are read
  // in the opposite order, so the quit overtakes the request, and the request overtakes the key
  // that was pushed first.
  pump.Key(I::kKeyDown, 'q');
  pump.data->RequestClose();
  pump.data->Exit(5);
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvQuit));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvCloseRequest));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvKeyDown));
  // A second exit request after the quit has been delivered must not give another one.
  pump.data->Exit(0);
  for (int i = 0; i < 5; ++i) EXPECT_NE(pump.Next().type, unsigned(TEvent::kEvQuit));
}

TEST(PlatformEvents, OptionReturnSwitchesTheDisplayModeAndOptionF1GivesNoKey)
{
  TPump pump;
  pump.Modifier(I::kAlt, true);
  // The modifier press gives no key record but still takes a poll; reading it here leaves the
  // Return as the next input.
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  pump.Key(I::kKeyDown, 13);
  TEvent e = pump.Next();
  EXPECT_EQ(e.type, unsigned(TEvent::kEvFullscreenToggled));
  EXPECT_TRUE(pump.data->IsFullscreen());
  pump.Key(I::kKeyDown, 13);
  // The same key switches back, so the mode is toggled and not just set.
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvFullscreenToggled));
  EXPECT_FALSE(pump.data->IsFullscreen());
  // While a movie plays the key does nothing.
  gbFlashPlaying = true;
  pump.Key(I::kKeyDown, 13);
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  EXPECT_FALSE(pump.data->IsFullscreen());
  // This flag is global, and left on it would block the key in later tests.
  gbFlashPlaying = false;
  // Option+F1 switches the statistics overlay and gives no key.
  TRenderer* renderer = TRenderer::GetInstance();
  // Toggling is the way to learn the state here, so a second call restores it. Option+F1 then
  // flips it once, which makes the next toggle return the opposite of before.
  bool before = renderer->ToggleHUD();
  renderer->ToggleHUD();
  pump.Key(I::kKeyDown, 16, 1);
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  // A second idle answer shows that the first was not just hiding a key record left in the queue.
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  EXPECT_EQ(renderer->ToggleHUD(), !before);
  // The renderer is shared by the whole process, so it is taken down again for the tests that
  // follow.
  TRenderer::ShutDown();
}

TEST(PlatformEvents, TheCreateWindowCommandIsAnsweredIdle)
{
  TPump pump;
  pump.data->CreateApplicationWindow();
  // The queue gives back the newest entry first, so this key comes out before the window command
  // queued earlier. The command's own poll then answers idle instead of showing the game an
  // unknown record.
  pump.data->QueueEvent(TEvent{TEvent::kEvKeyDown, 'X', 0, 0, 0});
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvKeyDown));
  EXPECT_EQ(pump.Next().type, unsigned(TEvent::kEvIdle));
  EXPECT_EQ(pump.events->Pending(), 0u);
}
