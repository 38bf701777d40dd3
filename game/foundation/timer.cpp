#include "foundation/timer.h"

TTimer::TTimer() : mLastTime(0), mTick(0), mPaused(false)
{
  mClock.SetTime(0);
  mClock.Start();
}

void TTimer::Update()
{
  uint32_t now = mClock.GetTime();
  // Unsigned difference: a clock that wrapped still gives the short step it took.
  if (!mPaused) mTick = float(uint32_t(now - mLastTime)) / 1000.0f;
  mLastTime = now;
  if (mTick > kMaxTick) mTick = kMaxTick;
}

void TTimer::SetPause(bool pause)
{
  mPaused = pause;
  if (pause)
    mClock.Pause();
  else
    mClock.Start();
}
