#ifndef QUILLON_CORE_ANIMTASK_H
#define QUILLON_CORE_ANIMTASK_H

#include "core/base/task.h"

class TClock;

// A task that fires periodically on a clock (the platform time when it has none).
// It runs only in the event-loop pass.
class TAnimTask : public TTask
{
public:
  static const unsigned int kPaused = 0xFFFFFFFFu;

  // Due at once.
  explicit TAnimTask(TClock* clock = nullptr);

  // fromNow: count each next firing from the current time rather than the previous
  // firing. catchUp: after a firing that leaves the task behind, fire again at once.
  void SetDelay(unsigned int ms, bool repeat = false, bool fromNow = false, bool catchUp = false);
  // Not ready again until the next SetDelay.
  void Pause();
  // -1 while paused; otherwise how overdue the task is (negative: not yet due).
  int GetTimeUntilReady() const;
  // Keeps the time left until the next firing on the new time base.
  void SetClock(TClock* clock);
  TClock* GetClock() const { return mClock; }

  bool Ready(ETaskContext context) override;
  bool DoTask() override;

  // The periodic work; false ends the task.
  virtual bool Animate() = 0;

protected:
  unsigned int CurrentTime() const;

private:
  unsigned int mNext;
  unsigned int mPeriod;
  bool mFromNow;
  bool mCatchUp;
  TClock* mClock;
};

#endif
