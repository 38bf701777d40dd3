/*
 * Runs two timed hints, then waits for the watched super flame buttons to charge and to be used.
 * The two constructor flags choose which buttons count, and the steps are the same for each
 * choice.
 */
#include "level/tutorial_flames.h"

#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvlevel.h"

namespace {

// Seconds of the shop timer.
const float kFirstHint = 1.0f;
const float kSecondHint = 7.0f;
const float kLongestWait = 15.0f;

}  // namespace

TTutorial_Flames::TTutorial_Flames() : TTutorial_Flames(true, true) {}

TTutorial_Flames::TTutorial_Flames(bool left, bool right) : TTutorial(kLastStep), mLeft(left), mRight(right) {}

bool TTutorial_Flames::ButtonsReady()
{
  // A button that isn't watched counts as ready. mLevel must be set, which Process checks before
  // its steps run.
  return (!mLeft || mLevel->IsLeftSuperFlameButtonReady()) && (!mRight || mLevel->IsRightSuperFlameButtonReady());
}

void TTutorial_Flames::OnStart()
{
  mCountdown = kFirstHint;
  if (!mLevel) return;
  mLevel->mStopClock = true;
  mLevel->SetLockCustomerQueue(true);
}

void TTutorial_Flames::OnEnd()
{
  // Recorded before the level check, so a skipped run or one without a level counts as shown too.
  if (TUserData* user = TUserData::GetInstance()) user->mFlamesTutorialShown = 1;
  if (!mLevel) return;
  mLevel->mStopClock = false;
  mLevel->SetLockCustomerQueue(false);
}

void TTutorial_Flames::Process()
{
  if (!mLevel) return;
  switch (mCurrentFrame)
  {
  case 0:
    RunCountdown(TUtils::kShopTimer);
    if (!(mCountdown < 0.0f)) return;
    mCountdown = kSecondHint;
    break;
  case 1:
    RunCountdown(TUtils::kShopTimer);
    if (!(mCountdown < 0.0f)) return;
    break;
  case 2:
    if (!ButtonsReady()) return;
    mCountdown = kLongestWait;
    break;
  case 3:
    RunCountdown(TUtils::kShopTimer);
    // With both buttons watched, firing either one makes ButtonsReady false and ends the wait;
    // otherwise it ends once the 15 seconds have run below zero.
    if (ButtonsReady() && !(mCountdown < 0.0f)) return;
    break;
  default:
    return;
  }
  Advance();
}
