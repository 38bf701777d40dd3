/*
 * Drives the first level by locking everything and then opening one action at a time. Process
 * first checks for the level's last ten seconds, then Step tests the current step's condition: it
 * returns to keep waiting, or changes the locks and advances. Steps 0 to 12 cover the first party
 * and steps 13 to 29 the second. Progress is read mostly from the number of items carried, so a
 * lock left open at the wrong step could let the player upset that count.
 */
#include "level/tutorial_general.h"

#include "foundation/utils.h"
#include "level/gvlevel.h"

namespace {

// The countdowns between steps, in seconds of the game-world timer.
const float kAfterPaying = 2.2f;
const float kBeforeServing = 6.0f;
const float kLastWords = 4.0f;

}  // namespace

TTutorial_General::TTutorial_General() : TTutorial(kLastStep), mTenSeconds(false) {}

void TTutorial_General::OnStart()
{
  if (mLevel)
  {
    // The general lock comes first and the queue is opened after it, since step 0 can't pass until
    // a guest arrives.
    mLevel->SetLockAll(true);
    mLevel->SetLockCustomerQueue(false);
    mLevel->SetLockVessa(true);
    mLevel->SetRightStDenyOverBurn(true);
    mLevel->SetLeftStDenyOverCook(true);
  }
  mTenSeconds = false;
}

void TTutorial_General::OnEnd()
{
  if (!mLevel) return;
  mLevel->SetLockAll(false);
  mLevel->SetLockCustomerQueue(false);
  mLevel->SetLockVessa(false);
  mLevel->SetRightStDenyOverBurn(false);
  mLevel->SetLeftStDenyOverCook(false);
  mLevel->SetCustomersDenyDecreaseMood(false);
  mLevel->SetLockCustomersInQueue(false, 2);
}

// Opens the queue just long enough to force one party in, then closes it again. mTenSeconds is
// what keeps this to once per run, whether Process or step 12 gets here first. The caller must
// have checked mLevel.
void TTutorial_General::LetLastPartyIn()
{
  mLevel->SetLockCustomerQueue(false);
  mLevel->ForceNextCustomer(1);
  mLevel->SetLockCustomerQueue(true);
  mLevel->SetCustomersDenyDecreaseMood(true);
  mTenSeconds = true;
}

void TTutorial_General::Process()
{
  if (!mLevel) return;
  if (!mTenSeconds && mLevel->TenSecondsToEnd())
  {
    LetLastPartyIn();
    // Held in the line until the tutorial asks for it.
    mLevel->SetLockCustomersInQueue(true, 1);
  }
  Step();
}

void TTutorial_General::Step()
{
  TGVLevel& l = *mLevel;
  switch (mCurrentFrame)
  {
  case 0:
    if (l.IsCustomerQueueEmpty()) return;
    l.SetLockCustomerQueue(true);
    l.SetCustomersDenyDecreaseMood(true);
    break;
  case 1:
    if (!l.IsCustomerGrabbed()) return;
    l.SetLockCustomerPlaces(false, 1);
    break;
  case 2:
    if (!l.IsCustomerSitting())
    {
      // Let go anywhere but on the seat: pick the party up again.
      if (!l.IsCustomerGrabbed())
      {
        l.SetLockCustomerPlaces(true, 1);
        // Going back to step 1 and returning without Advance makes the next call wait for a new
        // grab, and the earlier hint counts as a changed frame again.
        mCurrentFrame = 1;
      }
      return;
    }
    l.SetLockCustomerPlaces(true, 1);
    break;
  case 3:
    if (!l.IsItemOrdered(10)) return;
    l.SetLockCookPizza(false);
    break;
  case 4:
    if (!l.IsQuenbyCooking()) return;
    l.SetLockCookPizza(true);
    break;
  case 5:
    if (!l.IsPizzaReady()) return;
    l.SetLockTakePizza(false);
    break;
  case 6:
    if (l.ItemsVessaHas_Count() != 1) return;
    l.SetLockTakePizza(true);
    l.SetLockCustomers(false);
    break;
  case 7:
    // One item was carried at step 6, so zero means the dish was handed over.
    if (l.ItemsVessaHas_Count() != 0) return;
    l.SetLockCustomers(true);
    break;
  case 8:
    if (!l.CustomersFinishedEating()) return;
    l.SetLockCustomers(false);
    break;
  case 9:
    if (!l.CustomersPayed()) return;
    l.SetLockCustomers(true);
    mCountdown = kAfterPaying;
    break;
  case 10:
    RunCountdown(TUtils::kGameTimer);
    // Both must hold: more than 2.2 seconds have passed and the customers have gone.
    if (!(mCountdown < 0.0f && l.CustomersGone())) return;
    l.SetLockDirtyPlates(false);
    break;
  case 11:
    if (l.ItemsVessaHas_Count() != 1) return;
    // Lock everything, then free the bin, so the plates just picked up can go nowhere else.
    l.SetLockAll(true);
    l.SetLockTrashbin(false);
    break;
  case 12:
    if (l.ItemsVessaHas_Count() != 0) return;
    l.SetLockTrashbin(true);
    // Skipped when the ten-second check has already let the party in.
    if (!mTenSeconds) LetLastPartyIn();
    break;
  case 13:
    // Undoes the hold that Process may have put on the waiting party; without this it could not be
    // picked up.
    l.SetLockCustomersInQueue(false, 1);
    if (!l.IsCustomerGrabbed()) return;
    l.SetLockCustomerPlaces(false, 2);
    break;
  case 14:
    // An empty queue is the sign that the party was seated, as the line held it until then. If it
    // is neither seated nor held, the step falls back to 13.
    if (!l.IsCustomerQueueEmpty())
    {
      if (!l.IsCustomerGrabbed())
      {
        l.SetLockCustomerPlaces(true, 2);
        mCurrentFrame = 13;
      }
      return;
    }
    l.SetLockCustomerPlaces(true, 2);
    break;
  case 15:
    if (!l.IsItemOrdered(10100)) return;
    l.SetLockRawMeat(false);
    break;
  case 16:
    if (l.ItemsVessaHas_Count() != 1) return;
    l.SetLockRawMeat(true);
    l.SetLockRightSt(false);
    break;
  case 17:
    if (l.ItemsVessaHas_Count() != 0) return;
    l.SetLockRightSt(true);
    l.SetLockRawRice(false);
    break;
  case 18:
    if (l.ItemsVessaHas_Count() != 1) return;
    l.SetLockRawRice(true);
    l.SetLockLeftSt(false);
    break;
  case 19:
    if (l.ItemsVessaHas_Count() != 0) return;
    l.SetLockLeftSt(true);
    break;
  case 20:
    if (!l.IsMeatReady()) return;
    l.SetLockRightSt(false);
    break;
  case 21:
    if (l.ItemsVessaHas_Count() != 1) return;
    l.SetLockRightSt(true);
    break;
  case 22:
    if (!l.IsRiceReady()) return;
    l.SetLockLeftSt(false);
    break;
  case 23:
    // The meat taken at step 21 is still carried, so the rice makes two.
    if (l.ItemsVessaHas_Count() != 2) return;
    l.SetLockLeftSt(true);
    mCountdown = kBeforeServing;
    break;
  case 24:
    RunCountdown(TUtils::kGameTimer);
    if (!(mCountdown < 0.0f)) return;
    l.SetLockCustomers(false);
    break;
  case 25:
    // Whoever was served first eats undisturbed while the second dish goes out.
    if (l.ItemsVessaHas_Count() == 1) l.SetLockEatingCustomers(true);
    if (l.ItemsVessaHas_Count() != 0) return;
    l.SetLockCustomers(true);
    l.SetLockEatingCustomers(true);
    mCountdown = kAfterPaying;
    break;
  case 26:
    l.SetLockCustomers(true);
    if (!l.CustomersFinishedEating()) return;
    break;
  case 27:
    l.SetLockCustomers(true);
    // Paying customers are freed after the general customer lock, so the money can be collected
    // while the others stay locked.
    l.SetLockPayingCustomers(false);
    if (!l.CustomersPayed()) return;
    l.SetLockCustomers(false);
    break;
  case 28:
    if (l.ItemsVessaHas_Count() != 2) return;
    l.SetLockAll(true);
    l.SetLockTrashbin(false);
    mCountdown = kLastWords;
    break;
  case 29:
    RunCountdown(TUtils::kGameTimer);
    if (!(mCountdown < 0.0f)) return;
    break;
  default:
    return;
  }
  Advance();
}
