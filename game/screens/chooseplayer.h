#ifndef GASTROVA_SCREENS_CHOOSEPLAYER_H
#define GASTROVA_SCREENS_CHOOSEPLAYER_H

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

// The factory of player lists; its address is TChoosePlayer::ClassId().
TWindow* TChoosePlayerDynamicCreate();

// The list of player profiles: hands the players' names to its script's function
// UpdatePlayerChoices (current player, number of players, a table of at most ten names)
// and reads the choice back from its radio buttons "button0" to "button9". Binds four Lua
// globals while it lives. Main thread only.
class TChoosePlayer : public TWindow
{
public:
  static constexpr int kMaxChoices = 10;
  static const char* const kUpdateFunction;

  TChoosePlayer();
  ~TChoosePlayer() override;

  const char* GetTypeName() const override { return "TChoosePlayer"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TChoosePlayerDynamicCreate); }

  void PostChildrenInit(TWindowStyle& style) override;

  // The names travel as Lua values, never as source text, so any name arrives as typed.
  void SetPlayerChoices();
  // The first button switched on; -1 when none is, so nothing acts on player 0 by mistake.
  int GetCurrentSelectedUser();
  // Empty when no player is chosen.
  str GetSelectedPlayerName();
  // Whether the choice differs from the one when the list was set up.
  bool UserChanged();

private:
  int mSelectedAtOpen;
  TScriptBinder<TChoosePlayer> mBinder;
};

#endif
