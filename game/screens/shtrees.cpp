#include "screens/shtrees.h"

#include "core/gfx/sprite.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"

const char* const TSHTrees::kTextures[3] = {"shop/common/stub", "restaurants/%d/interior/upgrade01",
                                            "restaurants/%d/interior/upgrade01"};
const char* const TSHTrees::kSecondTextures[3] = {"shop/common/stub", "restaurants/%d/interior/tree_shadows",
                                                  "restaurants/%d/interior/tree_shadows"};

TSHTrees::TSHTrees(int id) : TSHShopObject(id)
{
}

void TSHTrees::SetLayer(int layer)
{
  TSHShopObject::SetLayer(layer);
  mSecond.Place();
}

void TSHTrees::SetPosition(const TVec2& position)
{
  TSHShopObject::SetPosition(position);
  mSecond.Place();
}

void TSHTrees::SetState(int state)
{
  if (state != mState) mSecond.ShowState(state);
  TSHShopObject::SetState(state);
}

void TSHTrees::Init()
{
  TXmlNode* node = Element();
  for (int state = 0; state < 3; ++state) mTextures[state] = Texture(kTextures[state]);
  mSecond.Init(node, kSecondTextures);
  mCost = TSHShopConfig::Cost(node);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TSHTrees::SetTint(TColor tint)
{
  mSecond.SetTint(tint);
  TSHShopObject::SetTint(tint);
}
