/*
 * Gives the shared panel its start button, wink and sound; leaving allows the menus, unpauses,
 * closes, then switches metrics to story.
 */
#include "level/gvpanelstart.h"

#include "foundation/metrics.h"

TWindow* TGVPanelStartDynamicCreate()
{
  return new TGVPanelStart;
}

TGVPanelStart::TGVPanelStart() : TGVPanel({"start"}, kWinkOnPanelClock, true)
{
  mBinder("HideStartPanel", &TGVPanel::Hide);
}

TGVPanelStart::~TGVPanelStart() {}

void TGVPanelStart::Leave()
{
  RunLua({"SetPauseMenuCanShow(true)", "SetConfirmExitCanShow(true)", "SetGamePause(false)", "CloseWindow()"});
  TMetrics::SwitchToStory();
}
