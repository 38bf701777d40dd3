/*
 * Moves one bird between perches with a pecking and a moving state. SetState picks the animation
 * and, for a flight, the target, speed and distance; Update waits for a peck to end or steps the
 * flight until the distance is covered. mFrom and mTo describe the current leg, and on landing mTo
 * becomes mFrom. The swarm hands out the perches, and the one left behind is released only on
 * landing.
 */
#include "restaurant/gvfxbird.h"

#include <cmath>

#include "core/app/platform.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "restaurant/gveffectcurve.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/storage.h"

const char* const TGVFXBird::kConfigFile = "config/2/bird.xml";
const char* const TGVFXBird::kTexture = "restaurants/2/interior/bird";

namespace {

// Each difference truncated toward zero, as whole pixels; in floats, so a bird sent far off
// by a damaged file never overflows an int.
float Manhattan(const TVec2& a, const TVec2& b)
{
  return std::fabs(std::trunc(a.x - b.x)) + std::fabs(std::trunc(a.y - b.y));
}

}  // namespace

// Starting in kNoState means a first peck does not count as a landing, so it takes a random
// direction instead of one worked out from mTo, which has no perch yet.
TGVFXBird::TGVFXBird()
  : mFrom{TVec2(), -1}, mTo{TVec2(), -1}, mState(kNoState), mSpeedMax(0.0f), mSpeedMin(0.0f), mSpeed(0.0f),
    mFlyProb(0.0f), mDistance(0.0f)
{
  TXmlNode* node = TGVObjectConfig::Element(str(kConfigFile), "bird");
  mFlyProb = TGVObjectConfig::Float(node, "fly_prob");
  mSpeedMax = TGVObjectConfig::Float(node, "speed_max");
  mSpeedMin = TGVObjectConfig::Float(node, "speed_min");

  if (BirdSwarm* swarm = BirdSwarm::GetInstance()) mFrom = swarm->GetBirdPosition(-1);
  mPosition = mFrom.position;

  TStorage<TGVFXBird, 0>::mHolder.insert(this);
  mSprite = TAnimatedSprite::Create(kLayer);
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mSprite->SetTexture(resources->GetAnimTexture(str(kTexture)));
  SetPosition(mPosition);
  mSprite->SetVisible(true);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);

  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  SetState(mFlyProb > Uniform() ? kMoving : kPecking);
}

TGVFXBird::~TGVFXBird()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

float TGVFXBird::Uniform()
{
  // The factor lies just under 1/2^32, so even the largest 32-bit draw stays below 1 as a float: a
  // fly_prob of 1 always beats the draw and 0 never does.
  return float(double(mRandom.Rand32()) * 2.3283063671497593e-10);
}

str TGVFXBird::Direction() const
{
  // Larger y is down; equal coordinates read as Up and Left.
  str direction = mTo.position.y > mFrom.position.y ? "Down" : "Up";
  direction += mTo.position.x > mFrom.position.x ? "Right" : "Left";
  return direction;
}

bool TGVFXBird::AnimationDone() const
{
  return !mSprite->IsPlaying(-1);
}

void TGVFXBird::SetPosition(TVec2 position)
{
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TGVFXBird::SetState(int state)
{
  mSprite->Stop();
  if (state == kPecking)
  {
    if (mState == kMoving)
    {
      // Direction reads mFrom, so the name is built before mFrom moves on to the landing perch.
      mAnimation = str("Peck") + Direction();
      mFrom = mTo;
    }
    else
    {
      static const char* const kPecks[] = {"PeckUpLeft", "PeckUpRight", "PeckDownLeft", "PeckDownRight"};
      int k = int(4.0 * mRandom.RandDouble());
      // Keeps the index inside the table should the draw be exactly 1.
      if (k > 3) k = 3;
      mAnimation = kPecks[k];
    }
  }
  else if (state == kMoving)
  {
    mSpeed = mSpeedMin + (mSpeedMax - mSpeedMin) * Uniform();
    BirdSwarm* swarm = BirdSwarm::GetInstance();
    mTo = swarm ? swarm->GetBirdPosition(mFrom.node) : BirdSwarm::sBirdPlace{mFrom.position, -1};
    mDistance = Manhattan(mTo.position, mFrom.position);
    if (mTo.node == -1)
    {
      // There is no perch to fly to. Coming from a peck, mState is not kMoving yet, so this
      // becomes another peck on the spot with mFrom unchanged.
      SetState(kPecking);
      return;
    }
    mAnimation = str("Move") + Direction();
  }
  mSprite->Play(mAnimation);
  // Set last, because the branches above test the state being left.
  mState = state;
}

void TGVFXBird::Update()
{
  const float dt = TGVEffectCurve::FrameStep();
  if (mState == kPecking)
  {
    if (!AnimationDone()) return;
    SetState(mFlyProb > Uniform() ? kMoving : kPecking);
  }
  else if (mState == kMoving)
  {
    if (AnimationDone()) mSprite->Play(mAnimation);
    TVec2 way(mTo.position.x - mFrom.position.x, mTo.position.y - mFrom.position.y);
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    if (length > 0.0f)
    {
      // From (0, 0) to (30, 40) the length is 50, so 100 pixels a second for 0.1 s moves the bird
      // by (6, 8). The landing test below uses 30 + 40 = 70 instead of that length.
      mPosition.x += way.x / length * dt * mSpeed;
      mPosition.y += way.y / length * dt * mSpeed;
    }
    SetPosition(mPosition);
    const float travelled = Manhattan(mPosition, mFrom.position);
    if (travelled - mDistance > 0.0f)
    {
      // Has to come before SetState, which overwrites mFrom with the new perch.
      if (BirdSwarm* swarm = BirdSwarm::GetInstance()) swarm->ReleaseNode(mFrom.node);
      SetState(kPecking);
    }
  }
}
