#ifndef GASTROVA_TESTS_GAME_CAMPAIGN_CAMPAIGNEVENTS_H
#define GASTROVA_TESTS_GAME_CAMPAIGN_CAMPAIGNEVENTS_H

#include <deque>
#include <memory>

#include "sys/eventsource.h"
#include "sys/sdleventsource.h"

// The campaign's event source: the test player's input first, as a person's would come,
// then the window system's own events; it never waits, so frames follow each other as fast
// as the machine draws them.
class TCampaignEvents : public sys::TEventSource
{
public:
  TCampaignEvents() : mWindowSystem(new sys::TSdlEventSource) {}

  void Push(const sys::TInputEvent& event) { mQueue.push_back(event); }
  bool HasPending() const { return !mQueue.empty(); }

  EPoll Poll(unsigned, sys::TInputEvent* event) override
  {
    if (!mQueue.empty())
    {
      *event = mQueue.front();
      mQueue.pop_front();
      Track(event);
      return kPollEvent;
    }
    EPoll polled = mWindowSystem->Poll(0, event);
    if (polled == kPollEvent) Track(event);
    return polled;
  }
  void Sleep(unsigned) override {}
  void ShowSystemCursor(bool show) override { mWindowSystem->ShowSystemCursor(show); }
  bool IsSystemCursorShown() const override { return mWindowSystem->IsSystemCursorShown(); }

private:
  std::unique_ptr<sys::TSdlEventSource> mWindowSystem;
  std::deque<sys::TInputEvent> mQueue;
};

#endif
