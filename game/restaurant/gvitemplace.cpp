/*
 * Places the table spot from the restaurant's XML and hands item, tint and position calls on to
 * one owned TGVItem. The product is stored in that graphic alone: SetItem and GetItem both go to
 * it, and mItem is not written here after the constructor. A locked place is not hit.
 */
#include "restaurant/gvitemplace.h"

#include "restaurant/gvitem.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVItemPlace::kConfigFile = "config/%d/o_main_center.xml";

TGVItemPlace::TGVItemPlace(int stationId) : mItemGraphic(nullptr), mStationId(stationId), mBounds()
{
  mItem = sItemInfo::Empty();
  // Made before Init runs, because Init ends in SetPosition and SetLayer, which use the graphic
  // without a null check.
  mItemGraphic = new TGVItem;
  Init();
}

TGVItemPlace::~TGVItemPlace()
{
  delete mItemGraphic;
}

void TGVItemPlace::Init()
{
  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* centre = TGVObjectConfig::Element(file, "main_center");
  TXmlNode* node = TGVObjectConfig::Child(centre, file, str::getFormatted("item_place%d", mStationId));
  InitPointers(node);
  InitBBox(TGVObjectConfig::Child(centre, file, "bbox_item_place"), mBounds);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

bool TGVItemPlace::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  return HitBBox(point, GetPosition(), mBounds);
}

void TGVItemPlace::SetLayer(int layer)
{
  mItemGraphic->SetLayer(layer + 1);
  TGVGameObject::SetLayer(layer + 2);
}

bool TGVItemPlace::SetItem(sItemInfo item)
{
  return mItemGraphic->SetItem(item);
}

sItemInfo TGVItemPlace::GetItem()
{
  return mItemGraphic->GetItem();
}

void TGVItemPlace::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  mItemGraphic->SetPosition(position);
}

bool TGVItemPlace::AquireItem(sItemInfo&, sItemInfo&, bool)
{
  return false;
}

void TGVItemPlace::SetTint(TColor tint)
{
  mItemGraphic->SetTint(tint);
}

void TGVItemPlace::TransferState(TGVStation* replacement)
{
  // The replacement's graphic applies its own acceptance rules to the product, and this place
  // keeps its copy until it is destroyed.
  if (replacement) replacement->SetItem(GetItem());
}
