/*
 * Drives the smoothie blender through its cycle: empty, working once a fruit goes in, ready when
 * the fill time has run out, and empty again when the smoothie is taken. Fruit enters through
 * AquireItem, which looks at both hands, or through SetItem, which also takes the finished
 * smoothie out; Update counts the timer down and GetItem shows what can be taken. The blender's
 * number selects its place, picture and speed from the file the fixture registers, so that file
 * must be there before a blender is made. The work sound is counted to tell a real fill from a
 * mere prediction.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedspritedata.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const char kWork[] = "audio/sfx/game/smoothie_work.ogg";

// The file gives a fill time of 2 and takes 0.5 off for either blender of a pair; blender 202
// stands lower than 201, on a higher layer.
class GVSmoothiesStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVSmoothiesSt::kConfigFile, R"(
      <smoothies_st fill_time="2" upg_time_decrease="0.5" pointer1_off_y="-40" pointer1_layer_off="500">
        <bbox a="-28" b="-36" c="28" d="-36" e="28" f="22" g="-28" h="22"/>
        <smoothie101 pos_x="756" pos_y="490" layer="496" control_pnt_x="43" control_pnt_y="30"/>
        <smoothie201 pos_x="756" pos_y="490" layer="496" control_pnt_x="43" control_pnt_y="30"/>
        <smoothie202 pos_x="756" pos_y="534" layer="540" control_pnt_x="43" control_pnt_y="32"/>
      </smoothies_st>)");
  }
};

TEST_F(GVSmoothiesStTest, FruitBecomesItsSmoothieInTheFillTime)
{
  TGVSmoothiesSt st(101);
  EXPECT_EQ(st.GetState(), kSmoothiesStEmpty);
  EXPECT_EQ(st.GetAnimation(), "Empty");
  sItemInfo first = sItemInfo::Make(TGVItemCodes::kItemFruit2), second = sItemInfo::Make(TGVItemCodes::kItemFruit1);
  // The hands are passed by reference, and the one whose fruit is used comes back empty. With
  // false the move is carried out, with true it is only predicted.
  ASSERT_TRUE(st.AquireItem(first, second, false));
  // The first hand's fruit goes in.
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(second.code, TGVItemCodes::kItemFruit1);
  EXPECT_EQ(st.GetProduct(), TGVItemCodes::kItemSmoothie2);
  EXPECT_EQ(st.GetAnimation(), "Work02");
  EXPECT_EQ(CountSound(kWork), 1);
  // Nothing can be taken while the blender works, although the product is already known.
  EXPECT_TRUE(st.GetItem().IsEmpty());

  // Eight quarter seconds: the timer reaches exactly 0 in the last and that counts.
  for (int frame = 1; frame <= 8; ++frame)
  {
    st.Update(0.25f);
    EXPECT_EQ(st.GetState(), frame < 8 ? kSmoothiesStWork : kSmoothiesStReady) << frame;
  }
  EXPECT_FLOAT_EQ(st.GetTimer(), 0.0f);
  EXPECT_EQ(st.GetItem().code, TGVItemCodes::kItemSmoothie2);
  EXPECT_EQ(st.GetAnimation(), "Smoothie02");

  // She takes the smoothie and swaps the other fruit in during the same visit.
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(st.GetState(), kSmoothiesStEmpty);
  EXPECT_EQ(st.GetProduct(), 0);
  EXPECT_TRUE(st.SetItem(second));
  EXPECT_EQ(st.GetState(), kSmoothiesStWork);
  EXPECT_EQ(st.GetProduct(), TGVItemCodes::kItemSmoothie1);
  EXPECT_EQ(st.GetAnimation(), "Work01");
  // Each fill starts from the whole fill time again, not from what the last one left.
  EXPECT_FLOAT_EQ(st.GetTimer(), 2.0f);
}

TEST_F(GVSmoothiesStTest, HandOverTable)
{
  struct sCase
  {
    int state;
    int first, second;
    bool test;
    bool acquired;
    int firstAfter, secondAfter;
    int stateAfter, product;
  };
  // Fruit 24 becomes product 7 and fruit 25 becomes product 8. With fruit in both hands the first
  // one is used and the second kept; a first hand holding something else, such as 1100, is passed
  // over.
  const sCase cases[] = {
    {kSmoothiesStEmpty, 24, 0, false, true, 0, 0, kSmoothiesStWork, 7},
    {kSmoothiesStEmpty, 0, 25, false, true, 0, 0, kSmoothiesStWork, 8},
    {kSmoothiesStEmpty, 25, 24, false, true, 0, 24, kSmoothiesStWork, 8},
    {kSmoothiesStEmpty, 1100, 24, false, true, 1100, 0, kSmoothiesStWork, 7},
    {kSmoothiesStEmpty, 0, 0, false, false, 0, 0, kSmoothiesStEmpty, 0},
    {kSmoothiesStEmpty, 6, 9, false, false, 6, 9, kSmoothiesStEmpty, 0},
    // A prediction empties the hand copy only.
    {kSmoothiesStEmpty, 0, 24, true, true, 0, 0, kSmoothiesStEmpty, 0},
    {kSmoothiesStEmpty, 6, 0, true, false, 6, 0, kSmoothiesStEmpty, 0},
    // Busy or ready: no fruit goes in; a ready one is taken by GetItem.
    {kSmoothiesStWork, 24, 0, false, false, 24, 0, kSmoothiesStWork, 7},
    {kSmoothiesStWork, 24, 25, true, false, 24, 25, kSmoothiesStWork, 7},
    {kSmoothiesStReady, 25, 0, false, false, 25, 0, kSmoothiesStReady, 7},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hands " << c.first << "," << c.second
                                    << (c.test ? " predicted" : ""));
    TGVSmoothiesSt st(101);
    if (c.state != kSmoothiesStEmpty)
    {
      // Brings the blender to its starting state with fruit 24, which is why the busy and ready
      // rows expect product 7. Five seconds are more than the fill time of 2.
      ASSERT_TRUE(st.SetItem(sItemInfo::Make(24)));
      if (c.state == kSmoothiesStReady) st.Update(5.0f);
    }
    // Forgets the sound of that preparation, so the count below belongs to the hand-over alone.
    ClearSounds();
    sItemInfo first = sItemInfo::Make(c.first), second = sItemInfo::Make(c.second);
    EXPECT_EQ(st.AquireItem(first, second, c.test), c.acquired);
    EXPECT_EQ(first.code, c.firstAfter);
    EXPECT_EQ(second.code, c.secondAfter);
    EXPECT_EQ(st.GetState(), c.stateAfter);
    EXPECT_EQ(st.GetProduct(), c.product);
    // A prediction leaves the blender empty and therefore makes no sound.
    const bool filled = c.state == kSmoothiesStEmpty && c.stateAfter == kSmoothiesStWork;
    EXPECT_EQ(CountSound(kWork), filled ? 1 : 0);
  }
}

TEST_F(GVSmoothiesStTest, SetItemTable)
{
  struct sCase
  {
    int state;
    int item;
    bool taken;
    int stateAfter;
  };
  // A ready blender accepts the call whatever the item is and ends empty: fruit 25 given at that
  // moment only clears it and does not start new work.
  const sCase cases[] = {
    {kSmoothiesStEmpty, 24, true, kSmoothiesStWork},  {kSmoothiesStEmpty, 25, true, kSmoothiesStWork},
    {kSmoothiesStEmpty, 0, false, kSmoothiesStEmpty}, {kSmoothiesStEmpty, 7, false, kSmoothiesStEmpty},
    {kSmoothiesStWork, 24, false, kSmoothiesStWork},  {kSmoothiesStWork, 0, false, kSmoothiesStWork},
    {kSmoothiesStReady, 0, true, kSmoothiesStEmpty},  {kSmoothiesStReady, 25, true, kSmoothiesStEmpty},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " item " << c.item);
    TGVSmoothiesSt st(101);
    if (c.state != kSmoothiesStEmpty) st.SetItem(sItemInfo::Make(25));
    if (c.state == kSmoothiesStReady) st.Update(5.0f);
    ASSERT_EQ(st.GetState(), c.state);
    EXPECT_EQ(st.SetItem(sItemInfo::Make(c.item)), c.taken);
    EXPECT_EQ(st.GetState(), c.stateAfter);
  }
}

TEST_F(GVSmoothiesStTest, APairWorksFasterEachWithItsOwnPicture)
{
  struct sCase
  {
    int id;
    float fillTime;
    const char* texture;
    float y;
  };
  // A pair's time is 2 - 0.5 = 1.5 for each of the two, while the single blender keeps the whole
  // 2.
  const sCase cases[] = {
    {101, 2.0f, "restaurants/1/objects/smoothie_st/smoothie_st101", 490},
    {201, 1.5f, "restaurants/1/objects/smoothie_st/smoothie_st201", 490},
    {202, 1.5f, "restaurants/1/objects/smoothie_st/smoothie_st202", 534},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(c.id);
    TGVSmoothiesSt st(c.id);
    EXPECT_EQ(st.GetObjectID(), kObjSmoothiesSt);
    EXPECT_FLOAT_EQ(st.GetFillTime(), c.fillTime);
    EXPECT_EQ(st.GetTextureName(), c.texture);
    EXPECT_AT(st.GetPosition(), 756, c.y);
    EXPECT_AT(Translation(st.GetSprite()), 756, c.y);
    EXPECT_TRUE(OnPlayField(st.GetSprite()));
    // The animation runs on the game timer's clock.
    EXPECT_EQ(st.GetSprite()->GetData()->mClock, TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetClock());
    st.SetItem(sItemInfo::Make(24));
    // Stops a quarter second short of the fill time, so the blender has to be working still; the
    // last quarter finishes it.
    st.Update(c.fillTime - 0.25f);
    EXPECT_EQ(st.GetState(), kSmoothiesStWork);
    st.Update(0.25f);
    EXPECT_EQ(st.GetState(), kSmoothiesStReady);
  }
}

TEST_F(GVSmoothiesStTest, PlacedWithMarkersAboveAndHitByItsPolygon)
{
  TGVSmoothiesSt st(202);
  EXPECT_EQ(st.GetSprite()->mLayer, 540);
  // Two above the blender's layer of 540, plus the 500 that pointer1_layer_off adds.
  EXPECT_EQ(st.mPointerSprite1->mLayer, 542 + 500);
  EXPECT_EQ(st.GetControlPoint().y, 32);
  const TDrawSpec spec;
  // The polygon is relative to the blender at 756, 534 and reaches 28 to the right and 22 down.
  // The point 780, 550 is 24 and 16 away and hits; 790 is 34 away and misses.
  EXPECT_TRUE(st.HitTest(TPoint{780, 550}, spec));
  EXPECT_FALSE(st.HitTest(TPoint{790, 550}, spec));
  // A locked blender takes no hits even inside its polygon.
  st.SetLocked(true);
  EXPECT_FALSE(st.HitTest(TPoint{780, 550}, spec));
}

// The endless double: blender 201 takes over the single blender's work and finishes when
// the old one would have, not after its own fill time.
TEST_F(GVSmoothiesStTest, AReplacementFinishesWhenTheOldOneWould)
{
  TGVSmoothiesSt old(101);
  old.SetItem(sItemInfo::Make(25));
  // Leaves 2 - 1.75 = 0.25 seconds. The replacement must take over this rest and not its own 1.5.
  old.Update(1.75f);
  std::unique_ptr<TGVSmoothiesSt> pair(new TGVSmoothiesSt(201));
  TGVStation* replacement = pair.get();
  old.TransferState(replacement);
  EXPECT_EQ(pair->GetState(), kSmoothiesStWork);
  EXPECT_EQ(pair->GetProduct(), TGVItemCodes::kItemSmoothie2);
  EXPECT_EQ(pair->GetAnimation(), "Work02");
  EXPECT_FLOAT_EQ(pair->GetTimer(), 0.25f);
  pair->Update(0.25f);
  EXPECT_EQ(pair->GetState(), kSmoothiesStReady);
  EXPECT_EQ(pair->GetItem().code, TGVItemCodes::kItemSmoothie2);

  // A ready smoothie and an empty blender carry over as they are.
  TGVSmoothiesSt next(202);
  pair->TransferState(&next);
  EXPECT_EQ(next.GetState(), kSmoothiesStReady);
  EXPECT_EQ(next.GetItem().code, TGVItemCodes::kItemSmoothie2);
  TGVSmoothiesSt idle(101), fresh(201);
  // Filled beforehand to show that an empty blender's state overwrites work already going on in
  // the one that receives it.
  fresh.SetItem(sItemInfo::Make(24));
  idle.TransferState(&fresh);
  EXPECT_EQ(fresh.GetState(), kSmoothiesStEmpty);
  EXPECT_EQ(fresh.GetProduct(), 0);
  EXPECT_TRUE(fresh.GetItem().IsEmpty());
}

TEST_F(GVSmoothiesStTest, WithoutItsFileItStillWorks)
{
  Document(TGVSmoothiesSt::kConfigFile, "");
  std::string log = Logged([] {
    TGVSmoothiesSt a(201);
    TGVSmoothiesSt b(202);
    EXPECT_AT(a.GetPosition(), 0, 0);
    // With no file the fill time is zero, so the fruit is done at the next update, even with a
    // step of 0.
    EXPECT_FLOAT_EQ(a.GetFillTime(), 0.0f);
    ASSERT_TRUE(a.SetItem(sItemInfo::Make(24)));
    a.Update(0.0f);
    EXPECT_EQ(a.GetState(), kSmoothiesStReady);
  });
  EXPECT_EQ(Count(log, "element smoothies_st is missing"), 1) << log;

  // A decrease above the fill time makes the pair ready at the next update.
  Document(TGVSmoothiesSt::kConfigFile, R"(<smoothies_st fill_time="1" upg_time_decrease="3"/>)");
  Logged([] {
    TGVSmoothiesSt c(201);
    // The subtraction is not limited: 1 - 3 gives -2.
    EXPECT_FLOAT_EQ(c.GetFillTime(), -2.0f);
    c.SetItem(sItemInfo::Make(25));
    c.Update(0.0f);
    EXPECT_EQ(c.GetState(), kSmoothiesStReady);
    // The timer is set to zero when the work ends, so the negative fill time does not remain in
    // it.
    EXPECT_FLOAT_EQ(c.GetTimer(), 0.0f);
  });
}

}  // namespace
