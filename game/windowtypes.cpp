/*
 * Pairs the type names used by scripts with the functions that yield class ids, and hands the
 * pairs to a window manager one at a time. The table stores function pointers, so building it asks
 * no class for its id; the ids are fetched while registering. Registration walks the rows from
 * front to back, so their order in the table is the order in which the manager sees them.
 */
#include "windowtypes.h"

#include "core/ui/slider.h"
#include "core/ui/textedit.h"
#include "core/ui/windowmanager.h"
#include "foundation/loader.h"
#include "foundation/startloader.h"
#include "level/gvepanelfinish.h"
#include "level/gvepanelstart.h"
#include "level/gvgameloop.h"
#include "level/gvepanelupgrade.h"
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

// The table is a local static, built on the first call and kept until the program ends, so callers
// share one vector and may hold on to the reference.
const std::vector<TGameWindowType>& GameWindowTypes()
{
  // The order is fixed for the whole game; a class that arrives later takes its place in
  // it.
  static const std::vector<TGameWindowType> kTypes = {
    {"GVGameLoop", &TGVGameLoop::ClassId},
    {"GVPanelStatus", &TGVPanelStatus::ClassId},
    {"GVPanelStars", &TGVPanelStars::ClassId},
    {"GVPanelStart", &TGVPanelStart::ClassId},
    {"GVPanelWin", &TGVPanelWin::ClassId},
    {"GVPanelFail", &TGVPanelFail::ClassId},
    {"GVEPanelStart", &TGVEPanelStart::ClassId},
    // The endless finish panel keeps the type name its scripts have always used.
    {"GVEPanelFail", &TGVEPanelFinish::ClassId},
    {"GVEPanelUpgrade", &TGVEPanelUpgrade::ClassId},
    {"GVPanelTutorial", &TGVPanelTutorial::ClassId},
    {"SHPanelTutorial", &TSHPanelTutorial::ClassId},
    {"GVPanelWinVT", &TGVPanelWinVT::ClassId},
    {"SHShopLoop", &TSHShopLoop::ClassId},
    {"SHButtonsPanel", &TSHButtonsPanel::ClassId},
    {"SHPanelBuy", &TSHPanelBuy::ClassId},
    {"StartLoader", &TStartLoader::ClassId},
    {"Loader", &TLoader::ClassId},
    {"MainMenu", &TMainMenu::ClassId},
    {"OptionsWindow", &TOptions::ClassId},
    {"Slider", &TSlider::ClassId},
    {"ChoosePlayerWindow", &TChoosePlayer::ClassId},
    {"CreditsWindow", &TCredits::ClassId},
    {"Map", &TMap::ClassId},
    {"HiscoreWindow", &THiscore::ClassId},
    // The game's text edit replaces the framework's under its type name.
    {"TextEdit", &TCustomTextEdit::ClassId},
    {"MedalsWindow", &TMedal::ClassId},
    {"GVPanelHelp4", &THelp4::ClassId},
  };
  return kTypes;
}

// Nothing here remembers an earlier call, so a second call passes all the rows to the manager
// again.
void RegisterGameWindowTypes(TWindowManager* manager)
{
  if (!manager) return;
  // The id function runs at this point, once for each row, and its result goes straight to the
  // manager.
  for (const TGameWindowType& type : GameWindowTypes()) manager->AddWindowType(type.mName, type.mClassId());
}
