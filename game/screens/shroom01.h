#ifndef GASTROVA_SCREENS_SHROOM01_H
#define GASTROVA_SCREENS_SHROOM01_H

#include <vector>

#include "level/gvgameobject.h"
#include "screens/shroomparts.h"

// The shop's room of restaurants 1 and 3 (and of any number but 2, 4 and 5): the fixed
// furniture only; floor, wall, counters and decorations are the upgrade objects'. Owned
// by the shop scene; its sprites go to the play-field root when it is made. Main thread
// only.
class TSHRoom01 : public TGVGameObject
{
public:
  TSHRoom01();
  ~TSHRoom01() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  void SetTint(TColor tint) override;
  void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  // Every sprite in member order.
  std::vector<boost::shared_ptr<TSprite>> Sprites() const { return mParts.Sprites(); }

  TSHRoomParts mParts;
};

#endif
