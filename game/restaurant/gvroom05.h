#ifndef GASTROVA_RESTAURANT_GVROOM05_H
#define GASTROVA_RESTAURANT_GVROOM05_H

#include "level/gvgameobject.h"
#include "restaurant/gvroombuilder.h"

// The TV studio of restaurant 5: the common room with a tv before the wall, a name badge
// on the first decor item once it is bought, and the studio audience (TGVFXCrowd, made
// new with the room), whose members and hats the room walks and prunes every frame and
// empties when it goes. Owned by the level's scene list. Main thread only.
class TGVRoom05 : public TGVGameObject
{
public:
  TGVRoom05();
  ~TGVRoom05() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  // Audience members, then hats, each walked and pruned; then the closed sign.
  void Update(float dt) override;
  void UpgradeCenterSt() override;

  static void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  const sRoomParts& GetParts() const { return mParts; }
  boost::shared_ptr<TSprite> GetTv() const { return mTv; }
  boost::shared_ptr<TSpriteText> GetBadgeText() const { return mBadgeText; }

private:
  std::vector<boost::shared_ptr<TSprite>> HandOrder() const;
  void BuildBadge(const TGVRoomBuilder& builder);

  boost::shared_ptr<TSprite> mTv;
  sRoomParts mParts;
  boost::shared_ptr<TSpriteText> mBadgeText;
};

#endif
