#include "core/base/clock.h"

#include "core/app/platform.h"

unsigned int TClock::PlatformTime()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->Timer() : 0;
}

TClock::TClock() : mPaused(true), mStarted(false), mStart(0), mBase(0), mFrozen(0), mPausedTotal(0)
{
}

unsigned int TClock::GetTime() const
{
  if (mPaused) return mFrozen;
  return PlatformTime() - mStart + mBase - mPausedTotal;
}

bool TClock::Pause()
{
  if (mPaused) return true;
  mFrozen = GetTime();
  mPaused = true;
  return false;
}

void TClock::Start()
{
  if (!mPaused) return;
  unsigned int now = PlatformTime();
  mPaused = false;
  if (!mStarted)
  {
    mStarted = true;
    mStart = now;
    mBase = mFrozen = mPausedTotal = 0;
    return;
  }
  // The clock showed the frozen value at platform time frozen + start - base + paused
  // total; everything since then was spent paused.
  unsigned int frozenAt = mFrozen + mStart - mBase + mPausedTotal;
  mPausedTotal += now - frozenAt;
}

void TClock::SetTime(unsigned int t)
{
  mStart = PlatformTime();
  mBase = t;
  mFrozen = t;
  mPausedTotal = 0;
}

void TClock::Reset()
{
  mStart = PlatformTime();
  mBase = mFrozen = mPausedTotal = 0;
  mPaused = true;
}
