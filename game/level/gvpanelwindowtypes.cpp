/*
 * Keeps one table that pairs script names with class ids and feeds it to the window manager, so a
 * new panel type needs just a new row.
 */
#include "level/gvpanelwindowtypes.h"

#include "core/ui/windowmanager.h"
#include "level/gvepanelfinish.h"
#include "level/gvepanelstart.h"
#include "level/gvpanelfail.h"
#include "level/gvpanelstars.h"
#include "level/gvpanelstart.h"
#include "level/gvpanelstatus.h"
#include "level/gvpanelwin.h"
#include "level/gvpanelwinvt.h"

// The table is built on the first call and lives until exit, so the returned reference stays
// valid.
const std::vector<TGVPanelWindowType>& PanelWindowTypes()
{
  // The endless finish panel keeps the type name its scripts have always used.
  static const std::vector<TGVPanelWindowType> kTypes = {
    {"GVPanelStatus", &TGVPanelStatus::ClassId}, {"GVPanelStars", &TGVPanelStars::ClassId},
    {"GVPanelStart", &TGVPanelStart::ClassId},   {"GVPanelWin", &TGVPanelWin::ClassId},
    {"GVPanelFail", &TGVPanelFail::ClassId},     {"GVEPanelStart", &TGVEPanelStart::ClassId},
    {"GVEPanelFail", &TGVEPanelFinish::ClassId}, {"GVPanelWinVT", &TGVPanelWinVT::ClassId},
  };
  return kTypes;
}

void RegisterPanelWindowTypes(TWindowManager* manager)
{
  if (!manager) return;
  for (const TGVPanelWindowType& type : PanelWindowTypes()) manager->AddWindowType(type.mName, type.mClassId());
}
