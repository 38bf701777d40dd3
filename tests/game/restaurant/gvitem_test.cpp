#include <memory>

#include <gtest/gtest.h>

#include "core/base/mat.h"
#include "restaurant/gvitem.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

class GVItemTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVItem::kConfigFile,
             R"(<items item_0_off_x="1" item_0_off_y="2" item_1_off_x="3" item_1_off_y="4" item_2_off_x="5"
                item_2_off_y="6" item_3_off_x="7" item_3_off_y="8" chili_pos_off_x="-9" chili_pos_off_y="-10"
                item_0_layer_off="0" item_1_layer_off="1" item_2_layer_off="2" item_3_layer_off="3"
                plate_effect_layer_off="4" chili_layer_off="5"/>)");
    mItem.reset(new TGVItem);
  }
  void TearDown() override
  {
    mItem.reset();
    TRestaurantFixture::TearDown();
  }

  void ExpectLayers(int plate, int left, int right, int sauce)
  {
    const int expected[] = {plate, left, right, sauce};
    for (int i = 0; i < TGVItem::kLayerCount; ++i)
    {
      EXPECT_EQ(mItem->GetLayerCode(i), expected[i]) << "layer " << i;
      EXPECT_EQ(mItem->GetLayerSprite(i)->mVisible, expected[i] != 0) << "layer " << i;
    }
  }

  std::unique_ptr<TGVItem> mItem;
};

// What a graphic holding one item does with the next: the rules the waitress's hands,
// the order bubbles and the item places hand over by.
TEST_F(GVItemTest, AcceptanceTable)
{
  struct sCase
  {
    int held;  // given to the empty graphic first (0: none)
    int offered;
    bool accepted;
    int heldAfter;
    int layers[4];
  };
  const sCase cases[] = {
    {0, 1000, true, 1100, {100, 1000, 0, 0}},              // a left product alone gets its plate
    {0, 101100, true, 101100, {100, 1000, 0, 100000}},     // sauce, left product, plate
    {0, 251100, true, 251100, {100, 1000, 50000, 200000}}, // every place filled
    {1100, 11100, true, 11100, {100, 1000, 10000, 0}},     // a dish over a dish adds to it
    {1100, 10000, true, 10100, {100, 1000, 10000, 0}},     // and the plate is added to the code
    {6, 9, false, 6, {6, 0, 0, 0}},                        // nothing over a simple item
    {6, 1000, false, 6, {6, 0, 0, 0}},
    {1100, 9, false, 1100, {100, 1000, 0, 0}},             // nor a simple item over a dish
    {1100, 100, false, 1100, {100, 1000, 0, 0}},
    {0, 100, false, 0, {0, 0, 0, 0}},                      // a bare plate is never shown
    {0, 1, false, 0, {0, 0, 0, 0}},                        // nor the payment
    {0, -5, false, 0, {0, 0, 0, 0}},
    {0, 6, true, 6, {6, 0, 0, 0}},
    {0, 25, true, 25, {25, 0, 0, 0}},
    {6, 0, true, 0, {0, 0, 0, 0}},                         // the empty item clears anything
    {11100, 0, true, 0, {0, 0, 0, 0}},
    {0, 1150, true, 1150, {100, 1000, 0, 0}},              // a remainder is kept, not shown
    {0, 3000, true, 3100, {100, 0, 0, 0}},                 // a component without picture is dropped
    {0, 1000000, true, 1000100, {100, 0, 0, 0}},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "holding " << c.held << ", offered " << c.offered);
    ASSERT_TRUE(mItem->SetItem(sItemInfo::Empty()));
    if (c.held)
    {
      ASSERT_TRUE(mItem->SetItem(sItemInfo::Make(c.held)));
    }
    EXPECT_EQ(mItem->SetItem(sItemInfo::Make(c.offered)), c.accepted);
    EXPECT_EQ(mItem->GetItem().code, c.heldAfter);
    ExpectLayers(c.layers[0], c.layers[1], c.layers[2], c.layers[3]);
  }
}

TEST_F(GVItemTest, ChiliMarkerAndPlateEffect)
{
  EXPECT_TRUE(mItem->SetItem(sItemInfo::Make(11100, 2, true)));
  EXPECT_TRUE(mItem->GetChiliMarker()->mVisible);
  EXPECT_TRUE(mItem->GetPlateEffect()->mVisible);
  EXPECT_EQ(mItem->GetItem().spice, 2);
  EXPECT_TRUE(mItem->GetItem().goodCooking);

  // The plate effect belongs to dishes: a simple item never shows it, spice or not.
  mItem->SetItem(sItemInfo::Empty());
  EXPECT_TRUE(mItem->SetItem(sItemInfo::Make(6, 1, true)));
  EXPECT_FALSE(mItem->GetPlateEffect()->mVisible);
  EXPECT_TRUE(mItem->GetChiliMarker()->mVisible);

  // The empty item with spice hides everything and is held as given.
  EXPECT_TRUE(mItem->SetItem(sItemInfo{2, false, 0}));
  ExpectLayers(0, 0, 0, 0);
  EXPECT_FALSE(mItem->GetChiliMarker()->mVisible);
  EXPECT_EQ(mItem->GetItem().spice, 2);

  // A refused offer leaves the markers alone too.
  mItem->SetItem(sItemInfo::Empty());
  mItem->SetItem(sItemInfo::Make(1100, 1, true));
  EXPECT_FALSE(mItem->SetItem(sItemInfo::Make(9, 0, false)));
  EXPECT_TRUE(mItem->GetChiliMarker()->mVisible);
  EXPECT_TRUE(mItem->GetPlateEffect()->mVisible);
}

TEST_F(GVItemTest, HiddenAndShownAgain)
{
  mItem->SetItem(sItemInfo::Make(101100, 1, true));
  mItem->SetVisible(false);
  EXPECT_TRUE(mItem->GetItem().IsEmpty());
  ExpectLayers(0, 0, 0, 0);
  EXPECT_FALSE(mItem->GetChiliMarker()->mVisible);
  mItem->SetVisible(true);
  EXPECT_EQ(mItem->GetItem().code, 101100);
  ExpectLayers(100, 1000, 0, 100000);
  EXPECT_TRUE(mItem->GetChiliMarker()->mVisible);
  EXPECT_TRUE(mItem->GetPlateEffect()->mVisible);

  // Shown without having been hidden, it shows the empty remembered item.
  TGVItem fresh;
  fresh.SetItem(sItemInfo::Make(6));
  fresh.SetVisible(true);
  EXPECT_TRUE(fresh.GetItem().IsEmpty());
}

TEST_F(GVItemTest, PlacementFromItsOffsets)
{
  mItem->SetItem(sItemInfo::Make(251100, 1, true));
  mItem->SetPosition(TVec2(100, 200));
  EXPECT_AT(Translation(mItem->GetLayerSprite(0)), 101, 202);
  EXPECT_AT(Translation(mItem->GetLayerSprite(1)), 103, 204);
  EXPECT_AT(Translation(mItem->GetLayerSprite(2)), 105, 206);
  EXPECT_AT(Translation(mItem->GetLayerSprite(3)), 107, 208);
  EXPECT_AT(Translation(mItem->GetPlateEffect()), 101, 202);
  EXPECT_AT(Translation(mItem->GetChiliMarker()), 91, 190);
  // Only the sprites move.
  EXPECT_AT(mItem->GetPosition(), 0, 0);

  mItem->SetLayer(50);
  for (int i = 0; i < TGVItem::kLayerCount; ++i) EXPECT_EQ(mItem->GetLayerSprite(i)->mLayer, 50 + i);
  EXPECT_EQ(mItem->GetPlateEffect()->mLayer, 54);
  EXPECT_EQ(mItem->GetChiliMarker()->mLayer, 55);

  // Scale is absolute and keeps the translation.
  mItem->SetScale(0.5f);
  mItem->SetScale(0.5f);
  for (int i = 0; i < TGVItem::kLayerCount; ++i)
  {
    const TMat3& m = mItem->GetLayerSprite(i)->mDrawSpec.mMatrix;
    EXPECT_FLOAT_EQ(m.row[0].x, 0.5f);
    EXPECT_FLOAT_EQ(m.row[1].y, 0.5f);
    EXPECT_FLOAT_EQ(m.row[0].y, 0.0f);
  }
  EXPECT_FLOAT_EQ(mItem->GetChiliMarker()->mDrawSpec.mMatrix.row[0].x, 0.5f);
  EXPECT_AT(Translation(mItem->GetLayerSprite(1)), 103, 204);

  mItem->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(mItem->GetLayerSprite(3)->mDrawSpec.mAlpha, 0.25f);
  EXPECT_FLOAT_EQ(mItem->GetPlateEffect()->mDrawSpec.mAlpha, 0.25f);

  // The tint is the item's, not its markers'.
  mItem->SetTint(TColor{0.5f, 0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(mItem->GetLayerSprite(2)->mDrawSpec.mTint.r, 0.5f);
  EXPECT_FLOAT_EQ(mItem->GetChiliMarker()->mDrawSpec.mTint.r, 1.0f);
}

TEST_F(GVItemTest, SpritesLiveOnThePlayFieldWithTheGraphic)
{
  boost::shared_ptr<TSprite> sprites[] = {mItem->GetLayerSprite(0), mItem->GetLayerSprite(1), mItem->GetLayerSprite(2),
                                          mItem->GetLayerSprite(3), mItem->GetPlateEffect(), mItem->GetChiliMarker()};
  for (const boost::shared_ptr<TSprite>& s : sprites) EXPECT_TRUE(OnPlayField(s));
  EXPECT_FALSE(mItem->HitTest(TPoint{0, 0}, TDrawSpec()));
  mItem.reset();
  for (const boost::shared_ptr<TSprite>& s : sprites) EXPECT_FALSE(OnPlayField(s));

  // A graphic outliving the play field leaves quietly.
  mItem.reset(new TGVItem);
  TSpriteHolder::Delete();
  mItem.reset();
  TSpriteHolder::Create();
}

TEST_F(GVItemTest, WithoutItsConfigurationItReadsZerosAndLogsOnce)
{
  Document(TGVItem::kConfigFile, "<other/>");
  std::string log = Logged([] {
    TGVItem a;
    TGVItem b;
    a.SetItem(sItemInfo::Make(1000));
    a.SetPosition(TVec2(10, 20));
    EXPECT_AT(Translation(a.GetLayerSprite(1)), 10, 20);
    EXPECT_EQ(a.GetItem().code, 1100);
  });
  EXPECT_EQ(Count(log, "config/items.xml: element items is missing"), 1) << log;
}

}  // namespace
