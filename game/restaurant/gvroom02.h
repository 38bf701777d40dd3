#ifndef GASTROVA_RESTAURANT_GVROOM02_H
#define GASTROVA_RESTAURANT_GVROOM02_H

#include "core/base/random.h"
#include "level/gvgameobject.h"
#include "restaurant/gvroombuilder.h"

// The interior of restaurant 2: the common room with the street above its wall, the
// shadows of the first decor item's trees, a name badge on the third decor item once it
// is bought, and the street's life: the bird swarm with three birds, made before the room's
// own sprites, and a car in one of four tints 4 to 9 seconds after the room is made and
// then every 10 to 20 seconds, at most one a frame. Owns the swarm and empties the bird
// and car registries when it goes. Owned by the level's scene list. Main thread only.
class TGVRoom02 : public TGVGameObject
{
public:
  static constexpr int kBirds = 3;
  static constexpr float kFirstCarMin = 4.0f;
  static constexpr float kFirstCarSpread = 5.0f;
  static constexpr float kCarMin = 10.0f;
  static constexpr float kCarSpread = 10.0f;

  TGVRoom02();
  ~TGVRoom02() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  // Cars, then birds, each walked and pruned; the closed sign; then the car spawner.
  void Update(float dt) override;
  void UpgradeCenterSt() override;

  static void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);
  // The tint of car colour k (0 to 3).
  static TColor CarColour(int k);

  const sRoomParts& GetParts() const { return mParts; }
  boost::shared_ptr<TSprite> GetTreeShadows() const { return mTreeShadows; }
  boost::shared_ptr<TSpriteText> GetBadgeText() const { return mBadgeText; }
  float GetCarTimer() const { return mCarTimer; }
  // Reseeds the room's generator and draws the first car's time again, as the
  // constructor does: for tests that need a known seed.
  void Reseed(unsigned seed);

private:
  std::vector<boost::shared_ptr<TSprite>> HandOrder() const;
  float Uniform();
  void BuildBadge(const TGVRoomBuilder& builder);

  sRoomParts mParts;
  boost::shared_ptr<TSprite> mTreeShadows;
  boost::shared_ptr<TSpriteText> mBadgeText;
  float mCarTimer;
  TRandom mRandom;
};

#endif
