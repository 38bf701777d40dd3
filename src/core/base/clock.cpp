/*
 * Turns the platform's free-running counter into a time that can be stopped: a running clock
 * computes it afresh on each read, a paused one shows a stored value.
 */
#include "core/base/clock.h"

namespace {

unsigned int (*gPlatformTimer)() = nullptr;

}  // namespace

unsigned int TClock::PlatformTime()
{
  return gPlatformTimer ? gPlatformTimer() : 0;
}

void TClock::SetPlatformTimer(unsigned int (*timer)())
{
  gPlatformTimer = timer;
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
  // Read while still running; once mPaused is set, GetTime returns mFrozen itself.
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
  // Started at 1000 and paused at 1300, the clock shows 300, so frozenAt is 1300; resuming at 1500
  // adds 200 and it goes on from 300.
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
