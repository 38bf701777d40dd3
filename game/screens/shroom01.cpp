/*
 * Makes the furniture in Init and puts its sprites on the play-field root; the destructor takes
 * the same list off again. Tint and placement go straight to TSHRoomParts, and a missing root is
 * skipped.
 */
#include "screens/shroom01.h"

#include "foundation/spriteholder.h"

TSHRoom01::TSHRoom01()
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->AddChild(sprite);
}

TSHRoom01::~TSHRoom01()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TSprite>& sprite : Sprites()) holder->RemoveChild(sprite);
}

void TSHRoom01::Init()
{
  mParts.Init();
}

void TSHRoom01::SetTint(TColor tint)
{
  mParts.SetTint(tint);
}

void TSHRoom01::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TSHRoomParts::SetParams(interior, element, sprite);
}
