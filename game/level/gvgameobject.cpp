/*
 * Keeps what level objects have in common: a position, a held item and two marker sprites that
 * show the object is waiting for the waitress. The constructor makes both markers hidden and hands
 * them to the sprite root, and the destructor takes them out again. SetPosition and SetLayer carry
 * the markers along, using the offsets that InitPointers reads, so InitPointers has to run before
 * them for the offsets to count. The static helpers convert between grid cells and pixels, and
 * read and test hit polygons.
 */
#include "level/gvgameobject.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "core/io/xmlnode.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"

const char* const TGVGameObject::kPointerTexture = "restaurants/pointer";

namespace {

boost::shared_ptr<TSprite> MakeMarker()
{
  // The texture stays null when there is no resource manager; the sprite is made all the same, so
  // the object's methods can use both markers without a null check.
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance())
    texture = resources->GetTexture(TGVGameObject::kPointerTexture);
  boost::shared_ptr<TSprite> marker = TSprite::Create(0, texture);
  marker->SetVisible(false);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(marker);
  return marker;
}

void PlaceMarker(TSprite& marker, const TVec2& at)
{
  marker.mDrawSpec.mMatrix.row[2].x = at.x;
  marker.mDrawSpec.mMatrix.row[2].y = at.y;
}

float AttributeFloat(TXmlNode* node, const char* name)
{
  return float(atof(node->GetAttribute(name).c_str()));
}

}  // namespace

TGVGameObject::TGVGameObject()
  : mControlPoint{-1, -1},
    mColor(0),
    mPointerLayerOffset1(0),
    mPointerLayerOffset2(0),
    mLocked(false),
    mItem(sItemInfo::Empty()),
    mPointerOn(false)
{
  mPointerSprite1 = MakeMarker();
  mPointerSprite2 = MakeMarker();
}

TGVGameObject::~TGVGameObject()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mPointerSprite1);
    holder->RemoveChild(mPointerSprite2);
  }
  mPointerSprite1.reset();
  mPointerSprite2.reset();
  mLinkedObjects.clear();
}

void TGVGameObject::SetLayer(int layer)
{
  mPointerSprite1->SetLayer(layer + mPointerLayerOffset1);
  mPointerSprite2->SetLayer(layer + mPointerLayerOffset2);
  // The holder keeps its sprites in layer order, so a changed layer has to be flagged for sorting.
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->mNeedSort = true;
}

bool TGVGameObject::SetItem(sItemInfo item)
{
  mItem = item;
  return true;
}

void TGVGameObject::SetPosition(const TVec2& position)
{
  PlaceMarker(*mPointerSprite1, position + mPointerOffset1);
  PlaceMarker(*mPointerSprite2, position + mPointerOffset2);
  mPosition = position;
}

TVec2 TGVGameObject::CalcNetToScreen(const TPoint& cell)
{
  return TVec2(float(cell.x) * kCellSize + kCellSize / 2, float(cell.y) * kCellSize + kCellSize / 2);
}

TPoint TGVGameObject::CalcScreenToNet(const TVec2& point)
{
  // Column 1 has its centre at 1 * 16 + 8 = 24, and (24 - 8) / 16 gives 1 back. The column changes
  // at cell centres: x = 39 gives 31 / 16, cut to 1, and x = 40 gives 2.
  const float half = kCellSize / 2;
  const float scale = 1.0f / kCellSize;
  return TPoint{int32_t((point.x - half) * scale), int32_t((point.y - half) * scale)};
}

void TGVGameObject::InitPointers(TXmlNode* node)
{
  if (!node) return;
  mPointerOffset1 = TVec2(AttributeFloat(node, "pointer1_off_x"), AttributeFloat(node, "pointer1_off_y"));
  mPointerOffset2 = TVec2(AttributeFloat(node, "pointer2_off_x"), AttributeFloat(node, "pointer2_off_y"));
  mPointerLayerOffset1 = atoi(node->GetAttribute("pointer1_layer_off").c_str());
  mPointerLayerOffset2 = atoi(node->GetAttribute("pointer2_layer_off").c_str());
}

void TGVGameObject::SetPointer(bool on)
{
  mPointerOn = on;
  if (on)
  {
    // Each call with true lights the next hidden marker, so an object queued twice shows both; a
    // third call changes nothing.
    if (!mPointerSprite1->mVisible)
      mPointerSprite1->SetVisible(true);
    else if (!mPointerSprite2->mVisible)
      mPointerSprite2->SetVisible(true);
  }
  else
  {
    mPointerSprite1->SetVisible(false);
    mPointerSprite2->SetVisible(false);
  }
}

bool TGVGameObject::HitBBox(const TPoint& point, const TVec2& position, const sBounds& bounds)
{
  // Fewer than three corners enclose no area. Leaving here also keeps an empty list away from
  // std::prev and from the box, which has no values yet.
  if (bounds.mPoints.size() <= 2) return false;
  const float px = float(point.x), py = float(point.y);
  const float ox = position.x, oy = position.y;
  if (py > oy + bounds.mBottom || oy + bounds.mTop > py || ox + bounds.mLeft > px || px > ox + bounds.mRight)
    return false;
  // The shift keeps a point on a corner's row from counting that corner twice.
  const float shift = 0.11111f;
  const float tx = px + shift, ty = py + shift;
  bool inside = false;
  std::list<TVec2>::const_iterator j = std::prev(bounds.mPoints.end());
  for (std::list<TVec2>::const_iterator i = bounds.mPoints.begin(); i != bounds.mPoints.end(); j = i++)
  {
    const float xi = ox + i->x, yi = oy + i->y;
    const float xj = ox + j->x, yj = oy + j->y;
    // One end of the edge is included and the other is not, so level edges are skipped and yj - yi
    // below is never zero.
    if ((yi <= ty && ty < yj) || (yj <= ty && ty < yi))
    {
      // The x where the edge meets the point's row. Each crossing to the left of the point flips
      // the result, so an odd number means inside.
      const float xc = xi + (xj - xi) * (ty - yi) / (yj - yi);
      if (tx > xc) inside = !inside;
    }
  }
  return inside;
}

void TGVGameObject::InitBBox(TXmlNode* node, sBounds& bounds)
{
  if (!node) return;
  node->ResetAttributes();
  str name, value;
  bool first = true;
  while (node->GetNextAttribute(&name, &value))
  {
    const float x = float(atof(value.c_str()));
    if (!node->GetNextAttribute(&name, &value)) break;
    const float y = float(atof(value.c_str()));
    bounds.mPoints.push_back(TVec2(x, y));
    if (first)
    {
      // The first corner seeds all four sides, as the box has no starting values to compare with.
      bounds.mTop = bounds.mBottom = y;
      bounds.mLeft = bounds.mRight = x;
      first = false;
    }
    else
    {
      bounds.mTop = std::min(bounds.mTop, y);
      bounds.mLeft = std::min(bounds.mLeft, x);
      bounds.mRight = std::max(bounds.mRight, x);
      bounds.mBottom = std::max(bounds.mBottom, y);
    }
  }
}
