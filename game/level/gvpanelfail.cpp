/*
 * Supplies the try-again button and the Lua that resets a lost level; closing the window comes
 * last, after the reset.
 */
#include "level/gvpanelfail.h"

TWindow* TGVPanelFailDynamicCreate()
{
  return new TGVPanelFail;
}

TGVPanelFail::TGVPanelFail() : TGVPanel({"tryagain"}, kNoWink, false)
{
  mBinder("HideFailPanel", &TGVPanel::Hide);
}

TGVPanelFail::~TGVPanelFail() {}

void TGVPanelFail::Leave()
{
  RunLua({"SetGamePause(false)", "SetCurrLevelNum(GetCurrLevelNum())", "ResetLevel(false)", "CloseWindow()"});
}
