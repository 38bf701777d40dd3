// The restaurant map: what a player's record opens (restaurants, level buttons and their
// looks), the texts per mode, the fire on the current level, the unlock sound once per
// pass, and the endless start.
#include "screens/map.h"

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/ui/button.h"
#include "core/ui/text.h"
#include "foundation/metrics.h"
#include "foundation/settings.h"
#include "foundation/userdata.h"
#include "screenfixture.h"

namespace {

const char kUnlock[] = "audio/sfx/menu/location_unlock.ogg";

class MapTest : public screentest::TScreenTest
{
protected:
  std::vector<std::pair<std::string, std::string>> Strings() const override
  {
    return {{"vessa_cafe_name", "Vessa's Cafe"},     {"quenby_cafe_name", "Quenby's"},
            {"italian_cafe_name", "Trattoria"},      {"japan_cafe_name", "Sushi Bar"},
            {"japan_cafe_name_endless", "Sushi!"},   {"vessatv_cafe_name", "Vessa TV"},
            {"bestscoremap", "Best:"},               {"customerslostmap", "Lost:"},
            {"best_easy_score_map", "Easy"},         {"best_normal_score_map", "Normal"},
            {"best_hard_score_map", "Hard"}};
  }

  void SetUp() override
  {
    TScreenTest::SetUp();
    Settings()->CreateNewUser("Ann");
    // The map's script side: graphics tables that name their look, a label maker, and a
    // note of each level button as it is described.
    Lua("MapLockedButtonGraphics = { look = 'locked' } "
        "MapGoalButtonGraphics = { look = 'goal' } "
        "MapExpertButtonGraphics = { look = 'expert' } "
        "gLooks = {} gSounds = {} "
        "function CreateMapRadioButtonText( n ) return Text{ name = 'label', x = 0, y = 0, w = 20, h = 20, "
        "  label = '#' .. n } end "
        "local real = Button "
        "Button = function( t ) "
        "  if t.graphics and t.graphics.look then gLooks[t.name] = t.graphics.look gSounds[t.name] = t.sound end "
        "  return real( t ) end");
  }

  // The map as a script makes it, with every static child.
  TMap* Make()
  {
    std::string text = "MakeDialog{ Map{ name = 'map', x = 0, y = 0, w = 800, h = 600, fire_off_x = 5, fire_off_y = -7";
    for (int k = 1; k <= 10; ++k)
      text += ", bx" + std::to_string(k) + " = " + std::to_string(60 * k) + ", by" + std::to_string(k) + " = " +
              std::to_string(300 + k);
    text += ", Window{ name = 'play', x = 0, y = 0, w = 10, h = 10 }";
    text += ", Window{ name = 'cloud', x = 0, y = 0, w = 10, h = 10 }";
    for (const char* name : TMap::kRestaurantButtons)
      text += std::string(", Button{ name = '") + name + "', x = 0, y = 0, w = 40, h = 40, type = kRadio }";
    for (const char* name : TMap::kTextNames)
      text += std::string(", Text{ name = '") + name + "', x = 0, y = 0, w = 200, h = 20 }";
    Lua(text + " } }");
    return Find<TMap>("map");
  }
  std::string Text(const char* name)
  {
    TText* text = Find<TText>(name);
    return text ? text->GetText().c_str() : "(none)";
  }
  std::string Look(int level) { return Eval("gLooks['level" + std::to_string(level) + "']"); }
  TButton* Level(int level) { return Find<TButton>(("level" + std::to_string(level)).c_str()); }
  bool On(TButton* button) { return button && (button->GetButtonFlags() & TButton::kOn); }
  // A record as the player's progress left it.
  void Progress(unsigned highest, unsigned current)
  {
    User()->SetHighLevelNum(highest, true);
    User()->SetCurrLevelNum(current);
  }
  std::vector<int> OpenWorlds()
  {
    std::vector<int> open;
    for (int r = 1; r <= 5; ++r)
      if (User()->mWorlds[r - 1] == 1) open.push_back(r);
    return open;
  }
};

}  // namespace

TEST_F(MapTest, TheHighestLevelOpensRestaurantsAndLevels)
{
  struct Case
  {
    unsigned highest;
    std::vector<int> open;
  } cases[] = {
    {1, {1}}, {10, {1}}, {11, {1, 2}}, {20, {1, 2}}, {21, {1, 2, 3}}, {31, {1, 2, 3, 4}}, {41, {1, 2, 3, 4, 5}},
    {50, {1, 2, 3, 4, 5}}, {51, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.highest);
    std::fill(std::begin(User()->mWorlds), std::end(User()->mWorlds), 0);
    Progress(c.highest, 1);
    mSounds.clear();
    TMap* map = Make();
    ASSERT_NE(map, nullptr) << mLog;
    // Before the first pass only the stored flags count.
    EXPECT_FALSE(Shown("cafe_quenby_button"));
    map->OnTaskAnimate();
    EXPECT_EQ(OpenWorlds(), c.open);
    EXPECT_EQ(CountSound(kUnlock), 1);
    for (int r = 1; r <= 5; ++r)
    {
      bool open = std::find(c.open.begin(), c.open.end(), r) != c.open.end();
      EXPECT_EQ(Shown(TMap::kRestaurantButtons[r - 1]), open) << r;
    }
    EXPECT_EQ(Shown("cloud"), c.highest <= 40);
    // Every level has its button: open ones up to the highest, locked push buttons after.
    for (unsigned n = 1; n <= 50; ++n)
    {
      ASSERT_NE(Level(n), nullptr) << n << mLog;
      bool open = n <= c.highest;
      EXPECT_EQ(Look(n), open ? "'goal'" : "'locked'") << n;
      EXPECT_EQ(Level(n)->GetType(), open ? TButton::kRadio : TButton::kPush) << n;
      EXPECT_EQ(Level(n)->GetCommand() != nullptr, open) << n;
    }
    // A second pass opens nothing new and stays quiet.
    map->OnTaskAnimate();
    EXPECT_EQ(CountSound(kUnlock), 1);
    Close();
    Lua("gLooks = {}");
  }
}

TEST_F(MapTest, StoredRestaurantsShowAtOnceAndOpenQuietly)
{
  Progress(15, 12);
  User()->mWorlds[0] = User()->mWorlds[1] = 1;
  TMap* map = Make();
  EXPECT_TRUE(Shown("cafe_vessa_button"));
  EXPECT_TRUE(Shown("cafe_quenby_button"));
  // The current restaurant's button starts switched on.
  EXPECT_TRUE(On(Find<TButton>("cafe_quenby_button")));
  EXPECT_FALSE(On(Find<TButton>("cafe_vessa_button")));
  map->OnTaskAnimate();
  EXPECT_EQ(CountSound(kUnlock), 0);
  // The flags reach the save with the player's next save.
  User()->Save();
  EXPECT_EQ(Reread()->GetInt("world2", 0, 0), 1);
}

TEST_F(MapTest, TheDeveloperJumpOpensEveryRestaurantWithOneSound)
{
  Progress(10, 10);
  TMap* map = Make();
  map->OnTaskAnimate();
  EXPECT_EQ(OpenWorlds(), (std::vector<int>{1}));
  User()->SetHighLevelNum(50, true);
  mSounds.clear();
  map->OnTaskAnimate();
  EXPECT_EQ(OpenWorlds(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(CountSound(kUnlock), 1);
  EXPECT_FALSE(Shown("cloud"));
}

TEST_F(MapTest, ExpertLevelsTheCurrentLevelAndOneRadioGroup)
{
  Progress(14, 13);
  User()->mLevels[3].expertcollected = 1;
  User()->mLevels[12].expertcollected = 1;
  // Only exactly 1 counts as the expert flag.
  User()->mLevels[4].expertcollected = 2;
  Make();
  EXPECT_EQ(Look(3), "'expert'");
  EXPECT_EQ(Look(12), "'expert'");
  EXPECT_EQ(Look(4), "'goal'");
  EXPECT_EQ(Look(15), "'locked'");
  EXPECT_EQ(Eval("gSounds['level1']"), "'audio/sfx/menu/click_level_button.ogg'");
  for (unsigned n = 1; n <= 14; ++n) EXPECT_EQ(On(Level(n)), n == 13) << n;
  // Only the first open button begins the group, so choosing a level lets go of the other.
  Level(2)->SetOn(true);
  EXPECT_FALSE(On(Level(13)));
  // Its command makes the level current.
  Level(7)->DoCommand();
  // Outside a running script the command waits in the script layer's queue.
  Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn( q ) do q[i]() end");
  EXPECT_EQ(User()->GetCurrLevelNum(), 7u);
}

TEST_F(MapTest, TheStoryMapShowsTheChosenRestaurantAndTheCurrentLevelsRecord)
{
  Progress(25, 23);
  User()->mLevels[23].levelhighscore = 4321;
  User()->mLevels[23].customerslostontable = 2;
  User()->mLevels[23].customerslostonqueue = 3;
  TMap* map = Make();
  EXPECT_EQ(map->GetChosenRestaurant(), 3);
  EXPECT_EQ(Text("cafe_name_st"), "Trattoria");
  EXPECT_EQ(Text("cafe_name_st_shadow"), "Trattoria");
  for (unsigned n = 1; n <= 50; ++n) EXPECT_EQ(Shown(("level" + std::to_string(n)).c_str()), n >= 21 && n <= 30) << n;
  for (const char* name : {"bestscore", "customerslost", "bestscore_shadow", "customerslost_shadow", "cafe_name_st",
                           "cafe_name_st_shadow", "play"})
    EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : {"endless_easy_score", "endless_hard_score_shadow", "cafe_name", "cafe_name_shadow"})
    EXPECT_FALSE(Shown(name)) << name;

  map->OnTaskAnimate();
  EXPECT_EQ(Text("bestscore"), "Best: 4321");
  EXPECT_EQ(Text("bestscore_shadow"), "Best: 4321");
  EXPECT_EQ(Text("customerslost"), "Lost: 5");
  // The fire sits on level 23's place (third of its restaurant) plus its offset.
  ASSERT_TRUE(map->GetFire());
  EXPECT_TRUE(map->GetFire()->mVisible);
  EXPECT_EQ(map->GetFire()->mDrawSpec.mMatrix.row[2].x, 60 * 3 + 5);
  EXPECT_EQ(map->GetFire()->mDrawSpec.mMatrix.row[2].y, 303 - 7);

  // Another restaurant: its levels and name, and no fire.
  Lua("ChooseRestaurant( 2 )");
  EXPECT_EQ(Text("cafe_name_st"), "Quenby's");
  EXPECT_TRUE(Shown("level11"));
  EXPECT_FALSE(Shown("level23"));
  map->OnTaskAnimate();
  EXPECT_FALSE(map->GetFire()->mVisible);
  Lua("ChooseRestaurant( 4 )");
  EXPECT_EQ(Text("cafe_name_st"), "Sushi Bar");
  // A number outside the five empties the names and hides every level.
  Lua("ChooseRestaurant( 9 )");
  EXPECT_EQ(Text("cafe_name_st"), "");
  EXPECT_EQ(Text("cafe_name_st_shadow"), "");
  for (unsigned n = 1; n <= 50; ++n) EXPECT_FALSE(Shown(("level" + std::to_string(n)).c_str())) << n;
}

TEST_F(MapTest, TheEndlessMapNamesTheRestaurantUnderThePointer)
{
  Progress(45, 31);
  Settings()->SetCurrentGameMode(TUserData::kEndlessMedium);
  User()->mEndlessBest[3][0] = 100;
  User()->mEndlessBest[3][1] = 200;
  User()->mEndlessBest[3][2] = 300;
  User()->SaveEndless();
  User()->mEndlessBest[3][2] = 0;
  User()->mWorlds[0] = User()->mWorlds[3] = 1;
  TMap* map = Make();
  // No level buttons, no play window; the endless texts instead of the story ones.
  EXPECT_EQ(Level(1), nullptr);
  EXPECT_FALSE(Shown("play"));
  EXPECT_FALSE(Shown("bestscore"));
  EXPECT_FALSE(Shown("cafe_name_st"));
  EXPECT_TRUE(Shown("endless_easy_score"));
  EXPECT_TRUE(Shown("cafe_name_shadow"));
  // The reference is the current level: restaurant 5 stays shut though level 45 is open.
  map->OnTaskAnimate();
  EXPECT_EQ(OpenWorlds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(map->GetFire()->mVisible);
  // Nothing under the pointer: every endless text is empty.
  EXPECT_EQ(Text("cafe_name"), "");
  EXPECT_EQ(Text("endless_easy_score"), "");
  Find<TButton>("cafe_japan_button")->SetState(TButton::kMouseOver);
  map->OnTaskAnimate();
  EXPECT_EQ(Text("cafe_name"), "Sushi!");
  EXPECT_EQ(Text("cafe_name_shadow"), "Sushi!");
  EXPECT_EQ(Text("endless_easy_score"), "Easy 100");
  EXPECT_EQ(Text("endless_normal_score_shadow"), "Normal 200");
  // The map read the stored best scores afresh.
  EXPECT_EQ(Text("endless_hard_score"), "Hard 300");
  // A hidden button under the pointer does not count.
  Find<TButton>("cafe_japan_button")->SetFlags(Find<TButton>("cafe_japan_button")->GetFlags() & ~TWindow::kEnabled);
  map->OnTaskAnimate();
  EXPECT_EQ(Text("cafe_name"), "");
}

TEST_F(MapTest, ADifficultyStartsTheEndlessGameThroughTheLoader)
{
  Progress(12, 11);
  // The swap clears the modal the map is in and makes the next screen there.
  Lua("function SwapToModal( file ) gSwapped = file ClearModalChildren() "
      "MakeDialog{ Window{ name = 'next', x = 0, y = 0, w = 800, h = 600 } } end");
  Make();
  User()->mWorlds[0] = 1;
  Lua("SetDifficulty( 3 )");
  EXPECT_EQ(Global("gSwapped"), "'scripts/loader.lua'");
  EXPECT_EQ(Find<TMap>("map"), nullptr);
  EXPECT_NE(Find<TWindow>("next"), nullptr) << "the next screen was made in the map it replaced";
  EXPECT_EQ(User()->GetCurrGameMode(), TUserData::kEndlessHard);
  EXPECT_EQ(User()->GetCurrLevelNum(), 11u);
  EXPECT_EQ(TUtils::GetInstance()->mLoadPart, int(TUtils::kLoadGame));
  for (const char* name : TMap::kRestaurantButtons) EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(MapTest, MissingChildrenAreSkippedAndTheGlobalsGoWithTheMap)
{
  Progress(30, 30);
  Lua("MakeDialog{ Map{ name = 'map', x = 0, y = 0, w = 800, h = 600 } }");
  TMap* map = Find<TMap>("map");
  ASSERT_NE(map, nullptr) << mLog;
  map->OnTaskAnimate();
  Lua("ChooseRestaurant( 2 ) StartComicsTimer()");
  EXPECT_EQ(State(TMetrics::kComicsScreenTime), "1");
  EXPECT_EQ(OpenWorlds(), (std::vector<int>{1, 2, 3}));
  for (const char* name : {"SetDifficulty", "ChooseRestaurant", "StartComicsTimer"})
    EXPECT_EQ(Global(name), "function") << name;
  Close();
  for (const char* name : {"SetDifficulty", "ChooseRestaurant", "StartComicsTimer"}) EXPECT_EQ(Global(name), "nil") << name;
}

TEST(MapTexts, TheScriptTextsKeepTheirForm)
{
  EXPECT_STREQ(TMap::kLockedButtonText,
               "MakeDialog{  \n   Button{ name='%s',x=%d,y=%d,type=kPush,graphics=%s,};} \n");
  EXPECT_STREQ(TMap::kEndlessStartText,
               "SetCurrentGameMode(%d);    \nSetCurrLevelNum(GetCurrLevelNum());    \nSetLoadPart(2);    \n"
               "SwapToModal('scripts/loader.lua');    \n");
  EXPECT_EQ(std::string(TMap::kOpenButtonText).find("command= function() SetCurrLevelNum(%s); end"),
            std::string(TMap::kOpenButtonText).find("command="));
}

// A script that swaps one map for another (story for endless) builds the new one before
// the old one is deleted; the new one's globals stay.
TEST_F(MapTest, AMapSwappedForAnotherKeepsTheNewOnesGlobals)
{
  Progress(12, 11);
  Make();
  mModal->DestroyAllChildren();
  TMap* second = Make();
  ASSERT_NE(second, nullptr) << mLog;
  Windows()->ClearDestroyedWindows();
  for (const char* name : {"SetDifficulty", "ChooseRestaurant", "StartComicsTimer"})
    EXPECT_EQ(Global(name), "function") << name;
  Lua("ChooseRestaurant( 2 )");
  EXPECT_EQ(second->GetChosenRestaurant(), 2);
  Close();
  for (const char* name : {"SetDifficulty", "ChooseRestaurant", "StartComicsTimer"}) EXPECT_EQ(Global(name), "nil") << name;
}
