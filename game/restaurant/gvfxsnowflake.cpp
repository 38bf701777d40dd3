/*
 * Sends one flake along a fixed curve that is turned about a centre, so flakes made with different
 * angles spread out in different directions from the same file. The constructor registers the
 * flake and adds its sprite, still transparent. Each Update advances the curve, sets position,
 * alpha and scale from it, and queues the flake for removal at the end.
 */
#include "restaurant/gvfxsnowflake.h"

#include <cmath>

#include "core/base/mat.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/storage.h"

const char* const TGVFXSnowflake::kTexture = "restaurants/snow";
const char* const TGVFXSnowflake::kCurveFile = "config/curves/fx_snowflake.xml";

TGVFXSnowflake::TGVFXSnowflake(TVec2 centre, float angle) : mCurve(kCurveFile), mCentre(centre), mAngle(angle)
{
  TStorage<TGVFXSnowflake, 0>::mHolder.insert(this);
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance()) texture = resources->GetTexture(kTexture);
  mSprite = TSprite::Create(kLayer, texture);
  // Keeps the flake unseen until the first Update has placed it.
  mSprite->mDrawSpec.mAlpha = 0.0f;
  mSprite->mDrawSpec.mBlendMode = TRenderer::kBlendAdditive;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVFXSnowflake::~TGVFXSnowflake()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFXSnowflake::Update()
{
  mCurve.Advance(TGVEffectCurve::FrameStep());
  const float px = mCurve.Value("posX");
  const float py = mCurve.Value("posY");
  const float c = std::cos(mAngle), s = std::sin(mAngle);
  TDrawSpec& spec = mSprite->mDrawSpec;
  // Turns the curve's point by the angle before adding the centre. Angle 0 leaves it as it is, and
  // a quarter turn takes (10, 0) to (0, -10).
  spec.mMatrix.row[2].x = mCentre.x + px * c + py * s;
  spec.mMatrix.row[2].y = mCentre.y - px * s + py * c;
  spec.mAlpha = mCurve.Value("alpha");
  TMat3 linear;
  linear.Scale(mCurve.Value("scale"));
  // These rows get the scale alone, so the angle turns the flake's path but not its picture.
  spec.mMatrix.row[0] = linear.row[0];
  spec.mMatrix.row[1] = linear.row[1];
  if (mCurve.IsComplete()) TStorage<TGVFXSnowflake, 0>::mRemoveHolder.insert(this);
}
