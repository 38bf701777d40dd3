/*
 * Each Process call either returns, which keeps the current step, or breaks out of the switch and
 * reaches Advance; OnStart disables the offers and OnEnd enables them again, even when the run
 * ends before step 5 has done so.
 */
#include "level/tutorial_shop.h"

#include "foundation/utils.h"
#include "level/shupgradeslistbase.h"

TTutorial_Shop::TTutorial_Shop() : TTutorial(kLastStep), mReload(kHintTime) {}

void TTutorial_Shop::OnStart()
{
  mReload = kHintTime;
  mCountdown = kHintTime;
  if (mUpgradesList) mUpgradesList->SetEnableUpgrades(false);
}

void TTutorial_Shop::OnEnd()
{
  if (mUpgradesList) mUpgradesList->SetEnableUpgrades(true);
}

bool TTutorial_Shop::TimedHint()
{
  RunCountdown(TUtils::kShopTimer);
  if (!(mCountdown < 0.0f)) return false;
  mCountdown = mReload;
  return true;
}

void TTutorial_Shop::Process()
{
  // The first hint shows at once.
  if (mCurrentFrame == 0) mCurrentFrame = 1;
  switch (mCurrentFrame)
  {
  case 1:
  case 2:
  case 3:
  case 4:
  case 8:
  case 9:
    if (!TimedHint()) return;
    break;
  case 5:
    if (!TimedHint()) return;
    if (mUpgradesList) mUpgradesList->SetEnableUpgrades(true);
    break;
  case 6:
    RunCountdown(TUtils::kShopTimer);
    if (!mUpgradesList || !mUpgradesList->mPurchased) return;
    // RunCountdown also ran during the wait for the purchase, so the countdown is refilled before
    // the timed steps that follow.
    mCountdown = mReload;
    break;
  case 7:
    mCountdown = mReload;
    break;
  default:
    return;
  }
  Advance();
}
