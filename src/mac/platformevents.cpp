// The event pump of the platform data and the translation of system input into
// the framework's event records.
#include <cctype>

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/lua/scriptdeadline.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "gl/gldisplayhandler.h"
#include "mac/debug.h"
#include "mac/platformdata.h"
#include "mac/soundmanager.h"
#include "sys/eventsource.h"
#include "sys/inputevent.h"
#include "sys/launcher.h"
#include "sys/system.h"

// Hands the game one event record per GetEvent call, taken from the first source that has one: the
// quit flag, the close flag, the queue, then a short poll of the system. System input goes through
// the second QueueEvent, which turns it into one or two records on mEventQueue and also updates
// foreground, cursor and sound state. The queue works as a stack: records are added and taken at
// the back, so of two pushed together the second comes out first. The two text mode flags decide
// whether key events or text events produce the records of typed characters.
bool gbFlashPlaying = false;

namespace {

// The longest sleep before an idle poll in the background.
const unsigned kMaxSleep = 1000;
// Milliseconds added at each idle background poll: the sleep runs 10, 20, 30 and reaches the limit
// of 1000 at the 100th.
const unsigned kSleepStep = 10;

// Only plain a to z change, such as 'a' (97) to 'A' (65); accented Latin-1 letters and negative
// values pass through.
int UpperLetter(int c)
{
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The 8-bit character of a code point: Latin-1 as a signed byte, '?' beyond it.
int EightBit(int cp)
{
  // Code point 233 becomes -23, while 8364 lies beyond Latin-1 and becomes '?'.
  return cp < 256 ? int(static_cast<signed char>(cp)) : '?';
}

}  // namespace

sys::TEventSource& TPlatformData::Events()
{
  return mSystem->Events();
}

void TPlatformData::ShowSystemCursor(bool show)
{
  Events().ShowSystemCursor(show);
}

bool TPlatformData::IsSystemCursorShown()
{
  return Events().IsSystemCursorShown();
}

void TPlatformData::SetTextInputMode(bool corvellUnicode, bool hbUnicode)
{
  // With both flags set the HB path wins, because the translation tests it first.
  mCorvellUnicode = corvellUnicode;
  mHBUnicode = hbUnicode;
}

bool TPlatformData::GetEvent(TEvent* event)
{
  if (!event) return false;
  sys::TEventSource& events = Events();
  // mQuitSent limits the quit to one event; later calls fall through to the other sources although
  // mQuitPending stays set.
  if (mQuitPending && !mQuitSent)
  {
    mQuitSent = true;
    *event = TEvent{TEvent::kEvQuit, 0, 0, 0, events.Modifiers()};
    return true;
  }
  if (mCloseRequested)
  {
    // Cleared before the script call, so a request raised while the script runs is kept for the
    // next GetEvent.
    mCloseRequested = false;
    if (mWindowManager && mWindowManager->GetScript()) mWindowManager->GetScript()->CloseRequested();
    *event = TEvent{TEvent::kEvCloseRequest, 0, 0, 0, events.Modifiers()};
    return true;
  }
  if (!mEventQueue.empty())
  {
    *event = mEventQueue.back();
    mEventQueue.pop_back();
    return true;
  }
  sys::TInputEvent input;
  switch (events.Poll(1, &input))
  {
  case sys::TEventSource::kPollEvent:
    // This overload pushes at least one record, an idle one if nothing else applies, so back()
    // below is valid although the queue was empty.
    QueueEvent(input);
    *event = mEventQueue.back();
    mEventQueue.pop_back();
    break;
  case sys::TEventSource::kPollTimeout:
    if (mForeground)
    {
      mSleepTime = 0;
    }
    else
    {
      // Input arriving between timeouts does not shorten the sleep; only a timeout in the
      // foreground sets it back to 0.
      mSleepTime = std::min(mSleepTime + kSleepStep, kMaxSleep);
      events.Sleep(mSleepTime);
    }
    // Tasks run only on a timeout, so a steady stream of input holds them back, and in the
    // background they wait for the sleep above.
    mTaskList.DoAll(TTask::kEventLoopPass);
    *event = TEvent{TEvent::kEvIdle, 0, 0, 0, events.Modifiers()};
    break;
  case sys::TEventSource::kPollError:
    // The caller's record keeps what it held.
    break;
  }
  ServiceSound();
  return true;
}

void TPlatformData::ServiceSound()
{
  if (mSoundManager) mSoundManager->HandleNotifications();
}

void TPlatformData::QueueEvent(const TEvent& event)
{
  mEventQueue.push_back(event);
}

void TPlatformData::QueueEvent(const sys::TInputEvent& in)
{
  typedef sys::TInputEvent I;
  const unsigned mods = in.modifiers;
  const bool option = (mods & I::kAlt) != 0;
  const bool control = (mods & I::kControl) != 0;
  // A case that breaks without setting this still queues it, as an idle record with the modifiers.
  TEvent out{TEvent::kEvIdle, 0, 0, 0, mods};
  auto record = [&](unsigned type, int param, bool positioned) {
    return TEvent{type, param, positioned ? in.x : 0, positioned ? in.y : 0, mods};
  };

  switch (in.kind)
  {
  case I::kKeyDown:
  case I::kKeyRepeat:
  {
    int c = UpperLetter(in.character);
    int typed = in.character;
    // The lower-case codes cannot clash with letters, which UpperLetter has already raised:
    // function key 1 gives 'p', the P key 'P'. Numbers outside 1 to 4 give 0.
    if (c == I::kFunctionKey)
    {
      static const int kFunction[] = {'p', 'q', 'r', 's'};
      c = in.functionKey >= 1 && in.functionKey <= 4 ? kFunction[in.functionKey - 1] : 0;
      typed = 0;
    }
    // Printable keys type their text through the text events that follow them; the
    // control characters (Return, Backspace, arrows ...) are typed by the key itself.
    if (typed >= 32 && typed != 127) typed = 0;
    // The Return itself is not reported: the game sees the toggle event, or an idle one when the
    // switch fails or a movie plays.
    if (option && c == TEvent::kEnter)
    {
      if (gbFlashPlaying) break;
      if (SetFullscreen(!IsFullscreen()))
        out = record(TEvent::kEvFullscreenToggled, 0, false);
      break;
    }
    if (option && c == 'p')
    {
      TRenderer::GetInstance()->ToggleHUD();
      break;
    }
    if (mHBUnicode)
    {
      if (typed)
      {
        // Pushed first and so returned second: for Return (13) the game gets key-down 13, then
        // character 13. Printable keys have typed 0 here and leave an idle record, since their
        // text event brings both.
        mEventQueue.push_back(record(TEvent::kEvUnicodeChar, typed, false));
        out = record(TEvent::kEvKeyDown, UpperLetter(typed), false);
      }
      break;
    }
    if (mCorvellUnicode)
    {
      if (typed)
      {
        mEventQueue.push_back(record(TEvent::kEvChar, typed, false));
        out = record(TEvent::kEvKeyDown, UpperLetter(typed), false);
      }
      break;
    }
    // On the raw path only control characters add a character record here; a printable key sends
    // its key-down now and its character with the text event.
    if (typed) mEventQueue.push_back(record(TEvent::kEvChar, typed, true));
    // A key standing for nothing still goes out, as 0.
    out = record(TEvent::kEvKeyDown, c, true);
    break;
  }
  case I::kKeyUp:
    out = record(TEvent::kEvKeyUp, UpperLetter(in.character), true);
    break;
  case I::kText:
  {
    int u = in.character;
    if (mHBUnicode)
    {
      // An ASCII 'a' gives key-down 65 and then character 97; above 127 only the character goes
      // out.
      if (u <= 127)
      {
        mEventQueue.push_back(record(TEvent::kEvUnicodeChar, u, false));
        out = record(TEvent::kEvKeyDown, UpperLetter(u), false);
      }
      else
      {
        out = record(TEvent::kEvUnicodeChar, u, false);
      }
    }
    else if (mCorvellUnicode)
    {
      // The two records differ from 128 to 255: 233 goes out as character 233 but as key-down -23.
      // Code points from 256 up become '?' in both.
      int c = u < 256 ? u : '?';
      mEventQueue.push_back(record(TEvent::kEvChar, c, false));
      out = record(TEvent::kEvKeyDown, UpperLetter(int(static_cast<signed char>(c))), false);
    }
    else
    {
      // The raw path: the key went out already; this is its character.
      out = record(TEvent::kEvChar, EightBit(u), true);
    }
    break;
  }
  case I::kMouseDown:
  case I::kMouseUp:
  {
    // Control turns any button into the right one and Alt into the middle one, Control winning
    // when both are held. Numbers other than 1 to 3 leave an idle record.
    int button = control ? 2 : option ? 3 : in.button;
    bool down = in.kind == I::kMouseDown;
    // Pushed before the release, so the move is returned after it, with the same position.
    if (!down) mEventQueue.push_back(record(TEvent::kEvMouseMove, 0, true));
    if (button == 1)
      out = record(down ? TEvent::kEvMouseDown : TEvent::kEvMouseUp, 0, true);
    else if (button == 2)
      out = record(TEvent::kEvMouseButton, down ? TPlatform::kRightButtonDown : TPlatform::kRightButtonUp, true);
    else if (button == 3)
      out = record(TEvent::kEvMouseButton, down ? TPlatform::kMiddleButtonDown : TPlatform::kMiddleButtonUp, true);
    break;
  }
  case I::kMouseMove:
    out = record(TEvent::kEvMouseMove, 0, true);
    if (mWindowManager) mWindowManager->InvalidateScreen();
    break;
  case I::kMouseEnter:
    if (IsSystemCursorShown() && IsMouseInContent()) ShowSystemCursor(false);
    break;
  case I::kMouseLeave:
    if (!IsSystemCursorShown() && !IsMouseInContent()) ShowSystemCursor(true);
    out = record(TEvent::kEvMouseExit, 0, true);
    break;
  case I::kWheel:
  {
    // Only the direction is reported, not the distance, and the vertical axis wins when both
    // moved.
    int param = 0;
    if (in.wheelY != 0)
      param = in.wheelY >= 0 ? TPlatform::kWheelUp : TPlatform::kWheelDown;
    else if (in.wheelX != 0)
      param = in.wheelX >= 0 ? TPlatform::kHorizontalWheelPositive : TPlatform::kHorizontalWheelNegative;
    out = record(TEvent::kEvMouseButton, param, true);
    break;
  }
  case I::kAppActivated:
    out = record(TEvent::kEvActivate, 1, false);
    // GetEvent reads this flag on a timeout to choose between no sleep and the growing background
    // sleep.
    mForeground = true;
    if (mSoundManager) mSoundManager->AppActivate(true);
    if (mFullscreen && IsSystemCursorShown() && IsMouseInContent()) ShowSystemCursor(false);
    break;
  case I::kAppDeactivated:
    // In full screen the window system minimises the window itself.
    out = record(TEvent::kEvActivate, 0, false);
    mForeground = false;
    if (mSoundManager) mSoundManager->AppActivate(false);
    break;
  case I::kAppHidden:
    if (mFullscreen)
    {
      if (mSoundManager) mSoundManager->PauseAllSounds(true, -1);
      // Remembers that the pause was made here, so that kAppShown resumes the sounds only after a
      // matching hide.
      mAppHidden = true;
    }
    break;
  case I::kAppShown:
    if (mFullscreen && mAppHidden)
    {
      if (mSoundManager) mSoundManager->PauseAllSounds(false, -1);
      mAppHidden = false;
    }
    break;
  case I::kWindowCollapsed:
    out = record(TEvent::kEvActivate, 0, false);
    mForeground = false;
    if (mSoundManager) mSoundManager->PauseAllSounds(true, -1);
    if (!IsSystemCursorShown() && !IsMouseInContent()) ShowSystemCursor(true);
    break;
  case I::kWindowExpanded:
    out = record(TEvent::kEvActivate, 1, false);
    mForeground = true;
    if (mSoundManager) mSoundManager->PauseAllSounds(false, -1);
    break;
  case I::kWindowClose:
    // Only raises the flag: this input yields an idle record, and the next GetEvent reports the
    // request ahead of the queue. Repeated requests before then merge into one.
    mCloseRequested = true;
    break;
  case I::kQuitRequest:
    // A quit signal that had to stop a running script ends the program; one that found
    // the program at rest is offered to the game as a close request.
    if (TScriptDeadline::TakeQuitStop())
      mQuitPending = true;
    else
      mCloseRequested = true;
    break;
  case I::kDisplayChanged:
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->RebuildDisplay();
    break;
  case I::kWindowExposed:
    // The window manager draws only what changed; an uncovered window changed it all.
    if (mWindowManager) mWindowManager->InvalidateScreen();
    break;
  case I::kWindowMoved:
  case I::kNone:
    break;
  }
  mEventQueue.push_back(out);
}

void TPlatformData::OpenBrowser(const char* url)
{
  // A null address is tried as an empty one, and a failure is only logged, not returned to the
  // caller.
  if (!sys::OpenWebAddress(url ? url : "")) WriteDbg("Not opened in a browser: %s", url ? url : "");
}
