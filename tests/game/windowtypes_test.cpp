// The game's window types: registered in their one order, each making its own class from
// script text, and the game's classes replacing the framework's under the same name.
#include "windowtypes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/slider.h"
#include "core/ui/textedit.h"
#include "core/ui/windowscript.h"
#include "foundation/loader.h"
#include "foundation/startloader.h"
#include "level/gvepanelfinish.h"
#include "level/gvepanelstart.h"
#include "level/gvepanelupgrade.h"
#include "level/gvgameloop.h"
#include "level/gvpanelfail.h"
#include "level/gvpanelstars.h"
#include "level/gvpanelstart.h"
#include "level/gvpanelstatus.h"
#include "level/gvpaneltutorial.h"
#include "level/gvpanelwin.h"
#include "level/gvpanelwinvt.h"
#include "level/shpaneltutorial.h"
#include "screens/chooseplayer.h"
#include "screens/credits.h"
#include "screens/customtextedit.h"
#include "screens/help4.h"
#include "screens/hiscore.h"
#include "screens/mainmenu.h"
#include "screens/map.h"
#include "screens/medal.h"
#include "screens/options.h"
#include "screens/shbuttonspanel.h"
#include "screens/shpanelbuy.h"
#include "screens/shshoploop.h"
#include "../core/windowfixture.h"

TEST(GameWindowTypes, AreRegisteredInTheirOneOrder)
{
  std::vector<std::string> names;
  for (const TGameWindowType& type : GameWindowTypes()) names.push_back(type.mName);
  // The types of the screens and of level play that are still to come take their places
  // between these.
  EXPECT_EQ(names, (std::vector<std::string>{"GVGameLoop", "GVPanelStatus", "GVPanelStars", "GVPanelStart", "GVPanelWin",
                                             "GVPanelFail", "GVEPanelStart", "GVEPanelFail", "GVEPanelUpgrade", "GVPanelTutorial",
                                             "SHPanelTutorial", "GVPanelWinVT", "SHShopLoop", "SHButtonsPanel", "SHPanelBuy", "StartLoader", "Loader", "MainMenu", "OptionsWindow", "Slider",
                                             "ChoosePlayerWindow", "CreditsWindow", "Map", "HiscoreWindow", "TextEdit",
                                             "MedalsWindow", "GVPanelHelp4"}));
}

TEST(GameWindowTypes, EachNameMakesItsClass)
{
  TWindowRun run;
  TWindowScript* script = run.wm->GetScript();
  RegisterGameWindowTypes(run.wm);
  struct Case
  {
    const char* name;
    TClassId id;
  } cases[] = {
      {"GVGameLoop", TGVGameLoop::ClassId()},
      {"GVPanelStatus", TGVPanelStatus::ClassId()},     {"GVPanelStars", TGVPanelStars::ClassId()},
      {"GVPanelStart", TGVPanelStart::ClassId()},       {"GVPanelWin", TGVPanelWin::ClassId()},
      {"GVPanelFail", TGVPanelFail::ClassId()},         {"GVEPanelStart", TGVEPanelStart::ClassId()},
      {"GVEPanelFail", TGVEPanelFinish::ClassId()},     {"GVEPanelUpgrade", TGVEPanelUpgrade::ClassId()},
      {"GVPanelTutorial", TGVPanelTutorial::ClassId()},
      {"SHPanelTutorial", TSHPanelTutorial::ClassId()}, {"GVPanelWinVT", TGVPanelWinVT::ClassId()},
      {"SHShopLoop", TSHShopLoop::ClassId()},   {"SHButtonsPanel", TSHButtonsPanel::ClassId()},
      {"SHPanelBuy", TSHPanelBuy::ClassId()},
      {"StartLoader", TStartLoader::ClassId()}, {"Loader", TLoader::ClassId()},
      {"MainMenu", TMainMenu::ClassId()},       {"OptionsWindow", TOptions::ClassId()},
      {"Slider", TSlider::ClassId()},           {"ChoosePlayerWindow", TChoosePlayer::ClassId()},
      {"Map", TMap::ClassId()},                 {"TextEdit", TCustomTextEdit::ClassId()},
      {"CreditsWindow", TCredits::ClassId()},   {"HiscoreWindow", THiscore::ClassId()},
      {"MedalsWindow", TMedal::ClassId()},      {"GVPanelHelp4", THelp4::ClassId()},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(script->GetWindowType(c.name), c.id) << c.name;
    TWindow* made = TWindow::CreateFromId(script->GetWindowType(c.name));
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_TRUE(made->IsKindOf(c.id)) << c.name;
    delete made;
  }
  // Nothing without a manager, and nothing breaks.
  RegisterGameWindowTypes(nullptr);
}
