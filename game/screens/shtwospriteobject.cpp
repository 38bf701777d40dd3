/*
 * Drives a second sprite alongside the base object's, passing state and tint to both and placing
 * the second again after a move or layer change.
 */
#include "screens/shtwospriteobject.h"

#include "core/gfx/sprite.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"

TSHTwoSpriteObject::TSHTwoSpriteObject(int id, const char* const textures[3],
                                       const char* const secondTextures[3])
  : TSHShopObject(id),
    mFirstNames(textures),
    mSecondNames(secondTextures)
{
}

void TSHTwoSpriteObject::SetLayer(int layer)
{
  TSHShopObject::SetLayer(layer);
  mSecond.Place();
}

void TSHTwoSpriteObject::SetPosition(const TVec2& position)
{
  TSHShopObject::SetPosition(position);
  mSecond.Place();
}

void TSHTwoSpriteObject::SetState(int state)
{
  // Compared before the base call, which overwrites mState; afterwards the two would be equal and
  // the second sprite would not change.
  if (state != mState) mSecond.ShowState(state);
  TSHShopObject::SetState(state);
}

void TSHTwoSpriteObject::Init()
{
  TXmlNode* node = Element();
  for (int state = 0; state < 3; ++state) mTextures[state] = Texture(mFirstNames[state]);
  // Comes before SetPosition and SetLayer, which both call mSecond.Place.
  mSecond.Init(node, mSecondNames);
  mCost = TSHShopConfig::Cost(node);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TSHTwoSpriteObject::SetTint(TColor tint)
{
  mSecond.SetTint(tint);
  TSHShopObject::SetTint(tint);
}
