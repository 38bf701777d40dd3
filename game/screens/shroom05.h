#ifndef GASTROVA_SCREENS_SHROOM05_H
#define GASTROVA_SCREENS_SHROOM05_H

#include <vector>

#include "level/gvgameobject.h"
#include "screens/shroomparts.h"

// The shop's room of the studio, restaurant 5: the television, then the fixed furniture;
// the television is never tinted, so it alone keeps full brightness in the dimmed
// picture. Owned by the shop scene; its sprites go to the play-field root when it is
// made. Main thread only.
class TSHRoom05 : public TGVGameObject
{
public:
  TSHRoom05();
  ~TSHRoom05() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  void SetTint(TColor tint) override;
  void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  // Every sprite in member order.
  std::vector<boost::shared_ptr<TSprite>> Sprites() const;

  boost::shared_ptr<TSprite> mTv;
  TSHRoomParts mParts;
};

#endif
