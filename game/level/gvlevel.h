#ifndef GASTROVA_LEVEL_GVLEVEL_H
#define GASTROVA_LEVEL_GVLEVEL_H

#include <list>

#include "core/base/rect.h"
#include "core/base/str.h"

class TGVCookBase;
class TGVCustomerPlace;
class TGVCustomerQueue;
class TGVGameObject;
class TGVItemBase;
class TGVMainStBase;
class TGVStation;
class TGVSuperFlameBase;
class TGVVessa;
class TLevelData;
class TXmlNode;

// One level being played: the scene of the current restaurant built from the player's
// record in play and the level's element, stepped once per frame by the level window,
// which owns it from the level's start to the end of its fade-out. The scene list owns
// every object in it; the named pointers are aliases into it, null when the object does
// not exist. Needs the resource manager, the player record, the sprite root and the
// installed room contract (TGVRoomContract). Main thread only.
class TGVLevel
{
public:
  // The level waits this long for the waitress to throw away the plates she carries.
  static constexpr float kGraceTime = 10.0f;
  // Endless games give every seat the count of a full room.
  static constexpr int kEndlessSeatCount = 6;

  TGVLevel();
  virtual ~TGVLevel();

  // Reads the seats of the level element; called by the constructor.
  void Init();
  // Raises the record's upgrade counters from the level element; called by the constructor.
  void InitLevelData();

  // One frame, dt in game-world seconds.
  void Update(float dt);
  bool Finished();

  // Each returns true.
  bool OnMouseMove(const TPoint& point);
  bool OnMouseDown(const TPoint& point);
  bool OnMouseUp(const TPoint& point);
  void UpdateCursor();

  // Endless mode (gvlevelendless.cpp). The goal steps and speed-up of the game's
  // difficulty from "config/levels/endless.xml"; then the first goal.
  void InitEndlessGoals();
  // The same from one difficulty's element; null or one without steps keeps the goal.
  void ReadEndlessGoals(const TXmlNode* difficulty);
  // Goal += the next step; the last step repeats. Without steps the goal stays.
  void SetEndlessGoal();
  // Applies a bought upgrade id at once: raises its counters and adds or replaces the
  // scene objects it names. An id that raises nothing changes only the two counts.
  void EndlessUpgrade(int id);
  // Whether the scene holds what the upgrade works on (the stations it replaces or builds
  // over, and none of those it adds); the offer checks its candidates with it.
  bool EndlessUpgradeFits(int id) const;
  // The remaining goal steps; the speed-up values.
  const std::list<int>& GetEndlessGoals() const { return mEndlessGoals; }
  float GetSpeedUpDelay() const { return mSpeedUpDelay; }
  float GetSpeedUpKoef() const { return mSpeedUpKoef; }
  float GetSpeedUpMax() const { return mSpeedUpMax; }
  // The level being played; null between levels. The endless offer asks it.
  static TGVLevel* GetCurrent() { return msCurrent; }
  // The finished endless game's score becomes the best of its restaurant and difficulty
  // when strictly greater, and the best scores are saved; true when it became the best.
  static bool StoreEndlessBest();

  void JukeBoxIncMood();
  // n > 0 raises, else lowers by -n, the mood of every seated customer not leaving, then
  // of the queue's.
  void ChangeCustomersMood(int n);

  // Tutorial hooks (gvlevelhooks.cpp): each reads or sets the scene as it is at the call.
  // A seated customer is one a seat holds; a hook naming one station answers false, or
  // does nothing, in a level without that station.
  bool IsCustomerQueueEmpty();
  bool IsCustomerGrabbed();
  bool IsQuenbyCooking();
  bool IsPizzaReady();
  int ItemsVessaHas_Count();
  bool IsRiceReady();
  bool IsMeatReady();
  bool IsJuicePreparing();
  bool IsJuiceReady();
  bool IsJuiceTaken();
  bool IsYoghurtPreparing();
  bool IsYoghurtReady();
  bool IsYoghurtTaken();
  bool IsLeftSuperFlameButtonReady();
  bool IsRightSuperFlameButtonReady();
  bool TenSecondsToEnd();
  bool IsItemOrdered(int code);
  bool IsCustomerSitting();
  bool CustomersFinishedEating();
  bool CustomersPayed();
  bool CustomersGone();
  // Locks take effect on the objects that match now, not on those that match later.
  void SetLockAll(bool lock);
  void SetLockVessa(bool lock);
  void SetLockCustomerQueue(bool lock);
  void SetLockCustomersInQueue(bool lock, int count);
  // The first count seats of the level file, taken or free.
  void SetLockCustomerPlaces(bool lock, int count);
  void SetLockCustomers(bool lock);
  void SetLockEatingCustomers(bool lock);
  void SetLockPayingCustomers(bool lock);
  void SetLockDirtyPlates(bool lock);
  void SetLockTakePizza(bool lock);
  void SetLockCookPizza(bool lock);
  void SetLockTrashbin(bool lock);
  void SetLockRawMeat(bool lock);
  void SetLockRawRice(bool lock);
  void SetLockLeftSt(bool lock);
  void SetLockRightSt(bool lock);
  void SetLockBlender(bool lock);
  void SetLockYoghurt1(bool lock);
  void SetLockFruit01(bool lock);
  void SetLeftStDenyOverCook(bool deny);
  void SetRightStDenyOverBurn(bool deny);
  void SetCustomersDenyDecreaseMood(bool deny);
  void SetBlenderCustomersDenyDecreaseMood(bool deny);
  void SetYoghurtCustomersDenyDecreaseMood(bool deny);
  void SetDessertCustomerWantDessert(bool hold);
  void ForceNextCustomer(int count);

  // The scene in update and hit-test order.
  const std::list<TGVGameObject*>& GetObjects() const { return mObjects; }
  // The seats in the order of the level file.
  const std::list<TGVCustomerPlace*>& GetPlaces() const { return mPlaces; }
  TGVGameObject* GetRoom() const { return mRoom; }
  TGVVessa* GetVessa() const { return mVessa; }
  TGVCookBase* GetCook() const { return mCook; }
  TGVCustomerQueue* GetQueue() const { return mQueue; }
  TGVStation* GetTrashSt() const { return mTrashSt; }
  TGVStation* GetCoffeeSt() const { return mCoffeeSt; }
  TGVStation* GetJukeBox() const { return mJukeBox; }
  TGVStation* GetChiliSt() const { return mChiliSt; }
  TGVStation* GetItemPlace1() const { return mItemPlace1; }
  TGVStation* GetItemPlace2() const { return mItemPlace2; }
  TGVStation* GetSmoothiesSt1() const { return mSmoothiesSt1; }
  TGVStation* GetSmoothiesSt2() const { return mSmoothiesSt2; }
  TGVMainStBase* GetLeftSt1() const { return mLeftSt1; }
  TGVMainStBase* GetLeftSt2() const { return mLeftSt2; }
  TGVMainStBase* GetRightSt1() const { return mRightSt1; }
  TGVMainStBase* GetRightSt2() const { return mRightSt2; }
  TGVSuperFlameBase* GetSuperFlameLeft() const { return mSuperFlameLeft; }
  TGVSuperFlameBase* GetSuperFlameRight() const { return mSuperFlameRight; }
  TGVGameObject* GetHoverObject() const { return mHoverObject; }
  bool IsClosing() const { return mClosing; }
  float GetGraceTime() const { return mGraceTime; }
  bool GoalReached() const { return mGoalReached; }
  bool ExpertReached() const { return mExpertReached; }
  // The cursor now set: "cursor/grab", "cursor/open", "cursor/click" or "cursor/arrow";
  // empty before the first one.
  str GetCursorName() const;

  // Held by the tutorials for the time they need.
  bool mStopClock;

private:
  TGVLevel(const TGVLevel&) = delete;
  TGVLevel& operator=(const TGVLevel&) = delete;

  // Appends a made object to the scene; a null one (not in the restaurant library) is
  // logged and skipped.
  template <class T>
  T* Add(T* object, const char* what);
  void BuildScene();
  void SetCursor(const char* name, bool& flag);
  TLevelData& Record();
  // Endless steps of the constructor and of Update.
  void StartEndless();
  void UpdateEndless(float dt);
  void RecountEndlessUpgrades();
  // Takes old out of the scene, hands its state and the waitress's queue to replacement,
  // deletes it and appends replacement; a null old only appends. Returns replacement.
  template <class T>
  T* Replace(T* old, T* replacement, const char* what);
  void AddEndlessChair();

  std::list<TGVGameObject*> mObjects;
  bool mCursorClick;
  bool mCursorOpen;
  bool mCursorGrab;
  bool mCursorArrow;
  bool mGoalReached;
  bool mExpertReached;
  TGVGameObject* mRoom;
  TGVVessa* mVessa;
  TGVStation* mCoffeeSt;
  TGVStation* mSmoothiesSt1;
  TGVStation* mSmoothiesSt2;
  TGVMainStBase* mLeftSt1;
  TGVMainStBase* mLeftSt2;
  TGVMainStBase* mRightSt1;
  TGVMainStBase* mRightSt2;
  TGVStation* mItemPlace1;
  TGVStation* mItemPlace2;
  TGVStation* mTrashSt;
  TGVCookBase* mCook;
  TGVCustomerQueue* mQueue;
  TGVStation* mCentreItemSt1;
  TGVStation* mCentreItemSt2;
  TGVStation* mRightRawSt1;
  TGVStation* mLeftRawSt1;
  TGVStation* mYoghurtSt1;
  TGVStation* mFruitSt1;
  TGVStation* mFruitSt2;
  TGVStation* mJukeBox;
  TGVStation* mChiliSt;
  TGVSuperFlameBase* mSuperFlameLeft;
  TGVSuperFlameBase* mSuperFlameRight;
  std::list<TGVCustomerPlace*> mPlaces;
  TGVGameObject* mHoverObject;
  std::list<int> mEndlessGoals;
  float mSpeedUpDelay;
  float mSpeedUpTimer;
  float mSpeedUpKoef;
  float mSpeedUpMax;
  bool mClosing;
  float mGraceTime;

  static TGVLevel* msCurrent;
};

#endif
