#ifndef GASTROVA_LEVEL_GVPANELWINDOWTYPES_H
#define GASTROVA_LEVEL_GVPANELWINDOWTYPES_H

#include <vector>

#include "core/asset/asset.h"

class TWindowManager;

// One window type of the level's panels, as the scripts name it.
struct TGVPanelWindowType
{
  const char* mName;
  TClassId (*mClassId)();
};

// The level's start, result and status panels in the game's registration order:
// "GVPanelStatus", "GVPanelStars", "GVPanelStart", "GVPanelWin", "GVPanelFail",
// "GVEPanelStart", "GVEPanelFail", "GVPanelWinVT".
const std::vector<TGVPanelWindowType>& PanelWindowTypes();

// Registers them with the manager, in that order; nothing without one.
void RegisterPanelWindowTypes(TWindowManager* manager);

#endif
