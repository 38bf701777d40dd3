/*
 * Keeps the modifier and pointer state in step with the events handed out. Poll takes the oldest
 * queued event and applies its modifier bits before Track stamps it, so the stamp already includes
 * that event's own change.
 */
#include "sys/eventsource.h"

#include "sys/glcontext.h"

namespace sys {

TEventSource::TEventSource() : mModifiers(0), mPointerX(-1), mPointerY(-1) {}

void TEventSource::SetModifier(unsigned bit, bool down)
{
  if (down)
    mModifiers |= bit;
  else
    mModifiers &= ~bit;
}

void TEventSource::Track(TInputEvent* event)
{
  switch (event->kind)
  {
  case TInputEvent::kMouseDown:
  case TInputEvent::kMouseUp:
  case TInputEvent::kMouseMove:
  case TInputEvent::kMouseEnter:
  case TInputEvent::kMouseLeave:
    mPointerX = event->x;
    mPointerY = event->y;
    // The display handler reads the pointer from here for the software cursor.
    SetMousePosition(mPointerX, mPointerY);
    break;
  case TInputEvent::kAppDeactivated:
    // Keys released while another program had the keyboard never reach us.
    mModifiers = 0;
    break;
  default:
    break;
  }
  // Text carries no position. Other kinds, keys included, get the last tracked pointer, which is
  // (-1, -1) until a mouse event arrives.
  if (event->kind == TInputEvent::kText)
  {
    event->x = 0;
    event->y = 0;
  }
  else
  {
    event->x = mPointerX;
    event->y = mPointerY;
  }
  event->modifiers = mModifiers;
}

void TQueuedEventSource::Push(const TInputEvent& event, unsigned modifierKey)
{
  mQueue.push_back(TQueued{event, modifierKey});
}

TEventSource::EPoll TQueuedEventSource::Poll(unsigned, TInputEvent* event)
{
  if (mQueue.empty()) return kPollTimeout;
  TQueued next = mQueue.front();
  mQueue.pop_front();
  // The key kind must be read before it becomes kNone. A kKeyDown pushed with kShift arrives as
  // kNone with modifiers 1; a kKeyRepeat leaves the bits alone.
  if (next.modifierKey)
  {
    if (next.event.kind == TInputEvent::kKeyDown) SetModifier(next.modifierKey, true);
    if (next.event.kind == TInputEvent::kKeyUp) SetModifier(next.modifierKey, false);
    next.event.kind = TInputEvent::kNone;
  }
  *event = next.event;
  Track(event);
  return kPollEvent;
}

}  // namespace sys
