/*
 * Moves and fades one heart sprite along the curve file its maker chose. The constructor registers
 * the heart and places its sprite. Each Update then advances the curve, copies its values to the
 * sprite and, at the end, queues the heart for removal.
 */
#include "restaurant/gvfxhippieheart.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/storage.h"

const char* const TGVFXHippieHeart::kTexture = "customers/hippie_heart";

TGVFXHippieHeart::TGVFXHippieHeart(TVec2 position, str curveFile) : mCurve(curveFile), mPosition(position)
{
  TStorage<TGVFXHippieHeart, 0>::mHolder.insert(this);
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance()) texture = resources->GetTexture(kTexture);
  mSprite = TSprite::Create(kLayer, texture);
  // Applied before the sprite joins the holder, so it enters with the curve's first position and
  // alpha rather than its defaults.
  UpdateSpriteFromBezier();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->mNeedSort = true;
  }
}

TGVFXHippieHeart::~TGVFXHippieHeart()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFXHippieHeart::UpdateSpriteFromBezier()
{
  mSprite->mDrawSpec.mAlpha = mCurve.Value("alpha");
  mSprite->mDrawSpec.mMatrix.row[2].x = mPosition.x + mCurve.Value("off_x");
  mSprite->mDrawSpec.mMatrix.row[2].y = mPosition.y + mCurve.Value("off_y");
}

void TGVFXHippieHeart::Update()
{
  mCurve.Advance(TGVEffectCurve::FrameStep());
  UpdateSpriteFromBezier();
  if (mCurve.IsComplete()) TStorage<TGVFXHippieHeart, 0>::mRemoveHolder.insert(this);
}
