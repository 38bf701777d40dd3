#ifndef GASTROVA_SCREENS_MAINMENU_H
#define GASTROVA_SCREENS_MAINMENU_H

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

// The factory of main menus; its address is TMainMenu::ClassId().
TWindow* TMainMenuDynamicCreate();

// The window at the heart of the main menu screen: its buttons are the script's; the
// window switches the metrics to menu time, starts the menu music and the arrow cursor,
// greets the current player by name and opens the start loader on the first menu of a
// run, links to the page of the maker's other game and carries one developer key. Binds
// the Lua globals SetWelcomeName, ToPlatewind and HasScreen while it lives. Main thread
// only.
class TMainMenu : public TWindow
{
public:
  static const char* const kStartLoaderText;
  // The setting that names the page ToPlatewind opens.
  static const char* const kPlatewindAddressKey;
  static const char* const kCheatSound;

  TMainMenu();
  ~TMainMenu() override;

  const char* GetTypeName() const override { return "TMainMenu"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMainMenuDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  // Every frame: the game timers, and the start loader on the run's first menu.
  bool OnTaskAnimate() override;
  // Only a valid cheat code opens the developer key 'O' (all fifty levels); every key is
  // taken.
  bool OnKeyDown(char key, unsigned modifiers) override;

  // The greeting of the current player; without any player the greeting and the
  // change-player button are hidden, and nothing here shows them again.
  void SetWelcomeName();
  // Opens the page of the maker's other game in the web browser.
  void ToPlatewind();
  // Whether the window script of a screen the menu opens is there; one log line when not,
  // so the menu stays instead of opening an empty screen.
  bool HasScreen(str file);

private:
  void Hide(const char* child);

  TScriptBinder<TMainMenu> mBinder;
};

#endif
