/*
 * Puts a top background in front of the shared furniture in the sprite list. The constructor and
 * destructor both walk Sprites to fill and clear the play-field root, so a new sprite member must
 * be listed there too.
 */
#include "screens/shroom02.h"

#include "core/gfx/sprite.h"
#include "foundation/spriteholder.h"

TSHRoom02::TSHRoom02()
{
  // Has to come first: until Init has run, Sprites holds only null pointers.
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->AddChild(sprite);
}

TSHRoom02::~TSHRoom02()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->RemoveChild(sprite);
}

void TSHRoom02::Init()
{
  mBackgroundTop =
    TSHRoomParts::Make(TSHRoomParts::Interior(), "background_top01", "restaurants/%d/interior/background_top01");
  mParts.Init();
}

std::vector<boost::shared_ptr<TSprite>> TSHRoom02::Sprites() const
{
  std::vector<boost::shared_ptr<TSprite>> sprites{mBackgroundTop};
  for (const boost::shared_ptr<TSprite>& sprite : mParts.Sprites()) sprites.push_back(sprite);
  return sprites;
}

void TSHRoom02::SetTint(TColor tint)
{
  // The background is not one of mParts, so it needs its own tint.
  if (mBackgroundTop) mBackgroundTop->mDrawSpec.mTint = tint;
  mParts.SetTint(tint);
}

void TSHRoom02::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TSHRoomParts::SetParams(interior, element, sprite);
}
