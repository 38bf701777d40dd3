/*
 * Drives the super flame button over two cooking stations whose layouts are given as text, so
 * every time, offset and layer checked here comes from numbers in this code. Update counts the
 * recharge down, AquireItem stands for the click, and a click that fires boosts the stations and
 * starts the countdown again. The stations run on their own Update calls, so a test decides how
 * far cooking has come when the flame fires. Other tests check hit areas, sprite layers, the glow
 * on the game clock, a missing layout, and the handing of charge to a rebuilt button.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "restaurant/gvfxbutton.h"
#include "restaurant/gvmainst.h"
#include "restaurant/gvsuperflame.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const float kDt = 0.02f;
const char kFire[] = "audio/sfx/game/super_flame.ogg";
const char kFile[] = "config/1/o_super_flame_left.xml";

class GVSuperFlameTest : public TRestaurantFixture
{
protected:
  // The base SetUp runs first, since it starts the level on which the objects are built. Both
  // documents must be in place before the constructors run, because the placement and times come
  // from them. Sounds are cleared last, so that each test counts from zero.
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVMainSt::kLeftFile, R"(
      <main_left>
        <common cook_time_item01="5" bad_time_item01="17" ready_wait_time_item01="4"
                sound_to_bad_delay="1" super_flame_speed="2"/>
        <station201 pos_x="110" pos_y="100" layer="100"/>
        <station202 pos_x="190" pos_y="100" layer="100"/>
        <bbox_station a="-30" b="-40" c="30" d="-40" e="30" f="30" g="-30" h="30"/>
      </main_left>)");
    Document(kFile, R"(
      <super_flame pos_x="240" pos_y="190" layer="160" recharge_time="30" control_pnt_x="14"
                   control_pnt_y="13" pointer1_off_x="-9" pointer1_off_y="-30" pointer1_layer_off="500">
        <bbox a="-18" b="-16" c="18" d="-16" e="18" f="16" g="-18" h="16"/>
      </super_flame>)");
    mFirst.reset(new TGVMainSt(201, true));
    mSecond.reset(new TGVMainSt(202, true));
    mFlame.reset(new TGVSuperFlame(kFile, mFirst.get(), mSecond.get()));
    ClearSounds();
  }

  // The button was given raw pointers to the stations, so it goes before them. All three go before
  // the base TearDown, which drops the documents and the level.
  void TearDown() override
  {
    mFlame.reset();
    mFirst.reset();
    mSecond.reset();
    TRestaurantFixture::TearDown();
  }

  // The level's click: empty hands, not a prediction.
  bool Click()
  {
    sItemInfo none = sItemInfo::Empty(), other = sItemInfo::Empty();
    return mFlame->AquireItem(none, other, false);
  }
  // The limit of 2000 steps is 40 s at 0.02 s each, enough for the 30 s recharge, and keeps a
  // button that never charges from hanging the run. Only the button is updated, so a station that
  // is cooking makes no progress meanwhile. A failed ASSERT here leaves just this helper and the
  // calling test goes on.
  void Charge()
  {
    for (int i = 0; i < 2000 && !mFlame->IsReady(); ++i) mFlame->Update(kDt);
    ASSERT_TRUE(mFlame->IsReady());
  }

  std::unique_ptr<TGVMainSt> mFirst, mSecond;
  std::unique_ptr<TGVSuperFlame> mFlame;
};

TEST_F(GVSuperFlameTest, ChargesAfterItsRechargeTime)
{
  EXPECT_FALSE(mFlame->IsReady());
  EXPECT_FLOAT_EQ(mFlame->GetRechargeCountdown(), 30.0f);
  EXPECT_TRUE(mFlame->GetDisabledSprite()->mVisible);
  EXPECT_FALSE(mFlame->GetChargedSprite()->mVisible);
  EXPECT_FALSE(mFlame->GetPulse()->IsShown());
  // A countdown of exactly 0 does not charge it yet; the next step does.
  mFlame->Update(30.0f);
  EXPECT_FALSE(mFlame->IsReady());
  // A paused game passes 0 and nothing moves.
  for (int i = 0; i < 100; ++i) mFlame->Update(0.0f);
  EXPECT_FALSE(mFlame->IsReady());
  mFlame->Update(kDt);
  EXPECT_TRUE(mFlame->IsReady());
  EXPECT_FALSE(mFlame->GetDisabledSprite()->mVisible);
  EXPECT_TRUE(mFlame->GetChargedSprite()->mVisible);
  EXPECT_TRUE(mFlame->GetPulse()->IsShown());
}

// A click on a charged button boosts both stations and recharges; clicks while it
// recharges, predictions and full hands do nothing, and every click counts as handled.
TEST_F(GVSuperFlameTest, ClickFiresOnlyWhenCharged)
{
  EXPECT_TRUE(Click());
  EXPECT_FALSE(mFirst->IsBoosted());
  EXPECT_TRUE(Sounds().empty());

  Charge();
  // With both hands full neither the predicted nor the real call fires. Both still return true, so
  // the return value says that the click was handled, not that the flame went off.
  sItemInfo a = sItemInfo::Make(12), b = sItemInfo::Make(1100);
  EXPECT_TRUE(mFlame->AquireItem(a, b, true));
  EXPECT_TRUE(mFlame->AquireItem(a, b, false));
  EXPECT_EQ(a.code, 12);
  EXPECT_EQ(b.code, 1100);
  EXPECT_TRUE(mFlame->IsReady());
  EXPECT_FALSE(mFirst->IsBoosted());
  EXPECT_TRUE(Sounds().empty());

  // One hand full still fires.
  b = sItemInfo::Empty();
  EXPECT_TRUE(mFlame->AquireItem(a, b, false));
  EXPECT_EQ(a.code, 12);
  EXPECT_TRUE(mFirst->IsBoosted());
  EXPECT_TRUE(mSecond->IsBoosted());
  EXPECT_TRUE(mFirst->GetTurbo()->mVisible);
  EXPECT_FALSE(mFlame->IsReady());
  // Firing reloads the full recharge time at once, without waiting for the next Update.
  EXPECT_FLOAT_EQ(mFlame->GetRechargeCountdown(), 30.0f);
  EXPECT_TRUE(mFlame->GetDisabledSprite()->mVisible);
  EXPECT_FALSE(mFlame->GetPulse()->IsShown());
  EXPECT_EQ(CountSound(kFire), 1);

  EXPECT_TRUE(Click());
  EXPECT_EQ(CountSound(kFire), 1);
  // The button accepts an item without holding it, so GetItem stays empty even after a successful
  // SetItem.
  EXPECT_TRUE(mFlame->SetItem(sItemInfo::Make(12)));
  EXPECT_TRUE(mFlame->GetItem().IsEmpty());
}

// Fired while one station cooks and the other is empty: the cooking one finishes sooner,
// the empty one keeps its boost for its next cooking.
TEST_F(GVSuperFlameTest, BoostsTheCookingAndTheNextOne)
{
  ASSERT_TRUE(mFirst->SetItem(sItemInfo::Make(12)));
  Charge();
  // 50 steps of 0.02 s make 1 s of cooking at normal speed, which leaves 4 of the 5 s. That first
  // second is why t starts at 1.
  for (int i = 0; i < 50; ++i) mFirst->Update(kDt);
  EXPECT_TRUE(Click());
  float t = 1.0f;
  while (mFirst->GetState() == TGVMainSt::kMainStCooking && t < 10)
  {
    mFirst->Update(kDt);
    // The empty station is stepped as well, to show that idle time does not use up its boost.
    mSecond->Update(kDt);
    t += kDt;
  }
  // The remaining 4 s at speed 2 take 2 s, so cooking ends at about 3 s. The loop can only stop on
  // a whole frame, hence a tolerance of one frame, with one percent more for rounding in the sum.
  EXPECT_NEAR(t, 1.0f + 4.0f / 2.0f, 1.01f * kDt);
  EXPECT_FALSE(mFirst->IsBoosted());
  EXPECT_TRUE(mSecond->IsBoosted());
  EXPECT_TRUE(mSecond->GetTurbo()->mVisible);

  ASSERT_TRUE(mSecond->SetItem(sItemInfo::Make(12)));
  EXPECT_TRUE(mSecond->IsBoosted());
  float u = 0.0f;
  while (mSecond->GetState() == TGVMainSt::kMainStCooking && u < 10)
  {
    mSecond->Update(kDt);
    u += kDt;
  }
  // This time the whole cooking is boosted: 5 s at speed 2 is 2.5 s. The boost ends with the
  // cooking it sped up.
  EXPECT_NEAR(u, 2.5f, 1.01f * kDt);
  EXPECT_FALSE(mSecond->IsBoosted());
}

// The hover only over a charged button; a locked button is never hit.
TEST_F(GVSuperFlameTest, HoverAndLock)
{
  const TDrawSpec spec;
  // HitTest both answers and sets the hover sprite, so each call here is also what shows or hides
  // it. The box reaches 18 to each side and 16 up and down from (240, 190): (250, 200) lies
  // inside, while x = 260 is 20 away and misses.
  EXPECT_TRUE(mFlame->HitTest(TPoint{240, 190}, spec));
  EXPECT_FALSE(mFlame->GetHoverSprite()->mVisible);
  Charge();
  EXPECT_TRUE(mFlame->HitTest(TPoint{250, 200}, spec));
  EXPECT_TRUE(mFlame->GetHoverSprite()->mVisible);
  EXPECT_FALSE(mFlame->HitTest(TPoint{260, 190}, spec));
  EXPECT_FALSE(mFlame->GetHoverSprite()->mVisible);
  mFlame->SetLocked(true);
  EXPECT_FALSE(mFlame->HitTest(TPoint{240, 190}, spec));
  EXPECT_FALSE(mFlame->GetHoverSprite()->mVisible);
}

TEST_F(GVSuperFlameTest, PlacementAndSprites)
{
  EXPECT_AT(mFlame->GetPosition(), 240, 190);
  EXPECT_EQ(mFlame->GetControlPoint().x, 14);
  EXPECT_EQ(mFlame->GetChargedSprite()->mLayer, 160);
  EXPECT_EQ(mFlame->GetDisabledSprite()->mLayer, 161);
  EXPECT_EQ(mFlame->GetHoverSprite()->mLayer, 162);
  // The pointer's layer is the button's 160 plus the offset 500 from the document plus 3, which
  // puts it over the button's own sprites at 160 to 162.
  EXPECT_EQ(mFlame->mPointerSprite1->mLayer, 663);
  EXPECT_EQ(mFlame->GetPulse()->GetSprite()->mLayer, TGVFXButton::kLayer);
  for (const auto& s : {mFlame->GetChargedSprite(), mFlame->GetDisabledSprite(), mFlame->GetHoverSprite(),
                        mFlame->GetPulse()->GetSprite()})
  {
    EXPECT_AT(Translation(s), 240, 190);
    EXPECT_TRUE(OnPlayField(s));
  }
  // Moving the button leaves its glow where it was made.
  mFlame->SetPosition(TVec2(300, 200));
  EXPECT_AT(Translation(mFlame->GetChargedSprite()), 300, 200);
  EXPECT_AT(Translation(mFlame->GetPulse()->GetSprite()), 240, 190);
  mFlame->SetTint(TColor{0.5f, 0.5f, 0.5f, 1.0f});
  EXPECT_FLOAT_EQ(mFlame->GetDisabledSprite()->mDrawSpec.mTint.r, 0.5f);
  EXPECT_FLOAT_EQ(mFlame->GetChargedSprite()->mDrawSpec.mTint.r, 1.0f);

  // These shared pointers keep the sprites alive past the button, so that the play field can still
  // be searched for them after the reset.
  boost::shared_ptr<TSprite> glow = mFlame->GetPulse()->GetSprite();
  boost::shared_ptr<TSprite> charged = mFlame->GetChargedSprite();
  mFlame.reset();
  EXPECT_FALSE(OnPlayField(glow));
  EXPECT_FALSE(OnPlayField(charged));
}

// The glow pulses along its curve on the game clock and stands still while paused.
TEST_F(GVSuperFlameTest, GlowPulsesOnTheGameClock)
{
  Charge();
  TSprite& glow = *mFlame->GetPulse()->GetSprite();
  // The starting values lie outside the range of an alpha, so the first frame replaces both.
  float lo = 10, hi = -10;
  for (int i = 0; i < 100; ++i)
  {
    // Tick moves the game clock that the curve follows, while Update hands the button its own
    // step; a running frame needs both.
    Tick();
    mFlame->Update(kDt);
    lo = std::min(lo, glow.mDrawSpec.mAlpha);
    hi = std::max(hi, glow.mDrawSpec.mAlpha);
  }
  EXPECT_LT(lo, 0.4f);
  EXPECT_GT(hi, 0.6f);
  // Tick still advances the time below, but the paused game timer must not pass it on. The timer
  // belongs to a singleton, so the pause is lifted again at the end of the test.
  TUtils::GetInstance()->mTimers[TUtils::kGameTimer].SetPause(true);
  const float alpha = glow.mDrawSpec.mAlpha;
  for (int i = 0; i < 10; ++i)
  {
    Tick();
    mFlame->Update(0.0f);
  }
  EXPECT_FLOAT_EQ(glow.mDrawSpec.mAlpha, alpha);
  TUtils::GetInstance()->mTimers[TUtils::kGameTimer].SetPause(false);
}

// One station only, or a missing file: firing and charging still work.
TEST_F(GVSuperFlameTest, OneStationOrNoFile)
{
  TGVSuperFlame alone(kFile, mFirst.get(), nullptr);
  // One step of 31 s takes the countdown below zero, so the button charges within this call, where
  // a step of exactly 30 s would need another.
  alone.Update(31.0f);
  ASSERT_TRUE(alone.IsReady());
  sItemInfo none = sItemInfo::Empty(), other = sItemInfo::Empty();
  EXPECT_TRUE(alone.AquireItem(none, other, false));
  EXPECT_TRUE(mFirst->IsBoosted());
  EXPECT_FALSE(mSecond->IsBoosted());

  const std::string log = Logged([&] {
    TGVSuperFlame lost("config/1/no_such_flame.xml", nullptr, nullptr);
    // Without a document the recharge time is 0, so the first step longer than 0 charges the
    // button. Both stations are null here, and firing must cope with that too.
    EXPECT_FLOAT_EQ(lost.GetRechargeTime(), 0.0f);
    lost.Update(kDt);
    EXPECT_TRUE(lost.IsReady());
    sItemInfo a = sItemInfo::Empty(), b = sItemInfo::Empty();
    EXPECT_TRUE(lost.AquireItem(a, b, false));
    EXPECT_FALSE(lost.IsReady());
  });
  EXPECT_EQ(Count(log, "element super_flame is missing"), 1) << log;
}

}  // namespace

namespace {

// Rebuilt over new stations by an endless upgrade, a button keeps its charge, or the time
// it still has to recharge, and boosts the new stations.
TEST_F(GVSuperFlameTest, ARebuiltButtonKeepsItsCharge)
{
  // 12 of the 30 s have passed, so the new button must show 18 s left in place of the full 30 it
  // was built with.
  mFlame->Update(12.0f);
  TGVSuperFlame recharging(kFile, mFirst.get(), nullptr);
  mFlame->TransferState(&recharging);
  EXPECT_FALSE(recharging.IsReady());
  EXPECT_FLOAT_EQ(recharging.GetRechargeCountdown(), 18.0f);

  Charge();
  // The new button is built over the second station alone. The boost landing there and not on the
  // first shows that the transfer carries the charge but leaves the new button's stations as they
  // are.
  TGVSuperFlame charged(kFile, mSecond.get(), nullptr);
  mFlame->TransferState(&charged);
  EXPECT_TRUE(charged.IsReady());
  EXPECT_TRUE(charged.GetPulse()->IsShown());
  sItemInfo a = sItemInfo::Empty(), b = sItemInfo::Empty();
  EXPECT_TRUE(charged.AquireItem(a, b, false));
  EXPECT_TRUE(mSecond->IsBoosted());
  EXPECT_FALSE(mFirst->IsBoosted());
}

}  // namespace
