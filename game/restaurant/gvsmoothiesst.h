#ifndef GASTROVA_RESTAURANT_GVSMOOTHIESST_H
#define GASTROVA_RESTAURANT_GVSMOOTHIESST_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "level/gvroomcontract.h"

class TAnimatedSprite;

enum eSmoothiesStState
{
  kSmoothiesStEmpty = 0,
  kSmoothiesStWork = 1,
  kSmoothiesStReady = 2,
};

// A blender: the waitress brings a fruit (24 or 25), it works for its fill time and then
// offers the smoothie (7 or 8) until she takes it. Each blender of a pair (ids 201 and
// 202) is faster by the configured decrease. Placed by "smoothie" plus the station id in
// "config/%d/o_smoothies_st.xml". Owned by the level's scene list. Main thread only.
class TGVSmoothiesSt : public TGVStation
{
public:
  static const char* const kConfigFile;
  static const char* const kWorkSound;

  explicit TGVSmoothiesSt(int stationId);
  ~TGVSmoothiesSt() override;

  int GetObjectID() const override { return kObjSmoothiesSt; }
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // Empty: a fruit starts the work, anything else is refused. Ready: any item empties
  // it (the smoothie was taken). Working: refused.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // Takes a fruit from the first hand, else from the second, into an empty blender.
  // With test set only the hand copies change.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;

  int GetState() const override { return mState; }
  // Runs the entry actions again even when the state is the same.
  void SetState(int state) override;
  // The replacement continues the work with the time this one had left.
  void TransferState(TGVSmoothiesSt* target);
  void TransferState(TGVStation* replacement) override;

  static bool IsFruit(int code)
  {
    return code == TGVItemCodes::kItemFruit1 || code == TGVItemCodes::kItemFruit2;
  }

  int GetStationId() const { return mStationId; }
  int GetProduct() const { return mProduct; }
  float GetFillTime() const { return mFillTime; }
  float GetTimer() const { return mTimer; }
  // The animation last played on the sprite.
  const str& GetAnimation() const { return mAnimation; }
  str GetTextureName() const;
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }

private:
  void PlayAnimation(const char* name);
  bool Paired() const { return mStationId / 100 == 2; }

  boost::shared_ptr<TAnimatedSprite> mSprite;
  sBounds mBounds;
  int mState;
  int mProduct;
  int mStationId;
  float mFillTime;
  float mFillTimeDecrease;
  float mTimer;
  str mAnimation;
};

#endif
