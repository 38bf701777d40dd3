/*
 * Runs a coffee machine through its cycle with fixed time steps: it fills a cup, holds it with a
 * glow until it is taken, and then fills the next one with a sound. SetItem is the signal that the
 * cup was taken and does nothing while the machine is still filling. The fixture supplies the
 * placement and the fill time as XML before a machine is built, and the record's counter selects
 * the picture. A replacement machine receives the state and the remaining time through
 * TransferState.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedspritedata.h"
#include "restaurant/gvcoffeest.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const char kWork[] = "audio/sfx/game/coffee_work.ogg";

class GVCoffeeStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    // Must be set before a machine is built. The fill time of 5 is the start value of the timer,
    // and the box is given as offsets from the position.
    Document(TGVCoffeeSt::kConfigFile, R"(
      <coffee_st pos_x="756" pos_y="270" layer="276" control_pnt_x="43" control_pnt_y="16" fill_time="5"
                 pointer1_off_y="-44" pointer1_layer_off="500">
        <bbox a="-30" b="-40" c="30" d="-40" e="30" f="24" g="-30" h="24"/>
      </coffee_st>)");
    Record().upgcoffee = 1;
  }
};

// Frames of a quarter second, exact in binary: the twentieth ends the fill exactly.
TEST_F(GVCoffeeStTest, FillsACupInItsTimeAndStartsTheNextWhenTaken)
{
  TGVCoffeeSt st;
  EXPECT_EQ(st.GetState(), kCoffeeStFilling);
  EXPECT_FLOAT_EQ(st.GetTimer(), 5.0f);
  EXPECT_FALSE(st.GetGlow()->mVisible);
  for (int frame = 1; frame <= 20; ++frame)
  {
    EXPECT_TRUE(st.GetItem().IsEmpty()) << frame;
    st.Update(0.25f);
    // The cup is ready as soon as the timer reaches 0, at frame 20 of 20. The chili jar differs
    // here: it needs one frame more, because its timer has to fall below 0.
    EXPECT_EQ(st.GetState(), frame < 20 ? kCoffeeStFilling : kCoffeeStReady) << frame;
  }
  EXPECT_FLOAT_EQ(st.GetTimer(), 0.0f);
  EXPECT_EQ(st.GetItem().code, TGVItemCodes::kItemCoffee);
  EXPECT_EQ(st.GetItem().spice, 0);
  EXPECT_TRUE(st.GetGlow()->mVisible);
  EXPECT_EQ(st.GetSprite()->GetCurrentFrame(), 0);
  // A ready cup waits.
  st.Update(30.0f);
  EXPECT_EQ(st.GetState(), kCoffeeStReady);
  // Nothing has been cleared since the machine was built, so this covers the first fill too: it
  // starts and ends in silence. The sound belongs to a refill.
  EXPECT_TRUE(Sounds().empty());

  // Taken: the full time again, with the machine's sound.
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(st.GetState(), kCoffeeStFilling);
  EXPECT_FLOAT_EQ(st.GetTimer(), 5.0f);
  EXPECT_TRUE(st.GetItem().IsEmpty());
  EXPECT_FALSE(st.GetGlow()->mVisible);
  EXPECT_EQ(CountSound(kWork), 1);
  // Told again while filling: nothing changes and nothing sounds.
  st.Update(1.0f);
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  // 5 less the one second that passed. A restart would have put the timer back to 5.
  EXPECT_FLOAT_EQ(st.GetTimer(), 4.0f);
  EXPECT_EQ(CountSound(kWork), 1);
  // A paused game passes no time.
  st.Update(0.0f);
  EXPECT_FLOAT_EQ(st.GetTimer(), 4.0f);
}

TEST_F(GVCoffeeStTest, NeverTakesFromTheHands)
{
  TGVCoffeeSt st;
  for (int state : {kCoffeeStFilling, kCoffeeStReady})
    for (bool test : {false, true})
    {
      SCOPED_TRACE(testing::Message() << "state " << state << (test ? " predicted" : ""));
      st.SetState(state);
      // Cleared after SetState, so any sound from entering the state is not counted against
      // AquireItem.
      ClearSounds();
      sItemInfo first = sItemInfo::Make(1100), second = sItemInfo::Empty();
      EXPECT_FALSE(st.AquireItem(first, second, test));
      EXPECT_EQ(first.code, 1100);
      EXPECT_TRUE(second.IsEmpty());
      EXPECT_EQ(st.GetState(), state);
      EXPECT_EQ(st.GetItem().code, state == kCoffeeStReady ? TGVItemCodes::kItemCoffee : 0);
      EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(GVCoffeeStTest, PowerUpPictureAndPlacement)
{
  struct sCase
  {
    int counter;
    const char* texture;
  };
  // Counters 0 and 1 share the first picture, 2 and 3 the second. The loop leaves the counter at
  // 3, so the machine built after it has the second one.
  const sCase cases[] = {
    {0, "restaurants/1/objects/coffee_st/coffee_st01"},
    {1, "restaurants/1/objects/coffee_st/coffee_st01"},
    {2, "restaurants/1/objects/coffee_st/coffee_st02"},
    {3, "restaurants/1/objects/coffee_st/coffee_st02"},
  };
  for (const sCase& c : cases)
  {
    Record().upgcoffee = c.counter;
    EXPECT_EQ(TGVCoffeeSt::MachineTexture(), c.texture) << c.counter;
  }
  TGVCoffeeSt st;
  EXPECT_EQ(st.GetObjectID(), kObjCoffeeSt);
  EXPECT_AT(st.GetPosition(), 756, 270);
  EXPECT_AT(Translation(st.GetSprite()), 756, 270);
  EXPECT_AT(Translation(st.GetGlow()), 756, 270);
  EXPECT_EQ(st.GetGlow()->mLayer, 276);
  EXPECT_EQ(st.GetSprite()->mLayer, 277);
  // The glow lies on the configured layer 276 and the machine one above it. The pointer counts
  // from 278, two above, plus its offset of 500.
  EXPECT_EQ(st.mPointerSprite1->mLayer, 278 + 500);
  EXPECT_EQ(st.GetControlPoint().x, 43);
  EXPECT_TRUE(OnPlayField(st.GetSprite()));
  EXPECT_TRUE(OnPlayField(st.GetGlow()));
  // The game pause stops the machine's animation with the game clock.
  EXPECT_EQ(st.GetSprite()->GetData()->mClock, TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetClock());

  const TColor red{1.0f, 0.0f, 0.0f, 1.0f};
  // A tint colours the machine but not its glow, whose green stays at 1.
  st.SetTint(red);
  EXPECT_FLOAT_EQ(st.GetSprite()->mDrawSpec.mTint.g, 0.0f);
  EXPECT_FLOAT_EQ(st.GetGlow()->mDrawSpec.mTint.g, 1.0f);

  const TDrawSpec spec;
  // 24 right and 20 down from the position is inside the box, which reaches 30 and 24. The second
  // point is 30 down and misses.
  EXPECT_TRUE(st.HitTest(TPoint{780, 290}, spec));
  EXPECT_FALSE(st.HitTest(TPoint{780, 300}, spec));
  st.SetLocked(true);
  EXPECT_FALSE(st.HitTest(TPoint{780, 290}, spec));
}

// The endless power-up two seconds before the cup is full: the new machine fills it two
// seconds later.
TEST_F(GVCoffeeStTest, AReplacementGoesOnWithTheCup)
{
  TGVCoffeeSt old;
  // Leaves 2 of the 5 seconds. After 1.75 more the new machine still has 0.25 to go, and the last
  // quarter brings it to exactly 0, which is enough.
  old.Update(3.0f);
  Record().upgcoffee = 2;
  std::unique_ptr<TGVCoffeeSt> powered(new TGVCoffeeSt);
  TGVStation* replacement = powered.get();
  old.TransferState(replacement);
  EXPECT_EQ(powered->GetState(), kCoffeeStFilling);
  EXPECT_FLOAT_EQ(powered->GetTimer(), 2.0f);
  powered->Update(1.75f);
  EXPECT_EQ(powered->GetState(), kCoffeeStFilling);
  powered->Update(0.25f);
  EXPECT_EQ(powered->GetState(), kCoffeeStReady);

  // A waiting cup waits in the new machine, glowing.
  TGVCoffeeSt next;
  powered->TransferState(&next);
  EXPECT_EQ(next.GetState(), kCoffeeStReady);
  EXPECT_EQ(next.GetItem().code, TGVItemCodes::kItemCoffee);
  EXPECT_TRUE(next.GetGlow()->mVisible);
}

TEST_F(GVCoffeeStTest, RemovedFromThePlayFieldWithItself)
{
  // This pointer keeps the glow alive after the machine is gone, so the test can ask whether the
  // machine's end took it off the play field.
  boost::shared_ptr<TSprite> glow;
  {
    TGVCoffeeSt st;
    glow = st.GetGlow();
  }
  EXPECT_FALSE(OnPlayField(glow));
}

TEST_F(GVCoffeeStTest, WithoutItsFileItStillWorks)
{
  Document(TGVCoffeeSt::kConfigFile, "");
  std::string log = Logged([] {
    TGVCoffeeSt a;
    TGVCoffeeSt b;
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    // With no element the fill time is 0, and since a timer at 0 is enough, even an update of no
    // length gives a ready cup.
    a.Update(0.0f);
    EXPECT_EQ(a.GetState(), kCoffeeStReady);
  });
  EXPECT_EQ(Count(log, "element coffee_st is missing"), 1) << log;
}

}  // namespace
