/*
 * Drives two sprites, a body and a tinted mask, along one curve. Place gives both the same
 * position, so the mask stays on the body; the constructor places them from the start of the
 * curve, and Update steps on until the curve ends.
 */
#include "restaurant/gvfxcar.h"

#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/storage.h"

const char* const TGVFXCar::kBodyTexture = "restaurants/2/interior/car";
const char* const TGVFXCar::kMaskTexture = "restaurants/2/interior/car_mask";
const char* const TGVFXCar::kCurveFile = "config/curves/fx_car.xml";

namespace {

boost::shared_ptr<TTexture> Texture(const char* name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetTexture(str(name)) : boost::shared_ptr<TTexture>();
}

}  // namespace

TGVFXCar::TGVFXCar(TColor colour) : mCurve(kCurveFile)
{
  TStorage<TGVFXCar, 0>::mHolder.insert(this);
  mBody = TSprite::Create(kBodyLayer, Texture(kBodyTexture));
  mBody->mDrawSpec.mBlendMode = TRenderer::kBlendAlpha;
  mMask = TSprite::Create(kMaskLayer, Texture(kMaskTexture));
  mMask->mDrawSpec.mBlendMode = TRenderer::kBlendAdditive;
  mMask->mDrawSpec.mTint = colour;
  // A step of zero uses up none of the drive, and Place then reads the starting x.
  mCurve.Advance(0.0f);
  Place(0.0f);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mBody);
    holder->AddChild(mMask);
    holder->mNeedSort = true;
  }
}

TGVFXCar::~TGVFXCar()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mBody);
    holder->RemoveChild(mMask);
  }
}

void TGVFXCar::Place(float y)
{
  // An off_x of 250 puts both sprites at x 150.
  const float x = mCurve.Value("off_x") - kOffset;
  for (TSprite* sprite : {mBody.get(), mMask.get()})
  {
    sprite->mDrawSpec.mMatrix.row[2].x = x;
    sprite->mDrawSpec.mMatrix.row[2].y = y;
  }
}

void TGVFXCar::Update()
{
  mCurve.Advance(TGVEffectCurve::FrameStep());
  Place(kRoadY);
  // The car is only noted for removal, so it is not deleted inside its own Update.
  if (mCurve.IsComplete()) TStorage<TGVFXCar, 0>::mRemoveHolder.insert(this);
}
