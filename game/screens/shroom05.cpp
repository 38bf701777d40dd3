/*
 * Adds the television to the shared furniture and lists it first in Sprites, which the constructor
 * and destructor walk to fill and clear the play-field root.
 */
#include "screens/shroom05.h"

#include "foundation/spriteholder.h"

TSHRoom05::TSHRoom05()
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->AddChild(sprite);
}

TSHRoom05::~TSHRoom05()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->RemoveChild(sprite);
}

void TSHRoom05::Init()
{
  // Made outside mParts, which is why SetTint, passing the colour to mParts alone, does not reach
  // it.
  mTv = TSHRoomParts::Make(TSHRoomParts::Interior(), "tv", "restaurants/%d/interior/tv");
  mParts.Init();
}

std::vector<boost::shared_ptr<TSprite>> TSHRoom05::Sprites() const
{
  std::vector<boost::shared_ptr<TSprite>> sprites{mTv};
  for (const boost::shared_ptr<TSprite>& sprite : mParts.Sprites()) sprites.push_back(sprite);
  return sprites;
}

void TSHRoom05::SetTint(TColor tint)
{
  mParts.SetTint(tint);
}

void TSHRoom05::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TSHRoomParts::SetParams(interior, element, sprite);
}
