// The endless power-ups of the drink stations as the level applies them: the counter
// rises, a new station with its new picture takes the old one's place and goes on where
// the old one was.
#include <gtest/gtest.h>

#include "foundation/shupgrades.h"
#include "level/gvlevel.h"
#include "restaurant/gvchilist.h"
#include "restaurant/gvcoffeest.h"
#include "restaurant/gvjukebox.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

// Sets the five counters to 1 before MakeLevel, so they are in place when the level is built. Each
// test brings one station to a known point, applies an upgrade and then fetches the station again
// through the level's getter, because the pointer from before the upgrade no longer names the
// station in use.
class DrinksEndlessTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    TLevelData& r = Record();
    r.upgcoffee = r.upgchili = r.upgjukebox = r.upgsmoothie1 = r.upgfruit1 = 1;
    MakeLevel();
  }

  // Whatever the upgrade prints to stderr is appended to mLog. Google Test allows one stderr
  // capture at a time, so the capture has to be closed here before another one begins.
  void Upgrade(int id)
  {
    testing::internal::CaptureStderr();
    mLevel->EndlessUpgrade(id);
    mLog += testing::internal::GetCapturedStderr();
  }
};

TEST_F(DrinksEndlessTest, CoffeePowerUpGoesOnWithTheCup)
{
  auto* old = dynamic_cast<TGVCoffeeSt*>(mLevel->GetCoffeeSt());
  ASSERT_NE(old, nullptr);
  // Worked out before the update: the time that should remain after two seconds. The new machine
  // must show this rest and not a full fill.
  const float left = old->GetTimer() - 2.0f;
  old->Update(2.0f);
  Upgrade(TSHUpgrades::kUpgCoffeePowerUp);
  auto* powered = dynamic_cast<TGVCoffeeSt*>(mLevel->GetCoffeeSt());
  ASSERT_NE(powered, nullptr);
  EXPECT_NE(powered, old);
  EXPECT_EQ(Record().upgcoffee, 2);
  EXPECT_EQ(TGVCoffeeSt::MachineTexture(), "restaurants/1/objects/coffee_st/coffee_st02");
  EXPECT_EQ(powered->GetState(), kCoffeeStFilling);
  EXPECT_FLOAT_EQ(powered->GetTimer(), left);
}

TEST_F(DrinksEndlessTest, ChiliPowerUpGoesOnWithTheRechargeAtLevelTwo)
{
  auto* old = dynamic_cast<TGVChiliSt*>(mLevel->GetChiliSt());
  ASSERT_NE(old, nullptr);
  // A jar is charged once its timer is below 0, not at 0, so the extra second carries it past that
  // point.
  old->Update(old->GetRechargeTime() + 1.0f);
  ASSERT_EQ(old->GetState(), kChiliStReady);
  Upgrade(TSHUpgrades::kUpgChiliPowerUp);
  auto* powered = dynamic_cast<TGVChiliSt*>(mLevel->GetChiliSt());
  ASSERT_NE(powered, nullptr);
  EXPECT_EQ(Record().upgchili, 2);
  EXPECT_EQ(powered->GetLevel(), 2);
  EXPECT_EQ(TGVChiliSt::StationTexture(), "restaurants/common/objects/chili_st/chili_st02");
  EXPECT_EQ(powered->GetState(), kChiliStReady);
  EXPECT_EQ(powered->GetItem().spice, 2);
}

TEST_F(DrinksEndlessTest, SecondBlenderTakesOverTheWork)
{
  auto* old = dynamic_cast<TGVSmoothiesSt*>(mLevel->GetSmoothiesSt1());
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->GetStationId(), 101);
  // Fruit 2 must come out as smoothie 2, so the product check further down shows that the kind of
  // drink moved over and not just the state.
  old->SetItem(sItemInfo::Make(TGVItemCodes::kItemFruit2));
  old->Update(1.0f);
  const float left = old->GetTimer();
  Upgrade(TSHUpgrades::kUpgSmoothieDouble);
  auto* first = dynamic_cast<TGVSmoothiesSt*>(mLevel->GetSmoothiesSt1());
  auto* second = dynamic_cast<TGVSmoothiesSt*>(mLevel->GetSmoothiesSt2());
  ASSERT_TRUE(first && second);
  // The single blender had id 101, the pair has 201 and 202. The work in progress goes to the
  // first of the pair, while the second starts empty.
  EXPECT_EQ(first->GetStationId(), 201);
  EXPECT_EQ(second->GetStationId(), 202);
  EXPECT_EQ(first->GetState(), kSmoothiesStWork);
  EXPECT_EQ(first->GetProduct(), TGVItemCodes::kItemSmoothie2);
  EXPECT_FLOAT_EQ(first->GetTimer(), left);
  EXPECT_EQ(second->GetState(), kSmoothiesStEmpty);
  // The pair's own, shorter fill time holds for the next smoothie.
  EXPECT_FLOAT_EQ(second->GetFillTime(), 4.5f);
}

TEST_F(DrinksEndlessTest, JukeBoxPowerUpKeepsTheTuning)
{
  auto* old = dynamic_cast<TGVJukeBox*>(mLevel->GetJukeBox());
  ASSERT_NE(old, nullptr);
  // Made ready by hand so that the call with two empty hands can start the tuning. Its last
  // argument, false, makes it a real call and not a prediction.
  old->SetState(kJukeBoxReady);
  sItemInfo a = sItemInfo::Empty(), b = sItemInfo::Empty();
  ASSERT_TRUE(old->AquireItem(a, b, false));
  old->Update(1.0f);
  const float left = old->GetTimer();
  Upgrade(TSHUpgrades::kUpgJukeBoxPowerUp);
  auto* powered = dynamic_cast<TGVJukeBox*>(mLevel->GetJukeBox());
  ASSERT_NE(powered, nullptr);
  EXPECT_EQ(Record().upgjukebox, 2);
  EXPECT_EQ(TGVJukeBox::BodyTexture(), "restaurants/common/objects/jukebox/jukebox02");
  EXPECT_EQ(powered->GetState(), kJukeBoxTuning);
  EXPECT_FLOAT_EQ(powered->GetTimer(), left);
  EXPECT_FALSE(powered->GetGlow()->mVisible);
}

}  // namespace
