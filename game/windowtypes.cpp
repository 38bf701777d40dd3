#include "windowtypes.h"

#include "core/ui/slider.h"
#include "core/ui/textedit.h"
#include "core/ui/windowmanager.h"
#include "foundation/loader.h"
#include "foundation/startloader.h"
#include "screens/chooseplayer.h"
#include "screens/mainmenu.h"
#include "screens/options.h"

const std::vector<TGameWindowType>& GameWindowTypes()
{
  // The order is fixed for the whole game; a class that arrives later takes its place in
  // it. "TextEdit" stays the framework's text edit until the game has its own.
  static const std::vector<TGameWindowType> kTypes = {
    {"StartLoader", &TStartLoader::ClassId},
    {"Loader", &TLoader::ClassId},
    {"MainMenu", &TMainMenu::ClassId},
    {"OptionsWindow", &TOptions::ClassId},
    {"Slider", &TSlider::ClassId},
    {"ChoosePlayerWindow", &TChoosePlayer::ClassId},
    {"TextEdit", &TTextEdit::ClassId},
  };
  return kTypes;
}

void RegisterGameWindowTypes(TWindowManager* manager)
{
  if (!manager) return;
  for (const TGameWindowType& type : GameWindowTypes()) manager->AddWindowType(type.mName, type.mClassId());
}
