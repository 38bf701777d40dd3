/*
 * Takes a waiting party from its queue slot through a mouse drag to its seats. Three vectors hold
 * the same customers: mArrivalOrder as they came, mGrabOrder as they stood at the grab, and
 * mCustomers as they stand now, which is the order that gets placed. Each mouse move during a drag
 * builds or shifts the seat preview or falls back to the grab order; the release seats the party
 * or restores the arrival order. mGrabIndex is -1 while nothing is dragged, otherwise the held
 * customer's index in mCustomers.
 */
#include "level/gvcustomergroup.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "level/gvcustomer.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/placeholder.h"

namespace {

// Relies on the order of the state enum: every state numbered from kCustomerLeaveHappy through
// kCustomerGone counts as leaving.
bool LeavingOrGone(const TGVCustomer* customer)
{
  const int state = customer->GetState();
  return state >= kCustomerLeaveHappy && state <= kCustomerGone;
}

}  // namespace

TGVCustomerGroup::TGVCustomerGroup() : mHoverIndex(-1), mGrabIndex(-1)
{
  Init();
}

TGVCustomerGroup::~TGVCustomerGroup()
{
  // Only mArrivalOrder is walked, because the other two vectors hold the same pointers and would
  // delete them twice. After a drop it is empty, so seated customers survive the party.
  for (TGVCustomer* customer : mArrivalOrder) delete customer;
  mArrivalOrder.clear();
  mCustomers.clear();
  mGrabOrder.clear();
  mPlaces.clear();
  mPreview.clear();
}

void TGVCustomerGroup::Init()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(TGVCustomerQueue::kQueueXml) : nullptr;
  TXmlNode* queue = TConfigReader::Child(root, "customers_queue", TGVCustomerQueue::kQueueXml);
  const float x = queue ? float(atof(queue->GetAttribute("off_between_customers_x").c_str())) : 0.0f;
  const float y = queue ? float(atof(queue->GetAttribute("off_between_customers_y").c_str())) : 0.0f;
  mQueueStep = TVec2(x, 0);
  mDragStep = TVec2(0, y);
}

void TGVCustomerGroup::AddCustomer(TGVCustomer* customer)
{
  if (!customer) return;
  mCustomers.push_back(customer);
  mArrivalOrder.push_back(customer);
  mGrabOrder.push_back(customer);
}

void TGVCustomerGroup::AddCustomerPlace(TGVCustomerPlace* seat)
{
  if (seat) mPlaces.push_back(seat);
}

void TGVCustomerGroup::SetQueuePosition(const TVec2& position)
{
  // A dragged party stays at the mouse; the new slot takes effect once it is back in the queue.
  mQueuePosition = position;
  SetPositionAndLayer();
}

void TGVCustomerGroup::SetPositionAndLayer()
{
  if (mGrabIndex == -1)
  {
    for (size_t i = 0; i < mCustomers.size(); ++i)
    {
      mCustomers[i]->SetPosition(mQueuePosition + mQueueStep * float(i));
      // A slot at y 410 gives its customers the layers 410, 413 and 416, and only the first shows
      // its mood.
      mCustomers[i]->SetLayer(int(mQueuePosition.y) + kLayerStep * int(i));
      mCustomers[i]->ShowMood(i == 0);
    }
  }
  else if (mPreview.empty())
  {
    for (size_t i = 0; i < mCustomers.size(); ++i)
    {
      mCustomers[i]->SetPosition(mMousePosition + mDragStep * float(i));
      mCustomers[i]->SetLayer(kDragLayer + kLayerStep * int(i));
      mCustomers[i]->ShowMood(true);
    }
  }
  else
  {
    std::list<TGVCustomerPlace*>::const_iterator seat = mPreview.begin();
    for (size_t i = 0; i < mCustomers.size() && seat != mPreview.end(); ++i, ++seat)
    {
      mCustomers[i]->SetPosition((*seat)->GetSittingPosition());
      mCustomers[i]->SetLayer((*seat)->GetSittingLayer());
      mCustomers[i]->ShowMood(true);
    }
  }
}

bool TGVCustomerGroup::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  if (mLocked) return false;
  mHoverIndex = -1;
  // Runs from the last customer, which has the highest layer, so that where two overlap the front
  // one wins; those still to come in the loop lose their hover mark.
  for (int i = int(mCustomers.size()) - 1; i >= 0; --i)
  {
    if (mHoverIndex != -1)
      mCustomers[i]->SetOver(false);
    else if (mCustomers[i]->HitTest(point, spec))
      mHoverIndex = i;
  }
  return mHoverIndex != -1;
}

void TGVCustomerGroup::ResetOverCustomer()
{
  mHoverIndex = -1;
  for (TGVCustomer* customer : mCustomers) customer->SetOver(false);
}

void TGVCustomerGroup::OnMouseDown()
{
  if (mHoverIndex < 0 || mHoverIndex >= int(mCustomers.size())) return;
  // The held customer leads; the others keep their order behind it.
  std::rotate(mCustomers.begin(), mCustomers.begin() + mHoverIndex, mCustomers.begin() + mHoverIndex + 1);
  // With C hovered in A, B, C, D the rotation gives C, A, B, D. This copy is what a move off the
  // seats returns to.
  mGrabOrder = mCustomers;
  mHoverIndex = -1;
  mGrabIndex = 0;
  SetPositionAndLayer();
}

void TGVCustomerGroup::OnMouseMove(const TPoint& point, TGVCustomerPlace* seat)
{
  // Stored even with nothing grabbed, since OnMouseDown places the party at this point before any
  // further move.
  mMousePosition = TVec2(float(point.x), float(point.y));
  if (mGrabIndex == -1) return;
  const bool leaving = CustomersLeave();
  if (!seat || seat->GetObjectID() != kObjCustomerPlace || leaving)
  {
    SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
    FillCustomersFromGrabPattern();
    // A leaving customer must keep its state, or it would be put back to waiting.
    if (!leaving) SetCustomersState(kCustomerWaitInQueue);
  }
  else if (CustomersSeating(seat))
  {
    SetCustomersState(kCustomerSeatPreview);
  }
  else
  {
    FillCustomersFromGrabPattern();
    SetCustomersState(kCustomerWaitInQueue);
  }
  SetPositionAndLayer();
}

bool TGVCustomerGroup::IsFree(TGVCustomerPlace* seat)
{
  return seat && !seat->GetCustomer();
}

bool TGVCustomerGroup::InPreview(TGVCustomerPlace* seat, int* index) const
{
  int k = 0;
  for (TGVCustomerPlace* previewed : mPreview)
  {
    if (previewed == seat)
    {
      *index = k;
      return true;
    }
    ++k;
  }
  return false;
}

bool TGVCustomerGroup::CustomersSeating(TGVCustomerPlace* seat)
{
  if (!IsFree(seat))
  {
    SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
    return false;
  }
  const int held = mGrabIndex < 0 ? 0 : mGrabIndex;
  const int size = int(mCustomers.size());
  int k = 0;
  // A seat inside the current preview keeps that preview and only moves the held customer; any
  // other seat starts a new run.
  if (!InPreview(seat, &k)) SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
  if (mPreview.empty())
  {
    // With a party of three and the held customer at index 1, the fifth seat also needs the fourth
    // before it and the sixth after it. A taken seat or the end of the row, where the neighbour is
    // null, drops the whole preview.
    TGVCustomerPlace* at = seat;
    for (int i = 0; i < held; ++i)
    {
      at = GetPrevPlace(at);
      if (!IsFree(at))
      {
        SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
        return false;
      }
      mPreview.push_front(at);
    }
    mPreview.push_back(seat);
    at = seat;
    for (int i = 0; i < size - held - 1; ++i)
    {
      at = GetNextPlace(at);
      if (!IsFree(at))
      {
        SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
        return false;
      }
      mPreview.push_back(at);
    }
  }
  else
  {
    // The held customer moves along the previewed seats; the others keep their order.
    int g = held;
    // Swaps neighbours step by step: A at index 0 of A, B, C reaches k = 2 through B, A, C and
    // then B, C, A. The preview has one seat per customer, so k stays in range.
    while (g < k)
    {
      std::swap(mCustomers[g], mCustomers[g + 1]);
      ++g;
    }
    while (g > k)
    {
      std::swap(mCustomers[g], mCustomers[g - 1]);
      --g;
    }
    mGrabIndex = k;
  }
  SetStateForCurrPlates(TGVCustomerPlace::kChairIn, false);
  return true;
}

TGVCustomerPlace* TGVCustomerGroup::GetNextPlace(TGVCustomerPlace* seat)
{
  std::list<TGVCustomerPlace*>::iterator at = std::find(mPlaces.begin(), mPlaces.end(), seat);
  if (at == mPlaces.end() || ++at == mPlaces.end()) return nullptr;
  return *at;
}

TGVCustomerPlace* TGVCustomerGroup::GetPrevPlace(TGVCustomerPlace* seat)
{
  std::list<TGVCustomerPlace*>::iterator at = std::find(mPlaces.begin(), mPlaces.end(), seat);
  if (at == mPlaces.end() || at == mPlaces.begin()) return nullptr;
  return *std::prev(at);
}

void TGVCustomerGroup::SetStateForCurrPlates(int chairState, bool clear)
{
  for (TGVCustomerPlace* seat : mPreview) seat->SetChairState(chairState);
  if (clear) mPreview.clear();
}

void TGVCustomerGroup::FillCustomersFromPattern()
{
  mCustomers = mArrivalOrder;
}

// The held customer is first in mGrabOrder, hence index 0. Call it only during a drag: the index
// alone marks the party as grabbed.
void TGVCustomerGroup::FillCustomersFromGrabPattern()
{
  mCustomers = mGrabOrder;
  mGrabIndex = 0;
}

void TGVCustomerGroup::SetCustomersState(int state)
{
  for (TGVCustomer* customer : mCustomers)
    if (customer->GetState() != state) customer->SetState(state);
}

bool TGVCustomerGroup::CustomersLeave()
{
  for (TGVCustomer* customer : mCustomers)
    if (customer->GetState() == kCustomerLeaveQueueAngry) return true;
  return false;
}

bool TGVCustomerGroup::NeedDelete()
{
  // Empty after a drop, but also before the first AddCustomer.
  if (mArrivalOrder.empty()) return true;
  for (TGVCustomer* customer : mArrivalOrder)
    if (customer->GetState() == kCustomerGone) return true;
  return false;
}

void TGVCustomerGroup::ResetToQueue()
{
  mGrabIndex = -1;
  mHoverIndex = -1;
  SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
  FillCustomersFromPattern();
  SetPositionAndLayer();
}

void TGVCustomerGroup::OnMouseUp()
{
  if (mGrabIndex == -1 || mPreview.empty() || CustomersLeave() || mPreview.size() != mCustomers.size() ||
      !std::all_of(mPreview.begin(), mPreview.end(), IsFree))
  {
    ResetToQueue();
    return;
  }
  std::list<TGVCustomerPlace*>::iterator seat = mPreview.begin();
  for (TGVCustomer* customer : mCustomers)
  {
    (*seat++)->SetCustomer(customer);
    TPlaceHolder::Get()->UpdateCustomerLinks();
  }
  mGrabIndex = -1;
  mHoverIndex = -1;
  // The seats own the customers now.
  mCustomers.clear();
  // With this empty the destructor deletes nobody and NeedDelete returns true.
  mArrivalOrder.clear();
  mGrabOrder.clear();
  SetStateForCurrPlates(TGVCustomerPlace::kChairIn, true);
}

void TGVCustomerGroup::Update(float dt)
{
  for (TGVCustomer* customer : mCustomers) customer->Update(dt);
  // A customer that loses patience over the seats ends the preview at once, without waiting for a
  // mouse move.
  if (CustomersLeave()) SetStateForCurrPlates(TGVCustomerPlace::kChairOut, true);
}

void TGVCustomerGroup::JukeBoxIncMood()
{
  for (TGVCustomer* customer : mCustomers)
    if (!LeavingOrGone(customer)) customer->JukeBoxIncMood();
}

void TGVCustomerGroup::ChangeCustomersMood(int amount)
{
  for (TGVCustomer* customer : mCustomers)
  {
    if (LeavingOrGone(customer)) continue;
    if (amount <= 0)
      customer->DecreaseMood(-amount);
    else
      customer->IncreaseMood(amount, false);
  }
}

void TGVCustomerGroup::SetDenyDecreaseMood(bool deny)
{
  // Reaches the customers present now; one added later keeps its own setting.
  for (TGVCustomer* customer : mCustomers) customer->mMoodLock = deny;
}
