#ifndef GASTROVA_RESTAURANT_GVROOM01_H
#define GASTROVA_RESTAURANT_GVROOM01_H

#include "level/gvgameobject.h"
#include "restaurant/gvroombuilder.h"

// The interior of restaurants 1 and 3 (and of any restaurant without a room of its own):
// wall, floor, hoods, the centre table with its cover, the raw tables, counters, fruit
// table and decor as the player's upgrades choose, and in story mode a closed sign once
// the level's time has run out. Takes no clicks and holds no items. Owned by the level's
// scene list, built complete by its constructor, which needs the level made current in
// the player record. Main thread only.
class TGVRoom01 : public TGVGameObject
{
public:
  TGVRoom01();
  ~TGVRoom01() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  // Shows the closed sign once due; the step is not used.
  void Update(float dt) override;
  // The centre table's cover in its two-places form.
  void UpgradeCenterSt() override;

  static void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  const sRoomParts& GetParts() const { return mParts; }

private:
  sRoomParts mParts;
};

#endif
