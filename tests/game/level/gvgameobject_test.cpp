// The level objects base: grid cells, hit polygons as read from XML, pointer markers on the
// play field, the base hand-over, and the item codes every object shares.
#include "level/gvgameobject.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/gfx/sprite.h"
#include "core/io/xmlnode.h"
#include "foundation/spriteholder.h"

namespace {

// The first element of an XML text; the document stays alive with the test.
struct TXml
{
  explicit TXml(const char* text) { doc.ParseString(text); }
  // Rewinds the walk over the children first, so a repeated call gives the first element again and
  // not the next one. Null when the text has no element.
  TXmlNode* First()
  {
    doc.ResetChildren();
    str name;
    TXmlNode* child = nullptr;
    return doc.GetNextChild(&name, &child) ? child : nullptr;
  }
  TXmlNode doc;
};

// Looks for the very same sprite, since shared pointers compare by address; another sprite with
// equal content does not count. A sprite holder must exist when this is called.
bool HasSprite(const boost::shared_ptr<TSprite>& sprite)
{
  const auto& sprites = TSpriteHolder::GetInstance()->mSprites;
  return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

TEST(GVGameObjectGrid, CellsAndScreenPoints)
{
  struct sCase
  {
    int cx, cy;
    float x, y;
  };
  // Cells are 16 pixels wide and the point is the cell's centre: column 19 gives 19 * 16 + 8 =
  // 312, row 14 gives 232. All values are small whole numbers, so the floats can be compared
  // exactly.
  for (const sCase& c : {sCase{0, 0, 8, 8}, sCase{49, 36, 792, 584}, sCase{19, 14, 312, 232}})
  {
    TVec2 p = TGVGameObject::CalcNetToScreen(TPoint{c.cx, c.cy});
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    TPoint back = TGVGameObject::CalcScreenToNet(p);
    EXPECT_EQ(back.x, c.cx);
    EXPECT_EQ(back.y, c.cy);
  }
  // Truncation toward zero: the half cell left of column 0 still falls in it.
  struct sPoint
  {
    float x, y;
    int cx, cy;
  };
  // The values fit (x - 8) / 16 cut toward zero: 23.9 gives 0.99 and stays in column 0, 24 gives
  // exactly 1. For 0 the quotient is -0.5, which rounding down would turn into column -1.
  for (const sPoint& c : {sPoint{8, 8, 0, 0}, sPoint{23.9f, 8, 0, 0}, sPoint{24, 8, 1, 0}, sPoint{0, 0, 0, 0},
                          sPoint{7.9f, 3, 0, 0}, sPoint{799, 599, 49, 36}})
  {
    TPoint cell = TGVGameObject::CalcScreenToNet(TVec2(c.x, c.y));
    EXPECT_EQ(cell.x, c.cx) << c.x;
    EXPECT_EQ(cell.y, c.cy) << c.y;
  }
}

TEST(GVGameObjectBounds, PointInPolygon)
{
  // Corners are read as x, y pairs by the order of the attributes, whatever their names: this
  // square uses x1 to y4, the L below a to l, twelve values for six corners.
  TXml square("<bbox x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"10\" y3=\"10\" x4=\"0\" y4=\"10\"/>");
  TGVGameObject::sBounds box;
  TGVGameObject::InitBBox(square.First(), box);
  ASSERT_EQ(box.mPoints.size(), 4u);
  EXPECT_EQ(box.mTop, 0);
  EXPECT_EQ(box.mLeft, 0);
  EXPECT_EQ(box.mRight, 10);
  EXPECT_EQ(box.mBottom, 10);
  // A concave polygon: an L whose notch (top right) is outside.
  TXml ell("<bbox a=\"0\" b=\"0\" c=\"10\" d=\"0\" e=\"10\" f=\"20\" g=\"30\" h=\"20\" i=\"30\" j=\"30\" k=\"0\" l=\"30\"/>");
  TGVGameObject::sBounds shape;
  TGVGameObject::InitBBox(ell.First(), shape);
  ASSERT_EQ(shape.mPoints.size(), 6u);

  struct sCase
  {
    const TGVGameObject::sBounds* bounds;
    int x, y;
    bool hit;
  };
  // Where the shape stands on the screen. Its corners are relative to this point, so a hit at 105,
  // 105 is tested as 5, 5.
  const TVec2 at(100, 100);
  // The L's box spans 0 to 30 both ways, so 125, 105, tested as 25, 5, lies within the box and
  // only the polygon test can turn it down. The square's 111, 105 already fails on the box, as 11
  // is past 10.
  const sCase cases[] = {
    {&box, 105, 105, true},
    // Passes the box, but the shifted point lies beyond the far edges.
    {&box, 110, 110, false},
    {&box, 100, 100, true},
    {&box, 111, 105, false},
    {&box, 99, 105, false},
    {&box, 105, 111, false},
    {&shape, 105, 105, true},
    {&shape, 125, 105, false},
    {&shape, 125, 125, true},
    {&shape, 105, 125, true},
  };
  for (const sCase& c : cases)
    EXPECT_EQ(TGVGameObject::HitBBox(TPoint{c.x, c.y}, at, *c.bounds), c.hit) << c.x << ", " << c.y;
}

TEST(GVGameObjectBounds, OddAndShortAttributeLists)
{
  // Five attributes: the trailing odd one is dropped.
  TXml five("<bbox a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\"/>");
  TGVGameObject::sBounds bounds;
  TGVGameObject::InitBBox(five.First(), bounds);
  // Five values make two whole pairs, 1, 2 and 3, 4; the 5 has no partner and adds no corner.
  ASSERT_EQ(bounds.mPoints.size(), 2u);
  EXPECT_EQ(bounds.mPoints.back().x, 3);
  EXPECT_EQ(bounds.mPoints.back().y, 4);
  // Two corners are never hit, even on them.
  EXPECT_FALSE(TGVGameObject::HitBBox(TPoint{1, 2}, TVec2(), bounds));
  TGVGameObject::sBounds none;
  TXml one("<bbox a=\"1\"/>");
  // A single value makes no pair, so the list stays empty, and the hit test below has to cope with
  // a shape without corners.
  TGVGameObject::InitBBox(one.First(), none);
  EXPECT_TRUE(none.mPoints.empty());
  EXPECT_FALSE(TGVGameObject::HitBBox(TPoint{0, 0}, TVec2(), none));
  // A missing element reads nothing and breaks nothing.
  TGVGameObject::InitBBox(nullptr, none);
  EXPECT_TRUE(none.mPoints.empty());
}

TEST(GVGameObjectBounds, SecondReadAppendsAndRestartsTheBox)
{
  TGVGameObject::sBounds bounds;
  TXml first("<bbox a=\"0\" b=\"0\" c=\"50\" d=\"50\"/>");
  TXml second("<bbox a=\"10\" b=\"12\" c=\"20\" d=\"30\" e=\"15\" f=\"40\"/>");
  TGVGameObject::InitBBox(first.First(), bounds);
  TGVGameObject::InitBBox(second.First(), bounds);
  // Two corners from the first read and three from the second. The box covers the second read
  // alone: left is 10 and not 0, right is 20 and not 50.
  EXPECT_EQ(bounds.mPoints.size(), 5u);
  EXPECT_EQ(bounds.mLeft, 10);
  EXPECT_EQ(bounds.mTop, 12);
  EXPECT_EQ(bounds.mRight, 20);
  EXPECT_EQ(bounds.mBottom, 40);
}

// Every object puts its two markers into the one global sprite holder, so the holder must exist
// before an object is made. A new one for each test keeps sprites of earlier tests out of the
// searches.
class GVGameObjectMarkers : public ::testing::Test
{
protected:
  void SetUp() override { TSpriteHolder::Create(); }
  void TearDown() override { TSpriteHolder::Delete(); }
};

TEST_F(GVGameObjectMarkers, MadeHiddenOnThePlayField)
{
  TGVGameObject object;
  EXPECT_EQ(object.GetControlPoint().x, -1);
  EXPECT_EQ(object.GetControlPoint().y, -1);
  EXPECT_EQ(object.GetColor(), 0);
  EXPECT_FALSE(object.mPointerSprite1->mVisible);
  EXPECT_FALSE(object.mPointerSprite2->mVisible);
  // Hidden markers are still in the holder: showing one only flips its visible flag and does not
  // add it.
  EXPECT_TRUE(HasSprite(object.mPointerSprite1));
  EXPECT_TRUE(HasSprite(object.mPointerSprite2));
  EXPECT_EQ(object.GetObjectID(), kObjBase);
}

TEST_F(GVGameObjectMarkers, OneMorePerQueueingBothHiddenOnRelease)
{
  TGVGameObject object;
  object.SetPointer(true);
  EXPECT_TRUE(object.mPointerSprite1->mVisible);
  EXPECT_FALSE(object.mPointerSprite2->mVisible);
  object.SetPointer(true);
  // A third queueing finds both markers already shown and must leave them so.
  object.SetPointer(true);
  EXPECT_TRUE(object.mPointerSprite1->mVisible);
  EXPECT_TRUE(object.mPointerSprite2->mVisible);
  EXPECT_TRUE(object.GetPointer());
  // One release clears everything at once, however many times the pointer was set; it does not
  // step back by one marker.
  object.SetPointer(false);
  EXPECT_FALSE(object.mPointerSprite1->mVisible);
  EXPECT_FALSE(object.mPointerSprite2->mVisible);
  EXPECT_FALSE(object.GetPointer());
}

TEST_F(GVGameObjectMarkers, FollowOffsetsFromXml)
{
  // The y offset of marker 2 is left out on purpose, to check the default further down.
  TXml node("<st pointer1_off_x=\"5\" pointer1_off_y=\"-7.5\" pointer2_off_x=\"20\" pointer1_layer_off=\"3\" "
            "pointer2_layer_off=\"-1\"/>");
  TGVGameObject object;
  object.InitPointers(node.First());
  // Cleared by hand, so that the true read after SetLayer can only have come from that call.
  // Without a new sort the changed layers would not affect the drawing order.
  TSpriteHolder::GetInstance()->mNeedSort = false;
  object.SetLayer(100);
  EXPECT_TRUE(TSpriteHolder::GetInstance()->mNeedSort);
  // Each marker's layer is the object's layer plus its own offset: 100 + 3 and 100 - 1.
  EXPECT_EQ(object.mPointerSprite1->mLayer, 103);
  EXPECT_EQ(object.mPointerSprite2->mLayer, 99);
  object.SetPosition(TVec2(200, 300));
  EXPECT_EQ(object.GetPosition().x, 200);
  // Row 2 of the matrix holds the translation, here position plus offset: 200 + 5 and 300 - 7.5.
  EXPECT_EQ(object.mPointerSprite1->mDrawSpec.mMatrix.row[2].x, 205);
  EXPECT_EQ(object.mPointerSprite1->mDrawSpec.mMatrix.row[2].y, 292.5f);
  // The absent y offset of marker 2 reads as 0.
  EXPECT_EQ(object.mPointerSprite2->mDrawSpec.mMatrix.row[2].x, 220);
  EXPECT_EQ(object.mPointerSprite2->mDrawSpec.mMatrix.row[2].y, 300);
}

TEST_F(GVGameObjectMarkers, DestructionLeavesThePlayFieldAndSurvivesItsEnd)
{
  // Held outside the block, so the sprite outlives its object and can still be searched for; gone
  // from the holder must not be mistaken for merely freed.
  boost::shared_ptr<TSprite> marker;
  {
    TGVGameObject object;
    marker = object.mPointerSprite1;
  }
  EXPECT_FALSE(HasSprite(marker));
  // An object that outlives the holder: its destructor runs when there is no play field left to
  // take the markers from, and must not fail on that.
  TGVGameObject* late = new TGVGameObject;
  TSpriteHolder::Delete();
  delete late;
  // Made again so that TearDown has a holder to delete.
  TSpriteHolder::Create();
}

TEST_F(GVGameObjectMarkers, BaseHandOver)
{
  TGVGameObject object;
  EXPECT_TRUE(object.GetItem().IsEmpty());
  sItemInfo dish = sItemInfo::Make(11100, 2, true);
  EXPECT_TRUE(object.SetItem(dish));
  EXPECT_EQ(object.GetItem().code, 11100);
  EXPECT_EQ(object.GetItem().spice, 2);
  EXPECT_TRUE(object.GetItem().goodCooking);
  sItemInfo first = sItemInfo::Make(6), second = sItemInfo::Empty();
  // The base class takes nothing over: it answers false and leaves the offered item as it was. Its
  // hit test likewise reports no hit.
  EXPECT_FALSE(object.AquireItem(first, second, false));
  EXPECT_EQ(first.code, 6);
  EXPECT_FALSE(object.HitTest(TPoint{0, 0}, TDrawSpec()));
}

TEST(GVItemCodes, DishesDecodeByDecimalPlace)
{
  struct sCase
  {
    int code, sauce, right, left, plate;
  };
  // Each decimal place is one part, kept at its full value: hundred thousands are the sauce, ten
  // thousands the right item, thousands the left, hundreds the plate. So the parts add up to the
  // code: 225100 is 200000 + 20000 + 5000 + 100.
  const sCase cases[] = {
    {100, 0, 0, 0, 100},
    {1100, 0, 0, 1000, 100},
    {50100, 0, 50000, 0, 100},
    {225100, 200000, 20000, 5000, 100},
    {111100, 100000, 10000, 1000, 100},
    {211000, 200000, 10000, 1000, 0},
  };
  for (const sCase& c : cases)
  {
    TGVItemCodes::sDish dish = TGVItemCodes::Decode(c.code);
    EXPECT_EQ(dish.sauce, c.sauce) << c.code;
    EXPECT_EQ(dish.right, c.right) << c.code;
    EXPECT_EQ(dish.left, c.left) << c.code;
    EXPECT_EQ(dish.plate, c.plate) << c.code;
  }
  // Only a composed code without its plate gets one.
  EXPECT_EQ(TGVItemCodes::WithPlate(211000), 211100);
  // The plate is worth 100, so 1000 becomes 1100, while 1100 already has it and stays. The single
  // item 6 is no composed code and gets none.
  EXPECT_EQ(TGVItemCodes::WithPlate(1000), 1100);
  EXPECT_EQ(TGVItemCodes::WithPlate(1100), 1100);
  EXPECT_EQ(TGVItemCodes::WithPlate(100), 100);
  EXPECT_EQ(TGVItemCodes::WithPlate(6), 6);
  // Both ends of the simple range are tried: 2 and 25 belong to it, 1 just below does not. An
  // empty plate, 100, already counts as a dish.
  EXPECT_TRUE(TGVItemCodes::IsSimple(2));
  EXPECT_TRUE(TGVItemCodes::IsSimple(25));
  EXPECT_FALSE(TGVItemCodes::IsSimple(1));
  EXPECT_FALSE(TGVItemCodes::IsSimple(100));
  EXPECT_TRUE(TGVItemCodes::IsDish(100));
}

TEST(GVItemCodes, Textures)
{
  struct sCase
  {
    int code, world;
    const char* name;
  };
  // The world picks the folder for a restaurant's own items, while plates, coffee and sauces come
  // from the common folder in whichever world. Codes without a picture, here 0, 1, 26 and 3000,
  // give an empty name.
  const sCase cases[] = {
    {2, 3, "restaurants/common/items/dirty_plate01"},
    {3, 1, "restaurants/1/items/snack_bottom01"},
    {6, 2, "restaurants/common/items/coffee01"},
    {11, 4, "restaurants/4/items/mc_item02"},
    {14, 1, "restaurants/1/items/ml_item_raw03"},
    {23, 5, "restaurants/5/items/mr_item_bad03"},
    {25, 1, "restaurants/1/items/fruit02"},
    {100, 1, "restaurants/common/items/empty_plate01"},
    {5000, 2, "restaurants/2/items/ml_item03"},
    {20000, 1, "restaurants/1/items/mr_item02"},
    {200000, 1, "restaurants/common/items/souse02"},
    {1, 1, ""},
    {0, 1, ""},
    {26, 1, ""},
    {3000, 1, ""},
  };
  for (const sCase& c : cases) EXPECT_STREQ(TGVItemCodes::TextureName(c.code, c.world).c_str(), c.name) << c.code;
}

}  // namespace
