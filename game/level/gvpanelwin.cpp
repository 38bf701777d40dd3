/*
 * Builds the won panel on TGVPanel and supplies the script lines that unpause and move on.
 */
#include "level/gvpanelwin.h"

TWindow* TGVPanelWinDynamicCreate()
{
  return new TGVPanelWin;
}

TGVPanelWin::TGVPanelWin() : TGVPanel({"continue"}, kNoWink, false)
{
  mBinder("HideWinPanel", &TGVPanel::Hide);
}

TGVPanelWin::~TGVPanelWin() {}

void TGVPanelWin::Leave()
{
  RunLua({"SetGamePause(false)", "NextLevel()", "CloseWindow()"});
}
