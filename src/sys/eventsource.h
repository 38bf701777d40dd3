#ifndef QUILLON_SYS_EVENTSOURCE_H
#define QUILLON_SYS_EVENTSOURCE_H

#include <deque>
#include <memory>
#include <vector>

#include "sys/inputevent.h"

namespace sys {

// Where the event pump gets its input. The source tracks the modifier keys and the
// pointer from the events it delivers, so an injected event changes them exactly as
// a real one does.
class TEventSource
{
public:
  enum EPoll
  {
    kPollEvent,
    kPollTimeout,
    kPollError,
  };

  TEventSource();
  virtual ~TEventSource() {}

  // Waits at most timeoutMs for the next event.
  virtual EPoll Poll(unsigned timeoutMs, TInputEvent* event) = 0;
  virtual void Sleep(unsigned ms) = 0;
  // The window system's own pointer image over the window.
  virtual void ShowSystemCursor(bool show) = 0;
  virtual bool IsSystemCursorShown() const = 0;

  unsigned Modifiers() const { return mModifiers; }
  int PointerX() const { return mPointerX; }
  int PointerY() const { return mPointerY; }

protected:
  // Brings the tracked state up to date with an event about to be delivered and
  // stamps the event with it.
  void Track(TInputEvent* event);
  // A modifier key pressed or released: the bit it stands for.
  void SetModifier(unsigned bit, bool down);

private:
  unsigned mModifiers;
  int mPointerX;
  int mPointerY;
};

// The headless source: delivers what a test queued, in order; polls of an empty queue
// time out at once, and sleeps are only recorded.
class TQueuedEventSource : public TEventSource
{
public:
  TQueuedEventSource() : mCursorShown(true) {}

  // For modifier keys (character 0) pass the modifier bits the key changes.
  void Push(const TInputEvent& event, unsigned modifierKey = 0);
  size_t Pending() const { return mQueue.size(); }
  const std::vector<unsigned>& Sleeps() const { return mSleeps; }
  void ClearSleeps() { mSleeps.clear(); }

  EPoll Poll(unsigned timeoutMs, TInputEvent* event) override;
  void Sleep(unsigned ms) override { mSleeps.push_back(ms); }
  void ShowSystemCursor(bool show) override { mCursorShown = show; }
  bool IsSystemCursorShown() const override { return mCursorShown; }

private:
  struct TQueued
  {
    TInputEvent event;
    unsigned modifierKey;
  };
  std::deque<TQueued> mQueue;
  std::vector<unsigned> mSleeps;
  bool mCursorShown;
};

}  // namespace sys

#endif
