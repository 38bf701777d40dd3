#ifndef GASTROVA_RESTAURANT_GVFXNOISE_H
#define GASTROVA_RESTAURANT_GVFXNOISE_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A noise puff beside a customer making noise, growing and fading along
// "config/curves/fx_noise.xml"; a left puff moves by the negated offsets and is drawn
// mirrored. Made with new by the customer and forgotten; it lives in
// TStorage<TGVFXNoise, 0>, walked and pruned by the level. Main thread only.
class TGVFXNoise
{
public:
  static const char* const kTexture;
  static const char* const kCurveFile;
  static constexpr int kLayer = 900;

  TGVFXNoise(TVec2 position, bool right);
  virtual ~TGVFXNoise();
  virtual void Update();

  void UpdateSpriteFromBezier();
  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }
  int GetDirection() const { return mDirection; }

private:
  TGVFXNoise(const TGVFXNoise&) = delete;
  TGVFXNoise& operator=(const TGVFXNoise&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TGVEffectCurve mCurve;
  int mDirection;
  TVec2 mPosition;
};

#endif
