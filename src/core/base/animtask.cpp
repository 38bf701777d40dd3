#include "core/base/animtask.h"

#include <cstdint>

#include "core/base/clock.h"

namespace {

unsigned int TimeOn(const TClock* clock)
{
  return clock ? clock->GetTime() : TClock::PlatformTime();
}

}  // namespace

TAnimTask::TAnimTask(TClock* clock)
  : mNext(TimeOn(clock)), mPeriod(0), mFromNow(false), mCatchUp(false), mClock(clock)
{
}

unsigned int TAnimTask::CurrentTime() const
{
  return TimeOn(mClock);
}

void TAnimTask::SetDelay(unsigned int ms, bool repeat, bool fromNow, bool catchUp)
{
  mFromNow = fromNow;
  mCatchUp = catchUp;
  if (!fromNow && mNext != kPaused)
    mNext += ms;
  else
    mNext = CurrentTime() + ms;
  mPeriod = repeat ? ms : 0;
}

void TAnimTask::Pause()
{
  mNext = kPaused;
}

int TAnimTask::GetTimeUntilReady() const
{
  if (mNext == kPaused) return -1;
  return int32_t(CurrentTime() - mNext);
}

void TAnimTask::SetClock(TClock* clock)
{
  if (mNext != kPaused)
  {
    int32_t left = int32_t(mNext - CurrentTime());
    mNext = TimeOn(clock) + unsigned(left);
  }
  mClock = clock;
}

bool TAnimTask::Ready(ETaskContext context)
{
  if (context == kDrawPass || mNext == kPaused) return false;
  return int32_t(CurrentTime() - mNext) >= 0;
}

bool TAnimTask::DoTask()
{
  unsigned int now = CurrentTime();
  // Far behind (a long stall or a jump of the clock): fire once and do not make up
  // the missed periods.
  if (int32_t(now - mNext) > 1000) mNext = CurrentTime();
  while (true)
  {
    mNext = mFromNow ? now + mPeriod : mNext + mPeriod;
    if (!Animate()) return false;
    // Without a period, catching up would fire forever.
    if (!mCatchUp || mPeriod == 0 || !(mNext < now)) return true;
  }
}
