#ifndef GASTROVA_SCREENS_SHCOUNTERS_H
#define GASTROVA_SCREENS_SHCOUNTERS_H

#include "screens/shsecondsprite.h"
#include "screens/shshopobject.h"

// The counters upgrade in every restaurant's shop picture: the main counter and the side
// counter, the second placed by "pos_x2", "pos_y2" and "layer2" of its element and kept
// there whatever position or layer the first is given. Its preview already shows the
// upgraded counters. Owned by the upgrade list. Main thread only.
class TSHCounters : public TSHShopObject
{
public:
  static const char* const kTextures[3];
  static const char* const kSecondTextures[3];

  explicit TSHCounters(int id);

  void SetLayer(int layer) override;
  void SetPosition(const TVec2& position) override;
  void SetState(int state) override;
  void Init() override;
  void SetTint(TColor tint) override;

  // Declared after the base, so it leaves the root before the first sprite does.
  TSHSecondSprite mSecond;
};

#endif
