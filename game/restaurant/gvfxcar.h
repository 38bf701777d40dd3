#ifndef GASTROVA_RESTAURANT_GVFXCAR_H
#define GASTROVA_RESTAURANT_GVFXCAR_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A car driving past restaurant 2's window along "config/curves/fx_car.xml": a body and,
// added over it, a mask in the car's colour. Made with new by the room and forgotten; it
// lives in TStorage<TGVFXCar, 0> and asks to go once its curve is complete. Its steps
// come from the game-world timer, so it stands still during a pause. Main thread only.
class TGVFXCar
{
public:
  static const char* const kBodyTexture;
  static const char* const kMaskTexture;
  static const char* const kCurveFile;
  static constexpr int kBodyLayer = 5;
  static constexpr int kMaskLayer = 6;
  // The curve's off_x is the car's left edge plus this.
  static constexpr float kOffset = 100.0f;
  static constexpr float kRoadY = -5.0f;

  explicit TGVFXCar(TColor colour);
  virtual ~TGVFXCar();
  virtual void Update();

  boost::shared_ptr<TSprite> GetBody() const { return mBody; }
  boost::shared_ptr<TSprite> GetMask() const { return mMask; }

private:
  TGVFXCar(const TGVFXCar&) = delete;
  TGVFXCar& operator=(const TGVFXCar&) = delete;

  void Place(float y);

  boost::shared_ptr<TSprite> mBody;
  boost::shared_ptr<TSprite> mMask;
  TGVEffectCurve mCurve;
};

#endif
