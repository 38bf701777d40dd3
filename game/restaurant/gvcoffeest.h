#ifndef GASTROVA_RESTAURANT_GVCOFFEEST_H
#define GASTROVA_RESTAURANT_GVCOFFEEST_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "level/gvroomcontract.h"

class TAnimatedSprite;
class TSprite;

enum eCoffeeStState
{
  kCoffeeStFilling = 0,
  kCoffeeStReady = 1,
};

// The coffee machine: it fills a cup in the configured time, offers it (item 6) with its
// glow on until the waitress takes it, then starts the next cup. The powered-up machine
// (coffee counter above 1) only looks different. Placed by "coffee_st" of
// "config/%d/o_coffee_st.xml". Owned by the level's scene list. Main thread only.
class TGVCoffeeSt : public TGVStation
{
public:
  static const char* const kConfigFile;
  static const char* const kWorkSound;
  static const char* const kGlowTexture;

  TGVCoffeeSt();
  ~TGVCoffeeSt() override;

  int GetObjectID() const override { return kObjCoffeeSt; }
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // The cup was taken: a ready machine starts the next one. The item is ignored.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // Never takes anything: the waitress takes GetItem.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  // The machine only; the glow keeps its own colour.
  void SetTint(TColor tint) override;

  int GetState() const override { return mState; }
  void SetState(int state) override;
  // The replacement goes on with this machine's state and the fill time left.
  void TransferState(TGVCoffeeSt* target);
  void TransferState(TGVStation* replacement) override;

  float GetFillTime() const { return mFillTime; }
  float GetTimer() const { return mTimer; }
  // The machine's picture by the coffee counter of the record in play.
  static str MachineTexture();
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }
  boost::shared_ptr<TSprite> GetGlow() const { return mGlow; }

private:
  boost::shared_ptr<TAnimatedSprite> mSprite;
  boost::shared_ptr<TSprite> mGlow;
  sBounds mBounds;
  int mState;
  float mFillTime;
  float mTimer;
};

#endif
