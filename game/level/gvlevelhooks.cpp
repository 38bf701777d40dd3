// The level's tutorial hooks: queries and switches over the scene as it is at each call.
#include "level/gvlevel.h"

#include "foundation/userdata.h"
#include "level/gvcustomer.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvroomcontract.h"
#include "level/gvvessa.h"

namespace {

// Compared with a strict less-than, so exactly 10 seconds left does not count yet.
const float kLastSeconds = 10.0f;

bool InState(const TGVStation* station, int state)
{
  // A missing station is in no state, which gives the hooks built on this their false answer.
  return station && station->GetState() == state;
}

void Lock(TGVGameObject* object, bool lock)
{
  if (object) object->SetLocked(lock);
}

}  // namespace

bool TGVLevel::IsCustomerQueueEmpty()
{
  // A level without a queue counts as having an empty one.
  return !mQueue || mQueue->EmptyQueue();
}

bool TGVLevel::IsCustomerGrabbed()
{
  return mQueue && mQueue->CustomerGrabbed();
}

bool TGVLevel::IsQuenbyCooking()
{
  return InState(mCook, TGVCookBase::kCookCooking);
}

bool TGVLevel::IsPizzaReady()
{
  // Item code 0 means the place holds nothing; only the first counter place is asked.
  return mItemPlace1 && mItemPlace1->GetItem().code != 0;
}

int TGVLevel::ItemsVessaHas_Count()
{
  return mVessa ? mVessa->ItemCount() : 0;
}

bool TGVLevel::IsRiceReady()
{
  return InState(mLeftSt1, TGVMainStBase::kMainReady);
}

bool TGVLevel::IsMeatReady()
{
  // The right station counts as ready in its over-cooking state, while IsRiceReady waits for
  // kMainReady on the left one.
  return InState(mRightSt1, TGVMainStBase::kMainOverCooking);
}

bool TGVLevel::IsJuicePreparing()
{
  return InState(mSmoothiesSt1, 1);
}

bool TGVLevel::IsJuiceReady()
{
  return InState(mSmoothiesSt1, 2);
}

bool TGVLevel::IsJuiceTaken()
{
  // True in every state but 2, so also while juice is being prepared. The station is tested by
  // hand because negating InState would answer true without one.
  return mSmoothiesSt1 && mSmoothiesSt1->GetState() != 2;
}

bool TGVLevel::IsYoghurtPreparing()
{
  return InState(mYoghurtSt1, 1);
}

bool TGVLevel::IsYoghurtReady()
{
  return InState(mYoghurtSt1, 2);
}

bool TGVLevel::IsYoghurtTaken()
{
  // Stricter than IsJuiceTaken: only state 0 counts, so the answer is false during preparation.
  return InState(mYoghurtSt1, 0);
}

bool TGVLevel::IsLeftSuperFlameButtonReady()
{
  return mSuperFlameLeft && mSuperFlameLeft->IsReady();
}

bool TGVLevel::IsRightSuperFlameButtonReady()
{
  return mSuperFlameRight && mSuperFlameRight->IsReady();
}

bool TGVLevel::TenSecondsToEnd()
{
  TUserData* user = TUserData::GetInstance();
  return user && user->GetTimeLeft() < kLastSeconds;
}

bool TGVLevel::IsItemOrdered(int code)
{
  // The code is read from the seat, and the customer test keeps an item on a free seat from
  // counting as an order.
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer() && seat->GetItem().code == code) return true;
  return false;
}

bool TGVLevel::IsCustomerSitting()
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer()) return true;
  return false;
}

// Only a customer now eating makes this false; it is true with no one seated and also for
// customers who have not begun to eat.
bool TGVLevel::CustomersFinishedEating()
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetState() == kCustomerEatDish) return false;
  return true;
}

// Eating customers block the answer too, as they have yet to pay. Customers in earlier states do
// not, and an empty room answers true.
bool TGVLevel::CustomersPayed()
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetState() == kCustomerReadyToPay || c->GetState() == kCustomerEatDish) return false;
  return true;
}

// A seat with a dirty plate still holds its customer object, so that state counts as gone, just
// like a free seat.
bool TGVLevel::CustomersGone()
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetState() != kCustomerGoneDirtyPlate) return false;
  return true;
}

void TGVLevel::SetLockAll(bool lock)
{
  for (TGVGameObject* object : mObjects) object->SetLocked(lock);
}

void TGVLevel::SetLockVessa(bool lock)
{
  Lock(mVessa, lock);
}

void TGVLevel::SetLockCustomerQueue(bool lock)
{
  Lock(mQueue, lock);
}

void TGVLevel::SetLockCustomersInQueue(bool lock, int count)
{
  if (mQueue) mQueue->SetLockCustomers(lock, count);
}

void TGVLevel::SetLockCustomerPlaces(bool lock, int count)
{
  for (TGVCustomerPlace* seat : mPlaces)
  {
    // Counts down per seat: a count of 2 reaches the first two seats, zero or less reaches none,
    // and a count above the number of seats reaches them all.
    if (count-- <= 0) break;
    seat->SetLocked(lock);
  }
}

void TGVLevel::SetLockCustomers(bool lock)
{
  // The lock goes on the seat, not on the customer, so it is not lifted by the customer's changes
  // of state here.
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer()) seat->SetLocked(lock);
}

// Unlocking filters by state as well: a seat locked while its customer eats is not reached by a
// later unlock here once that customer is ready to pay. SetLockCustomers or SetLockCustomerPlaces
// can still reach it.
void TGVLevel::SetLockEatingCustomers(bool lock)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer() && seat->GetCustomer()->GetState() == kCustomerEatDish) seat->SetLocked(lock);
}

void TGVLevel::SetLockPayingCustomers(bool lock)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer() && seat->GetCustomer()->GetState() == kCustomerReadyToPay) seat->SetLocked(lock);
}

void TGVLevel::SetLockDirtyPlates(bool lock)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer() && seat->GetCustomer()->GetState() == kCustomerGoneDirtyPlate) seat->SetLocked(lock);
}

void TGVLevel::SetLockTakePizza(bool lock)
{
  // Locks the counter place where the finished item lies; SetLockCookPizza locks the separate
  // centre station.
  Lock(mItemPlace1, lock);
}

void TGVLevel::SetLockCookPizza(bool lock)
{
  Lock(mCentreItemSt1, lock);
}

void TGVLevel::SetLockTrashbin(bool lock)
{
  Lock(mTrashSt, lock);
}

void TGVLevel::SetLockRawMeat(bool lock)
{
  Lock(mRightRawSt1, lock);
}

void TGVLevel::SetLockRawRice(bool lock)
{
  Lock(mLeftRawSt1, lock);
}

void TGVLevel::SetLockLeftSt(bool lock)
{
  Lock(mLeftSt1, lock);
}

void TGVLevel::SetLockRightSt(bool lock)
{
  Lock(mRightSt1, lock);
}

void TGVLevel::SetLockBlender(bool lock)
{
  Lock(mSmoothiesSt1, lock);
}

void TGVLevel::SetLockYoghurt1(bool lock)
{
  Lock(mYoghurtSt1, lock);
}

void TGVLevel::SetLockFruit01(bool lock)
{
  Lock(mFruitSt1, lock);
}

void TGVLevel::SetLeftStDenyOverCook(bool deny)
{
  if (mLeftSt1) mLeftSt1->SetDenyOverCook(deny);
}

void TGVLevel::SetRightStDenyOverBurn(bool deny)
{
  if (mRightSt1) mRightSt1->SetDenyOverBurn(deny);
}

void TGVLevel::SetCustomersDenyDecreaseMood(bool deny)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer()) c->mMoodLock = deny;
  // Customers in the queue are in no seat, so the loop misses them and the queue has to pass the
  // setting on.
  if (mQueue) mQueue->SetCustomersDenyDecreaseMood(deny);
}

// Picks seated customers by their own item code; those in the queue keep their setting, unlike in
// SetCustomersDenyDecreaseMood.
void TGVLevel::SetBlenderCustomersDenyDecreaseMood(bool deny)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetItem().code == TGVItemCodes::kItemSmoothie1) c->mMoodLock = deny;
}

void TGVLevel::SetYoghurtCustomersDenyDecreaseMood(bool deny)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetItem().code == TGVItemCodes::kItemSnackTop1) c->mMoodLock = deny;
}

void TGVLevel::SetDessertCustomerWantDessert(bool hold)
{
  // A customer whose item is not the dessert at this moment is passed over, so the hold must be
  // set while the dessert is wanted, and released while it still is.
  for (TGVCustomerPlace* seat : mPlaces)
    if (TGVCustomer* c = seat->GetCustomer())
      if (c->GetItem().code == TGVItemCodes::kItemDessert) c->mDessertHold = hold;
}

void TGVLevel::ForceNextCustomer(int count)
{
  if (mQueue) mQueue->ForceCustomer(count);
}
