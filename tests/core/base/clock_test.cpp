/*
 * Tests a clock that can be paused, set and reset, and that takes its time from the platform. The
 * fixture builds a platform on a fake time source, so a test moves time by exact milliseconds and
 * then reads the clock. The last test runs without the fixture, because it needs the platform to
 * be absent.
 */
#include "core/base/clock.h"

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace {

class ClockTest : public testing::Test
{
protected:
  void SetUp() override
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless();
    mTime = static_cast<sys::TFakeTimeSource*>(&system->Time());
    // Platform time starts away from zero, so a clock that reads 0 is shown to count from its own
    // start.
    mTime->Set(10000);
    testing::internal::CaptureStderr();
    mPlatform = new TPlatform(new TPlatformData(0, nullptr, false, std::move(system)));
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override { delete mPlatform; }

  void Advance(unsigned ms) { mTime->Advance(ms); }

  sys::TFakeTimeSource* mTime = nullptr;
  TPlatform* mPlatform = nullptr;
};

}  // namespace

TEST_F(ClockTest, NewClockIsPausedAtZero)
{
  TClock c;
  EXPECT_TRUE(c.IsPaused());
  Advance(500);
  EXPECT_EQ(c.GetTime(), 0u);
}

TEST_F(ClockTest, FirstStartBeginsAtZeroWhateverWasSet)
{
  TClock c;
  c.SetTime(500);
  EXPECT_EQ(c.GetTime(), 500u);
  Advance(100);
  // The first start throws away the 500 set before it; later starts keep the frozen time.
  c.Start();
  EXPECT_EQ(c.GetTime(), 0u);
  Advance(250);
  EXPECT_EQ(c.GetTime(), 250u);
}

TEST_F(ClockTest, PauseFreezesAndStartGoesOnFromTheFrozenTime)
{
  TClock c;
  c.Start();
  Advance(300);
  // Pause returns whether the clock was already paused: false here, true for the second call
  // below.
  EXPECT_FALSE(c.Pause());
  Advance(2000);
  EXPECT_EQ(c.GetTime(), 300u);
  // A second pause changes nothing.
  Advance(50);
  EXPECT_TRUE(c.Pause());
  EXPECT_EQ(c.GetTime(), 300u);
  c.Start();
  EXPECT_EQ(c.GetTime(), 300u);
  Advance(40);
  EXPECT_EQ(c.GetTime(), 340u);
  // Starting a running clock changes nothing.
  c.Start();
  EXPECT_EQ(c.GetTime(), 340u);
  // Repeated pauses add up.
  c.Pause();
  Advance(1000);
  c.Start();
  Advance(10);
  // 340 + 10: the 1000 ms spent paused do not count.
  EXPECT_EQ(c.GetTime(), 350u);
}

TEST_F(ClockTest, SetTimeWhileRunningAndWhilePaused)
{
  TClock c;
  c.Start();
  Advance(100);
  c.SetTime(7000);
  EXPECT_FALSE(c.IsPaused());
  Advance(5);
  EXPECT_EQ(c.GetTime(), 7005u);
  c.Pause();
  // A time set during a pause stays frozen, and the next start goes on from it: 42 + 8 = 50.
  c.SetTime(42);
  EXPECT_TRUE(c.IsPaused());
  Advance(1000);
  EXPECT_EQ(c.GetTime(), 42u);
  c.Start();
  Advance(8);
  EXPECT_EQ(c.GetTime(), 50u);
}

TEST_F(ClockTest, ResetPausesAtZero)
{
  TClock c;
  c.Start();
  Advance(900);
  c.Reset();
  EXPECT_TRUE(c.IsPaused());
  EXPECT_EQ(c.GetTime(), 0u);
  Advance(100);
  c.Start();  // not a first start any more, but the time was reset to 0
  Advance(30);
  EXPECT_EQ(c.GetTime(), 30u);
}

TEST_F(ClockTest, TimeWrapsAroundThirtyTwoBits)
{
  TClock c;
  c.Start();
  c.SetTime(0xFFFFFFF0u);
  Advance(0x20);
  // 0xFFFFFFF0 + 0x20 goes past 32 bits and leaves 0x10.
  EXPECT_EQ(c.GetTime(), 0x10u);
}

TEST(ClockWithoutPlatform, ReadsZeroTime)
{
  // The fixture's platforms must have cleared the instance when they were deleted, or this stops
  // the test.
  ASSERT_EQ(TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(TClock::PlatformTime(), 0u);
  TClock c;
  c.Start();
  EXPECT_EQ(c.GetTime(), 0u);
}
