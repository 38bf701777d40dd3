#ifndef GASTROVA_SCREENS_SHTWOSPRITEOBJECT_H
#define GASTROVA_SCREENS_SHTWOSPRITEOBJECT_H

#include "screens/shsecondsprite.h"
#include "screens/shshopobject.h"

// A shop object of two pictures (the counters, restaurant 2's trees): the first moves and
// changes layer like the base's, the second stays where "pos_x2", "pos_y2" and "layer2" of
// the element put it, and both show the same state and tint. Owned by the upgrade list.
// Main thread only.
class TSHTwoSpriteObject : public TSHShopObject
{
public:
  void SetLayer(int layer) override;
  void SetPosition(const TVec2& position) override;
  void SetState(int state) override;
  void Init() override;
  void SetTint(TColor tint) override;

  // Declared after the base, so it leaves the root before the first sprite does.
  TSHSecondSprite mSecond;

protected:
  // The name patterns, one per state, outlive the object.
  TSHTwoSpriteObject(int id, const char* const textures[3], const char* const secondTextures[3]);

private:
  const char* const* mFirstNames;
  const char* const* mSecondNames;
};

#endif
