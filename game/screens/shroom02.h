#ifndef GASTROVA_SCREENS_SHROOM02_H
#define GASTROVA_SCREENS_SHROOM02_H

#include <vector>

#include "level/gvgameobject.h"
#include "screens/shroomparts.h"

// The shop's room of restaurants 2 and 4: the top background, then the fixed furniture,
// all tinted together. Owned by the shop scene; its sprites go to the play-field root
// when it is made. Main thread only.
class TSHRoom02 : public TGVGameObject
{
public:
  TSHRoom02();
  ~TSHRoom02() override;

  int GetObjectID() const override { return kObjRoom; }
  void Init() override;
  void SetTint(TColor tint) override;
  void setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  // Every sprite in member order.
  std::vector<boost::shared_ptr<TSprite>> Sprites() const;

  boost::shared_ptr<TSprite> mBackgroundTop;
  TSHRoomParts mParts;
};

#endif
