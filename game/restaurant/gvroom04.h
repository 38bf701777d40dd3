#ifndef GASTROVA_RESTAURANT_GVROOM04_H
#define GASTROVA_RESTAURANT_GVROOM04_H

#include "level/gvgameobject.h"
#include "restaurant/gvroombuilder.h"

// The interior of restaurant 4: the common room with a view above its wall
// ("background_top01"), built first and always shown. Owned by the level's scene list,
// built complete by its constructor. Main thread only.
class TGVRoom04 : public TGVGameObject
{
public:
  TGVRoom04();
  ~TGVRoom04() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  // Shows the closed sign once due; the step is not used.
  void Update(float dt) override;
  void UpgradeCenterSt() override;

  static void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  const sRoomParts& GetParts() const { return mParts; }
  // The sprites in the order they go to the sprite root.
  static std::vector<boost::shared_ptr<TSprite>> HandOrder(const sRoomParts& parts);

private:
  sRoomParts mParts;
};

#endif
