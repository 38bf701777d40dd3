/*
 * Shows one noise puff whose growth, fading and movement come from a single curve file. The side
 * picked at construction becomes a factor of 1 or -1 for both offsets and decides the mirror flag.
 * Each Update advances the curve, rewrites the sprite and queues the puff for removal once the
 * curve is complete.
 */
#include "restaurant/gvfxnoise.h"

#include "core/base/mat.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/storage.h"

const char* const TGVFXNoise::kTexture = "customers/noise";
const char* const TGVFXNoise::kCurveFile = "config/curves/fx_noise.xml";

TGVFXNoise::TGVFXNoise(TVec2 position, bool right)
  : mCurve(kCurveFile), mDirection(right ? 1 : -1), mPosition(position)
{
  TStorage<TGVFXNoise, 0>::mHolder.insert(this);
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance()) texture = resources->GetTexture(kTexture);
  mSprite = TSprite::Create(kLayer, texture);
  if (!right) mSprite->mDrawSpec.mFlags |= TDrawSpec::kDrawFlipV;
  UpdateSpriteFromBezier();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->mNeedSort = true;
  }
}

TGVFXNoise::~TGVFXNoise()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFXNoise::UpdateSpriteFromBezier()
{
  const float direction = float(mDirection);
  TDrawSpec& spec = mSprite->mDrawSpec;
  spec.mAlpha = mCurve.Value("alpha");
  TMat3 linear;
  // The scale goes into a fresh matrix and replaces only rows 0 and 1, so it does not build up
  // from frame to frame and leaves the position in row 2 alone.
  linear.Scale(mCurve.Value("scale"));
  spec.mMatrix.row[0] = linear.row[0];
  spec.mMatrix.row[1] = linear.row[1];
  // From position (100, 50), offsets (12, -5) put a right puff at (112, 45) and a left one at (88,
  // 55).
  spec.mMatrix.row[2].x = mPosition.x + direction * mCurve.Value("off_x");
  spec.mMatrix.row[2].y = mPosition.y + direction * mCurve.Value("off_y");
}

void TGVFXNoise::Update()
{
  mCurve.Advance(TGVEffectCurve::FrameStep());
  UpdateSpriteFromBezier();
  if (mCurve.IsComplete()) TStorage<TGVFXNoise, 0>::mRemoveHolder.insert(this);
}
