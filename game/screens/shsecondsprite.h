#ifndef GASTROVA_SCREENS_SHSECONDSPRITE_H
#define GASTROVA_SCREENS_SHSECONDSPRITE_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/vec.h"

class TSprite;
class TTexture;
class TXmlNode;

// The second picture of a two-part shop object (the counters, restaurant 2's trees):
// placed once by "pos_x2", "pos_y2" and "layer2" of the object's element and kept there.
// Its sprite is on the play-field root while it lives. Main thread only.
class TSHSecondSprite
{
public:
  TSHSecondSprite();
  ~TSHSecondSprite();

  // Loads the three textures by name pattern and reads the placement from the element.
  void Init(TXmlNode* node, const char* const textures[3]);
  void ShowState(int state);
  // Puts the sprite at its own position and on its own layer.
  void Place();
  void SetTint(const TColor& tint);

  boost::shared_ptr<TTexture> mTextures[3];
  boost::shared_ptr<TSprite> mSprite;
  TVec2 mPosition;
  int mLayer;

private:
  TSHSecondSprite(const TSHSecondSprite&) = delete;
  TSHSecondSprite& operator=(const TSHSecondSprite&) = delete;
};

#endif
