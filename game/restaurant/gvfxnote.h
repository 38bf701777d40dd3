#ifndef GASTROVA_RESTAURANT_GVFXNOTE_H
#define GASTROVA_RESTAURANT_GVFXNOTE_H

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "restaurant/gveffectcurve.h"

class TSprite;

// A music note rising from the playing jukebox along "config/curves/fx_note.xml", whose
// positions are screen coordinates, drifting sideways at its own constant speed below
// kMaxDrift pixels a second, left or right alike. Made with new by the jukebox and
// forgotten; it lives in TStorage<TGVFXNote, 0>, walked and pruned by the level. Main
// thread only.
class TGVFXNote
{
public:
  static const char* const kTexture;
  static const char* const kCurveFile;
  static constexpr int kLayer = 900;
  static constexpr float kMaxDrift = 40.0f;

  // Seeded from the platform's generator.
  TGVFXNote();
  virtual ~TGVFXNote();
  virtual void Update();

  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }
  float GetDrift() const { return mDrift; }

private:
  TGVFXNote(const TGVFXNote&) = delete;
  TGVFXNote& operator=(const TGVFXNote&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TGVEffectCurve mCurve;
  float mDrift;
  TRandom mRandom;
  float mElapsed;
};

#endif
