#ifndef QUILLON_SYS_TIMESOURCE_H
#define QUILLON_SYS_TIMESOURCE_H

#include <cstdint>

namespace sys {

// A monotonic millisecond count; only differences between readings mean anything.
class TTimeSource
{
public:
  virtual ~TTimeSource() {}
  virtual uint64_t Milliseconds() = 0;
};

// The system's steady clock: never jumps when the wall clock is set.
class TSteadyTimeSource : public TTimeSource
{
public:
  uint64_t Milliseconds() override;
};

// Time that moves only when a test moves it, or by a step at every reading for code
// that watches the clock while it runs.
class TFakeTimeSource : public TTimeSource
{
public:
  explicit TFakeTimeSource(uint64_t start = 0) : mNow(start), mStep(0) {}
  uint64_t Milliseconds() override
  {
    uint64_t now = mNow;
    mNow += mStep;
    return now;
  }
  void Set(uint64_t ms) { mNow = ms; }
  void Advance(uint64_t ms) { mNow += ms; }
  void SetStepPerReading(uint64_t ms) { mStep = ms; }

private:
  uint64_t mNow;
  uint64_t mStep;
};

}  // namespace sys

#endif
