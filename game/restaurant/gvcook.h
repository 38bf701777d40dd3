#ifndef GASTROVA_RESTAURANT_GVCOOK_H
#define GASTROVA_RESTAURANT_GVCOOK_H

#include <list>
#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "level/gvroomcontract.h"

class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
class TTexture;

// The chef at the centre table: he queues the orders the centre-product dispensers pass
// him, shows one marker per order, cooks them one after the other and puts each product
// on the item places linked to him (first place first, the others shifted along). He
// coughs while the level tells him a main station is burnt and he has nothing to cook.
// Never clicked. Owned by the level's scene list; reads "cook" of
// "config/%d/o_main_center.xml" and the chef's pictures when made. Main thread only.
class TGVCook : public TGVCookBase
{
public:
  enum eCookState
  {
    kCookIdle = 0,
    kCookCoughing = 1,
    kCookCooking = 2,
    // Only between construction and the first SetState.
    kCookUnset = 3,
  };
  static const char* const kConfigFile;
  static const char* const kCookSound;
  static const char* const kReadySound;
  // The marker container lies this far below the chef.
  static constexpr int kMarkerLayerOffset = 20;

  TGVCook();
  ~TGVCook() override;

  int GetObjectID() const override { return kObjCook; }
  void Init() override;
  void Update(float dt) override;
  void SetLayer(int layer) override;
  // Queues the item's code while the queue has room; false when it is full.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;

  int GetState() const override { return mState; }
  // Entering the state it is in does nothing.
  void SetState(int state) override;
  // From idle only.
  void StartCough() override;
  // From coughing only.
  void StopCough() override;
  // Both cook times shorter by the upgrade amount, and the faster work animation.
  void Upgrade() override;

  // False while a linked place the waitress is on her way to holds a product.
  bool PlaceForItemExists();
  void UpdateOrderQueue();

  const std::list<int>& GetOrders() const { return mOrders; }
  int GetMaxOrders() const { return mMaxOrders; }
  float GetCookTimer() const { return mCookTimer; }
  // 0 for a code without cook time.
  float GetCookTime(int code) const;
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }
  boost::shared_ptr<TSprite> GetMarkers() const { return mMarkers; }
  // The animation name the sprite plays in a state (stand, cough, work or work1).
  str GetAnimationName(int state) const;

private:
  void Deliver();
  // The linked objects that exist, in link order.
  std::list<TGVGameObject*> Places() const;

  int mState;
  boost::shared_ptr<TAnimatedTexture> mAnimations[3];
  str mAnimationNames[3];
  boost::shared_ptr<TAnimatedSprite> mSprite;
  boost::shared_ptr<TSprite> mMarkers;
  boost::shared_ptr<TTexture> mMarkerTexture1;
  boost::shared_ptr<TTexture> mMarkerTexture2;
  std::map<int, float> mCookTimes;
  float mCookTimer;
  float mUpgradeTimeDecrease;
  TVec2 mOrderQueuePosition;
  TVec2 mOrderOffset;
  int mMaxOrders;
  std::list<int> mOrders;
};

#endif
