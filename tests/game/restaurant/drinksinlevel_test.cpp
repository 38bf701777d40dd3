// The drink and snack stations as the level builds them for restaurant 1, handed over
// through the waitress's own rules: what she brings, what she carries away, what each
// station does with it, and that her prediction changes no station.
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "level/gvlevel.h"
#include "level/gvvessa.h"
#include "restaurant/gvchilist.h"
#include "restaurant/gvcoffeest.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurant/gvyoghurtst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

// Builds the level with the five drink and snack counters at 1. The tests look their stations up
// among the level's objects by kind, so they check what the level really placed and not stations
// made by hand.
class DrinksInLevelTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    TLevelData& r = Record();
    r.upgyoghurt1 = r.upgsmoothie1 = r.upgfruit1 = r.upgcoffee = r.upgchili = 1;
    MakeLevel();
  }

  // Both hands as code and spice, smaller first.
  static std::pair<std::pair<int, int>, std::pair<int, int>> Carried(const sItemInfo& a, const sItemInfo& b)
  {
    // Pairs compare by code first and then by spice, so the hands (1100, 0) and (6, 0) become (6,
    // 0), (1100, 0) whichever hand holds which. The goodCooking flag is left out of the
    // comparison.
    std::pair<int, int> x(a.code, a.spice), y(b.code, b.spice);
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
  }

  // Gives the first object of that kind, or null when there is none or when the object is not a T.
  // Callers check for null before they use it.
  template <class T>
  T* Find(int kind)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kind) return dynamic_cast<T*>(object);
    return nullptr;
  }
};

TEST_F(DrinksInLevelTest, TheLevelBuildsTheRestaurantsStations)
{
  ASSERT_NE(Find<TGVYoghurtSt>(kObjYoghurtSt), nullptr);
  EXPECT_EQ(Find<TGVYoghurtSt>(kObjYoghurtSt)->GetStationId(), 101);
  EXPECT_EQ(Find<TGVYoghurtSt>(kObjYoghurtSt)->GetProduct(), TGVItemCodes::kItemSnackTop1);
  ASSERT_NE(Find<TGVSmoothiesSt>(kObjSmoothiesSt), nullptr);
  EXPECT_EQ(Find<TGVSmoothiesSt>(kObjSmoothiesSt)->GetStationId(), 101);
  ASSERT_NE(Find<TGVCoffeeSt>(kObjCoffeeSt), nullptr);
  ASSERT_NE(Find<TGVChiliSt>(kObjChiliSt), nullptr);
  EXPECT_EQ(Find<TGVChiliSt>(kObjChiliSt)->GetLevel(), 1);
  // Restaurant 1's placements, with their times.
  EXPECT_FLOAT_EQ(Find<TGVYoghurtSt>(kObjYoghurtSt)->GetWorkTime(), 5.0f);
  EXPECT_FLOAT_EQ(Find<TGVSmoothiesSt>(kObjSmoothiesSt)->GetFillTime(), 6.0f);
  EXPECT_FLOAT_EQ(Find<TGVCoffeeSt>(kObjCoffeeSt)->GetFillTime(), 6.0f);
  EXPECT_FLOAT_EQ(Find<TGVChiliSt>(kObjChiliSt)->GetRechargeTime(), 12.0f);
}

TEST_F(DrinksInLevelTest, HandOverThroughTheWaitress)
{
  TGVYoghurtSt* yoghurt = Find<TGVYoghurtSt>(kObjYoghurtSt);
  TGVSmoothiesSt* blender = Find<TGVSmoothiesSt>(kObjSmoothiesSt);
  TGVCoffeeSt* coffee = Find<TGVCoffeeSt>(kObjCoffeeSt);
  TGVChiliSt* chili = Find<TGVChiliSt>(kObjChiliSt);
  ASSERT_TRUE(yoghurt && blender && coffee && chili);
  TGVVessa* vessa = mLevel->GetVessa();

  // One hand-over: prepare puts the station into its starting state, left and right are what she
  // brings, done is the expected result of the real call, and the last three fields are what she
  // and the station should end up with.
  struct sCase
  {
    const char* what;
    TGVStation* station;
    std::function<void()> prepare;
    sItemInfo left, right;
    bool done;
    sItemInfo leftAfter, rightAfter;
    int stateAfter;
  };
  const sItemInfo none = sItemInfo::Empty();
  const sItemInfo dish = sItemInfo::Make(1100, 0, true);
  // Each row sets its station's state itself, so no row relies on what the one before left behind.
  // In the last row the dish (1100, spice 0) meets a level 1 jar and becomes (1100, spice 1), and
  // the jar starts recharging.
  const sCase cases[] = {
    {"yoghurt started with full hands", yoghurt, [&] { yoghurt->SetState(kYoghurtStEmpty); }, dish,
     sItemInfo::Make(6), true, dish, sItemInfo::Make(6), kYoghurtStWork},
    {"yoghurt busy", yoghurt, [&] { yoghurt->SetState(kYoghurtStWork); }, none, none, false, none, none,
     kYoghurtStWork},
    {"yoghurt taken", yoghurt, [&] { yoghurt->SetState(kYoghurtStReady); }, none, none, true,
     sItemInfo::Make(4), none, kYoghurtStEmpty},
    {"fruit into the blender", blender, [&] { blender->SetState(kSmoothiesStEmpty); }, sItemInfo::Make(24), none,
     true, none, none, kSmoothiesStWork},
    {"no fruit for the blender", blender, [&] { blender->SetState(kSmoothiesStEmpty); }, dish, none, false,
     dish, none, kSmoothiesStEmpty},
    {"smoothie taken", blender,
     [&] {
       // The blender is emptied first so that it accepts the fruit. Ten seconds are more than its
       // fill time of 6, so the smoothie is ready when she comes.
       blender->SetState(kSmoothiesStEmpty);
       blender->SetItem(sItemInfo::Make(24));
       blender->Update(10.0f);
     },
     none, none, true, sItemInfo::Make(7), none, kSmoothiesStEmpty},
    {"coffee filling", coffee, [&] { coffee->SetState(kCoffeeStFilling); }, none, none, false, none, none,
     kCoffeeStFilling},
    {"coffee taken", coffee, [&] { coffee->SetState(kCoffeeStReady); }, none, none, true, sItemInfo::Make(6),
     none, kCoffeeStFilling},
    {"chili recharging", chili, [&] { chili->SetState(kChiliStRecharging); }, dish, none, false, dish, none,
     kChiliStRecharging},
    {"chili onto the dish", chili, [&] { chili->SetState(kChiliStReady); }, dish, none, true,
     sItemInfo::Make(1100, 1, true), none, kChiliStRecharging},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The prediction first: her copies may change, the station must not.
    c.prepare();
    // Cleared after prepare, so a sound made while setting up is not blamed on the prediction.
    ClearSounds();
    const int state = c.station->GetState();
    const sItemInfo offered = c.station->GetItem();
    // ProcessObject may change the hands it is given, so it gets copies and the table row stays
    // intact.
    sItemInfo left = c.left, right = c.right;
    vessa->ProcessObject(c.station, left, right, true);
    EXPECT_EQ(c.station->GetState(), state);
    EXPECT_EQ(c.station->GetItem().code, offered.code);
    EXPECT_TRUE(Sounds().empty());

    // The prediction may have altered the copies, so they start afresh. The station is not
    // prepared again: the checks above have shown that its state and item are as they were.
    left = c.left;
    right = c.right;
    EXPECT_EQ(vessa->ProcessObject(c.station, left, right, false), c.done);
    // Which hand gets what is her own rule; what she carries is the stations'.
    EXPECT_EQ(Carried(left, right), Carried(c.leftAfter, c.rightAfter));
    EXPECT_EQ(c.station->GetState(), c.stateAfter);
  }
}

}  // namespace
