/*
 * Sets up the panel with a script name that hides it; its Leave lets the pause menu show again,
 * unpauses the game and closes.
 */
#include "level/gvepanelstart.h"

#include "foundation/metrics.h"

TWindow* TGVEPanelStartDynamicCreate()
{
  return new TGVEPanelStart;
}

TGVEPanelStart::TGVEPanelStart() : TGVPanel({"start"}, kWinkOnPlatformClock, true)
{
  mBinder("HideEndlessStartPanel", &TGVPanel::Hide);
}

TGVEPanelStart::~TGVEPanelStart() {}

void TGVEPanelStart::Leave()
{
  RunLua({"SetPauseMenuCanShow(true)", "SetConfirmExitCanShow(true)", "SetGamePause(false)", "CloseWindow()"});
  TMetrics::SwitchToEndless();
}
