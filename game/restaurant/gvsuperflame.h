#ifndef GASTROVA_RESTAURANT_GVSUPERFLAME_H
#define GASTROVA_RESTAURANT_GVSUPERFLAME_H

#include <boost/shared_ptr.hpp>

#include "level/gvroomcontract.h"

class TGVFXButton;
class TGVMainSt;
class TSprite;

// The stove button of one side: once charged, a click (routed by the level straight to
// AquireItem, without the waitress) boosts every main station of its side for one cooking
// each, then the button recharges for "recharge_time" seconds. A glow pulses while it is
// charged and it lights up under the pointer. Placed by "super_flame" of the file given
// ("config/%d/o_super_flame_left.xml" or "_right"). Owned by the level's scene list; the
// stations are not owned and must outlive it. Main thread only.
class TGVSuperFlame : public TGVSuperFlameBase
{
public:
  enum eSuperFlameState
  {
    kSuperFlameRecharging = 0,
    kSuperFlameReady = 1,
  };
  static const char* const kChargedTexture;
  static const char* const kDisabledTexture;
  static const char* const kHoverTexture;
  static const char* const kFireSound;

  // second may be null.
  TGVSuperFlame(const str& file, TGVMainSt* first, TGVMainSt* second);
  ~TGVSuperFlame() override;

  int GetObjectID() const override { return kObjSuperFlame; }
  void Init() override;
  void Update(float dt) override;
  // Also lights the button up exactly while the point is over it charged.
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // The button holds nothing.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // The click: fires when charged, not testing and not both hands full. Always true, so no
  // item ever passes to or from the button.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  // The recharging picture only.
  void SetTint(TColor tint) override;

  bool IsReady() const override { return mState == kSuperFlameReady; }
  int GetState() const override { return mState; }
  void SetState(int state) override;
  // A button rebuilt over new stations keeps its charge or the recharge time left.
  void TransferState(TGVStation* replacement) override;

  float GetRechargeTime() const { return mRechargeTime; }
  float GetRechargeCountdown() const { return mRechargeCountdown; }
  TGVMainSt* GetFirst() const { return mFirst; }
  TGVMainSt* GetSecond() const { return mSecond; }
  TGVFXButton* GetPulse() const { return mPulse; }
  boost::shared_ptr<TSprite> GetChargedSprite() const { return mChargedSprite; }
  boost::shared_ptr<TSprite> GetDisabledSprite() const { return mDisabledSprite; }
  boost::shared_ptr<TSprite> GetHoverSprite() const { return mHoverSprite; }

private:
  boost::shared_ptr<TSprite> mDisabledSprite;
  boost::shared_ptr<TSprite> mChargedSprite;
  boost::shared_ptr<TSprite> mHoverSprite;
  sBounds mBounds;
  TGVMainSt* mFirst;
  TGVMainSt* mSecond;
  TGVFXButton* mPulse;
  float mRechargeTime;
  float mRechargeCountdown;
  int mState;
};

#endif
