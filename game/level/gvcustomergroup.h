#ifndef GASTROVA_LEVEL_GVCUSTOMERGROUP_H
#define GASTROVA_LEVEL_GVCUSTOMERGROUP_H

#include <list>
#include <vector>

#include "level/gvgameobject.h"

class TGVCustomer;
class TGVCustomerPlace;

// A party: the customers that arrive together and wait in one slot of the entrance queue.
// The player grabs it by one of its customers, drags it, sees it previewed on a run of
// consecutive free seats and drops it there, which hands each customer to its seat. Owned
// by the queue, which deletes it once it is seated or one of its customers is gone; it
// owns its customers until they are seated. The seats are not owned. Main thread only.
class TGVCustomerGroup : public TGVGameObject
{
public:
  // Layers of a dragged party, above everything on the play field.
  static constexpr int kDragLayer = 2000;
  // Layers between neighbouring customers of a party.
  static constexpr int kLayerStep = 3;

  TGVCustomerGroup();
  // Deletes the customers it still holds.
  ~TGVCustomerGroup() override;

  int GetObjectID() const override { return kObjCustomerGroup; }
  // Reads the offsets between customers from "config/c_customers_queue.xml".
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;

  // The party owns the customer from now on; null is ignored.
  void AddCustomer(TGVCustomer* customer);
  void SetQueuePosition(const TVec2& position);
  void SetPositionAndLayer();
  void ResetOverCustomer();
  // Grabs the hovered customer, if any.
  void OnMouseDown();
  // seat: the seat whose sitting polygon is under the mouse, or null.
  void OnMouseMove(const TPoint& point, TGVCustomerPlace* seat);
  // Seats the previewed party, or sends it back to its slot.
  void OnMouseUp();
  // True when the party can be previewed with the held customer on that seat.
  bool CustomersSeating(TGVCustomerPlace* seat);
  // Neighbours in the level's seat order; null past either end.
  TGVCustomerPlace* GetNextPlace(TGVCustomerPlace* seat);
  TGVCustomerPlace* GetPrevPlace(TGVCustomerPlace* seat);
  // Every previewed seat gets the chair state; clear empties the preview.
  void SetStateForCurrPlates(int chairState, bool clear);
  void FillCustomersFromPattern();
  void FillCustomersFromGrabPattern();
  void SetCustomersState(int state);
  // Some customer walks out of the queue angry.
  bool CustomersLeave();
  // Seated, or a customer is gone: the queue deletes the party.
  bool NeedDelete();
  void JukeBoxIncMood();
  void ChangeCustomersMood(int amount);
  void SetDenyDecreaseMood(bool deny);
  // The queue hands every seat of the level, in the level's order; null is ignored.
  void AddCustomerPlace(TGVCustomerPlace* seat);

  bool IsGrabbed() const { return mGrabIndex != -1; }
  bool IsHovered() const { return mHoverIndex != -1; }
  int GetGrabIndex() const { return mGrabIndex; }
  int GetHoverIndex() const { return mHoverIndex; }
  // The current arrangement: index 0 stands at the slot (or at the mouse while dragged).
  const std::vector<TGVCustomer*>& GetCustomers() const { return mCustomers; }
  const std::vector<TGVCustomer*>& GetArrivalOrder() const { return mArrivalOrder; }
  const std::list<TGVCustomerPlace*>& GetPreview() const { return mPreview; }
  const TVec2& GetQueuePosition() const { return mQueuePosition; }
  int Size() const { return int(mArrivalOrder.size()); }

private:
  // A previewed or free seat test: no customer on it.
  static bool IsFree(TGVCustomerPlace* seat);
  bool InPreview(TGVCustomerPlace* seat, int* index) const;
  void ResetToQueue();

  TVec2 mQueueStep;
  TVec2 mDragStep;
  std::vector<TGVCustomer*> mCustomers;
  std::vector<TGVCustomer*> mArrivalOrder;
  std::vector<TGVCustomer*> mGrabOrder;
  std::list<TGVCustomerPlace*> mPlaces;
  std::list<TGVCustomerPlace*> mPreview;
  TVec2 mQueuePosition;
  TVec2 mMousePosition;
  int mHoverIndex;
  int mGrabIndex;
};

#endif
