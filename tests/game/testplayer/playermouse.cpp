/*
 * Carries out one chosen action by probing the screen for a pixel that reaches its target, then
 * sending moves, a press and a release through the driver. Click and drop points are probed
 * without sending events and kept for reuse, but tested again each time. Picking up a party sends
 * a real move for every probe, because the party's own hover state is the test. The level's state
 * is read back along the way, and a mismatch ends the action with a reason.
 */
#include "playermouse.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <list>

#include "core/gfx/drawspec.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "mousedriver.h"

namespace {

const int kScreenWidth = 800;
const int kScreenHeight = 600;

// Visits the points around centre ring by ring, step pixels apart, until holds is true.
template <class F>
bool Search(const TVec2& centre, int radius, int step, F holds, TPoint* found)
{
  // Rings grow outwards, so the point returned lies on the innermost ring that has a match. With
  // step 4, ring 0 is the centre alone, ring 4 tests 8 points and ring 8 tests 16.
  for (int r = 0; r <= radius; r += step)
    for (int dy = -r; dy <= r; dy += step)
      for (int dx = -r; dx <= r; dx += step)
      {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        TPoint p{int(centre.x) + dx, int(centre.y) + dy};
        if (p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight) continue;
        if (holds(p))
        {
          *found = p;
          return true;
        }
      }
  return false;
}

// The object the level finds first under the point, without moving the mouse; the queue
// is left out, since its hit test moves the hover of the waiting parties.
TGVGameObject* TopObject(TGVLevel& level, const TPoint& p)
{
  const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
  for (TGVGameObject* object : level.GetObjects())
  {
    // Reaching the queue ends the walk, so an object listed after it gets no click point.
    if (object->GetObjectID() == kObjCustomerQueue) return nullptr;
    if (object->HitTest(p, identity)) return object;
  }
  return nullptr;
}

}  // namespace

bool TPlayerMouse::Perform(TGVLevel& level, const sPlayerAction& action, std::string* failure)
{
  switch (action.kind)
  {
  case sPlayerAction::kClick: return Click(level, action.object, failure);
  case sPlayerAction::kSeat: return Seat(level, action, failure);
  default: return true;
  }
}

bool TPlayerMouse::FindClickPoint(TGVLevel& level, TGVGameObject* object, TPoint* at)
{
  std::map<TGVGameObject*, TPoint>::iterator known = mClickPoints.find(object);
  // A kept point counts only while the object is still the first one hit there; otherwise a new
  // search replaces it.
  if (known != mClickPoints.end() && TopObject(level, known->second) == object)
  {
    *at = known->second;
    return true;
  }
  auto hits = [&](const TPoint& p) { return TopObject(level, p) == object; };
  if (!Search(object->GetPosition(), 240, 4, hits, at)) return false;
  mClickPoints[object] = *at;
  return true;
}

bool TPlayerMouse::FindDropPoint(TGVLevel& level, TGVCustomerPlace* seat, TPoint* at)
{
  TGVCustomerQueue* queue = level.GetQueue();
  if (!queue) return false;
  std::map<TGVCustomerPlace*, TPoint>::iterator known = mDropPoints.find(seat);
  if (known != mDropPoints.end() && queue->HitPlaces(known->second) == seat)
  {
    *at = known->second;
    return true;
  }
  auto hits = [&](const TPoint& p) { return queue->HitPlaces(p) == seat; };
  if (!Search(seat->GetPosition(), 240, 4, hits, at)) return false;
  mDropPoints[seat] = *at;
  return true;
}

bool TPlayerMouse::Click(TGVLevel& level, TGVGameObject* object, std::string* failure)
{
  TPoint at;
  if (!object || !FindClickPoint(level, object, &at))
  {
    if (failure) *failure = "no point on the screen reaches the object";
    return false;
  }
  mDriver->Move(at);
  // Checked before the press, so that a click never goes to another object. Forgetting the point
  // makes the next try search again.
  if (level.GetHoverObject() != object)
  {
    mClickPoints.erase(object);
    if (failure) *failure = "the object is not under the mouse";
    return false;
  }
  mDriver->Down(at);
  mDriver->Up(at);
  return true;
}

bool TPlayerMouse::Seat(TGVLevel& level, const sPlayerAction& action, std::string* failure)
{
  TGVCustomerGroup* party = action.party;
  TPoint grab;
  bool found = false;
  for (TGVCustomer* c : party->GetCustomers())
  {
    // The search stops at its first match, so the mouse already rests on grab when the press
    // follows.
    auto over = [&](const TPoint& p) {
      mDriver->Move(p);
      return party->IsHovered();
    };
    // The body stands above the hip point the position names.
    const TVec2 body(c->GetPosition().x, c->GetPosition().y - 40);
    if (Search(body, 80, 6, over, &grab))
    {
      found = true;
      break;
    }
  }
  if (!found)
  {
    if (failure) *failure = "the party cannot be reached";
    return false;
  }
  mDriver->Down(grab);
  if (!party->IsGrabbed())
  {
    // The button is released on failure too, or the next action would start with it held.
    mDriver->Up(grab);
    if (failure) *failure = "the party was not picked up";
    return false;
  }
  // The held customer lands on the seat the drop names, the others on the seats around it.
  const std::list<TGVCustomerPlace*>& seats = level.GetPlaces();
  std::list<TGVCustomerPlace*>::const_iterator target = std::find(seats.begin(), seats.end(), action.seat);
  // The seat is meant for the first customer, but the drop places the held one. With grab index 2
  // and the third seat of the list chosen, the drop goes to the fifth.
  for (int k = 0; k < party->GetGrabIndex() && target != seats.end(); ++k) ++target;
  TPoint drop;
  if (target == seats.end() || !FindDropPoint(level, *target, &drop))
  {
    mDriver->Up(grab);
    if (failure) *failure = "the seat has no point to drop on";
    return false;
  }
  mDriver->Move(drop);
  mDriver->Up(drop);
  // Success is judged by the chosen seat, not by the one dropped on.
  if (!action.seat->GetCustomer())
  {
    if (failure) *failure = "the party was not seated";
    return false;
  }
  return true;
}
