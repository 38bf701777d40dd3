/*
 * Takes a yoghurt station round its cycle of empty, working and ready, and checks what each way of
 * driving it may change. AquireItem and SetItem can both start an empty station, Update runs the
 * timer down until the snack top is ready, and SetItem then clears the station once the cup is
 * taken. Reaching the ready state also releases six snowflakes, counted through their shared
 * storage. SetState puts a station straight into a state, which lets the tables test each one
 * without playing through the work time.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedspritedata.h"
#include "restaurant/gvfxsnowflake.h"
#include "restaurant/gvyoghurtst.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const char kWork[] = "audio/sfx/game/yoghurt_work.ogg";

class GVYoghurtStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    // The work time, pointer offsets and hit box are shared by the stations, while each child
    // places the one whose id ends its name: station 202 reads yoghurt202.
    Document(TGVYoghurtSt::kConfigFile, R"(
      <yoghurt_st work_time="1" pointer1_off_x="0" pointer1_off_y="-50" pointer1_layer_off="500">
        <bbox a="-30" b="-30" c="30" d="-30" e="30" f="20" g="-30" h="20"/>
        <yoghurt101 pos_x="700" pos_y="400" layer="40" control_pnt_x="43" control_pnt_y="24"/>
        <yoghurt201 pos_x="700" pos_y="400" layer="40" control_pnt_x="43" control_pnt_y="24"/>
        <yoghurt202 pos_x="700" pos_y="450" layer="46" control_pnt_x="43" control_pnt_y="27"/>
      </yoghurt_st>)");
  }

  static size_t Flakes() { return TStorage<TGVFXSnowflake, 0>::mHolder.size(); }
};

// Frames of a quarter second: exact in binary, so the fourth one ends the work exactly.
TEST_F(GVYoghurtStTest, WorksForItsTimeThenOffersTheSnackTop)
{
  TGVYoghurtSt st(101, TGVItemCodes::kItemSnackTop1);
  EXPECT_EQ(st.GetState(), kYoghurtStEmpty);
  EXPECT_EQ(st.GetAnimation(), "Empty");
  // Time passing over an empty station does nothing, even five times the work time; it has to be
  // started first.
  st.Update(5.0f);
  EXPECT_EQ(st.GetState(), kYoghurtStEmpty);

  // Both hands are full, and the station starts without touching them, since it needs nothing from
  // the waitress.
  sItemInfo first = sItemInfo::Make(1100), second = sItemInfo::Make(6);
  ASSERT_TRUE(st.AquireItem(first, second, false));
  EXPECT_EQ(first.code, 1100);
  EXPECT_EQ(second.code, 6);
  EXPECT_EQ(CountSound(kWork), 1);
  EXPECT_EQ(st.GetAnimation(), "Work");

  // The timer counts down from 1 s. The frame of 0 stands for a paused game and leaves it at 0.5;
  // the fourth quarter brings it to exactly 0, which already counts as ready, and a further frame
  // keeps it there.
  const struct
  {
    float dt;
    int state;
    float timer;
  } timeline[] = {
    {0.25f, kYoghurtStWork, 0.75f}, {0.25f, kYoghurtStWork, 0.5f}, {0.0f, kYoghurtStWork, 0.5f},
    {0.25f, kYoghurtStWork, 0.25f}, {0.25f, kYoghurtStReady, 0.0f}, {0.25f, kYoghurtStReady, 0.0f},
  };
  for (const auto& frame : timeline)
  {
    // The state is read before the step, so that the flakes are counted on the very frame in which
    // the work ends.
    const bool wasWorking = st.GetState() == kYoghurtStWork;
    st.Update(frame.dt);
    EXPECT_EQ(st.GetState(), frame.state);
    EXPECT_FLOAT_EQ(st.GetTimer(), frame.timer);
    EXPECT_EQ(st.GetItem().code, frame.state == kYoghurtStReady ? 4 : 0);
    if (wasWorking && frame.state == kYoghurtStReady)
    {
      EXPECT_EQ(Flakes(), 6u);
    }
  }
  EXPECT_EQ(st.GetAnimation(), "Ready");
  // Only the entry made flakes.
  EXPECT_EQ(Flakes(), 6u);
  EXPECT_EQ(CountSound(kWork), 1);

  // The waitress took the cup.
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(st.GetState(), kYoghurtStEmpty);
  EXPECT_TRUE(st.GetItem().IsEmpty());
}

TEST_F(GVYoghurtStTest, HandOverTable)
{
  struct sCase
  {
    int state;
    int first, second;
    bool test;
    bool acquired;
    int stateAfter;
    int sounds;
  };
  const sCase cases[] = {
    {kYoghurtStEmpty, 0, 0, false, true, kYoghurtStWork, 1},
    {kYoghurtStEmpty, 1100, 6, false, true, kYoghurtStWork, 1},  // full hands start it too
    {kYoghurtStEmpty, 24, 0, true, true, kYoghurtStEmpty, 0},    // a prediction changes nothing
    {kYoghurtStWork, 0, 0, false, false, kYoghurtStWork, 0},
    {kYoghurtStWork, 0, 0, true, false, kYoghurtStWork, 0},
    {kYoghurtStReady, 0, 0, false, false, kYoghurtStReady, 0},   // she takes GetItem instead
    {kYoghurtStReady, 0, 0, true, false, kYoghurtStReady, 0},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hands " << c.first << "," << c.second
                                    << (c.test ? " predicted" : ""));
    TGVYoghurtSt st(101, TGVItemCodes::kItemSnackTop1);
    // A new station is empty, so each case first puts it into the state it needs. The timer is
    // read after that, since setting the state may change it.
    st.SetState(c.state);
    const float timer = st.GetTimer();
    ClearSounds();
    sItemInfo first = sItemInfo::Make(c.first), second = sItemInfo::Make(c.second);
    EXPECT_EQ(st.AquireItem(first, second, c.test), c.acquired);
    EXPECT_EQ(first.code, c.first);
    EXPECT_EQ(second.code, c.second);
    EXPECT_EQ(st.GetState(), c.stateAfter);
    EXPECT_EQ(CountSound(kWork), c.sounds);
    // A refused or predicted call must leave the timer alone as well. A real start is left out
    // because it loads the work time.
    if (c.stateAfter == c.state)
    {
      EXPECT_FLOAT_EQ(st.GetTimer(), timer);
    }
  }
}

TEST_F(GVYoghurtStTest, SetItemTable)
{
  struct sCase
  {
    int state;
    int item;
    bool taken;
    int stateAfter;
  };
  // Only the state decides, whatever the item: an empty station starts, a working one refuses, a
  // ready one is cleared. An item passed in is never kept, as the empty result after 4 or 24
  // shows.
  const sCase cases[] = {
    {kYoghurtStEmpty, 0, true, kYoghurtStWork},  {kYoghurtStEmpty, 24, true, kYoghurtStWork},
    {kYoghurtStWork, 0, false, kYoghurtStWork},  {kYoghurtStWork, 4, false, kYoghurtStWork},
    {kYoghurtStReady, 0, true, kYoghurtStEmpty}, {kYoghurtStReady, 4, true, kYoghurtStEmpty},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " item " << c.item);
    TGVYoghurtSt st(101, TGVItemCodes::kItemSnackTop2);
    st.SetState(c.state);
    EXPECT_EQ(st.SetItem(sItemInfo::Make(c.item)), c.taken);
    EXPECT_EQ(st.GetState(), c.stateAfter);
    // The product given to the constructor shows up only in the ready state; the second snack top
    // has code 5, the first one 4.
    EXPECT_EQ(st.GetItem().code, c.stateAfter == kYoghurtStReady ? 5 : 0);
  }
}

TEST_F(GVYoghurtStTest, SnowflakesStartAtTheStationAroundTheClock)
{
  TGVYoghurtSt st(202, TGVItemCodes::kItemSnackTop2);
  st.SetState(kYoghurtStReady);
  // Six flakes come with each entry into the ready state, and the earlier ones are still alive at
  // the second, so the count adds up to 12.
  ASSERT_EQ(Flakes(), 6u);
  // Setting the state again greets the cup again.
  st.SetState(kYoghurtStReady);
  EXPECT_EQ(Flakes(), 12u);
  EXPECT_EQ(st.GetItem().code, 5);
}

TEST_F(GVYoghurtStTest, PlacedByItsIdAndPicturedByItsProduct)
{
  TGVYoghurtSt first(201, TGVItemCodes::kItemSnackTop1);
  TGVYoghurtSt second(202, TGVItemCodes::kItemSnackTop2);
  EXPECT_EQ(first.GetObjectID(), kObjYoghurtSt);
  EXPECT_EQ(first.GetTextureName(), "restaurants/1/objects/yoghurt_st/yoghurt01");
  EXPECT_EQ(second.GetTextureName(), "restaurants/1/objects/yoghurt_st/yoghurt02");
  EXPECT_AT(second.GetPosition(), 700, 450);
  EXPECT_AT(Translation(second.GetSprite()), 700, 450);
  EXPECT_EQ(second.GetControlPoint().y, 27);
  EXPECT_EQ(second.GetSprite()->mLayer, 46);
  // The markers lie above the station.
  EXPECT_EQ(second.mPointerSprite1->mLayer, 48 + 500);
  EXPECT_FLOAT_EQ(second.GetWorkTime(), 1.0f);
  EXPECT_TRUE(OnPlayField(second.GetSprite()));
  EXPECT_EQ(second.GetSprite()->GetData()->mClock, TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetClock());

  const TDrawSpec spec;
  // The box ends 20 below the station at (700, 450): y = 460 is 10 below and hits, y = 475 is 25
  // below and misses.
  EXPECT_TRUE(second.HitTest(TPoint{720, 460}, spec));
  EXPECT_FALSE(second.HitTest(TPoint{720, 475}, spec));
  second.SetLocked(true);
  EXPECT_FALSE(second.HitTest(TPoint{720, 460}, spec));
}

TEST_F(GVYoghurtStTest, RemovedFromThePlayFieldWithItself)
{
  // Declared outside the block so that the sprite outlives the station, and its absence from the
  // play field can only come from the station's removal of it.
  boost::shared_ptr<TAnimatedSprite> sprite;
  {
    TGVYoghurtSt st(101, TGVItemCodes::kItemSnackTop1);
    sprite = st.GetSprite();
    ASSERT_TRUE(OnPlayField(sprite));
  }
  EXPECT_FALSE(OnPlayField(sprite));
}

// Without its file a station stands at the origin and is ready at the first update after
// it starts; each missing element is logged once.
TEST_F(GVYoghurtStTest, WithoutItsFileItStillWorks)
{
  Document(TGVYoghurtSt::kConfigFile, "");
  std::string log = Logged([] {
    // Two stations ask for the same missing element, to show that the second request adds nothing
    // to the log.
    TGVYoghurtSt a(101, TGVItemCodes::kItemSnackTop1);
    TGVYoghurtSt b(101, TGVItemCodes::kItemSnackTop1);
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    ASSERT_TRUE(a.SetItem(sItemInfo::Empty()));
    // The work time reads as 0, so even a step of 0 finishes the work. The update is still needed,
    // as starting alone does not make the cup ready.
    a.Update(0.0f);
    EXPECT_EQ(a.GetState(), kYoghurtStReady);
  });
  EXPECT_EQ(Count(log, "element yoghurt_st is missing"), 1) << log;

  // An element without its placement child reads that child as empty.
  Document(TGVYoghurtSt::kConfigFile, R"(<yoghurt_st work_time="2"/>)");
  // The parent element exists now, so its work time is read, and only the child is reported. It
  // has a name of its own in the log, so the earlier entry for yoghurt_st does not silence it.
  log = Logged([] {
    TGVYoghurtSt c(202, TGVItemCodes::kItemSnackTop2);
    EXPECT_FLOAT_EQ(c.GetWorkTime(), 2.0f);
    EXPECT_AT(c.GetPosition(), 0, 0);
  });
  EXPECT_EQ(Count(log, "element yoghurt202 is missing"), 1) << log;
}

}  // namespace
