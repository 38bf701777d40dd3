#include "screens/shcounters.h"

#include "core/gfx/sprite.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"

const char* const TSHCounters::kTextures[3] = {"restaurants/%d/interior/counter1",
                                               "restaurants/%d/interior/upg_counter1",
                                               "restaurants/%d/interior/upg_counter1"};
const char* const TSHCounters::kSecondTextures[3] = {"restaurants/%d/interior/counter2",
                                                     "restaurants/%d/interior/upg_counter2",
                                                     "restaurants/%d/interior/upg_counter2"};

TSHCounters::TSHCounters(int id) : TSHShopObject(id)
{
}

void TSHCounters::SetLayer(int layer)
{
  TSHShopObject::SetLayer(layer);
  mSecond.Place();
}

void TSHCounters::SetPosition(const TVec2& position)
{
  TSHShopObject::SetPosition(position);
  mSecond.Place();
}

void TSHCounters::SetState(int state)
{
  if (state != mState) mSecond.ShowState(state);
  TSHShopObject::SetState(state);
}

void TSHCounters::Init()
{
  TXmlNode* node = Element();
  for (int state = 0; state < 3; ++state) mTextures[state] = Texture(kTextures[state]);
  mSecond.Init(node, kSecondTextures);
  mCost = TSHShopConfig::Cost(node);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TSHCounters::SetTint(TColor tint)
{
  mSecond.SetTint(tint);
  TSHShopObject::SetTint(tint);
}
