#ifndef GASTROVA_RESTAURANT_GVFXBIRD_H
#define GASTROVA_RESTAURANT_GVFXBIRD_H

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "restaurant/gvbirdswarm.h"

class TAnimatedSprite;

// One bird at restaurant 2's window: it pecks on its perch and, after each peck, takes off
// with the chance of "fly_prob" ("config/2/bird.xml") for a free neighbouring perch of the
// swarm, flying at a speed drawn between "speed_min" and "speed_max" pixels a second. Made
// with new by the room and forgotten; it lives in TStorage<TGVFXBird, 0>, which the room
// walks, prunes and empties. Its steps come from the game-world timer. Main thread only.
class TGVFXBird
{
public:
  static const char* const kConfigFile;
  static const char* const kTexture;
  static constexpr int kLayer = 3;

  enum eState
  {
    kPecking = 0,
    kMoving = 1,
    kNoState = 2,
  };

  TGVFXBird();
  virtual ~TGVFXBird();
  virtual void Update();

  void SetState(int state);
  void SetPosition(TVec2 position);

  int GetState() const { return mState; }
  const str& GetAnimation() const { return mAnimation; }
  const TVec2& GetPosition() const { return mPosition; }
  const BirdSwarm::sBirdPlace& GetFrom() const { return mFrom; }
  const BirdSwarm::sBirdPlace& GetTo() const { return mTo; }
  float GetSpeed() const { return mSpeed; }
  float GetFlyProbability() const { return mFlyProb; }
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }

private:
  TGVFXBird(const TGVFXBird&) = delete;
  TGVFXBird& operator=(const TGVFXBird&) = delete;

  float Uniform();
  // "Up"/"Down" then "Left"/"Right" of the flight from mFrom to mTo.
  str Direction() const;
  bool AnimationDone() const;

  boost::shared_ptr<TAnimatedSprite> mSprite;
  TVec2 mPosition;
  BirdSwarm::sBirdPlace mFrom;
  BirdSwarm::sBirdPlace mTo;
  int mState;
  str mAnimation;
  TRandom mRandom;
  float mSpeedMax;
  float mSpeedMin;
  float mSpeed;
  float mFlyProb;
  float mDistance;
};

#endif
