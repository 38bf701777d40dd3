/*
 * Builds a won panel whose script lines unpause, go to the main menu and close the window.
 */
#include "level/gvpanelwinvt.h"

TWindow* TGVPanelWinVTDynamicCreate()
{
  return new TGVPanelWinVT;
}

TGVPanelWinVT::TGVPanelWinVT() : TGVPanel({"continue"}, kNoWink, false)
{
  mBinder("HideWinVTPanel", &TGVPanel::Hide);
}

TGVPanelWinVT::~TGVPanelWinVT() {}

void TGVPanelWinVT::Leave()
{
  RunLua({"SetGamePause(false)", "ToMainMenu()", "CloseWindow()"});
}
