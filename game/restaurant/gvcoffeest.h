#ifndef GASTROVA_RESTAURANT_GVCOFFEEST_H
#define GASTROVA_RESTAURANT_GVCOFFEEST_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "restaurant/gvtimedstation.h"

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
class TGVCoffeeSt : public TGVTimedStation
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
  void SetLayer(int layer) override;
  // The cup was taken: a ready machine starts the next one. The item is ignored.
  bool SetItem(sItemInfo item) override;
  // Never takes anything: the waitress takes GetItem.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;

  void SetState(int state) override;
  // The replacement goes on with this machine's state and the fill time left.
  void TransferState(TGVCoffeeSt* target);
  void TransferState(TGVStation* replacement) override;

  float GetFillTime() const { return mFillTime; }
  // The machine's picture by the coffee counter of the record in play.
  static str MachineTexture();
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }

private:
  // The body, as the animation it is.
  boost::shared_ptr<TAnimatedSprite> mSprite;
  float mFillTime;
};

#endif
