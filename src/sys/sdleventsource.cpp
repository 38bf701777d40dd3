/*
 * Turns SDL events into TInputEvent values and hands them out one per Poll through the queue
 * mPending. Poll looks for new quit signals first; if nothing is queued it pumps the event script,
 * when there is one, waits for one SDL event and lets Translate queue what it stands for. Mouse
 * positions go through a mapping held in file-wide variables, so SetContentMapping affects all
 * sources in the process and applies to events translated after the call.
 */
#include "sys/sdleventsource.h"

#include <cmath>

#include <SDL.h>

#include "sys/eventscript.h"
#include "sys/quitsignals.h"

namespace sys {

namespace {

int gContentX = 0;
int gContentY = 0;
float gContentScale = 1.0f;

// The character a key stands for (see TInputEvent).
int KeyCharacter(SDL_Keycode sym, int* functionKey)
{
  *functionKey = 0;
  // Keypad Enter and Return give the same character, so a reader of the event cannot tell them
  // apart by it.
  switch (sym)
  {
  case SDLK_RETURN:
  case SDLK_KP_ENTER: return 13;
  case SDLK_ESCAPE: return 27;
  case SDLK_BACKSPACE: return 8;
  case SDLK_TAB: return 9;
  case SDLK_DELETE: return 127;
  case SDLK_HOME: return 1;
  case SDLK_END: return 4;
  case SDLK_PAGEUP: return 11;
  case SDLK_PAGEDOWN: return 12;
  case SDLK_LEFT: return 28;
  case SDLK_RIGHT: return 29;
  case SDLK_UP: return 30;
  case SDLK_DOWN: return 31;
  default: break;
  }
  // SDL numbers F1 to F12 consecutively, so F5 gives 1 + 4 = 5 in functionKey while the character
  // is the shared kFunctionKey.
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
  {
    *functionKey = 1 + int(sym - SDLK_F1);
    return TInputEvent::kFunctionKey;
  }
  // SDL places keypad 0 after keypad 9, so it needs a test of its own below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + int(sym - SDLK_KP_1);
  if (sym == SDLK_KP_0) return '0';
  // These key codes equal their ASCII characters and ignore Shift: the A key gives 'a' either way.
  // Text as typed arrives through SDL_TEXTINPUT instead.
  if (sym >= 32 && sym < 127) return int(sym);
  return 0;
}

// The modifier bit a modifier key stands for; 0 for other keys.
unsigned ModifierKeyBit(SDL_Keycode sym)
{
  switch (sym)
  {
  case SDLK_LSHIFT:
  case SDLK_RSHIFT: return TInputEvent::kShift;
  case SDLK_LCTRL:
  case SDLK_RCTRL: return TInputEvent::kControl;
  case SDLK_LALT:
  case SDLK_RALT: return TInputEvent::kAlt;
  default: return 0;
  }
}

unsigned ModifierBits(Uint16 mod)
{
  unsigned bits = 0;
  // Each KMOD mask covers the left and the right key.
  if (mod & KMOD_SHIFT) bits |= TInputEvent::kShift;
  if (mod & KMOD_CTRL) bits |= TInputEvent::kControl;
  if (mod & KMOD_ALT) bits |= TInputEvent::kAlt;
  return bits;
}

int Button(Uint8 button)
{
  // SDL numbers the middle button 2 and the right one 3; here they are swapped. Further buttons
  // are shifted clear of these: SDL's button 4 becomes 8.
  switch (button)
  {
  case SDL_BUTTON_LEFT: return 1;
  case SDL_BUTTON_RIGHT: return 2;
  case SDL_BUTTON_MIDDLE: return 3;
  default: return 4 + int(button);
  }
}

// Decodes one code point; malformed bytes count as one U+FFFD each.
const char* NextCodePoint(const char* p, int* cp)
{
  // Unsigned bytes keep values from 0x80 up from turning negative. The lead byte gives the count
  // of continuation bytes, each adding six bits: E2 82 AC starts with 2, then becomes 130, then
  // 8364, which is U+20AC.
  const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
  int n = 0;
  int value = 0;
  if (s[0] < 0x80) { *cp = s[0]; return p + 1; }
  if ((s[0] & 0xE0) == 0xC0) { n = 1; value = s[0] & 0x1F; }
  else if ((s[0] & 0xF0) == 0xE0) { n = 2; value = s[0] & 0x0F; }
  else if ((s[0] & 0xF8) == 0xF0) { n = 3; value = s[0] & 0x07; }
  else { *cp = 0xFFFD; return p + 1; }
  for (int i = 1; i <= n; ++i)
  {
    // The byte that breaks a sequence is not consumed but decoded on its own next. The closing
    // zero also fails this test, so a sequence cut off at the end of the text never reads past it.
    if ((s[i] & 0xC0) != 0x80) { *cp = 0xFFFD; return p + i; }
    value = (value << 6) | (s[i] & 0x3F);
  }
  *cp = value;
  return p + n + 1;
}

}  // namespace

void SetContentMapping(int offsetX, int offsetY, float scale)
{
  gContentX = offsetX;
  gContentY = offsetY;
  // WindowToContent divides by the scale, so zero or a negative value falls back to 1.
  gContentScale = scale > 0 ? scale : 1.0f;
}

// Rounds down rather than toward zero, so points left of or above the content stay negative: with
// offset 10 and scale 2, window pixel 9 gives -0.5 and so -1, where a plain cast would give 0,
// inside the content.
void WindowToContent(int wx, int wy, int* cx, int* cy)
{
  *cx = int(std::floor(float(wx - gContentX) / gContentScale));
  *cy = int(std::floor(float(wy - gContentY) / gContentScale));
}

TSdlEventSource::TSdlEventSource()
  : mScript(TEventScript::FromEnvironment()), mCursorShown(true), mStarted(false),
    mQuitSignalsSeen(0)
{
  // One close request per click on the close button, not a second one as a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event that a program stuck in a script
  // never reads; ours also end such a program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The queue works before the window exists.
  mStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  InstallQuitSignals();
}

TSdlEventSource::~TSdlEventSource()
{
  // SDL counts subsystem starts, so a start that failed must not be paired with a quit.
  if (mStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void TSdlEventSource::Translate(const SDL_Event& sdl, std::deque<TInputEvent>* out)
{
  TInputEvent e;
  switch (sdl.type)
  {
  case SDL_KEYDOWN:
  case SDL_KEYUP:
  {
    bool down = sdl.type == SDL_KEYDOWN;
    e.kind = down ? (sdl.key.repeat ? TInputEvent::kKeyRepeat : TInputEvent::kKeyDown)
                  : TInputEvent::kKeyUp;
    e.character = KeyCharacter(sdl.key.keysym.sym, &e.functionKey);
    unsigned bit = ModifierKeyBit(sdl.key.keysym.sym);
    // A modifier key changes the tracked state, yet still queues an event of kind kNone, which
    // Poll returns like the others.
    if (bit)
    {
      // Modifier keys make no key events of their own.
      SetModifier(bit, down);
      e.kind = TInputEvent::kNone;
    }
    else
    {
      // Other keys bring the whole modifier state along, which corrects the tracked bits: a Shift
      // released while another window had the focus is cleared here.
      unsigned bits = ModifierBits(sdl.key.keysym.mod);
      for (unsigned b : {unsigned(TInputEvent::kShift), unsigned(TInputEvent::kControl),
                         unsigned(TInputEvent::kAlt)})
        SetModifier(b, (bits & b) != 0);
    }
    break;
  }
  case SDL_TEXTINPUT:
    // One SDL event can hold several characters, so each is tracked and queued here and the
    // function returns before the shared push at the end. An empty text queues nothing.
    for (const char* p = sdl.text.text; *p;)
    {
      TInputEvent t;
      t.kind = TInputEvent::kText;
      p = NextCodePoint(p, &t.character);
      Track(&t);
      out->push_back(t);
    }
    return;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    e.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::kMouseDown : TInputEvent::kMouseUp;
    e.button = Button(sdl.button.button);
    WindowToContent(sdl.button.x, sdl.button.y, &e.x, &e.y);
    break;
  case SDL_MOUSEMOTION:
    e.kind = TInputEvent::kMouseMove;
    WindowToContent(sdl.motion.x, sdl.motion.y, &e.x, &e.y);
    break;
  case SDL_MOUSEWHEEL:
  {
    e.kind = TInputEvent::kWheel;
    // SDL reports flipped wheels with the sign reversed; multiplying by -1 restores the usual
    // direction.
    int flip = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    e.wheelX = sdl.wheel.x * flip;
    e.wheelY = sdl.wheel.y * flip;
    break;
  }
  case SDL_WINDOWEVENT:
    switch (sdl.window.event)
    {
    case SDL_WINDOWEVENT_ENTER: e.kind = TInputEvent::kMouseEnter; break;
    case SDL_WINDOWEVENT_LEAVE: e.kind = TInputEvent::kMouseLeave; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = TInputEvent::kAppActivated; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = TInputEvent::kAppDeactivated; break;
    case SDL_WINDOWEVENT_HIDDEN: e.kind = TInputEvent::kAppHidden; break;
    case SDL_WINDOWEVENT_SHOWN: e.kind = TInputEvent::kAppShown; break;
    case SDL_WINDOWEVENT_MINIMIZED: e.kind = TInputEvent::kWindowCollapsed; break;
    case SDL_WINDOWEVENT_RESTORED: e.kind = TInputEvent::kWindowExpanded; break;
    case SDL_WINDOWEVENT_CLOSE: e.kind = TInputEvent::kWindowClose; break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: e.kind = TInputEvent::kWindowMoved; break;
    case SDL_WINDOWEVENT_EXPOSED: e.kind = TInputEvent::kWindowExposed; break;
    default: break;
    }
    break;
  case SDL_QUIT:
    e.kind = TInputEvent::kQuitRequest;
    break;
  case SDL_DISPLAYEVENT:
    e.kind = TInputEvent::kDisplayChanged;
    break;
  default:
    break;
  }
  if (e.kind == TInputEvent::kMouseEnter || e.kind == TInputEvent::kMouseLeave)
  {
    // Window events carry no position; ask where the pointer is.
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    WindowToContent(wx, wy, &e.x, &e.y);
  }
  Track(&e);
  out->push_back(e);
}

TEventSource::EPoll TSdlEventSource::Poll(unsigned timeoutMs, TInputEvent* event)
{
  // Checked before waiting, so a signal that has already arrived is not held up by the time-out.
  // The request goes behind events still pending, and the queue is then not empty, so this call
  // returns without asking SDL.
  if (QuitSignalCount() > mQuitSignalsSeen)
  {
    mQuitSignalsSeen = QuitSignalCount();
    TInputEvent quit;
    quit.kind = TInputEvent::kQuitRequest;
    Track(&quit);
    mPending.push_back(quit);
  }
  if (mPending.empty())
  {
    if (mScript) mScript->Pump();
    SDL_Event sdl;
    if (!SDL_WaitEventTimeout(&sdl, int(timeoutMs)))
      return kPollTimeout;  // SDL tells no time-out from a failure
    Translate(sdl, &mPending);
  }
  // Translate may have queued nothing, as for an empty text, so a time-out can be reported before
  // timeoutMs has passed.
  if (mPending.empty()) return kPollTimeout;
  *event = mPending.front();
  mPending.pop_front();
  return kPollEvent;
}

void TSdlEventSource::Sleep(unsigned ms)
{
  SDL_Delay(ms);
}

void TSdlEventSource::ShowSystemCursor(bool show)
{
  mCursorShown = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool TSdlEventSource::IsSystemCursorShown() const
{
  return mCursorShown;
}

}  // namespace sys
