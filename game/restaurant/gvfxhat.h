#ifndef GASTROVA_RESTAURANT_GVFXHAT_H
#define GASTROVA_RESTAURANT_GVFXHAT_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A hat thrown by an applauding member of the studio audience: after its delay it flies
// from the member along one of "config/curves/fx_hat_%d.xml" (off_x mirrored by its side,
// off_y, and "rotation", a turn added at every step, so it spins) and asks to go once the
// curve is complete, telling the crowd it has landed. Made with new by the member; it
// lives in TStorage<TGVFXHat, 0>, walked and pruned by restaurant 5's room. Main thread
// only.
class TGVFXHat
{
public:
  static constexpr int kLayer = 999;

  TGVFXHat(const str& texture, TVec2 origin, const str& curveFile, int side, float delay);
  virtual ~TGVFXHat();
  virtual void Update();

  void UpdateSpriteFromBezier();

  int GetSide() const { return mSide; }
  float GetDelay() const { return mDelay; }
  const TVec2& GetOrigin() const { return mOrigin; }
  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }

private:
  TGVFXHat(const TGVFXHat&) = delete;
  TGVFXHat& operator=(const TGVFXHat&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TGVEffectCurve mCurve;
  float mDelay;
  int mSide;
  TVec2 mOrigin;
  bool mLanded;
};

#endif
