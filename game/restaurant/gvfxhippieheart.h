#ifndef GASTROVA_RESTAURANT_GVFXHIPPIEHEART_H
#define GASTROVA_RESTAURANT_GVFXHIPPIEHEART_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A heart rising above a flirting customer along its curve set ("off_x", "off_y",
// "alpha"). Made with new by the customer and forgotten; it lives in
// TStorage<TGVFXHippieHeart, 0>, walked and pruned by the level. Main thread only.
class TGVFXHippieHeart
{
public:
  static const char* const kTexture;
  static constexpr int kLayer = 900;

  TGVFXHippieHeart(TVec2 position, str curveFile);
  virtual ~TGVFXHippieHeart();
  virtual void Update();

  // The curve's channels at the cursor onto the sprite.
  void UpdateSpriteFromBezier();
  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }

private:
  TGVFXHippieHeart(const TGVFXHippieHeart&) = delete;
  TGVFXHippieHeart& operator=(const TGVFXHippieHeart&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TGVEffectCurve mCurve;
  TVec2 mPosition;
};

#endif
