#ifndef GASTROVA_SCREENS_SHTREES_H
#define GASTROVA_SCREENS_SHTREES_H

#include "screens/shsecondsprite.h"
#include "screens/shshopobject.h"

// The first decoration of restaurant 2's shop picture: the trees and their shadows, two
// sprites placed like the counters', showing nothing until previewed or owned. Owned by
// the upgrade list. Main thread only.
class TSHTrees : public TSHShopObject
{
public:
  static const char* const kTextures[3];
  static const char* const kSecondTextures[3];

  explicit TSHTrees(int id);

  void SetLayer(int layer) override;
  void SetPosition(const TVec2& position) override;
  void SetState(int state) override;
  void Init() override;
  void SetTint(TColor tint) override;

  TSHSecondSprite mSecond;
};

#endif
