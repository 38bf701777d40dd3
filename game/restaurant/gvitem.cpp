/*
 * Draws one item as a stack of layer sprites plus a plate effect and a chili mark. Init reads the
 * offsets and layer orders, loads the textures for the current world and creates the sprites, all
 * hidden. SetItem then splits an item code into parts, shows each on its layer and passes the item
 * to the base class, which keeps it. The other setters apply position, order, scale and colour to
 * the sprites whether or not they are visible.
 */
#include "restaurant/gvitem.h"

#include "core/base/mat.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "level/gvitemcodes.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVItem::kConfigFile = "config/items.xml";
const char* const TGVItem::kPlateEffectTexture = "restaurants/plate_effect";
const char* const TGVItem::kChiliTexture = "restaurants/plate_chili_effect";

// The codes Init loads textures for. A part whose code is not listed here cannot be shown:
// SetSimpleItem finds no entry for it and clears the display.
const int TGVItem::kTextureCodes[] = {
  TGVItemCodes::kItemDirtyPlate,  TGVItemCodes::kItemSnackBottom, TGVItemCodes::kItemSnackTop1,
  TGVItemCodes::kItemSnackTop2,   TGVItemCodes::kItemCoffee,      TGVItemCodes::kItemSmoothie1,
  TGVItemCodes::kItemSmoothie2,   TGVItemCodes::kItemDessert,     TGVItemCodes::kItemCentre1,
  TGVItemCodes::kItemCentre2,     TGVItemCodes::kItemLeftRaw1,    TGVItemCodes::kItemLeftRaw2,
  TGVItemCodes::kItemLeftRaw3,    TGVItemCodes::kItemRightRaw1,   TGVItemCodes::kItemRightRaw2,
  TGVItemCodes::kItemRightRaw3,   TGVItemCodes::kItemLeftBurnt1,  TGVItemCodes::kItemLeftBurnt2,
  TGVItemCodes::kItemLeftBurnt3,  TGVItemCodes::kItemRightBurnt1, TGVItemCodes::kItemRightBurnt2,
  TGVItemCodes::kItemRightBurnt3, TGVItemCodes::kItemFruit1,      TGVItemCodes::kItemFruit2,
  TGVItemCodes::kItemPlate,       TGVItemCodes::kItemLeft1,       TGVItemCodes::kItemLeft2,
  TGVItemCodes::kItemLeft3,       TGVItemCodes::kItemRight1,      TGVItemCodes::kItemRight2,
  TGVItemCodes::kItemRight3,      TGVItemCodes::kItemSauce1,      TGVItemCodes::kItemSauce2,
};
const int TGVItem::kTextureCodeCount = int(sizeof(kTextureCodes) / sizeof(kTextureCodes[0]));

namespace {

boost::shared_ptr<TTexture> Texture(const str& name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

// Writes the position row only, so a scale set earlier by SetScale survives a move.
void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

// The places of a dish, from the top, and the layer each goes to.
struct sPlace
{
  int unit;
  int layer;
};
// SetItem takes parts off the code in this order, so larger units must come first; otherwise a
// smaller unit would swallow the value of a larger one.
const sPlace kDishPlaces[] = {
  {TGVItemCodes::kItemSauce1, TGVItem::kLayerSauce},
  {TGVItemCodes::kItemRight1, TGVItem::kLayerRight},
  {TGVItemCodes::kItemLeft1, TGVItem::kLayerLeft},
};

}  // namespace

TGVItem::TGVItem() : mChiliOrder(0), mPlateEffectOrder(0), mRemembered(sItemInfo::Empty())
{
  for (int i = 0; i < kLayerCount; ++i)
  {
    mLayerOrder[i] = 0;
    mLayerCodes[i] = 0;
  }
  // Init creates the sprites, so it must come before SetItem, which hides them, and before they
  // are added to the holder.
  Init();
  SetItem(sItemInfo::Empty());
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (int i = 0; i < kLayerCount + 2; ++i) holder->AddChild(Sprite(i));
}

TGVItem::~TGVItem()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (int i = 0; i < kLayerCount + 2; ++i) holder->RemoveChild(Sprite(i));
  mTextures.clear();
}

// Numbers all the sprites in one row for the loops up to kLayerCount + 2: the layers first, then
// the plate effect at kLayerCount and the chili mark after it.
boost::shared_ptr<TSprite> TGVItem::Sprite(int index) const
{
  if (index < kLayerCount) return mLayers[index];
  return index == kLayerCount ? mPlateEffect : mChili;
}

void TGVItem::Init()
{
  TXmlNode* items = TGVObjectConfig::Element(kConfigFile, "items");
  for (int i = 0; i < kLayerCount; ++i)
  {
    mLayerOffsets[i] = TVec2(TGVObjectConfig::Float(items, str::getFormatted("item_%d_off_x", i).c_str()),
                             TGVObjectConfig::Float(items, str::getFormatted("item_%d_off_y", i).c_str()));
    mLayerOrder[i] = TGVObjectConfig::Int(items, str::getFormatted("item_%d_layer_off", i).c_str());
  }
  mChiliOffset = TVec2(TGVObjectConfig::Float(items, "chili_pos_off_x"), TGVObjectConfig::Float(items, "chili_pos_off_y"));
  mPlateEffectOrder = TGVObjectConfig::Int(items, "plate_effect_layer_off");
  mChiliOrder = TGVObjectConfig::Int(items, "chili_layer_off");

  // The texture names depend on the world, and they are looked up once here, so an item keeps the
  // pictures of the world it was made in.
  const int world = TGVObjectConfig::CurrentWorld();
  for (int i = 0; i < kTextureCodeCount; ++i)
    mTextures[kTextureCodes[i]] = Texture(TGVItemCodes::TextureName(kTextureCodes[i], world));

  for (int i = 0; i < kLayerCount; ++i)
  {
    mLayers[i] = TSprite::Create(0, boost::shared_ptr<TTexture>());
    mLayers[i]->SetVisible(false);
  }
  mPlateEffect = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mPlateEffect->SetTexture(Texture(kPlateEffectTexture));
  mPlateEffect->SetVisible(false);
  mChili = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mChili->SetTexture(Texture(kChiliTexture));
  mChili->SetVisible(false);
}

// Shows one part on one layer and records its code there. An unknown code or a layer out of range
// clears the whole display, not just that layer.
void TGVItem::SetSimpleItem(const int& code, int layer)
{
  std::map<int, boost::shared_ptr<TTexture>>::const_iterator found = mTextures.find(code);
  if (found == mTextures.end() || layer < 0 || layer >= kLayerCount)
  {
    ClearItems();
    return;
  }
  mLayers[layer]->SetTexture(found->second);
  mLayers[layer]->SetVisible(true);
  mLayerCodes[layer] = code;
}

// Clears only what is shown. The item kept by the base class is untouched, which is why SetItem
// still passes the empty item on after calling this.
void TGVItem::ClearItems()
{
  for (int i = 0; i < kLayerCount; ++i)
  {
    mLayers[i]->SetVisible(false);
    mLayerCodes[i] = 0;
  }
  mPlateEffect->SetVisible(false);
  mChili->SetVisible(false);
}

// The empty item is accepted whatever is held. A simple item needs empty hands and goes on the
// plate layer; anything else is treated as a dish and split into parts. Both refusals return
// before a sprite is changed, so a false from them leaves the old item both shown and stored.
bool TGVItem::SetItem(sItemInfo item)
{
  const int held = GetItem().code;
  if (item.code == TGVItemCodes::kItemNone)
  {
    ClearItems();
    return TGVGameObject::SetItem(item);
  }
  if (held == TGVItemCodes::kItemNone && TGVItemCodes::IsSimple(item.code))
  {
    SetSimpleItem(item.code, kLayerPlate);
  }
  else
  {
    // A simple item or a bare plate must be cleared before anything else is shown.
    if (held >= TGVItemCodes::kItemPayment && held <= TGVItemCodes::kItemPlate) return false;
    if (item.code <= TGVItemCodes::kItemPlate) return false;
    int rest = item.code;
    for (const sPlace& place : kDishPlaces)
    {
      if (rest < place.unit) continue;
      // Integer division keeps the whole multiple of the unit: with a unit of 100, a rest of 230
      // gives the part 200 and leaves 30 for the next places. A place without a part leaves its
      // layer as it was.
      const int part = rest / place.unit * place.unit;
      SetSimpleItem(part, place.layer);
      rest -= part;
    }
    // Nothing left over means the code came without a plate, so it is added to what gets stored. A
    // dish that already includes one, such as one put back by SetVisible, leaves a rest and is not
    // given a second.
    if (rest == 0) item.code += TGVItemCodes::kItemPlate;
    SetSimpleItem(TGVItemCodes::kItemPlate, kLayerPlate);
    mPlateEffect->SetVisible(item.goodCooking);
  }
  mChili->SetVisible(item.spice > 0);
  return TGVGameObject::SetItem(item);
}

// Hiding really empties the item, so GetItem reports nothing held until it is shown again. Calls
// should alternate: a second hide in a row would remember the empty item and lose the real one.
void TGVItem::SetVisible(bool visible)
{
  if (!visible)
  {
    mRemembered = GetItem();
    SetItem(sItemInfo::Empty());
  }
  else
  {
    SetItem(mRemembered);
  }
}

// The plate effect shares the plate layer's offset, so the two move together, while the chili mark
// has its own.
void TGVItem::SetPosition(const TVec2& position)
{
  for (int i = 0; i < kLayerCount; ++i) Place(*mLayers[i], position + mLayerOffsets[i]);
  Place(*mPlateEffect, position + mLayerOffsets[kLayerPlate]);
  Place(*mChili, position + mChiliOffset);
}

// Each sprite's order is relative to the given layer: layer 200 with an order of 3 draws at 203.
// The base class gets the plain layer.
void TGVItem::SetLayer(int layer)
{
  mPlateEffect->SetLayer(layer + mPlateEffectOrder);
  mChili->SetLayer(layer + mChiliOrder);
  for (int i = 0; i < kLayerCount; ++i) mLayers[i]->SetLayer(layer + mLayerOrder[i]);
  TGVGameObject::SetLayer(layer);
}

// Replaces the scale instead of multiplying it, so 0.5 set twice is still 0.5. The offsets between
// sprites are not scaled, as row 2 is left alone.
void TGVItem::SetScale(float scale)
{
  TMat3 linear;
  linear.Scale(scale);
  for (int i = 0; i < kLayerCount + 2; ++i)
  {
    TMat3& matrix = Sprite(i)->mDrawSpec.mMatrix;
    matrix.row[0] = linear.row[0];
    matrix.row[1] = linear.row[1];
  }
}

void TGVItem::SetAlpha(float alpha)
{
  for (int i = 0; i < kLayerCount + 2; ++i) Sprite(i)->mDrawSpec.mAlpha = alpha;
}

// Colours the item's layers only; the plate effect and the chili mark keep their own tint, unlike
// in SetAlpha, which covers them too.
void TGVItem::SetTint(TColor tint)
{
  for (int i = 0; i < kLayerCount; ++i) mLayers[i]->mDrawSpec.mTint = tint;
}

// Only visible layers count, so an empty item is never hit, and neither the plate effect nor the
// chili mark widens the area.
bool TGVItem::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  for (int i = 0; i < kLayerCount; ++i)
    if (mLayers[i]->mVisible && mLayers[i]->HitTest(point, spec, -1, -1)) return true;
  return false;
}

// 0 stands both for a layer with nothing on it and for a layer out of range.
int TGVItem::GetLayerCode(int layer) const
{
  return layer >= 0 && layer < kLayerCount ? mLayerCodes[layer] : 0;
}

boost::shared_ptr<TSprite> TGVItem::GetLayerSprite(int layer) const
{
  return layer >= 0 && layer < kLayerCount ? mLayers[layer] : boost::shared_ptr<TSprite>();
}
