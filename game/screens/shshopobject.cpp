/*
 * Keeps one sprite in step with an upgrade's look. The constructor puts a sprite without a texture
 * on the sprite holder, Init fills in textures, price, position and layer, and SetState then swaps
 * texture and tint. Init has to come before the first SetState: a repeated state returns early, so
 * a texture loaded afterwards would not be shown.
 */
#include "screens/shshopobject.h"

#include <string>

#include "core/gfx/sprite.h"
#include "foundation/resourcemanager.h"
#include "foundation/shupgrades.h"
#include "foundation/spriteholder.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"

const TColor TSHShopObject::kDimTint = {0.5f, 0.5f, 0.5f, 1.0f};
const TColor TSHShopObject::kPreviewTint = {1.0f, 1.0f, 1.0f, 0.0f};

TSHShopObject::TSHShopObject(int id) : mId(id), mState(kNoLook), mCost(0)
{
  mSprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  // No sort is asked for yet, because Init ends in SetLayer, which asks for one.
  Hand(mSprite, false);
}

TSHShopObject::~TSHShopObject()
{
  TakeBack(mSprite);
}

void TSHShopObject::Update(float dt)
{
  if (mState == kPreview) BlinkUpdate(dt);
}

void TSHShopObject::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->mNeedSort = true;
}

void TSHShopObject::SetPosition(const TVec2& position)
{
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TSHShopObject::SetState(int state)
{
  if (state == mState) return;
  // kNoLook (3) is refused as a target, since it would index past the three textures. As a
  // starting value it differs from 0, so the first SetState(0) gets through.
  if (state < kNotOwned || state > kOwned) return;
  mState = state;
  mSprite->SetTexture(mTextures[state]);
  if (state == kPreview) SetTint(kPreviewTint);
  if (state == kNotOwned) SetTint(kDimTint);
}

void TSHShopObject::Init()
{
  TXmlNode* node = Element();
  // An id outside the table leaves all three textures null.
  if (TSHUpgrades::IsValid(mId))
  {
    mTextures[0] = Texture(TSHUpgrades::msBaseTextures[mId].c_str());
    mTextures[1] = Texture(TSHUpgrades::msBlinkTextures[mId].c_str());
    mTextures[2] = Texture(TSHUpgrades::msUpgradeTextures[mId].c_str());
  }
  mCost = TSHShopConfig::Cost(node);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TSHShopObject::SetTint(TColor tint)
{
  mSprite->mDrawSpec.mTint = tint;
}

TXmlNode* TSHShopObject::Element() const
{
  return TSHShopConfig::Upgrade(mId);
}

boost::shared_ptr<TTexture> TSHShopObject::Texture(const char* pattern)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  if (!resources) return boost::shared_ptr<TTexture>();
  std::string name(pattern);
  const std::string::size_type at = name.find("%d");
  // Only the first "%d" is replaced: in world 2 "a/%d/b" becomes "a/2/b".
  if (at != std::string::npos) name.replace(at, 2, std::to_string(TGVObjectConfig::CurrentWorld()));
  return resources->GetTexture(str(name.c_str()));
}

void TSHShopObject::Hand(const boost::shared_ptr<TSprite>& sprite, bool sort)
{
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!holder) return;
  holder->AddChild(sprite);
  if (sort) holder->mNeedSort = true;
}

void TSHShopObject::TakeBack(const boost::shared_ptr<TSprite>& sprite)
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(sprite);
}
