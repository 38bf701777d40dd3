/*
 * Stacks up to four sprites into one picture of the food and takes it away frame by frame. SetItem
 * checks a code against what is already shown, turns dish parts into one summed code and adds each
 * part's frames to the bites left. The customer then calls SetEatTime and SetEating, and Update
 * counts down and lets Bite remove one frame at a time. The stored item code, the bite count and
 * the visible sprites have to change together, so go through SetItem rather than the helpers.
 */
#include "level/gvplate.h"

#include <cstdlib>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"

namespace {

const char kItemsXml[] = "config/items.xml";

// A dish part: its smallest code, the layer it shows on and the modulus of its place.
struct sPart
{
  int unit;
  int layer;
  int modulus;
};

// Maps a code to its kind of part. The variants of a kind share layer and modulus, so a dish takes
// one left, one right and one sauce at most.
bool PartOf(int code, sPart* part)
{
  switch (code)
  {
    case TGVItemCodes::kItemLeft1:
    case TGVItemCodes::kItemLeft2:
    case TGVItemCodes::kItemLeft3:
      *part = sPart{TGVItemCodes::kItemLeft1, 1, 10000};
      return true;
    case TGVItemCodes::kItemRight1:
    case TGVItemCodes::kItemRight2:
    case TGVItemCodes::kItemRight3:
      *part = sPart{TGVItemCodes::kItemRight1, 2, 100000};
      return true;
    case TGVItemCodes::kItemSauce1:
    case TGVItemCodes::kItemSauce2:
      *part = sPart{TGVItemCodes::kItemSauce1, 3, 1000000};
      return true;
    default:
      return false;
  }
}

int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

}  // namespace

TGVPlate::TGVPlate()
  : mBiteTime(0), mBiteTimer(0), mBitesLeft(0), mEating(false), mFirstEatenLayer(0)
{
  for (int i = 0; i < kLayerCount; ++i)
  {
    mLayerOrderOffsets[i] = 0;
    mFrames[i] = 0;
    mFrameCounts[i] = 0;
  }
  // Init creates the sprites, so it must come before SetItem, which hides them, and before they
  // are added to the holder.
  Init();
  SetItem(0, false);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TAnimatedSprite>& sprite : mSprites) holder->AddChild(sprite);
}

TGVPlate::~TGVPlate()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    for (const boost::shared_ptr<TAnimatedSprite>& sprite : mSprites) holder->RemoveChild(sprite);
}

void TGVPlate::Init()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* items = TConfigReader::Child(resources ? resources->GetXml(kItemsXml) : nullptr, "items", kItemsXml);
  for (int i = 0; i < kLayerCount; ++i)
  {
    str x = str::getFormatted("item_%d_off_x", i), y = str::getFormatted("item_%d_off_y", i);
    str order = str::getFormatted("item_%d_layer_off", i);
    float ox = items ? float(atof(items->GetAttribute(x.c_str()).c_str())) : 0.0f;
    float oy = items ? float(atof(items->GetAttribute(y.c_str()).c_str())) : 0.0f;
    // The offsets shrink with the pictures: an offset of 30 in the file moves the layer by 15.
    mLayerOffsets[i] = TVec2(ox, oy) * kScale;
    mLayerOrderOffsets[i] = items ? TConfigReader::ParseInt(items->GetAttribute(order.c_str())) : 0;
  }

  // The restaurant is read here once, so the plate keeps the pictures of the one current at this
  // moment. In restaurant 3 a left part comes from "restaurants/3/items/", while plates and sauces
  // come from the common folder.
  const int world = CurrentWorld();
  struct sEntry
  {
    int code;
    bool common;
    const char* name;
  };
  // The eaten pictures are animations whose frames are the bites.
  static const sEntry kTable[] = {
    {TGVItemCodes::kItemDirtyPlate, true, "dirty_plate01"}, {TGVItemCodes::kItemCentre1, false, "mc_item_anim01"},
    {TGVItemCodes::kItemCentre2, false, "mc_item_anim02"},  {TGVItemCodes::kItemPlate, true, "empty_plate01"},
    {TGVItemCodes::kItemLeft1, false, "ml_item_anim01"},    {TGVItemCodes::kItemLeft2, false, "ml_item_anim02"},
    {TGVItemCodes::kItemLeft3, false, "ml_item_anim03"},    {TGVItemCodes::kItemRight1, false, "mr_item_anim01"},
    {TGVItemCodes::kItemRight2, false, "mr_item_anim02"},   {TGVItemCodes::kItemRight3, false, "mr_item_anim03"},
    {TGVItemCodes::kItemSauce1, true, "souse01"},           {TGVItemCodes::kItemSauce2, true, "souse02"},
  };
  mTextures.clear();
  if (resources)
  {
    for (const sEntry& entry : kTable)
    {
      str name = entry.common ? str::getFormatted("restaurants/common/items/%s", entry.name)
                              : str::getFormatted("restaurants/%d/items/%s", world, entry.name);
      boost::shared_ptr<TAnimatedTexture> texture = resources->GetAnimTexture(name);
      if (texture) mTextures[entry.code] = texture;
    }
  }

  for (int i = 0; i < kLayerCount; ++i)
  {
    mSprites[i] = TAnimatedSprite::Create(0);
    mSprites[i]->SetVisible(false);
    TMat3& m = mSprites[i]->mDrawSpec.mMatrix;
    // Rows 0 and 1 hold the scale; row 2 holds the place, which SetPosition fills in without
    // touching the scale.
    m.row[0] = TVec3(kScale, 0, 0);
    m.row[1] = TVec3(0, kScale, 0);
  }
}

void TGVPlate::SetPosition(const TVec2& position)
{
  for (int i = 0; i < kLayerCount; ++i)
  {
    TMat3& m = mSprites[i]->mDrawSpec.mMatrix;
    m.row[2].x = position.x + mLayerOffsets[i].x;
    m.row[2].y = position.y + mLayerOffsets[i].y;
  }
}

void TGVPlate::SetLayer(int layer)
{
  for (int i = 0; i < kLayerCount; ++i) mSprites[i]->SetLayer(layer + mLayerOrderOffsets[i]);
  TGVGameObject::SetLayer(layer);
}

void TGVPlate::ClearItems()
{
  for (const boost::shared_ptr<TAnimatedSprite>& sprite : mSprites) sprite->SetVisible(false);
  mBitesLeft = 0;
  mEating = false;
}

void TGVPlate::ShowLayer(int layer, const boost::shared_ptr<TAnimatedTexture>& texture)
{
  TAnimatedSprite& sprite = *mSprites[layer];
  // Bite sets the frames by hand, so the sprite must not run its animation by itself.
  sprite.Stop();
  sprite.SetTexture(texture);
  sprite.SetCurrentFrame(0);
  sprite.SetVisible(true);
  mFrames[layer] = 0;
  mFrameCounts[layer] = texture->GetNumFrames();
}

void TGVPlate::SetSimpleItem(const int& code, int layer)
{
  std::map<int, boost::shared_ptr<TAnimatedTexture>>::const_iterator found = mTextures.find(code);
  if (found == mTextures.end() || layer < 0 || layer >= kLayerCount)
  {
    ClearItems();
    return;
  }
  ShowLayer(layer, found->second);
  // The plate is not food and adds no bites. For the rest each frame is one bite: parts of 4 and 3
  // frames make 7.
  if (code != TGVItemCodes::kItemPlate) mBitesLeft += mFrameCounts[layer];
}

bool TGVPlate::MakeMultilpeItem(int& code, bool withPlate)
{
  // From here on eating starts above layer 0, so the plate stays while the food goes. Simple items
  // lie on layer 0 and need the starting value 0.
  mFirstEatenLayer = 1;
  sPart part;
  if (!PartOf(code, &part)) return false;
  int current = mItem.code;
  // The remainder drops the kinds of higher place; if what is left reaches this kind's smallest
  // code, such a part is already in the sum. This relies on higher kinds adding multiples of the
  // modulus and on lower kinds and the plate together staying below the unit.
  if (current % part.modulus >= part.unit)
  {
    code = current;
    return false;
  }
  // The first part brings the plate along and adds its code to the sum; later parts find a sum
  // above 0 and leave layer 0 alone.
  if (current == 0 && withPlate)
  {
    SetSimpleItem(TGVItemCodes::kItemPlate, 0);
    current += TGVItemCodes::kItemPlate;
  }
  SetSimpleItem(code, part.layer);
  code += current;
  return true;
}

bool TGVPlate::SetItem(int code, bool withPlate)
{
  // The stored code decides what may be added. A simple item needs it to be 0, which SetItem with
  // 0 restores and ClearItems alone does not. A dish part needs 0 or a sum above the plate's code,
  // so a bare plate takes none.
  const int shown = mItem.code;
  if (code == TGVItemCodes::kItemNone)
  {
    ClearItems();
  }
  else if (code == TGVItemCodes::kItemDessert)
  {
    // The dessert has no plate picture: the plate shows nothing while it is eaten.
    ClearItems();
    SetSimpleItem(TGVItemCodes::kItemPlate, 0);
    SetSimpleItem(TGVItemCodes::kItemDessert, 1);
  }
  else if (shown == 0 && code >= TGVItemCodes::kItemDirtyPlate && code <= TGVItemCodes::kItemPlate)
  {
    SetSimpleItem(code, 0);
  }
  else if (code > TGVItemCodes::kItemPlate && (shown == 0 || shown > TGVItemCodes::kItemPlate))
  {
    if (!MakeMultilpeItem(code, withPlate)) return false;
  }
  else
  {
    return false;
  }
  mItem = sItemInfo::Make(code);
  return true;
}

void TGVPlate::SetEatTime(float seconds)
{
  mBiteTime = seconds - kEatTimeMargin;
  // With 4.1 seconds and 8 bites, 4.0 seconds are shared out and each bite takes 0.5. The test
  // also keeps a count of 0 from being a divisor.
  if (mBitesLeft > 1) mBiteTime /= float(mBitesLeft);
  mBiteTimer = mBiteTime;
}

void TGVPlate::Update(float dt)
{
  if (!mEating) return;
  mBiteTimer -= dt;
  if (mBiteTimer > 0) return;
  mBiteTimer = mBiteTime - mBiteTimer;
  --mBitesLeft;
  Bite();
  if (mBitesLeft <= 0) mEating = false;
}

// Eats the lowest visible layer first and returns after one step, so left goes before right and
// right before sauce. A layer of 3 frames shows frame 1, then frame 2, and is hidden by the third
// bite, which matches the 3 bites counted for it.
void TGVPlate::Bite()
{
  for (int i = mFirstEatenLayer; i < kLayerCount; ++i)
  {
    TAnimatedSprite& sprite = *mSprites[i];
    if (!sprite.mVisible) continue;
    if (mFrames[i] < mFrameCounts[i] - 1)
    {
      sprite.SetCurrentFrame(++mFrames[i]);
    }
    else
    {
      sprite.SetVisible(false);
    }
    return;
  }
}
