#ifndef GASTROVA_RESTAURANT_GVFXHUMANOFCROWD_H
#define GASTROVA_RESTAURANT_GVFXHUMANOFCROWD_H

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TAnimatedSprite;

// One member of restaurant 5's studio audience at its seat: standing, then, when an
// applause starts and its draw passes, a pre-applause and one applause, and back to
// standing; while applauding it may throw a hat. The animations "Human0%dStand",
// "Human0%dPreApplause" and "Human0%dApplause" (its type) are in the animated texture
// "restaurants/5/interior/crowd". Made with new by the crowd; it lives in
// TStorage<TGVFXHumanOfCrowd, 0> until its room empties the registry. Main thread only.
class TGVFXHumanOfCrowd
{
public:
  static const char* const kTexture;
  static constexpr int kLayer = 1000;

  enum eState
  {
    kStanding = 0,
    kPreApplause = 1,
    kApplauding = 2,
  };

  TGVFXHumanOfCrowd(TVec2 position, int type);
  virtual ~TGVFXHumanOfCrowd();

  void Update();
  void StartApplause();
  void SpawnHat();

  int GetState() const { return mState; }
  const TVec2& GetPosition() const { return mPosition; }
  const str& GetAnimation() const { return mAnimation; }
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }
  // Reseeds the member's generator: for tests that need a known seed.
  void Seed(unsigned seed) { mRandom.Seed(seed); }

private:
  TGVFXHumanOfCrowd(const TGVFXHumanOfCrowd&) = delete;
  TGVFXHumanOfCrowd& operator=(const TGVFXHumanOfCrowd&) = delete;

  float Uniform();
  void Play(const str& animation);

  boost::shared_ptr<TAnimatedSprite> mSprite;
  str mPreApplause;
  str mApplause;
  str mStand;
  str mAnimation;
  int mState;
  TVec2 mPosition;
  TRandom mRandom;
};

#endif
