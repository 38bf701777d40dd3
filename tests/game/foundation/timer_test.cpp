/*
 * Checks the game timer against a clock moved by hand: a tick is the time since the last update,
 * at most 0.06 seconds, and a pause stops both the tick and the timer's clock.
 */
#include "foundation/timer.h"

#include <gtest/gtest.h>

#include "../../core/windowfixture.h"

TEST(TTimer, StepsAreTheTimeBetweenUpdatesCappedAtSixHundredthsOfASecond)
{
  TWindowRun run(false);
  TTimer timer;
  EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.0f);
  struct Case
  {
    unsigned ms;
    float tick;
  } cases[] = {{20, 0.02f}, {250, 0.06f}, {60, 0.06f}, {0, 0.0f}, {59, 0.059f}, {100000, 0.06f}, {1, 0.001f}};
  for (const Case& c : cases)
  {
    // 250 ms gives 0.06 and the 60 ms after it 0.06 again: time cut off by the cap is dropped, not
    // carried over.
    run.time->Advance(c.ms);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetTickTime(), c.tick) << c.ms;
  }
}

TEST(TTimer, APausedTimerStandsStillAndResumesWithoutTheGap)
{
  TWindowRun run(false);
  TTimer timer;
  run.time->Advance(30);
  timer.Update();
  unsigned clockAtPause = timer.GetClock()->GetTime();
  timer.SetPause(true);
  EXPECT_TRUE(timer.IsPaused());
  EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.0f);
  run.time->Advance(5000);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.0f);
  // Whatever runs on the clock is frozen too.
  EXPECT_EQ(timer.GetClock()->GetTime(), clockAtPause);

  timer.SetPause(false);
  run.time->Advance(15);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.015f);
  EXPECT_EQ(timer.GetClock()->GetTime(), clockAtPause + 15);
}
