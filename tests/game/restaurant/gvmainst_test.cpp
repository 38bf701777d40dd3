#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "restaurant/gvmainst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const float kDt = 0.02f;
const char kWarning[] = "audio/sfx/game/mstation_to_bad.ogg";
const char kReadyLeft[] = "audio/sfx/game/boiling_pot_station_ready.ogg";
const char kReadyRight[] = "audio/sfx/game/frying_pan_station_ready.ogg";

// Cook 5 s, ready 4 s, overcook 17 s for the first item of each side; the second and third
// cook longer so a wrong key shows.
const char kLeft[] = R"(
  <main_left>
    <common cook_time_item01="5" cook_time_item02="6" cook_time_item03="7"
            bad_time_item01="17" bad_time_item02="18" bad_time_item03="19"
            ready_wait_time_item01="4" ready_wait_time_item02="3" ready_wait_time_item03="2"
            sound_to_bad_delay="1.5" upg_time_decrease="1" super_flame_speed="2"
            pointer1_off_x="-9" pointer1_off_y="-60" pointer1_layer_off="500"/>
    <station101 pos_x="150" pos_y="100" bakeware_pos_off_x="1" bakeware_pos_off_y="2"
                cook_effect_pos_off_x="3" cook_effect_pos_off_y="4" steam_pos_off_x="5" steam_pos_off_y="6"
                steam_bad_pos_off_x="7" steam_bad_pos_off_y="8" lid_pos_off_x="9" lid_pos_off_y="10"
                item_pos_off_x="11" item_pos_off_y="12" progress_pos_off_x="13" progress_pos_off_y="-50"
                turbo_effect_off_x="15" turbo_effect_off_y="16" control_pnt_x="8" control_pnt_y="13" layer="100"/>
    <station201 pos_x="110" pos_y="100" layer="100" control_pnt_x="6" control_pnt_y="13"/>
    <station202 pos_x="190" pos_y="100" layer="100" control_pnt_x="11" control_pnt_y="13"/>
    <bbox_station a="-30" b="-40" c="30" d="-40" e="30" f="30" g="-30" h="30"/>
  </main_left>)";
const char kRight[] = R"(
  <main_right>
    <common cook_time_item01="5" cook_time_item02="6" cook_time_item03="7"
            bad_time_item01="17" bad_time_item02="18" bad_time_item03="19"
            ready_wait_time_item01="4" ready_wait_time_item02="3" ready_wait_time_item03="2"
            sound_to_bad_delay="1.5" upg_time_decrease="1" super_flame_speed="2"/>
    <station101 pos_x="630" pos_y="100" layer="100" control_pnt_x="38" control_pnt_y="13"/>
    <station201 pos_x="590" pos_y="100" layer="100" control_pnt_x="36" control_pnt_y="13"/>
    <station202 pos_x="670" pos_y="100" layer="100" control_pnt_x="41" control_pnt_y="13"/>
    <bbox_station a="-30" b="-40" c="30" d="-40" e="30" f="30" g="-30" h="30"/>
  </main_right>)";

class GVMainStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVMainSt::kLeftFile, kLeft);
    Document(TGVMainSt::kRightFile, kRight);
    ClearSounds();
  }

  // Steps until the station leaves state from; the game time that took.
  static float RunOut(TGVMainSt& st, int from, float limit = 60.0f)
  {
    float t = 0.0f;
    while (st.GetState() == from && t < limit)
    {
      st.Update(kDt);
      t += kDt;
    }
    return t;
  }

  static void Start(TGVMainSt& st, int raw)
  {
    ASSERT_TRUE(st.SetItem(sItemInfo::Make(raw)));
    ASSERT_EQ(st.GetState(), TGVMainSt::kMainStCooking);
  }

  // Brings a fresh station into state with the first raw item of its side.
  static void Bring(TGVMainSt& st, int state)
  {
    if (state == TGVMainSt::kMainStEmpty) return;
    Start(st, st.FirstRawCode());
    for (int s = TGVMainSt::kMainStCooking; s < state; ++s) RunOut(st, s);
    ASSERT_EQ(st.GetState(), state);
  }
};

// Cook, ready, overcook, burn: the bars step one frame per update at their periods, the
// phases end at the configured times, and the product changes with them.
TEST_F(GVMainStTest, CookingTimeline)
{
  TGVMainSt st(101, true);
  Start(st, 12);
  EXPECT_EQ(CountSound(st.CookSound(true).c_str()) + CountSound(st.CookSound(false).c_str()), 1);
  EXPECT_TRUE(st.GetGreenBar()->mVisible);
  EXPECT_TRUE(st.GetProgressBack()->mVisible);
  EXPECT_TRUE(st.GetCookEffect()->mVisible);
  EXPECT_TRUE(st.GetLidSprite()->mVisible);
  EXPECT_EQ(st.GetGreenBar()->GetCurrentFrame(), 0);
  EXPECT_EQ(st.GetItem().code, 12);

  const float period = 5.0f / 11.2f;
  std::vector<float> steps;
  float t = 0.0f;
  int frame = 0;
  while (st.GetState() == TGVMainSt::kMainStCooking && t < 10)
  {
    st.Update(kDt);
    t += kDt;
    if (st.GetProgressFrame() != frame)
    {
      EXPECT_EQ(st.GetProgressFrame(), frame + 1);
      frame = st.GetProgressFrame();
      steps.push_back(t);
    }
  }
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(st.GetGreenBar()->GetCurrentFrame(), 11);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], period * float(i + 1), kDt * 1.01f) << i;
  EXPECT_NEAR(t, 5.0f, kDt * 1.01f);

  // Ready: the good product, the lid off, the pulse on the green bar.
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStReady);
  EXPECT_EQ(CountSound(kReadyLeft), 1);
  EXPECT_FALSE(st.GetLidSprite()->mVisible);
  EXPECT_TRUE(st.GetItem().goodCooking);
  EXPECT_EQ(st.GetItem().code, 1000);
  st.Update(0.15f);
  EXPECT_GT(st.GetGreenBar()->mDrawSpec.mMatrix.row[0].x, 1.1f);
  EXPECT_NEAR(RunOut(st, TGVMainSt::kMainStReady) + 0.15f, 4.0f, kDt * 1.01f);

  // Overcooking: red bar from frame 1, steam, the product without its flag.
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStOvercooking);
  EXPECT_EQ(st.GetRedBar()->GetCurrentFrame(), 1);
  EXPECT_FALSE(st.GetGreenBar()->mVisible);
  EXPECT_TRUE(st.GetRedBar()->mVisible);
  EXPECT_TRUE(st.GetSteam()->mVisible);
  EXPECT_FALSE(st.GetCookEffect()->mVisible);
  EXPECT_EQ(st.GetItem().code, 1000);
  EXPECT_FALSE(st.GetItem().goodCooking);
  EXPECT_FLOAT_EQ(st.GetFramePeriod(), 10.0f / 11.2f);

  ClearSounds();
  std::vector<float> warnings;
  t = 0.0f;
  bool blinked = false;
  while (st.GetState() == TGVMainSt::kMainStOvercooking && t < 30)
  {
    const size_t before = Sounds().size();
    st.Update(kDt);
    t += kDt;
    if (Sounds().size() > before && Sounds().back() == kWarning) warnings.push_back(t);
    if (st.GetProgressFrame() <= 10)
    {
      EXPECT_FLOAT_EQ(st.GetRedBar()->mDrawSpec.mMatrix.row[0].x, 1.0f);
    }
    if (st.GetRedBar()->mDrawSpec.mMatrix.row[0].x > 1.01f) blinked = true;
  }
  EXPECT_TRUE(blinked);
  EXPECT_NEAR(t, 17.0f, 2 * kDt);
  // The first warning with 5 s left, then one every 1.5 s.
  ASSERT_EQ(warnings.size(), 4u);
  for (size_t i = 0; i < warnings.size(); ++i)
    EXPECT_NEAR(warnings[i], 12.0f + 1.5f * float(i), float(i + 2) * kDt) << i;

  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStBurnt);
  EXPECT_EQ(st.GetItem().code, 18);
  EXPECT_FALSE(st.GetItem().goodCooking);
  EXPECT_TRUE(st.GetBadSteam()->mVisible);
  EXPECT_FALSE(st.GetSteam()->mVisible);
  EXPECT_FALSE(st.GetRedBar()->mVisible);
  EXPECT_FALSE(st.GetProgressBack()->mVisible);
  // A burnt product stays until it is taken.
  st.Update(100.0f);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStBurnt);
  EXPECT_TRUE(st.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStEmpty);
  EXPECT_FALSE(st.GetItemSprite()->mVisible);
  EXPECT_FALSE(st.GetBadSteam()->mVisible);
  EXPECT_TRUE(st.GetLidSprite()->mVisible);
}

// Each raw item of a side has its own times and its own products.
TEST_F(GVMainStTest, ProductsOfEveryRawItem)
{
  struct sCase
  {
    bool left;
    int raw, cooked, burnt;
    float cook, ready;
  };
  const sCase cases[] = {
    {true, 12, 1000, 18, 5, 4},     {true, 13, 2000, 19, 6, 3},     {true, 14, 5000, 20, 7, 2},
    {false, 15, 10000, 21, 5, 4},   {false, 16, 20000, 22, 6, 3},   {false, 17, 50000, 23, 7, 2},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "raw " << c.raw);
    TGVMainSt st(101, c.left);
    Start(st, c.raw);
    EXPECT_NEAR(RunOut(st, TGVMainSt::kMainStCooking), c.cook, kDt * 1.01f);
    EXPECT_EQ(st.GetItem().code, c.cooked);
    EXPECT_TRUE(st.GetItem().goodCooking);
    EXPECT_NEAR(RunOut(st, TGVMainSt::kMainStReady), c.ready, kDt * 1.01f);
    EXPECT_EQ(st.GetItem().code, c.cooked);
    EXPECT_FALSE(st.GetItem().goodCooking);
    RunOut(st, TGVMainSt::kMainStOvercooking);
    EXPECT_EQ(st.GetItem().code, c.burnt);
  }
}

// The waitress's visit in every state, with and without the simulate flag.
TEST_F(GVMainStTest, HandOverTable)
{
  struct sCase
  {
    const char* what;
    int state;
    int first, second;
    bool handled;
    int firstAfter, secondAfter;
    // Cooking afterwards with this raw code (0: the station is unchanged).
    int cooking;
  };
  const sCase cases[] = {
    {"raw in the first hand", 0, 12, 0, true, 0, 0, 12},
    {"raw in the second hand", 0, 0, 13, true, 0, 0, 13},
    {"first hand first", 0, 12, 13, true, 0, 13, 12},
    {"first hand wrong, second raw", 0, 1100, 14, true, 1100, 0, 14},
    {"a right item refused", 0, 15, 0, false, 15, 0, 0},
    {"a dish refused", 0, 1100, 6, false, 1100, 6, 0},
    {"a burnt item refused", 0, 18, 0, false, 18, 0, 0},
    {"empty hands", 0, 0, 0, false, 0, 0, 0},
    {"cooking keeps its item", 1, 12, 13, true, 12, 13, 0},
    {"ready: the waitress takes it", 2, 13, 0, false, 13, 0, 0},
    {"overcooking", 3, 0, 0, false, 0, 0, 0},
    {"burnt", 4, 12, 0, false, 12, 0, 0},
  };
  for (const sCase& c : cases)
    for (bool test : {false, true})
    {
      SCOPED_TRACE(testing::Message() << c.what << (test ? " (simulated)" : ""));
      TGVMainSt st(101, true);
      Bring(st, c.state);
      const sItemInfo held = st.GetItem();
      ClearSounds();
      sItemInfo first = sItemInfo::Make(c.first), second = sItemInfo::Make(c.second);
      EXPECT_EQ(st.AquireItem(first, second, test), c.handled);
      EXPECT_EQ(first.code, c.firstAfter);
      EXPECT_EQ(second.code, c.secondAfter);
      if (c.cooking && !test)
      {
        EXPECT_EQ(st.GetState(), TGVMainSt::kMainStCooking);
        EXPECT_EQ(st.GetItem().code, c.cooking);
        EXPECT_EQ(Sounds().size(), 1u);
      }
      else
      {
        // Simulated or refused: the station is as it was and nothing sounds.
        EXPECT_EQ(st.GetState(), c.state);
        EXPECT_EQ(st.GetItem().code, held.code);
        EXPECT_EQ(st.GetItem().goodCooking, held.goodCooking);
        EXPECT_TRUE(Sounds().empty());
      }
    }
}

TEST_F(GVMainStTest, SetItemAcceptsOnlyItsSideOnAnEmptyStation)
{
  TGVMainSt left(101, true), right(101, false);
  for (int code : {1, 2, 6, 10, 15, 16, 17, 18, 21, 100, 1100}) EXPECT_FALSE(left.SetItem(sItemInfo::Make(code))) << code;
  for (int code : {12, 13, 14, 18}) EXPECT_FALSE(right.SetItem(sItemInfo::Make(code))) << code;
  EXPECT_EQ(left.GetState(), TGVMainSt::kMainStEmpty);
  EXPECT_TRUE(right.SetItem(sItemInfo::Make(16)));
  EXPECT_FALSE(right.SetItem(sItemInfo::Make(15)));
  EXPECT_EQ(right.GetItem().code, 16);
  // Emptying works in any state and is how the station learns its product was taken.
  EXPECT_TRUE(right.SetItem(sItemInfo::Empty()));
  EXPECT_EQ(right.GetState(), TGVMainSt::kMainStEmpty);
  EXPECT_TRUE(right.GetItem().IsEmpty());
  EXPECT_TRUE(right.SetItem(sItemInfo::Empty()));
  // The waitress's swap: emptied, then the next raw item at once.
  EXPECT_TRUE(right.SetItem(sItemInfo::Make(17)));
  EXPECT_EQ(right.GetState(), TGVMainSt::kMainStCooking);
  EXPECT_EQ(CountSound(kReadyRight), 0);
}

TEST_F(GVMainStTest, BoostSpeedsUpOneCooking)
{
  TGVMainSt st(101, false);
  Start(st, 15);
  st.SuperFlame();
  EXPECT_TRUE(st.IsBoosted());
  EXPECT_TRUE(st.GetTurbo()->mVisible);
  EXPECT_NEAR(RunOut(st, TGVMainSt::kMainStCooking), 2.5f, kDt * 1.01f);
  EXPECT_FALSE(st.IsBoosted());
  EXPECT_FALSE(st.GetTurbo()->mVisible);
  // The ready wait is never boosted.
  EXPECT_NEAR(RunOut(st, TGVMainSt::kMainStReady), 4.0f, kDt * 1.01f);

  // Fired at an empty, ready or burnt station, the boost waits for the next cooking only.
  for (int state : {TGVMainSt::kMainStEmpty, TGVMainSt::kMainStReady, TGVMainSt::kMainStBurnt})
  {
    SCOPED_TRACE(state);
    TGVMainSt other(101, true);
    Bring(other, state);
    other.SuperFlame();
    for (int i = 0; i < 100; ++i) other.Update(kDt);
    EXPECT_TRUE(other.IsBoosted());
    EXPECT_TRUE(other.GetTurbo()->mVisible);
    other.SetItem(sItemInfo::Empty());
    Start(other, 12);
    EXPECT_NEAR(RunOut(other, TGVMainSt::kMainStCooking), 2.5f, kDt * 1.01f);
    EXPECT_FALSE(other.IsBoosted());
    EXPECT_NEAR(RunOut(other, TGVMainSt::kMainStReady), 4.0f, kDt * 1.01f);
    other.SetItem(sItemInfo::Empty());
    Start(other, 12);
    EXPECT_NEAR(RunOut(other, TGVMainSt::kMainStCooking), 5.0f, kDt * 1.01f);
  }
}

// The tutorial switches hold the product; cleared, it goes on at the next update.
TEST_F(GVMainStTest, DenySwitchesHoldTheProduct)
{
  TGVMainSt st(101, true);
  st.SetDenyOverCook(true);
  Bring(st, TGVMainSt::kMainStReady);
  for (int i = 0; i < 2000; ++i) st.Update(kDt);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStReady);
  EXPECT_FLOAT_EQ(st.GetStateTimer(), 0.0f);
  EXPECT_TRUE(st.GetItem().goodCooking);
  st.SetDenyOverCook(false);
  st.Update(kDt);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStOvercooking);

  st.SetDenyOverBurn(true);
  RunOut(st, TGVMainSt::kMainStOvercooking, 20.0f);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStOvercooking);
  ClearSounds();
  for (int i = 0; i < 2000; ++i) st.Update(kDt);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStOvercooking);
  EXPECT_EQ(CountSound(kWarning), 0);
  st.SetDenyOverBurn(false);
  st.Update(kDt);
  EXPECT_EQ(st.GetState(), TGVMainSt::kMainStBurnt);
}

// The speed-up upgrade: one second less cooking, one more ready and overcooking, and the
// upgraded picture.
TEST_F(GVMainStTest, UpgradeLevelsFromTheRecord)
{
  struct sCase
  {
    int stationId;
    bool left;
    int first, second;
    float cook, ready, bad;
    const char* texture;
  };
  const sCase cases[] = {
    {101, true, 1, 0, 5, 4, 17, "restaurants/1/objects/main_left/station101"},
    {101, true, 2, 0, 4, 5, 18, "restaurants/1/objects/main_left/station102"},
    {201, true, 2, 1, 4, 5, 18, "restaurants/1/objects/main_left/station102"},
    {202, true, 2, 1, 5, 4, 17, "restaurants/1/objects/main_left/station201"},
    {202, true, 1, 2, 4, 5, 18, "restaurants/1/objects/main_left/station202"},
    {101, false, 2, 0, 4, 5, 18, "restaurants/1/objects/main_right/station102"},
    {202, false, 0, 3, 4, 5, 18, "restaurants/1/objects/main_right/station202"},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(c.texture);
    (c.left ? Record().upggarnishst1 : Record().upgmeatst1) = c.first;
    (c.left ? Record().upggarnishst2 : Record().upgmeatst2) = c.second;
    TGVMainSt st(c.stationId, c.left);
    const int raw = st.FirstRawCode();
    EXPECT_EQ(st.GetStationTextureName(), c.texture);
    EXPECT_FLOAT_EQ(st.GetCookTime(raw), c.cook);
    EXPECT_FLOAT_EQ(st.GetReadyWaitTime(raw), c.ready);
    EXPECT_FLOAT_EQ(st.GetBadTime(raw), c.bad);
    EXPECT_FLOAT_EQ(st.GetCookPeriod(raw), c.cook / 11.2f);
    EXPECT_FLOAT_EQ(st.GetOverCookPeriod(raw), (c.bad - 7.0f) / 11.2f);
  }
}

// Placement from the station's element, layers from its base layer, the oil on the
// cafe's fryers only, every sprite on the play field while the station lives.
TEST_F(GVMainStTest, PlacementLayersAndSprites)
{
  std::vector<boost::shared_ptr<TSprite>> sprites;
  {
    TGVMainSt st(101, true);
    EXPECT_AT(st.GetPosition(), 150, 100);
    EXPECT_EQ(st.GetControlPoint().x, 8);
    EXPECT_EQ(st.GetControlPoint().y, 13);
    EXPECT_AT(Translation(st.GetStationSprite()), 150, 100);
    EXPECT_AT(Translation(st.GetBakewareSprite()), 151, 102);
    EXPECT_AT(Translation(st.GetCookEffect()), 153, 104);
    EXPECT_AT(Translation(st.GetSteam()), 155, 106);
    EXPECT_AT(Translation(st.GetBadSteam()), 157, 108);
    EXPECT_AT(Translation(st.GetLidSprite()), 159, 110);
    EXPECT_AT(Translation(st.GetItemSprite()), 161, 112);
    ASSERT_TRUE(st.GetOil());
    EXPECT_AT(Translation(st.GetOil()), 161, 112);
    EXPECT_AT(Translation(st.GetProgressBack()), 163, 50);
    EXPECT_AT(Translation(st.GetGreenBar()), 163, 50);
    EXPECT_AT(Translation(st.GetRedBar()), 163, 50);
    EXPECT_AT(Translation(st.GetTurbo()), 165, 116);
    EXPECT_AT(Translation(st.mPointerSprite1), 141, 40);

    EXPECT_EQ(st.GetStationSprite()->mLayer, 100);
    EXPECT_EQ(st.GetBakewareSprite()->mLayer, 101);
    EXPECT_EQ(st.GetOil()->mLayer, 102);
    EXPECT_EQ(st.GetItemSprite()->mLayer, 103);
    EXPECT_EQ(st.GetProgressBack()->mLayer, 104);
    EXPECT_EQ(st.GetCookEffect()->mLayer, 104);
    EXPECT_EQ(st.GetGreenBar()->mLayer, 105);
    EXPECT_EQ(st.GetRedBar()->mLayer, 105);
    EXPECT_EQ(st.GetLidSprite()->mLayer, 106);
    EXPECT_EQ(st.GetTurbo()->mLayer, 107);
    EXPECT_EQ(st.mPointerSprite1->mLayer, 107 + 500);

    sprites = {st.GetStationSprite(), st.GetBakewareSprite(), st.GetLidSprite(), st.GetItemSprite(),
               st.GetProgressBack(), st.GetGreenBar(), st.GetRedBar(), st.GetCookEffect(),
               st.GetSteam(), st.GetBadSteam(), st.GetTurbo(), st.GetOil()};
    for (const auto& s : sprites) EXPECT_TRUE(OnPlayField(s));
    // Empty: the lid on, nothing else of the cooking shown.
    EXPECT_TRUE(st.GetLidSprite()->mVisible);
    for (const auto& s : {st.GetItemSprite(), st.GetProgressBack(), st.GetOil()}) EXPECT_FALSE(s->mVisible);
    for (const auto& s : {st.GetGreenBar(), st.GetRedBar(), st.GetCookEffect(), st.GetSteam(), st.GetBadSteam(),
                          st.GetTurbo()})
      EXPECT_FALSE(s->mVisible);

    // The oil from the start of cooking until the station is emptied.
    Start(st, 13);
    EXPECT_TRUE(st.GetOil()->mVisible);
    RunOut(st, TGVMainSt::kMainStCooking);
    RunOut(st, TGVMainSt::kMainStReady);
    EXPECT_TRUE(st.GetOil()->mVisible);
    st.SetItem(sItemInfo::Empty());
    EXPECT_FALSE(st.GetOil()->mVisible);

    // The hit polygon at the station's place, and no hit while locked.
    const TDrawSpec spec;
    EXPECT_TRUE(st.HitTest(TPoint{150, 100}, spec));
    EXPECT_TRUE(st.HitTest(TPoint{125, 65}, spec));
    EXPECT_FALSE(st.HitTest(TPoint{185, 100}, spec));
    st.SetLocked(true);
    EXPECT_FALSE(st.HitTest(TPoint{150, 100}, spec));

    st.SetTint(TColor{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(st.GetLidSprite()->mDrawSpec.mTint.r, 0.5f);
    EXPECT_FLOAT_EQ(st.GetItemSprite()->mDrawSpec.mTint.r, 1.0f);
  }
  for (const auto& s : sprites) EXPECT_FALSE(OnPlayField(s));

  TGVMainSt grill(101, false);
  EXPECT_FALSE(grill.GetOil());
}

// The cooking sounds by restaurant, and restaurant 5 on the cafe's stoves with its own food.
TEST_F(GVMainStTest, RestaurantsChooseSoundsAndPictures)
{
  struct sCase
  {
    int world;
    const char* left;
    const char* right;
  };
  const sCase cases[] = {
    {1, "cook_deep_fryer", "cook_grill"},  {2, "cook_frying_pan", "cook_grill"},
    {3, "cook_boiling", "cook_frying_pan"}, {4, "cook_boiling", "cook_frying_pan"},
    {5, "cook_deep_fryer", "cook_grill"},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(c.world);
    User()->mWorld = unsigned(c.world);
    // The same layout stands for each restaurant's files.
    Document(str::getFormatted("config/%d/o_main_left.xml", c.world).c_str(), kLeft);
    Document(str::getFormatted("config/%d/o_main_right.xml", c.world).c_str(), kRight);
    TGVMainSt left(101, true), right(101, false);
    EXPECT_EQ(left.CookSound(true), str::getFormatted("audio/sfx/game/%s1.ogg", c.left));
    EXPECT_EQ(left.CookSound(false), str::getFormatted("audio/sfx/game/%s2.ogg", c.left));
    EXPECT_EQ(right.CookSound(true), str::getFormatted("audio/sfx/game/%s1.ogg", c.right));
    EXPECT_EQ(left.GetOil() != nullptr, c.world == 1 || c.world == 5);
    const int folder = c.world == 5 ? 1 : c.world;
    EXPECT_EQ(right.GetStationTextureName(), str::getFormatted("restaurants/%d/objects/main_right/station101", folder));
    EXPECT_FLOAT_EQ(left.GetCookTime(12), 5.0f);
  }
}

// Both sounds of a pair are drawn over many cookings.
TEST_F(GVMainStTest, CookingSoundsDrawnFromBothOfThePair)
{
  TGVMainSt st(101, false);
  for (int i = 0; i < 40; ++i)
  {
    st.SetItem(sItemInfo::Empty());
    st.SetItem(sItemInfo::Make(15));
  }
  EXPECT_GT(CountSound(st.CookSound(true).c_str()), 5);
  EXPECT_GT(CountSound(st.CookSound(false).c_str()), 5);
}

// A replacement goes on with the running cooking; boost and switches stay behind.
TEST_F(GVMainStTest, TransferStateCarriesTheCookingOver)
{
  for (int state : {TGVMainSt::kMainStEmpty, TGVMainSt::kMainStCooking, TGVMainSt::kMainStReady,
                    TGVMainSt::kMainStOvercooking, TGVMainSt::kMainStBurnt})
  {
    SCOPED_TRACE(state);
    Record().upgmeatst1 = 1;
    std::unique_ptr<TGVMainSt> old(new TGVMainSt(101, false));
    Bring(*old, state);
    for (int i = 0; i < 37; ++i) old->Update(kDt);
    old->SuperFlame();
    old->SetDenyOverBurn(true);
    old->SetDenyOverCook(true);
    const int expected = old->GetState();

    Record().upgmeatst1 = 2;
    TGVMainSt fresh(201, false);
    old->TransferState(static_cast<TGVStation*>(&fresh));
    EXPECT_EQ(fresh.GetState(), expected);
    EXPECT_EQ(fresh.GetRawCode(), old->GetRawCode());
    EXPECT_EQ(fresh.GetCookedCode(), old->GetCookedCode());
    EXPECT_EQ(fresh.GetBurntCode(), old->GetBurntCode());
    EXPECT_EQ(fresh.GetProgressFrame(), old->GetProgressFrame());
    EXPECT_FLOAT_EQ(fresh.GetStateTimer(), old->GetStateTimer());
    EXPECT_FLOAT_EQ(fresh.GetFrameCountdown(), old->GetFrameCountdown());
    EXPECT_FLOAT_EQ(fresh.GetWarningCountdown(), old->GetWarningCountdown());
    EXPECT_FALSE(fresh.IsBoosted());
    EXPECT_FALSE(fresh.GetDenyOverBurn());
    EXPECT_FALSE(fresh.GetDenyOverCook());
    EXPECT_EQ(fresh.GetItem().code, old->GetItem().code);
    EXPECT_EQ(fresh.GetItem().goodCooking, old->GetItem().goodCooking);
    // The upgraded station keeps its own, faster periods.
    EXPECT_FLOAT_EQ(fresh.GetCookTime(15), 4.0f);
    if (state == TGVMainSt::kMainStOvercooking)
    {
      EXPECT_EQ(fresh.GetRedBar()->GetCurrentFrame(), old->GetProgressFrame());
      // The same time left: it burns after as long as the old one would.
      const float left = old->GetStateTimer();
      old.reset();
      EXPECT_NEAR(RunOut(fresh, TGVMainSt::kMainStOvercooking), left, kDt * 1.01f);
      EXPECT_EQ(fresh.GetItem().code, 21);
    }
    if (state == TGVMainSt::kMainStCooking)
    {
      EXPECT_EQ(fresh.GetGreenBar()->GetCurrentFrame(), old->GetProgressFrame());
    }
  }
}

// A bad time shorter than the blinking tail gives a red bar that still moves forward and
// fills within the overcooking.
TEST_F(GVMainStTest, ShortBadTimeNeverGivesANegativePeriod)
{
  Document(TGVMainSt::kLeftFile, R"(
    <main_left>
      <common cook_time_item01="1" bad_time_item01="3" bad_time_item02="0" bad_time_item03="6.9"
              ready_wait_time_item01="1" sound_to_bad_delay="1" super_flame_speed="1"/>
      <station101 layer="1"/>
    </main_left>)");
  TGVMainSt st(101, true);
  for (int raw : {12, 13, 14}) EXPECT_GE(st.GetOverCookPeriod(raw), 0.0f) << raw;
  Bring(st, TGVMainSt::kMainStOvercooking);
  float t = 0.0f;
  while (st.GetState() == TGVMainSt::kMainStOvercooking && t < 10)
  {
    st.Update(kDt);
    t += kDt;
    EXPECT_GE(st.GetFrameCountdown(), -kDt);
  }
  EXPECT_NEAR(t, 3.0f, kDt * 1.01f);
  EXPECT_GE(st.GetProgressFrame(), 11);
}

// Without its file or elements the station reads zeros, logs once and still works: every
// phase ends at once, so one update takes a raw item from cooking to burnt.
TEST_F(GVMainStTest, MissingConfigurationReadsAsZeros)
{
  Document(TGVMainSt::kLeftFile, "<other/>");
  const std::string log = Logged([] {
    TGVMainSt a(101, true);
    TGVMainSt b(101, true);
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FLOAT_EQ(a.GetCookTime(12), 0.0f);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    ASSERT_TRUE(a.SetItem(sItemInfo::Make(12)));
    a.Update(kDt);
    EXPECT_EQ(a.GetState(), TGVMainSt::kMainStBurnt);
    EXPECT_EQ(a.GetItem().code, 18);
  });
  EXPECT_EQ(Count(log, "element main_left is missing"), 1) << log;

  // A file with its top element but no common, station or polygon element.
  Document(TGVMainSt::kRightFile, "<main_right/>");
  TGVObjectConfig::ResetLog();
  const std::string partial = Logged([] {
    TGVMainSt c(202, false);
    EXPECT_FLOAT_EQ(c.GetBoostSpeed(), 0.0f);
    EXPECT_TRUE(c.SetItem(sItemInfo::Make(16)));
  });
  for (const char* element : {"station202", "common", "bbox_station"})
    EXPECT_EQ(Count(partial, std::string("element ") + element + " is missing"), 1) << partial;
}

}  // namespace
