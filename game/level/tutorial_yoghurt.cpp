/*
 * Locks the yoghurt station and stops the clock at the start, then lets each step wait for one
 * condition of the level. Process returns while that condition is unmet and otherwise reaches
 * Advance, so one call passes at most one step. OnEnd releases the station, the queue and the
 * clock whatever step was reached.
 */
#include "level/tutorial_yoghurt.h"

#include "level/gvitemcodes.h"
#include "level/gvlevel.h"

TTutorial_Yoghurt::TTutorial_Yoghurt() : TTutorial(kLastStep) {}

void TTutorial_Yoghurt::OnStart()
{
  if (!mLevel) return;
  mLevel->SetLockYoghurt1(true);
  mLevel->mStopClock = true;
}

void TTutorial_Yoghurt::OnEnd()
{
  if (!mLevel) return;
  mLevel->SetLockYoghurt1(false);
  mLevel->SetCustomersDenyDecreaseMood(false);
  mLevel->mStopClock = false;
  mLevel->SetLockCustomerQueue(false);
}

void TTutorial_Yoghurt::Process()
{
  if (!mLevel) return;
  TGVLevel& l = *mLevel;
  switch (mCurrentFrame)
  {
  case 0:
    if (l.IsCustomerQueueEmpty()) return;
    l.SetCustomersDenyDecreaseMood(true);
    // No later step unlocks the queue, so it stays locked until OnEnd.
    l.SetLockCustomerQueue(true);
    break;
  case 1:
    if (!l.IsCustomerSitting()) return;
    break;
  case 2:
    if (!l.IsItemOrdered(TGVItemCodes::kItemSnackTop1)) return;
    l.SetLockYoghurt1(false);
    l.SetCustomersDenyDecreaseMood(false);
    // Only the guest waiting for the yoghurt keeps its patience while it is made.
    l.SetYoghurtCustomersDenyDecreaseMood(true);
    break;
  case 3:
    if (!l.IsYoghurtPreparing()) return;
    break;
  case 4:
    if (!l.IsYoghurtReady()) return;
    break;
  case 5:
    if (!l.IsYoghurtTaken()) return;
    break;
  default:
    return;
  }
  Advance();
}
