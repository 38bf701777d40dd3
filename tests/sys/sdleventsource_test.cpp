// SDL's events as the event pump sees them, and the whole road to event records.
#include "sys/sdleventsource.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <deque>

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/lua/script.h"
#include "lua.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "sys/eventsource.h"
#include "sys/system.h"

namespace {

typedef sys::TInputEvent I;

// SDL_Event is a union, so each builder clears all of it first. Fields a test does not set, such
// as the window id, then read as 0 and not as leftover stack bytes.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, bool repeat = false)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Window(Uint8 event)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event Text(const char* utf8)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  // Copying one byte less than the array holds leaves the zero from memset as the terminator.
  // Longer text is cut there, even inside a UTF-8 sequence.
  strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Runs one SDL event through Translate and expects exactly one result, so input without meaning
// must still give an event of kind kNone. A wrong count fails the test but does not stop it; with
// an empty queue the caller gets a default event.
I One(sys::TSdlEventSource& source, const SDL_Event& sdl)
{
  std::deque<I> out;
  source.Translate(sdl, &out);
  EXPECT_EQ(out.size(), 1u);
  return out.empty() ? I() : out.front();
}

}  // namespace

TEST(SdlEventSource, KeysAndTheirCharacters)
{
  sys::TSdlEventSource source;
  struct TCase
  {
    SDL_Keycode sym;
    // 0 for a key without a character. The function keys listed all share 16 and are told apart by
    // functionKey.
    int character;
    int functionKey;
  } cases[] = {
    {SDLK_a, 'a', 0},       {SDLK_z, 'z', 0},         {SDLK_1, '1', 0},        {SDLK_SPACE, ' ', 0},
    {SDLK_RETURN, 13, 0},   {SDLK_KP_ENTER, 13, 0},   {SDLK_ESCAPE, 27, 0},    {SDLK_BACKSPACE, 8, 0},
    {SDLK_TAB, 9, 0},       {SDLK_DELETE, 127, 0},    {SDLK_LEFT, 28, 0},      {SDLK_RIGHT, 29, 0},
    {SDLK_UP, 30, 0},       {SDLK_DOWN, 31, 0},       {SDLK_HOME, 1, 0},       {SDLK_END, 4, 0},
    {SDLK_PAGEUP, 11, 0},   {SDLK_PAGEDOWN, 12, 0},   {SDLK_F1, 16, 1},        {SDLK_F4, 16, 4},
    {SDLK_F12, 16, 12},     {SDLK_KP_5, '5', 0},      {SDLK_CAPSLOCK, 0, 0},
  };
  for (const TCase& c : cases)
  {
    I e = One(source, Key(SDL_KEYDOWN, c.sym));
    EXPECT_EQ(e.kind, I::kKeyDown) << c.sym;
    EXPECT_EQ(e.character, c.character) << c.sym;
    EXPECT_EQ(e.functionKey, c.functionKey) << c.sym;
  }
  // The key and type are those of a plain press; the repeat flag alone makes it kKeyRepeat.
  EXPECT_EQ(One(source, Key(SDL_KEYDOWN, SDLK_a, 0, true)).kind, I::kKeyRepeat);
  EXPECT_EQ(One(source, Key(SDL_KEYUP, SDLK_a)).kind, I::kKeyUp);
}

TEST(SdlEventSource, ModifiersFollowTheDeliveredKeys)
{
  sys::TSdlEventSource source;
  // A modifier key makes no event of its own but changes what the next ones carry.
  EXPECT_EQ(One(source, Key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT)).kind, I::kNone);
  EXPECT_EQ(source.Modifiers(), unsigned(I::kShift));
  // The press of a modifier already counts itself: the mask holds left shift and right alt, and
  // both sides' keys map to one flag each.
  EXPECT_EQ(One(source, Key(SDL_KEYDOWN, SDLK_RALT, KMOD_LSHIFT | KMOD_RALT)).modifiers,
            unsigned(I::kShift | I::kAlt));
  // SDL's button events have no modifier field, so these flags can only come from the state the
  // source remembers.
  EXPECT_EQ(One(source, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)).modifiers,
            unsigned(I::kShift | I::kAlt));
  // The mask of this release is 0, yet Alt must survive. Releasing a modifier therefore takes away
  // its own flag and does not copy the mask.
  One(source, Key(SDL_KEYUP, SDLK_LSHIFT));
  EXPECT_EQ(source.Modifiers(), unsigned(I::kAlt));
  // Other keys carry the state of the moment they were made.
  EXPECT_EQ(One(source, Key(SDL_KEYDOWN, SDLK_b, KMOD_LCTRL)).modifiers, unsigned(I::kControl));
  // An ordinary key replaces the remembered state with its mask, so Alt is gone although its
  // release was never seen.
  EXPECT_EQ(source.Modifiers(), unsigned(I::kControl));
}

TEST(SdlEventSource, PointerIsTrackedFromMouseEvents)
{
  sys::TSdlEventSource source;
  I down = One(source, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 200));
  EXPECT_EQ(down.kind, I::kMouseDown);
  // SDL numbers middle 2 and right 3; here right is 2 and middle is 3.
  EXPECT_EQ(down.button, 2);
  EXPECT_EQ(down.x, 300);
  EXPECT_EQ(source.PointerX(), 300);
  EXPECT_EQ(source.PointerY(), 200);
  // Key events have no position in SDL, so this one has to carry that of the last mouse event.
  I key = One(source, Key(SDL_KEYDOWN, SDLK_q));
  EXPECT_EQ(key.x, 300);
  EXPECT_EQ(key.y, 200);
  EXPECT_EQ(One(source, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2)).button, 3);

  // A frame shown scaled and centred: window pixels map back into content pixels.
  sys::SetContentMapping(160, 60, 2.0f);
  SDL_Event move;
  memset(&move, 0, sizeof move);
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 960;
  move.motion.y = 660;
  I moved = One(source, move);
  // The mapping outlives the source, so it is put back to the identity before later tests use it.
  // With offset 160, 60 and scale 2, the window point 960, 660 becomes (960 - 160) / 2 = 400 and
  // (660 - 60) / 2 = 300.
  sys::SetContentMapping(0, 0, 1.0f);
  EXPECT_EQ(moved.kind, I::kMouseMove);
  EXPECT_EQ(moved.x, 400);
  EXPECT_EQ(moved.y, 300);
}

TEST(SdlEventSource, TextIsSplitIntoCodePoints)
{
  sys::TSdlEventSource source;
  std::deque<I> out;
  // Seven bytes make three code points of one, two and four bytes. C3 A9, for example, gives 3 *
  // 64 + 0x29 = 0xE9.
  source.Translate(Text("a\xC3\xA9\xF0\x9F\x98\x80"), &out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, I::kText);
  EXPECT_EQ(out[0].character, 'a');
  EXPECT_EQ(out[1].character, 0xE9);
  EXPECT_EQ(out[2].character, 0x1F600);
  out.clear();
  // A lead byte whose continuation is missing gives one U+FFFD; it is neither dropped nor joined
  // with the terminator.
  source.Translate(Text("\xC3"), &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].character, 0xFFFD);
}

TEST(SdlEventSource, WindowAndApplicationEvents)
{
  sys::TSdlEventSource source;
  struct TCase
  {
    Uint8 event;
    I::EKind kind;
  } cases[] = {
    {SDL_WINDOWEVENT_CLOSE, I::kWindowClose},          {SDL_WINDOWEVENT_FOCUS_GAINED, I::kAppActivated},
    {SDL_WINDOWEVENT_FOCUS_LOST, I::kAppDeactivated},  {SDL_WINDOWEVENT_MINIMIZED, I::kWindowCollapsed},
    {SDL_WINDOWEVENT_RESTORED, I::kWindowExpanded},    {SDL_WINDOWEVENT_HIDDEN, I::kAppHidden},
    {SDL_WINDOWEVENT_SHOWN, I::kAppShown},             {SDL_WINDOWEVENT_LEAVE, I::kMouseLeave},
    {SDL_WINDOWEVENT_ENTER, I::kMouseEnter},           {SDL_WINDOWEVENT_MOVED, I::kWindowMoved},
    {SDL_WINDOWEVENT_EXPOSED, I::kWindowExposed},  {SDL_WINDOWEVENT_TAKE_FOCUS, I::kNone},
  };
  for (const TCase& c : cases) EXPECT_EQ(One(source, Window(c.event)).kind, c.kind) << int(c.event);
  SDL_Event quit;
  memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  EXPECT_EQ(One(source, quit).kind, I::kQuitRequest);
  SDL_Event wheel;
  memset(&wheel, 0, sizeof wheel);
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // Flipped means SDL reports the wheel with its sign reversed, so a y of 1 has to come out as -1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  I w = One(source, wheel);
  EXPECT_EQ(w.kind, I::kWheel);
  EXPECT_EQ(w.wheelY, -1);
}

// Follows events from SDL's queue through the source and TPlatformData::GetEvent to TEvent
// records. Five are pushed but four arrive, because the shift press only changes the modifiers of
// the next key.
TEST(SdlEventSource, InjectedEventsReachThePumpLikeRealOnes)
{
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  sys::TProductInfo info;
  info.name = "quillon";
  // Ownership is nested: the system takes the source, and the platform data then takes the system.
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(nullptr, nullptr, info, nullptr,
                                                         std::unique_ptr<sys::TEventSource>(new sys::TSdlEventSource)));
  testing::internal::CaptureStderr();
  std::unique_ptr<TPlatformData> data(new TPlatformData(0, nullptr, false, std::move(system)));
  testing::internal::GetCapturedStderr();
  // Starting video can queue events of SDL's own, which would upset the count below.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event events[] = {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50), Key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT),
                        Key(SDL_KEYDOWN, SDLK_h, KMOD_LSHIFT), Text("H"), Window(SDL_WINDOWEVENT_CLOSE)};
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error.
  for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);
  std::vector<TEvent> got;
  // The loop waits for five records though four are expected, so it uses up all 50 rounds and
  // would also catch a surplus one.
  for (int guard = 0; guard < 50 && got.size() < 5; ++guard)
  {
    TEvent e{};
    data->GetEvent(&e);
    if (e.type != TEvent::kEvIdle) got.push_back(e);
  }
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].type, unsigned(TEvent::kEvMouseDown));
  EXPECT_EQ(got[0].x, 40);
  EXPECT_EQ(got[1].type, unsigned(TEvent::kEvKeyDown));
  // The key was pushed as SDLK_h with shift in its mask, and the record holds the capital.
  EXPECT_EQ(got[1].param, 'H');
  EXPECT_EQ(got[1].x, 40);
  EXPECT_EQ(got[1].y, 50);
  EXPECT_EQ(got[1].modifiers, unsigned(TEvent::kShift));
  EXPECT_EQ(got[2].type, unsigned(TEvent::kEvChar));
  EXPECT_EQ(got[2].param, 'H');
  EXPECT_EQ(got[3].type, unsigned(TEvent::kEvCloseRequest));
  // The platform data owns the event source, so it goes before the video subsystem is shut down.
  data.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's own signal handlers are off: a quit signal reaches the pump as a quit request. At
// rest it is offered to the game as a close request; when it had to stop a running script
// it ends the program. Each case raises its signal in a process of its own.
TEST(SdlEventSource, QuitSignalsBecomeCloseRequestsOrEndTheProgram)
{
  for (bool inScript : {false, true})
  {
    // The statement runs in a child process that reports by exit code: 0 for the wanted event, 2
    // for no video, 3 for another event coming first, 4 for nothing but idle in 50 rounds. The
    // last argument must match the child's stderr; the empty pattern accepts any output.
    EXPECT_EXIT(
      {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(2);
        sys::TProductInfo info;
        info.name = "quillon";
        std::unique_ptr<sys::TSystem> system(new sys::TSystem(
          nullptr, nullptr, info, nullptr, std::unique_ptr<sys::TEventSource>(new sys::TSdlEventSource)));
        std::unique_ptr<TPlatformData> data(new TPlatformData(0, nullptr, false, std::move(system)));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (inScript)
        {
          TScript host;
          lua_register(host.GetState(), "Quit", [](lua_State*) -> int {
            raise(SIGTERM);
            return 0;
          });
          // The loop has no end of its own, so control comes back here only if the signal raised
          // by Quit stops the script. Otherwise the child would hang.
          host.DoLuaString("Quit() while true do end");
        }
        else
        {
          raise(SIGTERM);
        }
        unsigned want = inScript ? TEvent::kEvQuit : TEvent::kEvCloseRequest;
        for (int guard = 0; guard < 50; ++guard)
        {
          TEvent e{};
          data->GetEvent(&e);
          if (e.type == want) _exit(0);
          if (e.type != TEvent::kEvIdle) _exit(3);
        }
        _exit(4);
      },
      testing::ExitedWithCode(0), inScript ? "script \\(string\\) stopped: the program was asked to quit" : "")
      << inScript;
  }
}
