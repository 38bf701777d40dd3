/*
 * Leads the player through a smoothie order by waiting on a level condition in each step and
 * unlocking the fruit, then the blender. OnStart locks both and stops the clock; OnEnd undoes this
 * from whatever step was reached, so skipping early leaves neither locked. Without a level nothing
 * advances.
 */
#include "level/tutorial_blender.h"

#include "level/gvitemcodes.h"
#include "level/gvlevel.h"

TTutorial_Blender::TTutorial_Blender() : TTutorial(kLastStep) {}

void TTutorial_Blender::OnStart()
{
  if (!mLevel) return;
  mLevel->SetLockBlender(true);
  mLevel->SetLockFruit01(true);
  mLevel->mStopClock = true;
}

void TTutorial_Blender::OnEnd()
{
  if (!mLevel) return;
  mLevel->SetLockBlender(false);
  mLevel->SetLockFruit01(false);
  mLevel->SetCustomersDenyDecreaseMood(false);
  mLevel->mStopClock = false;
  mLevel->SetLockCustomerQueue(false);
}

void TTutorial_Blender::Process()
{
  if (!mLevel) return;
  TGVLevel& l = *mLevel;
  switch (mCurrentFrame)
  {
  case 0:
    if (l.IsCustomerQueueEmpty()) return;
    l.SetCustomersDenyDecreaseMood(true);
    // The queue is locked once somebody is in it, so the first guest can arrive.
    l.SetLockCustomerQueue(true);
    break;
  case 1:
    if (!l.IsCustomerSitting()) return;
    break;
  case 2:
    if (!l.IsItemOrdered(TGVItemCodes::kItemSmoothie1)) return;
    l.SetCustomersDenyDecreaseMood(false);
    // Only the guest waiting for the smoothie keeps its patience while it is made.
    l.SetBlenderCustomersDenyDecreaseMood(true);
    l.SetLockFruit01(false);
    break;
  case 3:
    // The blender stays locked until exactly one item is carried.
    if (l.ItemsVessaHas_Count() != 1) return;
    l.SetLockBlender(false);
    break;
  case 4:
    if (!l.IsJuicePreparing()) return;
    break;
  case 5:
    if (!l.IsJuiceReady()) return;
    break;
  case 6:
    if (!l.IsJuiceTaken()) return;
    break;
  default:
    return;
  }
  Advance();
}
