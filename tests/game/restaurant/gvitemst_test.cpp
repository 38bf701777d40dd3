/*
 * Checks the stations that offer items and the places that hold one, both built from small XML
 * layouts registered by the fixtures. A dispenser takes a station number and an item code, which
 * together select its layout element. A visit goes through AquireItem, which gets both hands and a
 * flag for only predicting the outcome; centre dispensers answer it by passing an order to their
 * linked objects. An item place keeps its product in its graphic, so its tests compare the two and
 * then cover placement, hits and handing over to a replacement.
 */
#include <memory>

#include <gtest/gtest.h>

#include "centretable.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvitem.h"
#include "restaurant/gvitemplace.h"
#include "restaurant/gvitemst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRecordingObject;
using restauranttest::TRestaurantFixture;

class GVItemStTest : public TRestaurantFixture
{
protected:
  // The layouts have to be registered before a test builds a station, since the constructor
  // already yields the position and layer. The fruit elements share one bbox, while snack_bottom
  // carries its attributes on the top element itself.
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document("config/%d/o_main_center.xml", restauranttest::kMainCentre);
    Document("config/%d/o_fruits.xml", R"(
      <fruits>
        <fruit201 pos_x="100" pos_y="400" control_pnt_x="6" control_pnt_y="25" layer="12"
                  pointer1_off_x="5" pointer1_off_y="-20" pointer1_layer_off="2"/>
        <fruit202 pos_x="150" pos_y="400" control_pnt_x="9" control_pnt_y="25" layer="12"/>
        <fruit102 pos_x="120" pos_y="410" control_pnt_x="7" control_pnt_y="25" layer="13"/>
        <bbox a="-20" b="-20" c="20" d="-20" e="0" f="0" g="20" h="20" i="-20" j="20"/>
      </fruits>)");
    Document("config/%d/o_snack_bottom.xml", R"(
      <snack_bottom pos_x="600" pos_y="420" control_pnt_x="37" control_pnt_y="26" layer="14">
        <bbox a="0" b="0" c="30" d="0" e="30" f="30" g="0" h="30"/>
      </snack_bottom>)");
  }
};

// A visit to every ordinary dispenser: the waitress takes what it offers, as often as
// she likes, and nothing she carries is touched.
TEST_F(GVItemStTest, OrdinaryDispensersOfferTheirItemForever)
{
  // Walking the kKinds table means a newly added kind is tested here without further edits.
  for (int k = 0; k < TGVItemSt::kKindCount; ++k)
  {
    const int code = TGVItemSt::kKinds[k].code;
    // The two centre products are ordered through linked objects instead, so the expectations
    // below would not hold for them.
    if (code == TGVItemCodes::kItemCentre1 || code == TGVItemCodes::kItemCentre2) continue;
    SCOPED_TRACE(testing::Message() << "code " << code);
    TGVItemSt st(201, code);
    // One hand is left empty, so the false result cannot come from full hands; it must be the same
    // for a prediction and a real visit.
    for (bool test : {true, false})
    {
      sItemInfo first = sItemInfo::Make(6), second = sItemInfo::Empty();
      EXPECT_FALSE(st.AquireItem(first, second, test));
      EXPECT_EQ(first.code, 6);
      EXPECT_TRUE(second.IsEmpty());
    }
    EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
    const sItemInfo offered = st.GetItem();
    EXPECT_EQ(offered.code, code);
    EXPECT_EQ(offered.spice, 0);
    EXPECT_FALSE(offered.goodCooking);
    EXPECT_EQ(st.GetObjectID(), kObjItemSt);
  }
}

TEST_F(GVItemStTest, CentreDispenserOrdersFromTheChef)
{
  TGVCook cook;
  TGVItemSt st(101, TGVItemCodes::kItemCentre2);
  // The list holds plain pointers, so the cook is declared before the station and outlives it.
  st.mLinkedObjects.push_back(&cook);
  sItemInfo first = sItemInfo::Make(1100), second = sItemInfo::Make(6);

  // Predicting the visit orders nothing.
  EXPECT_TRUE(st.AquireItem(first, second, true));
  EXPECT_TRUE(cook.GetOrders().empty());

  for (int i = 0; i < cook.GetMaxOrders(); ++i) EXPECT_TRUE(st.AquireItem(first, second, false));
  // The loop ran GetMaxOrders times, so this also fixes the limit at three orders, all for the
  // same product.
  EXPECT_EQ(cook.GetOrders(), std::list<int>(3, TGVItemCodes::kItemCentre2));
  EXPECT_EQ(first.code, 1100);
  EXPECT_EQ(second.code, 6);

  // A full queue takes no order; the visit is dealt with all the same.
  EXPECT_TRUE(st.AquireItem(first, second, false));
  EXPECT_EQ(cook.GetOrders().size(), 3u);
  EXPECT_EQ(first.code, 1100);
}

// The argument of SetItem is ignored: linked objects are offered the station's own code, whatever
// is passed in.
TEST_F(GVItemStTest, SetItemOrdersFromEveryLinkedObject)
{
  TRecordingObject taker, refuser(false);
  TGVItemSt st(101, TGVItemCodes::kItemCentre1);
  EXPECT_TRUE(st.SetItem(sItemInfo::Make(9)));  // nothing linked

  // The null entry must be skipped, and the refusal must not end the round: the taker is listed
  // before and after the refuser and so records 10 twice. One refusal is enough to make the whole
  // result false.
  st.mLinkedObjects = {&taker, nullptr, &refuser, &taker};
  EXPECT_FALSE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(taker.mOffers, (std::vector<int>{10, 10}));
  EXPECT_EQ(refuser.mOffers, std::vector<int>{10});

  st.mLinkedObjects = {&taker};
  EXPECT_TRUE(st.SetItem(sItemInfo::Make(2)));
  EXPECT_EQ(taker.GetItem().code, 10);
  EXPECT_EQ(st.GetItem().code, 10);
}

TEST_F(GVItemStTest, PlacedByItsElement)
{
  TGVItemSt pair(201, TGVItemCodes::kItemFruit1);
  EXPECT_AT(pair.GetPosition(), 100, 400);
  EXPECT_AT(Translation(pair.GetSprite()), 100, 400);
  EXPECT_EQ(pair.GetControlPoint().x, 6);
  EXPECT_EQ(pair.GetControlPoint().y, 25);
  EXPECT_EQ(pair.GetSprite()->mLayer, 12);
  // Base layer 12, one above it for the pointer, plus pointer1_layer_off of 2 gives 15. The
  // position adds the offsets in the same way: 100 + 5 and 400 - 20.
  EXPECT_EQ(pair.mPointerSprite1->mLayer, 12 + 1 + 2);
  EXPECT_AT(Translation(pair.mPointerSprite1), 105, 380);
  EXPECT_TRUE(OnPlayField(pair.GetSprite()));

  // A level with fruit 2 alone builds it as station 102.
  TGVItemSt single(102, TGVItemCodes::kItemFruit2);
  EXPECT_AT(single.GetPosition(), 120, 410);
  EXPECT_EQ(single.GetSprite()->mLayer, 13);

  // The dispensers that exist once read the file's top element.
  TGVItemSt snack(0, TGVItemCodes::kItemSnackBottom);
  EXPECT_AT(snack.GetPosition(), 600, 420);
  EXPECT_EQ(snack.GetControlPoint().x, 37);
}

// The polygon of the file, concave here, placed at each dispenser's own position.
TEST_F(GVItemStTest, HitByItsPolygonUnlessLocked)
{
  TGVItemSt left(201, TGVItemCodes::kItemFruit1);
  TGVItemSt right(202, TGVItemCodes::kItemFruit2);
  struct sCase
  {
    int x, y;
    bool left, right;
  };
  // Points are tested relative to the station. For the left one at (100, 400), the point (115,
  // 400) becomes (15, 0), right of the inner corner at (0, 0) and therefore outside, although a
  // bounding box would include it. The point (79, 390) becomes (-21, -10), one unit past the left
  // edge.
  const sCase cases[] = {
    {100, 390, true, false},  // inside the left one
    {115, 400, false, false}, // in the notch of its polygon
    {100, 410, true, false},
    {150, 390, false, true},
    {125, 395, false, false}, // between the two
    {79, 390, false, false},
  };
  const TDrawSpec spec;
  for (const sCase& c : cases)
  {
    EXPECT_EQ(left.HitTest(TPoint{c.x, c.y}, spec), c.left) << c.x << ", " << c.y;
    EXPECT_EQ(right.HitTest(TPoint{c.x, c.y}, spec), c.right) << c.x << ", " << c.y;
  }
  left.SetLocked(true);
  // The same point hit before locking, so only the lock can explain the miss.
  EXPECT_FALSE(left.HitTest(TPoint{100, 390}, spec));
}

TEST_F(GVItemStTest, CodeWithoutDispenserStaysInert)
{
  TGVRestaurantContract contract;
  std::string log = Logged([&] { EXPECT_EQ(contract.CreateItemSt(101, 6), nullptr); });
  EXPECT_NE(log.find("No dispenser offers item 6"), std::string::npos) << log;

  // Captured and dropped, so that whatever the constructor reports does not clutter the test
  // output.
  testing::internal::CaptureStderr();
  TGVItemSt odd(101, 6);
  testing::internal::GetCapturedStderr();
  // There is no sprite here, so the tint and position calls below must cope with a null one.
  EXPECT_EQ(odd.GetSprite(), nullptr);
  EXPECT_FALSE(odd.HitTest(TPoint{0, 0}, TDrawSpec()));
  odd.SetTint(TColor{1, 0, 0, 1});
  odd.SetPosition(TVec2(5, 5));
  sItemInfo first = sItemInfo::Empty(), second = sItemInfo::Empty();
  EXPECT_FALSE(odd.AquireItem(first, second, false));
}

// Both stations look up fruit203 despite their different codes, so the second lookup must not log
// again. The item code comes from the constructor and survives the missing element.
TEST_F(GVItemStTest, MissingElementReadsAsZerosAndLogsOnce)
{
  std::string log = Logged([] {
    TGVItemSt a(203, TGVItemCodes::kItemFruit1);
    TGVItemSt b(203, TGVItemCodes::kItemFruit2);
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_EQ(a.GetControlPoint().x, 0);
    EXPECT_EQ(a.GetItem().code, TGVItemCodes::kItemFruit1);
  });
  EXPECT_EQ(Count(log, "element fruit203 is missing"), 1) << log;
}

class GVItemPlaceTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document("config/%d/o_main_center.xml", restauranttest::kMainCentre);
  }
};

// The place leaves acceptance to its graphic: a held simple item refuses another until it is
// cleared with the empty item.
TEST_F(GVItemPlaceTest, HoldsWhatItsGraphicHolds)
{
  TGVItemPlace place(101);
  EXPECT_EQ(place.GetObjectID(), kObjItemPlace);
  EXPECT_TRUE(place.GetItem().IsEmpty());
  EXPECT_TRUE(place.SetItem(sItemInfo::Make(TGVItemCodes::kItemCentre1)));
  EXPECT_EQ(place.GetItem().code, 10);
  EXPECT_EQ(place.GetItemGraphic()->GetLayerCode(0), 10);
  // Another product only after the place was emptied.
  EXPECT_FALSE(place.SetItem(sItemInfo::Make(TGVItemCodes::kItemCentre2)));
  EXPECT_EQ(place.GetItem().code, 10);
  EXPECT_TRUE(place.SetItem(sItemInfo::Empty()));
  EXPECT_TRUE(place.SetItem(sItemInfo::Make(TGVItemCodes::kItemCentre2)));
  EXPECT_EQ(place.GetItem().code, 11);

  // The waitress takes through GetItem: the place never acts on her hands.
  sItemInfo first = sItemInfo::Empty(), second = sItemInfo::Make(6);
  EXPECT_FALSE(place.AquireItem(first, second, false));
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(second.code, 6);
}

TEST_F(GVItemPlaceTest, PlacementLayersAndHits)
{
  TGVItemPlace place(101);
  EXPECT_AT(place.GetPosition(), 350, 250);
  EXPECT_EQ(place.GetControlPoint().x, 20);
  place.SetItem(sItemInfo::Make(TGVItemCodes::kItemCentre1));
  EXPECT_AT(Translation(place.GetItemGraphic()->GetLayerSprite(0)), 350, 250);
  EXPECT_EQ(place.GetItemGraphic()->GetLayerSprite(0)->mLayer, 31);
  EXPECT_EQ(place.mPointerSprite1->mLayer, 33);
  // The pointer sits 30 above the place's own position, 250 - 30 = 220.
  EXPECT_AT(Translation(place.mPointerSprite1), 350, 220);

  const TDrawSpec spec;
  // Relative to the place at (350, 250) this is (5, -5), inside the polygon; the next point, at
  // (15, -5), is outside it.
  EXPECT_TRUE(place.HitTest(TPoint{355, 245}, spec));
  EXPECT_FALSE(place.HitTest(TPoint{365, 245}, spec));
  place.SetLocked(true);
  EXPECT_FALSE(place.HitTest(TPoint{355, 245}, spec));
}

// Only the place passed in receives the product, and it keeps the position of its own element
// instead of taking over the old one's.
TEST_F(GVItemPlaceTest, TransferMovesTheProduct)
{
  TGVItemPlace single(101);
  single.SetItem(sItemInfo::Make(TGVItemCodes::kItemCentre2));
  TGVItemPlace first(201), second(202);
  single.TransferState(&first);
  EXPECT_EQ(first.GetItem().code, 11);
  EXPECT_TRUE(second.GetItem().IsEmpty());
  EXPECT_AT(first.GetPosition(), 340, 250);
  // A null replacement has to be tolerated.
  single.TransferState(nullptr);
}

}  // namespace
