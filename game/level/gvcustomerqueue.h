#ifndef GASTROVA_LEVEL_GVCUSTOMERQUEUE_H
#define GASTROVA_LEVEL_GVCUSTOMERQUEUE_H

#include <list>
#include <set>
#include <vector>

#include "core/base/random.h"
#include "level/gvgameobject.h"

class TGVCustomer;
class TGVCustomerGroup;
class TGVCustomerPlace;
class TXmlNode;

// The waiting line at the entrance: reads the level's spawn list, lets a party in when its
// wait is over and the line has room, keeps the parties in a fixed number of slots (slot 0
// is the entry), closes gaps, deletes parties that are seated or gone, and passes the mouse
// to them. In endless mode it reshuffles the arrival order now and then and, until three
// goals are reached, makes new customers easier. The level makes it last of its scene and
// deletes it; the queue owns the parties in its slots, not the seats. Main thread only.
class TGVCustomerQueue : public TGVGameObject
{
public:
  // One arrival of the spawn list.
  struct TCustomer
  {
    // Customer kind 0 to 9, after GetType.
    int kind;
    // The file's colour + 1: the seat colours 1 to 6; endless mode shifts it in place.
    mutable int color;
    // Party size.
    int count;
    int order_1;
    int order_2;
    int order_3;
    int order_4;
    int order_5;
    // Seconds to wait before this arrival, counted only while it is the current entry.
    mutable float time;
    // The sort key.
    float abs_time;
    // A leader entry without customers was skipped and logged once.
    mutable bool skipNoted;

    bool operator<(const TCustomer& other) const { return abs_time < other.abs_time; }
  };
  // Equal keys keep the order they were read in.
  typedef std::multiset<TCustomer> TSpawnList;
  typedef void (TGVCustomerQueue::*TRestriction)(TGVCustomer*);

  static const char* const kQueueXml;
  static constexpr int kLineCount = 6;
  static constexpr int kCustomersPerLine = 100;
  // The first arrival of a level comes this long after the queue's first update.
  static constexpr float kFirstArrival = 1.0f;
  // The step ForceCustomer lets pass for each arrival.
  static constexpr float kForceStep = 0.1f;

  // Seeds its generator from the platform and reads the configuration and spawn list.
  TGVCustomerQueue();
  // Deletes every party in the slots.
  ~TGVCustomerQueue() override;

  int GetObjectID() const override { return kObjCustomerQueue; }
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;

  // True when a party entered the line.
  bool AddCustomer(float dt);
  // Makes n parties enter now; stops early when none can enter at all.
  void ForceCustomer(int n);
  // Appends a seat to the seat list and to every waiting party's; null is ignored.
  void AddCustomerPlace(TGVCustomerPlace* seat);
  // The next endless restriction step: 0 to 1, 1 to 2, 2 to none.
  void AdvanceEndlessDifficulty();

  void OnMouseMove(const TPoint& point);
  void OnMouseDown();
  void OnMouseUp();
  // The first seat whose sitting polygon holds the point, or null.
  TGVCustomerPlace* HitPlaces(const TPoint& point);

  bool EmptyQueue() const;
  bool CustomerGrabbed() const;
  bool CustomerOver() const;

  void JukeBoxIncMood();
  void ChangeCustomersMood(int amount);
  void SetCustomersDenyDecreaseMood(bool deny);
  // Locks the parties of the first count slots (empty slots count); a count never
  // reached, such as -1, means all.
  void SetLockCustomers(bool lock, int count);

  // Kinds of the current restaurant by the file's type; 0 for a type not listed.
  static int GetType(int type);
  static int GetType(int type, int world);
  // Item codes of the order numbers of the level files; 0 for none.
  static int GetItem(int number);
  using TGVGameObject::GetItem;

  void RestrictCustomerAfterGoal0(TGVCustomer* customer);
  void RestrictCustomerAfterGoal1(TGVCustomer* customer);
  void RestrictCustomerAfterGoal2(TGVCustomer* customer);

  void SetCustomerIterator();
  void IncCustomerIterator();

  // For the level's tutorial hooks and tests.
  const std::vector<TGVCustomerGroup*>& GetSlots() const { return mSlots; }
  const std::vector<TVec2>& GetSlotPositions() const { return mSlotPositions; }
  const TSpawnList& GetSpawnList() const { return mSpawnList; }
  // Null at the end of the list.
  const TCustomer* GetCurrentEntry() const;
  TRestriction GetRestriction() const { return mRestriction; }
  // A random number in [0, 1) of the queue's own generator.
  float Random();
  // Reseeds the generator, for deterministic tests.
  void SeedRandom(unsigned seed) { mRandom.Seed(seed); }

private:
  void InitCustomersList(TXmlNode* level);
  void UpdateCustomers(float dt);
  // The next entry is due and a party can enter: the false results of AddCustomer.
  bool CanEnter() const;
  bool Endless() const;
  TGVCustomer* MakeCustomer(TCustomer& entry, int kind, int size, int member);
  void MoveParty(int from, int to);

  TRestriction mRestriction;
  std::vector<TVec2> mSlotPositions;
  std::vector<TGVCustomerGroup*> mSlots;
  TSpawnList mSpawnList;
  TSpawnList::iterator mCursor;
  std::list<TGVCustomerPlace*> mPlaces;
  int mSlotCount;
  TRandom mRandom;
  float mShuffleTimer;
  int mMinCustomerOff;
  int mMaxCustomerOff;
  float mMinShuffleTime;
  float mMaxShuffleTime;
  bool mFirstSpawn;
};

#endif
