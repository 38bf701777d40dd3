#ifndef GASTROVA_RESTAURANT_GVCHILIST_H
#define GASTROVA_RESTAURANT_GVCHILIST_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "restaurant/gvtimedstation.h"

class TSprite;

enum eChiliStState
{
  kChiliStReady = 0,
  kChiliStRecharging = 1,
};

// The chili jar: when charged it offers chili of its level (spice 1, or 2 after the
// power-up; no item code), which the waitress puts on the dish she carries; then it
// recharges for the configured time. It starts recharging. Placed by "chili_st" of
// "config/%d/o_chili_st.xml"; its pictures are the same in every restaurant. Owned by the
// level's scene list (or the shop scene). Main thread only.
class TGVChiliSt : public TGVTimedStation
{
public:
  static const char* const kConfigFile;
  static const char* const kGlowTexture;

  explicit TGVChiliSt(int level);
  ~TGVChiliSt() override;

  int GetObjectID() const override { return kObjChiliSt; }
  void Init() override;
  void Update(float dt) override;
  void SetLayer(int layer) override;
  // The chili was taken: a charged jar starts recharging. The item is ignored.
  bool SetItem(sItemInfo item) override;

  void SetState(int state) override;
  // The replacement goes on with this jar's state and the recharge time left.
  void TransferState(TGVChiliSt* target);
  void TransferState(TGVStation* replacement) override;

  int GetLevel() const { return mLevel; }
  float GetRechargeTime() const { return mRechargeTime; }
  // The jar's picture by the chili counter of the record in play.
  static str StationTexture();
  boost::shared_ptr<TSprite> GetSprite() const { return mBody; }

private:
  float mRechargeTime;
  int mLevel;
};

#endif
