/*
 * Drives a chili jar by hand through its cycle: it recharges for a set time, offers its chili with
 * a glow, and starts again when SetItem tells it that the chili was taken. The placement and times
 * come from a small XML document that the fixture registers before a station is built, and the
 * counter in the record picks the picture. TransferState passes the state and the remaining time
 * to a replacement, while the replacement keeps its own level.
 */
#include <memory>

#include <gtest/gtest.h>

#include "restaurant/gvchilist.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

class GVChiliStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    // Has to be in place before a station is constructed. The box corners are offsets from the
    // position, so this jar can be hit from x 506 to 542 and from y 78 to 128.
    Document(TGVChiliSt::kConfigFile, R"(
      <chili_st pos_x="524" pos_y="108" layer="112" time_recharge="5" control_pnt_x="32" control_pnt_y="13"
                pointer1_off_y="-44" pointer1_layer_off="500">
        <bbox a="-18" b="-30" c="18" d="-30" e="18" f="20" g="-18" h="20"/>
      </chili_st>)");
    Record().upgchili = 1;
  }
};

// Charged only once the timer is below 0: the first frame after the full five seconds.
TEST_F(GVChiliStTest, RechargesThenOffersItsChili)
{
  TGVChiliSt st(1);
  EXPECT_EQ(st.GetState(), kChiliStRecharging);
  EXPECT_FALSE(st.GetGlow()->mVisible);
  EXPECT_TRUE(st.GetSprite()->mVisible);
  // Twenty quarter seconds add up to exactly 5, so the timer stands at 0 and the jar is still
  // recharging. It takes the 21st frame to bring it below 0.
  for (int frame = 1; frame <= 20; ++frame)
  {
    st.Update(0.25f);
    EXPECT_EQ(st.GetState(), kChiliStRecharging) << frame;
    EXPECT_TRUE(st.GetItem().IsEmpty());
  }
  EXPECT_FLOAT_EQ(st.GetTimer(), 0.0f);
  st.Update(0.25f);
  EXPECT_EQ(st.GetState(), kChiliStReady);
  // The remainder is kept until the next recharge.
  EXPECT_FLOAT_EQ(st.GetTimer(), -0.25f);
  EXPECT_TRUE(st.GetGlow()->mVisible);
  const sItemInfo chili = st.GetItem();
  EXPECT_EQ(chili.spice, 1);
  EXPECT_EQ(chili.code, 0);
  EXPECT_FALSE(chili.goodCooking);

  // Taken: the glow goes at once and the full time starts again, silently.
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(st.GetState(), kChiliStRecharging);
  EXPECT_FALSE(st.GetGlow()->mVisible);
  EXPECT_TRUE(st.GetItem().IsEmpty());
  EXPECT_FLOAT_EQ(st.GetTimer(), 5.0f);
  EXPECT_TRUE(Sounds().empty());
  // Told again while recharging: nothing changes.
  st.Update(1.0f);
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_FLOAT_EQ(st.GetTimer(), 4.0f);
}

TEST_F(GVChiliStTest, LevelAndPictureTable)
{
  struct sCase
  {
    int counter;
    int level;
    const char* texture;
  };
  // The picture follows the counter, while the level is whatever the constructor was given. The
  // last row shows the two apart: level 1 with the second picture.
  const sCase cases[] = {
    {1, 1, "restaurants/common/objects/chili_st/chili_st"},
    {2, 2, "restaurants/common/objects/chili_st/chili_st02"},
    {0, 1, "restaurants/common/objects/chili_st/chili_st02"},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(c.counter);
    Record().upgchili = c.counter;
    EXPECT_EQ(TGVChiliSt::StationTexture(), c.texture);
    TGVChiliSt st(c.level);
    EXPECT_EQ(st.GetLevel(), c.level);
    st.SetState(kChiliStReady);
    EXPECT_EQ(st.GetItem().spice, c.level);
    EXPECT_EQ(st.GetItem().code, 0);
  }
}

TEST_F(GVChiliStTest, NeverTakesFromTheHands)
{
  TGVChiliSt st(2);
  // Neither state nor a predicted call makes a difference: the jar refuses and leaves the dish
  // unspiced. The chili gets onto a dish by another way, through GetItem and SetItem.
  for (int state : {kChiliStRecharging, kChiliStReady})
    for (bool test : {false, true})
    {
      SCOPED_TRACE(testing::Message() << "state " << state << (test ? " predicted" : ""));
      st.SetState(state);
      sItemInfo first = sItemInfo::Make(1100), second = sItemInfo::Empty();
      EXPECT_FALSE(st.AquireItem(first, second, test));
      EXPECT_EQ(first.code, 1100);
      EXPECT_EQ(first.spice, 0);
      EXPECT_EQ(st.GetState(), state);
    }
}

TEST_F(GVChiliStTest, Placement)
{
  TGVChiliSt st(1);
  EXPECT_EQ(st.GetObjectID(), kObjChiliSt);
  EXPECT_AT(st.GetPosition(), 524, 108);
  EXPECT_AT(Translation(st.GetSprite()), 524, 108);
  EXPECT_AT(Translation(st.GetGlow()), 524, 108);
  EXPECT_EQ(st.GetGlow()->mLayer, 112);
  EXPECT_EQ(st.GetSprite()->mLayer, 113);
  // The pointer's layer is the jar's own 112 plus the pointer1_layer_off of 500.
  EXPECT_EQ(st.mPointerSprite1->mLayer, 112 + 500);
  EXPECT_EQ(st.GetControlPoint().y, 13);
  EXPECT_TRUE(OnPlayField(st.GetSprite()));
  EXPECT_TRUE(OnPlayField(st.GetGlow()));
  const TDrawSpec spec;
  // The point lies 6 right of and 12 below the position, inside the box. The next one is 21 to the
  // right, past the edge at 18.
  EXPECT_TRUE(st.HitTest(TPoint{530, 120}, spec));
  EXPECT_FALSE(st.HitTest(TPoint{545, 120}, spec));
  st.SetLocked(true);
  EXPECT_FALSE(st.HitTest(TPoint{530, 120}, spec));
}

// The endless power-up two seconds before the jar is charged: the new jar, of level 2,
// is charged two seconds later.
TEST_F(GVChiliStTest, AReplacementGoesOnWithTheRecharge)
{
  TGVChiliSt old(1);
  // Three of the five seconds pass, which leaves the 2 that the new jar must take over.
  old.Update(3.0f);
  Record().upgchili = 2;
  std::unique_ptr<TGVChiliSt> powered(new TGVChiliSt(2));
  TGVStation* replacement = powered.get();
  old.TransferState(replacement);
  EXPECT_EQ(powered->GetState(), kChiliStRecharging);
  EXPECT_FLOAT_EQ(powered->GetTimer(), 2.0f);
  powered->Update(2.0f);
  EXPECT_EQ(powered->GetState(), kChiliStRecharging);
  powered->Update(0.25f);
  EXPECT_EQ(powered->GetState(), kChiliStReady);
  EXPECT_EQ(powered->GetItem().spice, 2);

  // A charged jar hands its charge over at the new jar's level.
  TGVChiliSt next(2);
  // Handing over does not use up the old jar: it still has its 2 seconds and charges when they
  // pass. Its chili has spice 1, but the next jar offers spice 2.
  old.Update(10.0f);
  ASSERT_EQ(old.GetState(), kChiliStReady);
  old.TransferState(&next);
  EXPECT_EQ(next.GetState(), kChiliStReady);
  EXPECT_EQ(next.GetItem().spice, 2);
  EXPECT_TRUE(next.GetGlow()->mVisible);
}

TEST_F(GVChiliStTest, WithoutItsFileItStillWorks)
{
  Document(TGVChiliSt::kConfigFile, "");
  std::string log = Logged([] {
    TGVChiliSt a(1);
    TGVChiliSt b(1);
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    // Without the element the recharge time is 0, so one short frame takes the timer below 0.
    a.Update(0.02f);
    EXPECT_EQ(a.GetState(), kChiliStReady);
  });
  // Two jars were built, yet the missing element is logged once.
  EXPECT_EQ(Count(log, "element chili_st is missing"), 1) << log;
}

}  // namespace
