#ifndef GASTROVA_RESTAURANT_GVMAINST_H
#define GASTROVA_RESTAURANT_GVMAINST_H

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "level/gvroomcontract.h"

class TAnimatedSprite;
class TBezierFunctionUnion;
class TSprite;
class TTexture;

// A stove of the left (fryer) or right (grill) side: the waitress puts a raw item of its
// side on it, it cooks (green bar), holds the product ready (the bar pulses), overcooks it
// (red bar, steam, a repeated warning) and burns it. Taken while ready the product carries
// the good-cooking flag, while overcooking it does not, burnt it is the side's burnt item.
// A super flame boosts one cooking; the speed-up upgrade is read from the working level
// record when built. Station 101 alone, or 201 and 202 as a pair, placed by "station" + id
// of "config/%d/o_main_left.xml" (or "_right"). Owned by the level's scene list (or the
// shop scene). Main thread only.
class TGVMainSt : public TGVMainStBase
{
public:
  enum eMainStState
  {
    kMainStEmpty = kMainEmpty,
    kMainStCooking = kMainCooking,
    kMainStReady = kMainReady,
    kMainStOvercooking = kMainOverCooking,
    kMainStBurnt = kMainBurnt,
  };
  // The progress bars' last frame.
  static constexpr int kLastFrame = 11;
  // The warning repeats while at most this many seconds of overcooking are left.
  static constexpr float kWarningTime = 5.0f;
  static const char* const kLeftFile;
  static const char* const kRightFile;
  static const char* const kBlinkCurve;
  static const char* const kReadySoundLeft;
  static const char* const kReadySoundRight;
  static const char* const kWarningSound;

  TGVMainSt(int stationId, bool left);
  ~TGVMainSt() override;

  int GetObjectID() const override { return kObjMainSt; }
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // An empty item empties the station in any state; a raw item of the side starts cooking
  // on an empty station. Anything else changes nothing and returns false.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // Takes a raw item of the side from the first hand, else the second, onto an empty
  // station; true while cooking so the item is never taken off the fire. False otherwise:
  // the waitress then takes GetItem. With test set only the hand values change.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  // The station, bakeware and lid; the food and effects keep their colours.
  void SetTint(TColor tint) override;

  int GetState() const override { return mState; }
  // Entering the state it is in does nothing.
  void SetState(int state) override;
  void SetDenyOverCook(bool deny) override { mDenyOverCook = deny; }
  void SetDenyOverBurn(bool deny) override { mDenyOverBurn = deny; }
  // The running cooking (codes, state, bar, timers) moves to a replacement main station;
  // the boost and the tutorial switches stay behind.
  void TransferState(TGVStation* replacement) override;
  void TransferState(TGVMainSt* replacement);

  // Boosts the cooking in progress, or the next one; ends when that cooking ends.
  void SuperFlame();
  // Shorter cooking, longer ready and overcooking times; applied once, by Init.
  void Upgrade();
  void SetSelfItem(sItemInfo item);
  // A uniform scale about the sprite's own position.
  static void SetProgressScale(float scale, boost::shared_ptr<TSprite> sprite);

  bool IsLeft() const { return mLeft; }
  int GetStationId() const { return mStationId; }
  int GetUpgradeLevel() const { return mUpgradeLevel; }
  bool IsBoosted() const { return mBoost; }
  bool GetDenyOverCook() const { return mDenyOverCook; }
  bool GetDenyOverBurn() const { return mDenyOverBurn; }
  float GetStateTimer() const { return mStateTimer; }
  float GetFramePeriod() const { return mFramePeriod; }
  float GetFrameCountdown() const { return mFrameCountdown; }
  int GetProgressFrame() const { return mProgressFrame; }
  float GetWarningDelay() const { return mWarningDelay; }
  float GetWarningCountdown() const { return mWarningCountdown; }
  float GetBoostSpeed() const { return mBoostSpeed; }
  // 0 for a code that is not one of the side's raw codes.
  float GetCookTime(int rawCode) const { return Lookup(mCookTimes, rawCode); }
  float GetBadTime(int rawCode) const { return Lookup(mBadTimes, rawCode); }
  float GetReadyWaitTime(int rawCode) const { return Lookup(mReadyWaitTimes, rawCode); }
  float GetCookPeriod(int rawCode) const { return Lookup(mCookPeriods, rawCode); }
  float GetOverCookPeriod(int rawCode) const { return Lookup(mOverCookPeriods, rawCode); }
  int GetRawCode() const { return mRawCode; }
  int GetCookedCode() const { return mCookedCode; }
  int GetBurntCode() const { return mBurntCode; }
  // The side's first raw code (12 or 15); the others follow it.
  int FirstRawCode() const;
  bool IsOwnRawCode(int code) const;
  // The cooking sound pair of the side in the current restaurant, "...1.ogg" first.
  str CookSound(bool first) const;
  // The station sprite's texture name, which shows the upgrade.
  const str& GetStationTextureName() const { return mStationTextureName; }

  boost::shared_ptr<TSprite> GetStationSprite() const { return mStationSprite; }
  boost::shared_ptr<TSprite> GetBakewareSprite() const { return mBakewareSprite; }
  boost::shared_ptr<TSprite> GetLidSprite() const { return mLidSprite; }
  boost::shared_ptr<TSprite> GetItemSprite() const { return mItemSprite; }
  boost::shared_ptr<TSprite> GetProgressBack() const { return mProgressBack; }
  boost::shared_ptr<TAnimatedSprite> GetGreenBar() const { return mGreenBar; }
  boost::shared_ptr<TAnimatedSprite> GetRedBar() const { return mRedBar; }
  boost::shared_ptr<TAnimatedSprite> GetCookEffect() const { return mCookEffect; }
  boost::shared_ptr<TAnimatedSprite> GetSteam() const { return mSteam; }
  boost::shared_ptr<TAnimatedSprite> GetBadSteam() const { return mBadSteam; }
  boost::shared_ptr<TAnimatedSprite> GetTurbo() const { return mTurbo; }
  // Null but for left stations of restaurants 1 and 5.
  boost::shared_ptr<TSprite> GetOil() const { return mOil; }

private:
  static float Lookup(const std::map<int, float>& times, int code);
  // A period of the red bar that never runs backwards, whatever the bad time.
  static float OverCookPeriod(float badTime);
  void ComputePeriods();
  void AdvanceFrames(float dt, const boost::shared_ptr<TAnimatedSprite>& bar);
  void Blink(float dt, const boost::shared_ptr<TAnimatedSprite>& bar);
  void RestartBlink();
  void ShowFrame(const boost::shared_ptr<TAnimatedSprite>& bar, int frame);
  static void Start(const boost::shared_ptr<TAnimatedSprite>& effect);
  static void Halt(const boost::shared_ptr<TAnimatedSprite>& effect);
  void PlaceSprite(const boost::shared_ptr<TSprite>& sprite, const TVec2& offset);

  bool mLeft;
  int mStationId;
  int mState;
  int mUpgradeLevel;
  boost::shared_ptr<TSprite> mStationSprite;
  boost::shared_ptr<TSprite> mBakewareSprite;
  boost::shared_ptr<TSprite> mLidSprite;
  std::map<int, float> mCookTimes;
  std::map<int, float> mBadTimes;
  std::map<int, float> mReadyWaitTimes;
  std::map<int, float> mCookPeriods;
  std::map<int, float> mOverCookPeriods;
  float mUpgradeTimeDecrease;
  float mStateTimer;
  float mFramePeriod;
  float mFrameCountdown;
  int mProgressFrame;
  std::map<int, boost::shared_ptr<TTexture>> mItemTextures;
  boost::shared_ptr<TSprite> mItemSprite;
  int mBurntCode;
  int mCookedCode;
  int mRawCode;
  boost::shared_ptr<TSprite> mProgressBack;
  boost::shared_ptr<TAnimatedSprite> mGreenBar;
  boost::shared_ptr<TAnimatedSprite> mRedBar;
  boost::shared_ptr<TAnimatedSprite> mCookEffect;
  boost::shared_ptr<TAnimatedSprite> mSteam;
  boost::shared_ptr<TAnimatedSprite> mBadSteam;
  boost::shared_ptr<TAnimatedSprite> mTurbo;
  boost::shared_ptr<TSprite> mOil;
  TVec2 mBakewareOffset;
  TVec2 mItemOffset;
  TVec2 mProgressOffset;
  TVec2 mCookEffectOffset;
  TVec2 mSteamOffset;
  TVec2 mBadSteamOffset;
  TVec2 mLidOffset;
  TVec2 mTurboOffset;
  sBounds mBounds;
  TRandom mRandom;
  float mWarningDelay;
  float mWarningCountdown;
  bool mDenyOverBurn;
  bool mDenyOverCook;
  TBezierFunctionUnion* mBlink;
  bool mBoost;
  float mBoostSpeed;
  str mStationTextureName;
};

#endif
