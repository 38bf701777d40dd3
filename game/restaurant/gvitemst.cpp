/*
 * Builds an endless dispenser from one row of a table that is looked up by the code it offers. The
 * constructor stores the code, Init finds the row, makes the sprite and reads the placement, and
 * the constructor then adds the sprite to the sprite root. A code without a row leaves mSprite
 * null, so the methods that touch the picture check for it. Orders run the other way: AquireItem
 * on a centre product calls SetItem, which passes mItem to the linked objects.
 */
#include "restaurant/gvitemst.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"

// A row with a null parent names a top element that also holds its own bounds. In the other rows
// the numbered element gives the position, while the bounds come from the parent and are shared by
// its stations. A new dispenser code needs a row here, or FindKind returns null for it.
const TGVItemSt::sKind TGVItemSt::kKinds[] = {
  {TGVItemCodes::kItemSnackBottom, "config/%d/o_snack_bottom.xml", nullptr, "snack_bottom", "bbox",
   "restaurants/%d/objects/snack_bottom/station01"},
  {TGVItemCodes::kItemDessert, "config/%d/o_dessert_st.xml", nullptr, "dessert_st", "bbox",
   "restaurants/%d/objects/dessert_st/dessert_st"},
  {TGVItemCodes::kItemCentre1, "config/%d/o_main_center.xml", "main_center", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_center/station01"},
  {TGVItemCodes::kItemCentre2, "config/%d/o_main_center.xml", "main_center", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_center/station02"},
  {TGVItemCodes::kItemLeftRaw1, "config/%d/o_main_left.xml", "main_left", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_left/item_unready01"},
  {TGVItemCodes::kItemLeftRaw2, "config/%d/o_main_left.xml", "main_left", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_left/item_unready02"},
  {TGVItemCodes::kItemLeftRaw3, "config/%d/o_main_left.xml", "main_left", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_left/item_unready03"},
  {TGVItemCodes::kItemRightRaw1, "config/%d/o_main_right.xml", "main_right", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_right/item_unready01"},
  {TGVItemCodes::kItemRightRaw2, "config/%d/o_main_right.xml", "main_right", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_right/item_unready02"},
  {TGVItemCodes::kItemRightRaw3, "config/%d/o_main_right.xml", "main_right", "unready_item", "bbox_unready_item",
   "restaurants/%d/objects/main_right/item_unready03"},
  {TGVItemCodes::kItemFruit1, "config/%d/o_fruits.xml", "fruits", "fruit", "bbox",
   "restaurants/%d/objects/fruits/fruit01"},
  {TGVItemCodes::kItemFruit2, "config/%d/o_fruits.xml", "fruits", "fruit", "bbox",
   "restaurants/%d/objects/fruits/fruit02"},
  {TGVItemCodes::kItemSauce1, "config/%d/o_souses.xml", "souses", "souse", "bbox",
   "restaurants/common/objects/souses/souse01"},
  {TGVItemCodes::kItemSauce2, "config/%d/o_souses.xml", "souses", "souse", "bbox",
   "restaurants/common/objects/souses/souse02"},
};
const int TGVItemSt::kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

const TGVItemSt::sKind* TGVItemSt::FindKind(int code)
{
  // A linear search in which the first matching row wins. The result points into the static table,
  // so nobody has to free it.
  for (const sKind& kind : kKinds)
    if (kind.code == code) return &kind;
  return nullptr;
}

TGVItemSt::TGVItemSt(int stationId, int code) : mStationId(stationId), mBounds()
{
  // Set before Init, which picks the table row by mItem.code.
  mItem = sItemInfo::Make(code);
  Init();
  // Null when Init found no row for the code, and then there is nothing to register.
  if (mSprite)
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVItemSt::~TGVItemSt()
{
  if (mSprite)
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVItemSt::Init()
{
  const sKind* kind = FindKind(mItem.code);
  if (!kind)
  {
    WriteDbg("No dispenser offers item %d; station %d stays without picture and is never hit", mItem.code, mStationId);
    // Leaves before the sprite is made and before a position, control point or layer is set.
    return;
  }
  const str file = TGVObjectConfig::WorldPath(kind->file);
  mSprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mSprite->SetTexture(resources->GetTexture(TGVObjectConfig::WorldPath(kind->texture)));
  TXmlNode* node = nullptr;
  TXmlNode* bounds = nullptr;
  if (kind->parent)
  {
    TXmlNode* parent = TGVObjectConfig::Element(file, kind->parent);
    // The station id completes the element name: a centre dispenser with id 2 reads
    // "unready_item2".
    node = TGVObjectConfig::Child(parent, file, str::getFormatted("%s%d", kind->element, mStationId));
    bounds = TGVObjectConfig::Child(parent, file, kind->bounds);
  }
  else
  {
    node = TGVObjectConfig::Element(file, kind->element);
    bounds = TGVObjectConfig::Child(node, file, kind->bounds);
  }
  InitPointers(node);
  InitBBox(bounds, mBounds);
  // The sprite has to exist by now. With a null mSprite, SetPosition and SetLayer would store the
  // values in the base object and leave the picture where it was created.
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

bool TGVItemSt::IsCentreProduct() const
{
  return mItem.code == TGVItemCodes::kItemCentre1 || mItem.code == TGVItemCodes::kItemCentre2;
}

bool TGVItemSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  return HitBBox(point, GetPosition(), mBounds);
}

void TGVItemSt::SetLayer(int layer)
{
  if (mSprite) mSprite->SetLayer(layer);
  // The base object goes one layer above the picture.
  TGVGameObject::SetLayer(layer + 1);
}

bool TGVItemSt::SetItem(sItemInfo)
{
  // A refusal does not end the loop, so the objects after it still get the order. Null links are
  // skipped and don't count as a refusal, and with no links at all the result is true.
  bool all = true;
  for (TGVGameObject* linked : mLinkedObjects)
    if (linked && !linked->SetItem(mItem)) all = false;
  return all;
}

void TGVItemSt::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  if (!mSprite) return;
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

bool TGVItemSt::AquireItem(sItemInfo&, sItemInfo&, bool test)
{
  // Neither hand is read or changed in any case. The empty item passed below is a mere filler,
  // since SetItem ignores its argument and sends mItem.
  if (!IsCentreProduct()) return false;
  // A full order queue refuses the order; the visit still counts as dealt with.
  if (!test) SetItem(sItemInfo::Empty());
  return true;
}

void TGVItemSt::SetTint(TColor tint)
{
  if (mSprite) mSprite->mDrawSpec.mTint = tint;
}
