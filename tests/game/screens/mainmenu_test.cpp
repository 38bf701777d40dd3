// The main menu window: its greeting with and without players, the start loader on the
// first menu of a run only, menu time in the metrics, its Lua globals and its developer key.
#include "screens/mainmenu.h"

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/base/config.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "foundation/metrics.h"
#include "foundation/settings.h"
#include "foundation/userdata.h"
#include "screenfixture.h"

namespace {

class MainMenuTest : public screentest::TScreenTest
{
protected:
  // The menu as the menu script makes it, with the children the window looks after.
  TMainMenu* Make()
  {
    Lua("MakeDialog{ MainMenu{ name = 'menu', x = 0, y = 0, w = 800, h = 600,"
        "  Text{ name = 'welcome_shadow', x = 2, y = 2, w = 300, h = 40 },"
        "  Text{ name = 'welcome', x = 0, y = 0, w = 300, h = 40 },"
        "  Button{ name = 'changeplayer', x = 0, y = 100, w = 100, h = 40 },"
        "  Button{ name = 'moregames', x = 0, y = 200, w = 100, h = 40 } } }");
    return Find<TMainMenu>("menu");
  }
  std::string Text(const char* name)
  {
    TText* text = Find<TText>(name);
    return text ? text->GetText().c_str() : "(none)";
  }
};

}  // namespace

TEST_F(MainMenuTest, WithoutPlayersTheGreetingStaysHiddenEvenOnceOneIsMade)
{
  TMainMenu* menu = Make();
  ASSERT_NE(menu, nullptr) << mLog;
  for (const char* name : {"welcome", "welcome_shadow", "changeplayer"}) EXPECT_FALSE(Shown(name)) << name;
  Settings()->CreateNewUser("Ann");
  Lua("SetWelcomeName()");
  EXPECT_EQ(Text("welcome"), "Hello Ann!");
  EXPECT_EQ(Text("welcome_shadow"), "Hello Ann!");
  for (const char* name : {"welcome", "welcome_shadow", "changeplayer"}) EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(MainMenuTest, GreetsTheCurrentPlayerByName)
{
  Settings()->CreateNewUser("Ann");
  Settings()->CreateNewUser("Bob");
  Make();
  EXPECT_EQ(Text("welcome"), "Hello Bob!");
  for (const char* name : {"welcome", "welcome_shadow", "changeplayer"}) EXPECT_TRUE(Shown(name)) << name;
  // Without the cross-sell description there is nothing to show more games with.
  EXPECT_FALSE(Shown("moregames"));
}

TEST_F(MainMenuTest, OpensTheStartLoaderOnTheFirstMenuOfARunOnly)
{
  Lua("function DoModal( file ) gOpened = ( gOpened or '' ) .. file .. ';' end");
  TMainMenu* menu = Make();
  EXPECT_TRUE(TUtils::GetInstance()->mFirstMenu);
  EXPECT_TRUE(menu->OnTaskAnimate());
  EXPECT_FALSE(TUtils::GetInstance()->mFirstMenu);
  EXPECT_TRUE(menu->OnTaskAnimate());
  EXPECT_EQ(Global("gOpened"), "'scripts/start_loader.lua;'");
  // A menu made again in the same run, after a level, opens nothing.
  Close();
  menu = Make();
  menu->OnTaskAnimate();
  EXPECT_EQ(Global("gOpened"), "'scripts/start_loader.lua;'");
}

TEST_F(MainMenuTest, CountsMenuTimeAndTakesItsGlobalAwayWhenItGoes)
{
  Make();
  EXPECT_EQ(State(TMetrics::kMainMenuScreenTime), "1");
  EXPECT_EQ(mModal->GetDefaultFocus(), Find<TMainMenu>("menu"));
  EXPECT_EQ(Global("SetWelcomeName"), "function");
  Close();
  EXPECT_EQ(State(TMetrics::kMainMenuScreenTime), "0");
  EXPECT_EQ(Global("SetWelcomeName"), "nil");
}

namespace {

bool AcceptAnyCode(const str&, const str&, const str&)
{
  return true;
}

}  // namespace

// The one developer key: upper-case 'O' opens every level, but only once a cheat code
// passed the machine check; every key is taken either way.
TEST_F(MainMenuTest, TheDeveloperKeyOpensEveryLevelOnlyWithACheatCode)
{
  Settings()->CreateNewUser("Ann");
  TMainMenu* menu = Make();
  EXPECT_TRUE(menu->OnKeyDown('O', 0));
  EXPECT_EQ(User()->mHighLevel, 1u);
  TCheatCodeCheck old = TConfig::SetCheatCodeCheck(&AcceptAnyCode);
  TPlatform::SetConfig(kCheatCode, "let me in");
  ASSERT_TRUE(TPlatform::IsEnabled(TPlatform::kCheatMode));
  EXPECT_TRUE(menu->OnKeyDown('o', 0));
  EXPECT_TRUE(menu->OnKeyDown('P', 0));
  EXPECT_EQ(User()->mHighLevel, 1u);
  EXPECT_EQ(CountSound(TMainMenu::kCheatSound), 0);
  EXPECT_TRUE(menu->OnKeyDown('O', 0));
  EXPECT_EQ(User()->mHighLevel, 50u);
  EXPECT_EQ(CountSound(TMainMenu::kCheatSound), 1);
  // It sets the level outright, lower than it was too.
  User()->SetHighLevelNum(51, true);
  menu->OnKeyDown('O', 0);
  EXPECT_EQ(User()->mHighLevel, 50u);
  TConfig::SetCheatCodeCheck(old);
}

TEST_F(MainMenuTest, TheOtherGamesPageIsASetting)
{
  Make();
  mLog.clear();
  Lua("ToPlatewind()");
  EXPECT_NE(mLog.find("platewindaddress"), std::string::npos) << mLog;
  Close();
  EXPECT_EQ(Global("ToPlatewind"), "nil");
}

// A name is shown as it was typed: markup characters in it are taken literally.
TEST_F(MainMenuTest, TheGreetingShowsMarkupInANameAsTyped)
{
  Settings()->CreateNewUser("<font color='ff0000ff'>Ann\\");
  Make();
  EXPECT_EQ(Text("welcome"), "Hello \\<font color='ff0000ff'>Ann\\\\!");
}
