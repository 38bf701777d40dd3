#ifndef GASTROVA_FOUNDATION_TIMER_H
#define GASTROVA_FOUNDATION_TIMER_H

#include <cstdint>

#include "core/base/clock.h"

// A pausable frame clock: each update turns the time since the previous one into a
// step in seconds, capped so that a stall never moves the game far in one frame.
// Animated sprites may run on its clock, so pausing the timer freezes them too.
class TTimer
{
public:
  // The longest step one update yields: one frame at about 16.7 frames a second.
  static constexpr float kMaxTick = 0.06f;

  TTimer();
  virtual ~TTimer() {}

  void Update();
  // The last step in seconds; 0 while paused.
  float GetTickTime() const { return mPaused ? 0.0f : mTick; }
  void SetPause(bool pause);
  bool IsPaused() const { return mPaused; }
  // Frozen while the timer is paused.
  TClock* GetClock() { return &mClock; }

private:
  TClock mClock;
  uint32_t mLastTime;
  float mTick;
  bool mPaused;
};

#endif
