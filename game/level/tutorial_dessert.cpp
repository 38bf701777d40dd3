/*
 * Waits for a guest, shows a timed hint, then follows a dessert from order to delivery. Guests
 * keep their patience from step 0 until OnEnd, while the clock and the queue are released as soon
 * as the dessert is served.
 */
#include "level/tutorial_dessert.h"

#include "foundation/utils.h"
#include "level/gvitemcodes.h"
#include "level/gvlevel.h"

namespace {

// Seconds of the shop timer each hint stays before the next one.
const float kFirstHint = 7.0f;
const float kLastHint = 5.0f;

}  // namespace

TTutorial_Dessert::TTutorial_Dessert() : TTutorial(kLastStep) {}

void TTutorial_Dessert::OnStart()
{
  if (mLevel) mLevel->mStopClock = true;
}

void TTutorial_Dessert::OnEnd()
{
  if (!mLevel) return;
  mLevel->SetCustomersDenyDecreaseMood(false);
  mLevel->mStopClock = false;
  mLevel->SetLockCustomerQueue(false);
}

void TTutorial_Dessert::Process()
{
  if (!mLevel) return;
  TGVLevel& l = *mLevel;
  switch (mCurrentFrame)
  {
  case 0:
    if (l.IsCustomerQueueEmpty()) return;
    l.SetCustomersDenyDecreaseMood(true);
    l.SetLockCustomerQueue(true);
    mCountdown = kFirstHint;
    break;
  case 1:
    RunCountdown(TUtils::kShopTimer);
    if (!(mCountdown < 0.0f)) return;
    break;
  case 2:
    RunCountdown(TUtils::kShopTimer);
    if (!l.IsItemOrdered(TGVItemCodes::kItemDessert)) return;
    l.SetDessertCustomerWantDessert(true);
    break;
  case 3:
    RunCountdown(TUtils::kShopTimer);
    // Step 2 saw the order appear, so its disappearance here means it was dealt with.
    if (l.IsItemOrdered(TGVItemCodes::kItemDessert)) return;
    // Set afresh because the countdown has run on below zero during the two waiting steps.
    mCountdown = kLastHint;
    l.mStopClock = false;
    l.SetLockCustomerQueue(false);
    break;
  case 4:
    RunCountdown(TUtils::kShopTimer);
    if (mCountdown > 0.0f) return;
    break;
  default:
    return;
  }
  Advance();
}
