#ifndef GASTROVA_RESTAURANT_GVFXSNOWFLAKE_H
#define GASTROVA_RESTAURANT_GVFXSNOWFLAKE_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A snowflake of a yoghurt station that has just become ready: the curve
// "config/curves/fx_snowflake.xml" turned by the flake's angle around the station, drawn
// additively. Made with new by the station and forgotten; it lives in
// TStorage<TGVFXSnowflake, 0>, walked and pruned by the level. Main thread only.
class TGVFXSnowflake
{
public:
  static const char* const kTexture;
  static const char* const kCurveFile;
  static constexpr int kLayer = 100;

  // angle in radians.
  TGVFXSnowflake(TVec2 centre, float angle);
  virtual ~TGVFXSnowflake();
  virtual void Update();

  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }

private:
  TGVFXSnowflake(const TGVFXSnowflake&) = delete;
  TGVFXSnowflake& operator=(const TGVFXSnowflake&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TGVEffectCurve mCurve;
  TVec2 mCentre;
  float mAngle;
};

#endif
