/*
 * Keeps one shared, ordered list of seats and derives each customer's left and right neighbour
 * from it. Seats are appended through AddPlace, so their order of arrival is the order neighbours
 * are judged by. Create deletes an existing instance first, so seats registered with that one are
 * forgotten and have to be added again.
 */
#include "level/placeholder.h"

#include "level/gvcustomer.h"
#include "level/gvcustomerplace.h"

TPlaceHolder* TPlaceHolder::mInstance = nullptr;

namespace {

// Customers leaving or gone are nobody's neighbour.
bool Leaving(const TGVCustomer* customer)
{
  const int state = customer->GetState();
  return state >= kCustomerLeaveHappy && state <= kCustomerGone;
}

TGVCustomer* Neighbour(const std::vector<TGVCustomerPlace*>& places, size_t index)
{
  TGVCustomer* customer = places[index] ? places[index]->GetCustomer() : nullptr;
  return customer && !Leaving(customer) ? customer : nullptr;
}

}  // namespace

TPlaceHolder::TPlaceHolder()
{
  mPlaces.reserve(6);
}

TPlaceHolder* TPlaceHolder::Create()
{
  Delete();
  mInstance = new TPlaceHolder;
  return mInstance;
}

void TPlaceHolder::Delete()
{
  delete mInstance;
  mInstance = nullptr;
}

TPlaceHolder* TPlaceHolder::Get()
{
  return mInstance ? mInstance : Create();
}

void TPlaceHolder::AddPlace(TGVCustomerPlace* seat)
{
  mPlaces.push_back(seat);
}

void TPlaceHolder::UpdateCustomerLinks()
{
  for (size_t i = 0; i < mPlaces.size(); ++i)
  {
    TGVCustomer* customer = mPlaces[i] ? mPlaces[i]->GetCustomer() : nullptr;
    if (!customer) continue;
    if (Leaving(customer))
    {
      customer->mLeft = nullptr;
      customer->mRight = nullptr;
      continue;
    }
    // The index tests stop i - 1 from wrapping round at the first seat and i + 1 from running past
    // the last. With three seats and the middle one free, both outer customers get null.
    customer->mLeft = i > 0 ? Neighbour(mPlaces, i - 1) : nullptr;
    customer->mRight = i + 1 < mPlaces.size() ? Neighbour(mPlaces, i + 1) : nullptr;
  }
}
