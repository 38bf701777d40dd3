#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "centretable.h"
#include "core/gfx/animatedsprite.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvitemplace.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRecordingObject;
using restauranttest::TRestaurantFixture;

const char kCookSound[] = "audio/sfx/game/cook_pizza.ogg";
const char kReadySound[] = "audio/sfx/game/pizza_station_ready.ogg";

class GVCookTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document("config/%d/o_main_center.xml", restauranttest::kMainCentre);
  }
  void TearDown() override
  {
    mCook.reset();
    mPlaces.clear();
    TRestaurantFixture::TearDown();
  }

  // The chef with places 101, or 201 and 202, linked as the level links them.
  void Make(int places)
  {
    mCook.reset(new TGVCook);
    if (places == 1) mPlaces.emplace_back(new TGVItemPlace(101));
    if (places == 2)
    {
      mPlaces.emplace_back(new TGVItemPlace(201));
      mPlaces.emplace_back(new TGVItemPlace(202));
    }
    for (auto& place : mPlaces) mCook->mLinkedObjects.push_back(place.get());
  }
  void Order(int code) { ASSERT_TRUE(mCook->SetItem(sItemInfo::Make(code))); }
  // Frames of 20 ms until the chef is idle again or the seconds run out.
  void CookFor(float seconds)
  {
    for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) mCook->Update(0.02f);
  }
  void Deliver(int code)
  {
    Order(code);
    mCook->Update(0.02f);
    mCook->Update(10.0f);
    ASSERT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  }
  int On(int place) { return mPlaces[place]->GetItem().code; }

  std::unique_ptr<TGVCook> mCook;
  std::vector<std::unique_ptr<TGVItemPlace>> mPlaces;
};

TEST_F(GVCookTest, CooksOrdersOneAfterTheOther)
{
  Make(1);
  EXPECT_EQ(mCook->GetObjectID(), kObjCook);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  EXPECT_EQ(mCook->GetAnimationName(TGVCook::kCookCooking), "chef/1/work");
  EXPECT_FALSE(mCook->HitTest(TPoint{300, 200}, TDrawSpec()));
  ClearSounds();

  Order(10);
  Order(11);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  mCook->Update(0.02f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  EXPECT_EQ(mCook->GetItem().code, 10);
  EXPECT_FLOAT_EQ(mCook->GetCookTimer(), 2.0f);
  EXPECT_EQ(CountSound(kCookSound), 1);

  // 2 s of cooking: at 1.98 s the product is not done, at 2.0 s it is on the place.
  CookFor(1.98f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  EXPECT_TRUE(mPlaces[0]->GetItem().IsEmpty());
  mCook->Update(0.03f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  EXPECT_EQ(On(0), 10);
  EXPECT_EQ(CountSound(kReadySound), 1);
  EXPECT_EQ(mCook->GetOrders(), std::list<int>{11});

  // The next order starts at the next update, with its own time.
  mCook->Update(0.02f);
  EXPECT_EQ(mCook->GetItem().code, 11);
  EXPECT_FLOAT_EQ(mCook->GetCookTimer(), 3.0f);
  EXPECT_EQ(CountSound(kCookSound), 2);
}

// The order being cooked counts until it is delivered.
TEST_F(GVCookTest, QueueHoldsAtMostItsMaximum)
{
  Make(1);
  Order(10);
  mCook->Update(0.02f);
  Order(11);
  Order(10);
  EXPECT_FALSE(mCook->SetItem(sItemInfo::Make(11)));
  EXPECT_EQ(mCook->GetOrders(), (std::list<int>{10, 11, 10}));
  mCook->Update(2.0f);
  EXPECT_TRUE(mCook->SetItem(sItemInfo{2, true, 11}));
  EXPECT_EQ(mCook->GetOrders(), (std::list<int>{11, 10, 11}));
}

TEST_F(GVCookTest, OneMarkerPerOrderFrontOnTop)
{
  Make(1);
  EXPECT_EQ(mCook->GetMarkers()->mLayer, 40 - TGVCook::kMarkerLayerOffset);
  EXPECT_AT(Translation(mCook->GetMarkers()), 300, 200);
  Order(10);
  Order(11);
  Order(10);
  auto markers = [&] { return std::vector<boost::shared_ptr<TSprite>>(mCook->GetMarkers()->mChildren.begin(),
                                                                      mCook->GetMarkers()->mChildren.end()); };
  std::vector<boost::shared_ptr<TSprite>> shown = markers();
  ASSERT_EQ(shown.size(), 3u);
  // The container keeps its children by rising layer: the last order first.
  EXPECT_EQ(shown[0]->mLayer, 38);
  EXPECT_AT(Translation(shown[0]), 10 + 2 * 20, -50 + 2 * -5);
  EXPECT_EQ(shown[2]->mLayer, 40);
  EXPECT_AT(Translation(shown[2]), 10, -50);
  EXPECT_EQ(shown[2]->mDrawSpec.mBlendMode, 0);

  mCook->Update(0.02f);
  mCook->Update(2.0f);
  shown = markers();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_AT(Translation(shown[1]), 10, -50);
  EXPECT_AT(Translation(shown[0]), 30, -55);

  // An order of another code is cooked but shows no marker.
  Order(7);
  EXPECT_EQ(markers().size(), 2u);
}

TEST_F(GVCookTest, DeliveryMovesProductsAlongThePlaces)
{
  // One place: the new product replaces the old.
  Make(1);
  Deliver(10);
  Deliver(11);
  EXPECT_EQ(On(0), 11);

  // Two places: the first gets the product, what it held moves to the second, and
  // with both full the one on the second is lost.
  mPlaces.clear();
  Make(2);
  Deliver(10);
  EXPECT_EQ(On(0), 10);
  EXPECT_EQ(On(1), 0);
  Deliver(11);
  EXPECT_EQ(On(0), 11);
  EXPECT_EQ(On(1), 10);
  Deliver(10);
  EXPECT_EQ(On(0), 10);
  EXPECT_EQ(On(1), 11);

  // First place empty, second full: nothing moves.
  mPlaces[0]->SetItem(sItemInfo::Empty());
  Deliver(11);
  EXPECT_EQ(On(0), 11);
  EXPECT_EQ(On(1), 11);
}

TEST_F(GVCookTest, HeldBackWhileTheWaitressGoesToAFullPlace)
{
  Make(1);
  Deliver(10);
  mPlaces[0]->SetPointer(true);
  EXPECT_FALSE(mCook->PlaceForItemExists());
  Order(11);
  mCook->Update(0.02f);
  mCook->Update(5.0f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  EXPECT_EQ(mCook->GetItem().code, 11);
  EXPECT_EQ(On(0), 10);
  EXPECT_LT(mCook->GetCookTimer(), 0.0f);

  // She took it: the held product goes at the next update.
  mPlaces[0]->SetItem(sItemInfo::Empty());
  EXPECT_TRUE(mCook->PlaceForItemExists());
  mCook->Update(0.02f);
  EXPECT_EQ(On(0), 11);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);

  // A place she is going to while it is empty does not hold anything back.
  mPlaces[0]->SetItem(sItemInfo::Empty());
  Deliver(10);
  EXPECT_EQ(On(0), 10);
}

TEST_F(GVCookTest, CoughsOnlyWhileIdle)
{
  Make(1);
  mCook->StopCough();
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  mCook->StartCough();
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCoughing);
  EXPECT_TRUE(mCook->GetItem().IsEmpty());

  // An order interrupts the cough at the next update; cooking ignores both calls.
  Order(10);
  mCook->Update(0.02f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  mCook->StartCough();
  mCook->StopCough();
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  mCook->Update(2.0f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
  mCook->StartCough();
  mCook->StopCough();
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
}

TEST_F(GVCookTest, SpedUpByTheUpgrade)
{
  Record().upgquenby = 2;
  Make(1);
  EXPECT_FLOAT_EQ(mCook->GetCookTime(10), 1.5f);
  EXPECT_FLOAT_EQ(mCook->GetCookTime(11), 2.5f);
  EXPECT_EQ(mCook->GetAnimationName(TGVCook::kCookCooking), "chef/1/work1");
  // Each further upgrade takes the amount off once more.
  mCook->Upgrade();
  EXPECT_FLOAT_EQ(mCook->GetCookTime(10), 1.0f);

  mCook.reset();
  mPlaces.clear();
  Record().upgquenby = 1;
  Make(1);
  EXPECT_FLOAT_EQ(mCook->GetCookTime(10), 2.0f);
  EXPECT_EQ(mCook->GetAnimationName(TGVCook::kCookCooking), "chef/1/work");
}

TEST_F(GVCookTest, UnknownCodesAndMissingPlaces)
{
  // A code without cook time is done at once.
  Make(1);
  Order(7);
  mCook->Update(0.02f);
  mCook->Update(0.0f);
  EXPECT_EQ(On(0), 7);

  // Without a place the product stays with the chef; a dead link is skipped.
  mCook.reset(new TGVCook);
  mCook->mLinkedObjects.push_back(nullptr);
  Order(10);
  mCook->Update(0.02f);
  mCook->Update(3.0f);
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookCooking);
  EXPECT_EQ(mCook->GetItem().code, 10);
  TRecordingObject place;
  mCook->mLinkedObjects.push_back(&place);
  mCook->Update(0.02f);
  EXPECT_EQ(place.mOffers, (std::vector<int>{0, 10}));
  EXPECT_EQ(mCook->GetState(), TGVCook::kCookIdle);
}

TEST_F(GVCookTest, WithoutItsElementItTakesNoOrderAndLogsOnce)
{
  Document("config/%d/o_main_center.xml", "<main_center/>");
  std::string log = Logged([] {
    TGVCook a;
    TGVCook b;
    EXPECT_FALSE(a.SetItem(sItemInfo::Make(10)));
    a.Update(0.02f);
    EXPECT_EQ(a.GetState(), TGVCook::kCookIdle);
  });
  EXPECT_EQ(Count(log, "element cook is missing"), 1) << log;
}

}  // namespace
