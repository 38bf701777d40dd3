/*
 * Ends an endless game: a bound function stores the player's choice and Leave runs the matching
 * scripts, with playing again as the default.
 */
#include "level/gvepanelfinish.h"

#include "foundation/userdata.h"

TWindow* TGVEPanelFinishDynamicCreate()
{
  return new TGVEPanelFinish;
}

TGVEPanelFinish::TGVEPanelFinish()
  : TGVPanel({"tryagain", "quit", "highscores"}, kNoWink, false), mResult(kPlayAgain), mOwnBinder(this)
{
  mBinder("HideEndlessFailPanel", &TGVPanel::Hide);
  mOwnBinder("SetEndlessFinishlResult", &TGVEPanelFinish::SetResult);
}

TGVEPanelFinish::~TGVEPanelFinish()
{
  mOwnBinder.UnbindAll();
}

// Level data is updated and the pause lifted before the chosen scripts run; the window closes
// last.
void TGVEPanelFinish::Leave()
{
  if (TUserData* user = TUserData::GetInstance()) user->UpdateLevelData(false);
  RunLua({"SetGamePause(false)"});
  if (mResult == kMainMenu)
    RunLua({"ToMainMenu(true)"});
  else if (mResult == kHiscores)
    RunLua({"ToHighscore()"});
  else
    RunLua({"ResetLevel(false)", "ResetEndlessData()"});
  RunLua({"CloseWindow()"});
}
