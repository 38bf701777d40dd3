// The game's own menu and map scripts over the real windows: every child the windows look
// for is there under its name, the story map makes its fifty level marks and the endless
// map none, the restaurant buttons choose, and a screen whose script is not there yet
// leaves the menu as it was with one log line.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "foundation/settings.h"
#include "foundation/userdata.h"
#include "screenfixture.h"
#include "screens/mainmenu.h"
#include "screens/map.h"

namespace {

namespace fs = std::filesystem;

class FrontScriptsTest : public screentest::TScreenTest
{
protected:
  void SetUp() override
  {
    TScreenTest::SetUp();
    fs::create_directories(mRoot / "assets" / "scripts");
    for (const char* name : {"gamestyle.lua", "mainmenu.lua", "map.lua", "map_endless.lua", "map_parts.lua"})
      fs::copy_file(fs::path(QUILLON_SOURCE_DIR) / "assets" / "scripts" / name, mRoot / "assets" / "scripts" / name);
    RestartGame();
    Settings()->CreateNewUser("Ann");
    Lua("ReadFile( 'scripts/gamestyle.lua' )");
  }
  void Open(const char* script)
  {
    mLog.clear();
    Lua(std::string("ReadFile( 'scripts/") + script + "' )");
  }
  void Press(const char* name)
  {
    TButton* button = Find<TButton>(name);
    ASSERT_NE(button, nullptr) << name << mLog;
    button->DoCommand();
    Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn( q ) do q[i]() end");
  }
  // Lua errors of the script itself; missing pictures do not count here.
  bool ScriptFailed() const { return mLog.find("Lua error") != std::string::npos; }
};

}  // namespace

TEST_F(FrontScriptsTest, TheStoryMapHasEveryChildAndFiftyLevels)
{
  User()->SetHighLevelNum(12, true);
  User()->SetCurrLevelNum(12);
  Open("map.lua");
  TMap* map = Find<TMap>("map");
  ASSERT_NE(map, nullptr) << mLog;
  EXPECT_FALSE(ScriptFailed()) << mLog;
  for (const char* name : TMap::kRestaurantButtons) EXPECT_NE(Find<TButton>(name), nullptr) << name;
  for (const char* name : {"bestscore", "customerslost", "bestscore_shadow", "customerslost_shadow", "cafe_name_st",
                           "cafe_name_st_shadow", "play", "cloud", "back", "endless"})
    EXPECT_NE(mModal->GetChildWindow(name, -1), nullptr) << name;
  for (int n = 1; n <= 50; ++n)
  {
    TButton* level = Find<TButton>(("level" + std::to_string(n)).c_str());
    ASSERT_NE(level, nullptr) << n;
    EXPECT_EQ(level->GetType(), n <= 12 ? TButton::kRadio : TButton::kPush) << n;
  }
  // The marks stand in a row on the board, the same ten places for every restaurant.
  EXPECT_EQ(map->GetLevelPosition(1).y, map->GetLevelPosition(10).y);
  EXPECT_LT(map->GetLevelPosition(1).x, map->GetLevelPosition(10).x);
  EXPECT_EQ(map->GetChosenRestaurant(), 2);
  map->OnTaskAnimate();
  EXPECT_TRUE(Shown("cafe_vessa_button"));
  Press("cafe_vessa_button");
  EXPECT_EQ(map->GetChosenRestaurant(), 1);
  EXPECT_TRUE(Shown("level3"));
  EXPECT_FALSE(Shown("level12"));
}

TEST_F(FrontScriptsTest, TheEndlessMapHasItsDifficultiesAndNoLevels)
{
  User()->SetHighLevelNum(25, true);
  User()->SetCurrLevelNum(25);
  Settings()->SetCurrentGameMode(TUserData::kEndlessEasy);
  Open("map_endless.lua");
  TMap* map = Find<TMap>("map");
  ASSERT_NE(map, nullptr) << mLog;
  EXPECT_FALSE(ScriptFailed()) << mLog;
  EXPECT_EQ(Find<TButton>("level1"), nullptr);
  for (const char* name : {"endless_easy", "endless_medium", "endless_hard", "endless_easy_score",
                           "endless_normal_score_shadow", "endless_hard_score", "cafe_name", "story", "back"})
    EXPECT_NE(mModal->GetChildWindow(name, -1), nullptr) << name;
  map->OnTaskAnimate();
  // A restaurant chosen for the endless game becomes the level's restaurant; choosing the
  // current one moves nothing.
  Press("cafe_italian_button");
  EXPECT_EQ(User()->GetCurrLevelNum(), 25u);
  Press("cafe_quenby_button");
  EXPECT_EQ(User()->GetCurrLevelNum(), 11u);
  EXPECT_EQ(User()->GetCurrGameMode(), TUserData::kEndlessEasy);
  Lua("function SwapToModal( file ) gSwapped = file end");
  Press("endless_hard");
  EXPECT_EQ(User()->GetCurrGameMode(), TUserData::kEndlessHard);
  EXPECT_EQ(User()->mWorld, 2u);
  EXPECT_EQ(Global("gSwapped"), "'scripts/loader.lua'");
  EXPECT_EQ(Global("gLoadingPicture"), "'ui/loading/restaurant2.png'");
}

TEST_F(FrontScriptsTest, TheMenuWaitsForScreensThatAreNotThereYet)
{
  Open("mainmenu.lua");
  ASSERT_NE(Find<TMainMenu>("mainmenu"), nullptr) << mLog;
  EXPECT_FALSE(ScriptFailed()) << mLog;
  for (const char* name : {"play", "options", "changeplayer", "quit", "hiscore", "medals", "help", "credits"})
    EXPECT_TRUE(Shown(name)) << name;
  // Without a cross-sell description there are no more games to show.
  EXPECT_FALSE(Shown("moregames"));
  Lua("function DoModal( file ) gOpened = file end");
  for (const char* name : {"credits", "help", "medals", "hiscore"})
  {
    mLog.clear();
    Press(name);
    EXPECT_EQ(Global("gOpened"), "nil") << name;
    EXPECT_NE(mLog.find("is not there yet; the menu stays"), std::string::npos) << name << mLog;
  }
  EXPECT_NE(Find<TMainMenu>("mainmenu"), nullptr);
}
