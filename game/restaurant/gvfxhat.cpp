/*
 * Flies one hat sprite along a curve and keeps the crowd informed of hats in the air. The
 * constructor registers the hat, reports it to the crowd and settles its side before the first
 * placement. Update then waits out the delay, advances the curve and, once at its end, queues the
 * hat for removal and reports the landing.
 */
#include "restaurant/gvfxhat.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/gvfxcrowd.h"
#include "restaurant/storage.h"

namespace {

// Far past the end of any hat's flight: the curve then holds its last value.
const float kLandingProbe = 5000.0f;

}  // namespace

TGVFXHat::TGVFXHat(const str& texture, TVec2 origin, const str& curveFile, int side, float delay)
  : mCurve(curveFile), mDelay(delay), mSide(side), mOrigin(origin), mLanded(false)
{
  TStorage<TGVFXHat, 0>::mHolder.insert(this);
  TGVFXCrowd* crowd = TGVFXCrowd::Current();
  if (crowd) crowd->HatSpawned();
  {
    // A second curve is run to its end to find the landing x, so mCurve stays at its start. With
    // side -1, off_x 200 and origin 300 the hat would land at 100.
    TGVEffectCurve probe(curveFile);
    probe.Advance(kLandingProbe);
    const float landing = float(mSide) * probe.Value("off_x") + mOrigin.x;
    if (crowd) mSide = crowd->AdjustSide(landing, mSide);
  }
  boost::shared_ptr<TTexture> image;
  if (TResourceManager* resources = TResourceManager::GetInstance()) image = resources->GetTexture(texture);
  mSprite = TSprite::Create(kLayer, image);
  UpdateSpriteFromBezier();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->mNeedSort = true;
  }
}

TGVFXHat::~TGVFXHat()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFXHat::UpdateSpriteFromBezier()
{
  mSprite->mDrawSpec.mMatrix.row[2].x = float(mSide) * mCurve.Value("off_x") + mOrigin.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = mCurve.Value("off_y") + mOrigin.y;
  mSprite->mDrawSpec.mMatrix.Rotate(mCurve.Value("rotation"));
}

void TGVFXHat::Update()
{
  const float dt = TGVEffectCurve::FrameStep();
  // A delay of exactly 0 still costs one frame, and the frame that takes it below 0 moves nothing.
  if (mDelay >= 0.0f)
  {
    mDelay -= dt;
  }
  else
  {
    mCurve.Advance(dt);
    UpdateSpriteFromBezier();
  }
  // mLanded keeps a further Update before the removal from reporting the same landing twice.
  if (mCurve.IsComplete() && !mLanded)
  {
    mLanded = true;
    TStorage<TGVFXHat, 0>::mRemoveHolder.insert(this);
    if (TGVFXCrowd* crowd = TGVFXCrowd::Current()) crowd->HatFallenDown();
  }
}
