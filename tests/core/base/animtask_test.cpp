/*
 * Tests timed tasks against a fake time source, so that every due moment is reached to the
 * millisecond without waiting. A test sets a delay, moves time forward, then asks Ready or calls
 * DoTask, which leads to Animate and sets the next due time. GetTimeUntilReady is negative while a
 * task waits: -70 means 70 ms to go. The last test hands a task to the platform's list and follows
 * it to its deletion.
 */
#include "core/base/animtask.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/base/clock.h"
#include "core/app/platform.h"
#include "core/base/tasklist.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace {

// Counts its firings and runs mOnFire inside Animate, where a test can reschedule, pause or end
// the task. The result of Animate decides whether the task goes on; without mOnFire it is true.
class TCounter : public TAnimTask
{
public:
  explicit TCounter(TClock* clock = nullptr) : TAnimTask(clock) {}
  bool Animate() override
  {
    ++mFired;
    return mOnFire ? mOnFire() : true;
  }
  int mFired = 0;
  std::function<bool()> mOnFire;
};

class AnimTaskTest : public testing::Test
{
protected:
  void SetUp() override
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless();
    // Taken before the system is moved into the platform data. The move hands over ownership but
    // leaves the object where it is, so the pointer stays good until the platform is deleted.
    mTime = static_cast<sys::TFakeTimeSource*>(&system->Time());
    // Keeps whatever the platform prints while it is built out of the test log; the captured text
    // is dropped.
    testing::internal::CaptureStderr();
    mPlatform = new TPlatform(new TPlatformData(0, nullptr, false, std::move(system)));
    testing::internal::GetCapturedStderr();
    mTime->Advance(1000);
  }
  void TearDown() override { delete mPlatform; }

  void Advance(unsigned ms) { mTime->Advance(ms); }
  unsigned Now() { return mPlatform->Timer(); }

  sys::TFakeTimeSource* mTime = nullptr;
  TPlatform* mPlatform = nullptr;
};

}  // namespace

TEST_F(AnimTaskTest, NewTaskIsDueAtOnceButNeverInTheDrawPass)
{
  TCounter t;
  EXPECT_TRUE(t.Ready(TTask::kEventLoopPass));
  EXPECT_EQ(t.GetTimeUntilReady(), 0);
  Advance(100000);
  // The task is long overdue here, so it is the kind of pass and not the time that holds it back.
  EXPECT_FALSE(t.Ready(TTask::kDrawPass));
}

TEST_F(AnimTaskTest, RepeatingDelayCountsFromThePreviousFiring)
{
  TCounter t;
  t.SetDelay(100, true);
  EXPECT_FALSE(t.Ready(TTask::kEventLoopPass));
  EXPECT_EQ(t.GetTimeUntilReady(), -100);
  Advance(130);
  ASSERT_TRUE(t.Ready(TTask::kEventLoopPass));
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.mFired, 1);
  // Next due at 200 after creation, not 100 after the late firing.
  EXPECT_EQ(t.GetTimeUntilReady(), -70);
}

TEST_F(AnimTaskTest, FromNowCountsFromTheFiring)
{
  TCounter t;
  // With the third argument the next due time is 130 + 100 = 230, a full delay after the late
  // firing; without it 70 ms would remain, as in the test above.
  t.SetDelay(100, true, true);
  Advance(130);
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.GetTimeUntilReady(), -100);
}

TEST_F(AnimTaskTest, FarBehindFiresOnceWithoutMakingUp)
{
  TCounter t;
  t.SetDelay(100, true, false, true);
  // Due at 100, the task is 4900 ms late, beyond the 1 s within which missed firings are made up.
  // It fires once and starts a fresh delay from now.
  Advance(5000);
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.mFired, 1);
  EXPECT_EQ(t.GetTimeUntilReady(), -100);
}

TEST_F(AnimTaskTest, CatchUpFiresUntilNoLongerBehind)
{
  TCounter t;
  t.SetDelay(100, true, false, true);
  Advance(450);  // due at 100; behind by 350, within the 1 s limit
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.mFired, 4);  // fired for 100, 200, 300, 400
  EXPECT_EQ(t.GetTimeUntilReady(), -50);
  TCounter once;
  once.SetDelay(100, true);
  Advance(450);
  EXPECT_TRUE(once.DoTask());
  // Equally late but without the catch-up flag: one DoTask gives one firing, although 200, 300 and
  // 400 have passed as well.
  EXPECT_EQ(once.mFired, 1);
}

TEST_F(AnimTaskTest, CatchUpWithoutPeriodFiresOnce)
{
  TCounter t;
  // With a delay of 0, catching up would never move the due time forward, so the firing must not
  // be repeated.
  t.SetDelay(0, false, false, true);
  Advance(10);
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.mFired, 1);
}

TEST_F(AnimTaskTest, PauseUntilNextSetDelay)
{
  TCounter t;
  t.Pause();
  EXPECT_EQ(t.GetTimeUntilReady(), -1);
  Advance(10000);
  EXPECT_FALSE(t.Ready(TTask::kEventLoopPass));
  // From a pause the delay counts from now even without fromNow.
  t.SetDelay(50);
  EXPECT_EQ(t.GetTimeUntilReady(), -50);
}

TEST_F(AnimTaskTest, AnimateMayRescheduleOrPause)
{
  TCounter t;
  t.SetDelay(10, true);
  t.mOnFire = [&] {
    // A delay set inside Animate must outlast DoTask: 500 ms remain afterwards, not the 10 ms of
    // the old repeating delay.
    t.SetDelay(500, false, true);
    return true;
  };
  Advance(10);
  EXPECT_TRUE(t.DoTask());
  EXPECT_EQ(t.GetTimeUntilReady(), -500);
  t.mOnFire = [&] {
    t.Pause();
    return true;
  };
  Advance(500);
  EXPECT_TRUE(t.DoTask());
  EXPECT_FALSE(t.Ready(TTask::kEventLoopPass));
}

TEST_F(AnimTaskTest, PausedClockFreezesTheTaskAndSetClockKeepsTimeLeft)
{
  TClock clock;
  clock.Start();
  TCounter t(&clock);
  t.SetDelay(100);
  Advance(60);
  clock.Pause();
  Advance(10000);
  EXPECT_EQ(t.GetTimeUntilReady(), -40);
  EXPECT_FALSE(t.Ready(TTask::kEventLoopPass));
  // Moved to platform time: still 40 ms to go.
  t.SetClock(nullptr);
  EXPECT_EQ(t.GetTimeUntilReady(), -40);
  Advance(40);
  EXPECT_TRUE(t.Ready(TTask::kEventLoopPass));
  TCounter p(&clock);
  p.Pause();
  p.SetClock(nullptr);
  EXPECT_EQ(p.GetTimeUntilReady(), -1);
}

TEST_F(AnimTaskTest, ReadyAcrossTheWrapOfTheCounter)
{
  TClock clock;
  clock.Start();
  clock.SetTime(0xFFFFFF00u);
  TCounter t(&clock);
  // 0xFFFFFF00 + 0x200 wraps to 0x100. A plain comparison of now with the due time would find the
  // task overdue at once; it must become ready only after all 0x200 ms.
  t.SetDelay(0x200);  // due at 0x100 after the wrap
  Advance(0x1FF);
  EXPECT_FALSE(t.Ready(TTask::kEventLoopPass));
  Advance(1);
  EXPECT_TRUE(t.Ready(TTask::kEventLoopPass));
}

TEST_F(AnimTaskTest, FinishedAnimationIsDeletedByThePlatformList)
{
  static int deleted;
  // The counter is static because a local struct cannot use the test's ordinary locals, and it is
  // reset because it would keep its value if the test ran again in the same process.
  deleted = 0;
  struct TOnce : TCounter
  {
    ~TOnce() override { ++deleted; }
  };
  TOnce* t = new TOnce;
  t->mOnFire = [] { return false; };
  t->SetDelay(20);
  // The script layer's task is on the list from the start.
  unsigned before = mPlatform->GetTaskList()->Count();
  // The list owns the task from here on, so the test never deletes t and must not touch it after
  // the firing that returns false.
  mPlatform->AdoptTask(t);
  mPlatform->GetTaskList()->DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(deleted, 0);
  Advance(20);
  mPlatform->GetTaskList()->DoAll(TTask::kDrawPass);
  EXPECT_EQ(deleted, 0);
  mPlatform->GetTaskList()->DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(mPlatform->GetTaskList()->Count(), before);
}
