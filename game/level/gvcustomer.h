#ifndef GASTROVA_LEVEL_GVCUSTOMER_H
#define GASTROVA_LEVEL_GVCUSTOMER_H

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/str.h"
#include "level/gvgameobject.h"

class TAnimatedSprite;
class TAnimatedTexture;
class TGVCloud;
class TGVCustomerItem;
class TGVPlate;

// A customer's state. 0 to 5 stand, 6 to 25 sit; 0 to 6 are in the queue, 8 to 25 at a
// seat, and the happy reaction 7 happens in both places.
enum eCustomerState
{
  kCustomerAppear = 0,
  kCustomerLeaveQueueAngry = 1,
  kCustomerWaitInQueue = 2,
  kCustomerHover = 3,
  kCustomerUnhover = 4,
  kCustomerHappyInQueue = 5,
  kCustomerSeatPreview = 6,
  kCustomerSeatedHappy = 7,
  kCustomerReadMenu = 8,
  kCustomerOrder = 9,
  kCustomerWantDessert = 10,
  kCustomerEatDessert = 11,
  kCustomerEatDish = 12,
  kCustomerEatChili = 13,
  kCustomerEatDoubleChili = 14,
  kCustomerEatDonut = 15,
  kCustomerEatYoghurt = 16,
  kCustomerDrink = 17,
  kCustomerFlirted = 18,
  kCustomerMakeNoise = 19,
  kCustomerDisturbed = 20,
  kCustomerReadyToPay = 21,
  kCustomerLeaveHappy = 22,
  kCustomerLeaveAngry = 23,
  kCustomerGoneDirtyPlate = 24,
  kCustomerGone = 25,
  // A new customer carries it until the queue starts it.
  kCustomerEnd = 26,
};

// One guest of the restaurant. The entrance queue makes it (kind, colour, order, leader
// flag, then Init and state 0) and hands it to a party, which owns, updates and places it
// in the queue; seating hands it to a seat, which owns it from then on and deletes it once
// it is gone (state 25). It owns its order bubble, plate and hand item. Its mood falls
// while it waits and it leaves angry at 0; items reach it only through its seat's SetItem.
// Needs the resource manager and the sprite root for its look; scoring, statistics and the
// player record are used when they exist. Main thread only.
class TGVCustomer : public TGVGameObject
{
public:
  static constexpr int kKindCount = 10;
  static constexpr int kMaxMood = 10;
  static constexpr int kStateCount = 26;
  static constexpr int kMoodCases = 3;
  static constexpr int kTextureCount = kStateCount * kMoodCases;
  // The timer kinds; one runs at a time, its duration read from the customer's element.
  enum eTimerKind
  {
    kTimerStandWait = 0,
    kTimerSitWait = 1,
    kTimerReadMenu = 2,
    kTimerWaitDessert = 3,
    kTimerEatDish = 4,
    kTimerEatDonut = 6,
    kTimerEatYoghurt = 7,
    kTimerDrink = 8,
    kTimerEatChili = 9,
    kTimerEatDessert = 11,
    kTimerEatDoubleChili = 12,
    kTimerNone = 13,
    kDurationCount = 13,
  };
  // The waiting times of the configuration are for this many mood points.
  static constexpr int kWaitSteps = 11;
  static constexpr float kFadeSpeed = 5.1f;
  static const char* const kCustomersXml;
  static const char* const kBoxesXml;

  TGVCustomer();
  ~TGVCustomer() override;

  int GetObjectID() const override { return kObjCustomer; }
  // Reads the kind's element and looks its animations up; the queue calls it once, after
  // the kind and the colour are set.
  void Init() override;
  void Update(float dt) override;
  // Never hit while locked, appearing, leaving the queue or past waiting to pay; sets the
  // hover as a side effect.
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  // Nothing when already on that layer, so the party may call it every frame.
  void SetLayer(int layer) override;
  // A hand-over from the waitress through the seat; true when the customer took it.
  bool SetItem(sItemInfo item) override;
  // The wanted order or dessert, or the dirty plate it left.
  sItemInfo GetItem() override;
  void SetPosition(const TVec2& position) override;
  void SetColor(int color) override;
  // The mask follows the body's frame.
  void GraphicsSync() override;

  int GetState() const { return mState; }
  // The transition with its entry actions; the current state does nothing.
  void SetState(int state);
  // The state hand-overs decide by: a passing reaction (5, 7, 18, 19, 20) is replaced by
  // the state it returns to.
  int GetRefState() const;
  // What SetItem would answer, with nothing changed: for seats that must not take an
  // item from the waitress's hand that the customer then refuses.
  bool TakesItem(sItemInfo item);

  // points 0 is the fast-service amount; quiet skips the happy reaction.
  void IncreaseMood(int points, bool quiet);
  void DecreaseMood(int points);
  void JukeBoxIncMood();
  int GetMood() const { return mMood; }
  int GetMoodCase() const { return mMoodCase; }
  int GetKind() const { return mKind; }

  // The pointer over a waiting customer.
  void SetOver(bool over);
  void SetOrderBlink(bool on);
  bool IsOrderBlinking() const;
  void ShowMood(bool show);

  bool IsFlirtPossible(TGVCustomer* other) const;
  // Neighbour interactions: flirts and noise of seat neighbours.
  void ReceiveFlirt();

  // The configured duration of a timer kind; 0 for a kind without one.
  float GetDuration(int kind) const;
  int GetTimerKind() const { return mTimerKind; }
  float GetTimer() const { return mTimer; }
  float GetDeliverWindow() const { return mDeliverWindow; }
  float GetPayWindow() const { return mPayWindow; }
  int GetEatState() const { return mEatState; }
  int GetPrice() const { return mPrice; }
  bool GetWantsDessert() const { return mWantsDessert; }
  const int* GetOrder() const { return mOrder; }
  TGVCloud* GetCloud() const { return mCloud; }
  TGVPlate* GetPlate() const { return mPlate; }
  TGVCustomerItem* GetHandItem() const { return mHandItem; }
  const boost::shared_ptr<TAnimatedSprite>& GetBody() const { return mBody; }
  const boost::shared_ptr<TAnimatedSprite>& GetMask() const { return mMask; }
  const boost::shared_ptr<TAnimatedSprite>& GetLegs() const { return mLegs; }
  const boost::shared_ptr<TAnimatedSprite>& GetLegsMask() const { return mLegsMask; }
  const boost::shared_ptr<TAnimatedSprite>& GetMoodMeter() const { return mMoodMeter; }
  const boost::shared_ptr<TAnimatedSprite>& GetSteamLeft() const { return mSteamLeft; }
  const boost::shared_ptr<TAnimatedSprite>& GetSteamRight() const { return mSteamRight; }
  const boost::shared_ptr<TAnimatedTexture>& GetStateTexture(int state, int moodCase) const;
  const boost::shared_ptr<TAnimatedTexture>& GetStateMaskTexture(int state, int moodCase) const;
  // The element name of a kind: "customer01" to "customer10".
  static str ElementName(int kind);
  // The animation folder of a kind: "customers/01/" to "customers/10/".
  static str AnimationFolder(int kind);
  // The mask tint of a seat colour 0 to 6; false for any other.
  static bool MaskTint(int color, TColor* tint);
  // A random number in [0, 1) that stays below 1 in single precision.
  static float RandomUnit(TRandom& random);

  // Set by the queue before Init: the kind 0 to 9, the order (main code, then the dish's
  // left product, right product and sauce; 0 for none) and the wish for a dessert.
  int mKind;
  int mOrder[4];
  bool mWantsDessert;
  // Charged and counted when it leaves angry: the queue clears it for all of a party but
  // the first, the seat sets it again.
  bool mLeader;
  // The next happy reaction plays its sound; the seat clears it for the colour bonus.
  bool mPlayHappySound;
  // Mood decreases are refused: the seat sets mPointerFreeze every frame, the tutorials
  // and the party mMoodLock.
  bool mMoodLock;
  bool mPointerFreeze;
  // The wait for a dessert never gives up: a tutorial switch.
  bool mDessertHold;
  // The state a reaction returns to; the seat reads it.
  int mPrevState;
  // The customers on the previous and next seat, written by the seat list; not owned.
  TGVCustomer* mLeft;
  TGVCustomer* mRight;

private:
  TGVCustomer(const TGVCustomer&) = delete;
  TGVCustomer& operator=(const TGVCustomer&) = delete;

  void EnterState(int state);
  void StartTimer(int kind);
  void StopTimer() { mTimerKind = kTimerNone; }
  void UpdateStateCase();
  void UpdateTime(float dt);
  void Appear(float dt);
  void Disappear(float dt);
  void MakeOrder();
  void MakePlate();
  // The code of the order as the bubble names it: its components without the plate.
  int OrderCode() const;
  void UpdateInteraction(float dt);
  void UpdateHearts(float dt);
  void UpdateReaction(float dt);
  void ChangeTexture();
  void UpdateAnger();
  void UpdateHandItem();
  void ReadConfig(TXmlNode* node);
  void LoadAnimations();
  void ShowMoodFrame();
  void SetBodyAlpha(float alpha, bool all);
  bool BodyStopped();
  void Sound(const char* name);
  float Elapsed(float dt) const;
  void ApplyTint();

  boost::shared_ptr<TAnimatedTexture> mTextures[kTextureCount];
  boost::shared_ptr<TAnimatedTexture> mMaskTextures[kTextureCount];
  boost::shared_ptr<TAnimatedSprite> mBody;
  boost::shared_ptr<TAnimatedSprite> mMask;
  boost::shared_ptr<TAnimatedSprite> mLegs;
  boost::shared_ptr<TAnimatedSprite> mLegsMask;
  boost::shared_ptr<TAnimatedSprite> mSteamLeft;
  boost::shared_ptr<TAnimatedSprite> mSteamRight;
  int mState;
  int mMoodCase;
  int mPrevTimerKind;
  float mPrevTimer;
  TVec2 mLegsOffset;
  TVec2 mStandMoodOffset;
  TVec2 mSitMoodOffset;
  TVec2 mChairOffset;
  TVec2 mSteamOffset;
  TVec2 mSitSteamOffset;
  float mSteamRotation;
  TVec2 mStandHeadOffset;
  TVec2 mSitHeadOffset;
  boost::shared_ptr<TAnimatedSprite> mMoodMeter;
  int mMood;
  int mCoffeeMoodPoints1;
  int mCoffeeMoodPoints2;
  int mJukeboxMoodPoints;
  int mPoweredJukeboxMoodPoints;
  int mFastServiceMoodPoints;
  int mMoodToOrderDessert;
  int mHeartsLeft;
  float mDurations[kDurationCount];
  int mTimerKind;
  float mTimer;
  float mDeliverWindow;
  float mPayWindow;
  float mInteractionDelay;
  TGVCloud* mCloud;
  TGVPlate* mPlate;
  TGVCustomerItem* mHandItem;
  TVec2 mCloudOffset;
  TVec2 mPlateOffset;
  int mEatState;
  int mPrice;
  int mHandLayerOffset;
  sBounds mBBoxStand;
  sBounds mBBoxSit;
  float mAngrySoundDelay;
  float mAngrySoundTimer;
  int mSteamFrame;
  int mSitAngrySteamFrame;
  int mSitVeryAngrySteamFrame;
  int mStandAngrySteamFrame;
  int mStandVeryAngrySteamFrame;
  float mInteractionDelayMin;
  float mInteractionDelayMax;
  int mFlirtReaction;
  int mNoiseReaction;
  float mFlirtTime;
  float mNoiseTime;
  float mInteractionTimer;
  float mPuffTimer;
  bool mFlashPending;
  TRandom mRandom;
};

#endif
