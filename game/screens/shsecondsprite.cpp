/*
 * Holds three textures and one fixed place for a sprite that its constructor puts on the
 * play-field root and its destructor removes. Init only stores what it reads; ShowState and Place
 * are what change the sprite.
 */
#include "screens/shsecondsprite.h"

#include "core/gfx/sprite.h"
#include "foundation/spriteholder.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopobject.h"

TSHSecondSprite::TSHSecondSprite() : mPosition(0, 0), mLayer(0)
{
  mSprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TSHSecondSprite::~TSHSecondSprite()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TSHSecondSprite::Init(TXmlNode* node, const char* const textures[3])
{
  for (int state = 0; state < 3; ++state) mTextures[state] = TSHShopObject::Texture(textures[state]);
  mPosition = TVec2(TGVObjectConfig::Float(node, "pos_x2"), TGVObjectConfig::Float(node, "pos_y2"));
  mLayer = TGVObjectConfig::Int(node, "layer2");
}

void TSHSecondSprite::ShowState(int state)
{
  // Any state outside 0 to 2 keeps the current texture.
  if (state >= 0 && state < 3) mSprite->SetTexture(mTextures[state]);
}

void TSHSecondSprite::Place()
{
  // Only the translation is written, so the tint survives.
  mSprite->mDrawSpec.mMatrix.row[2].x = mPosition.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = mPosition.y;
  mSprite->SetLayer(mLayer);
  // The layer may have changed, so the root is told to sort again.
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->mNeedSort = true;
}

void TSHSecondSprite::SetTint(const TColor& tint)
{
  mSprite->mDrawSpec.mTint = tint;
}
