#ifndef GASTROVA_LEVEL_GVPANELWIN_H
#define GASTROVA_LEVEL_GVPANELWIN_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVPanelWin::ClassId().
TWindow* TGVPanelWinDynamicCreate();

// The panel of a won story level: its continue button leads on to the next level.
// Binds "HideWinPanel" to Hide while it exists.
class TGVPanelWin : public TGVPanel
{
public:
  TGVPanelWin();
  ~TGVPanelWin() override;

  const char* GetTypeName() const override { return "TGVPanelWin"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelWinDynamicCreate); }

protected:
  void Leave() override;
};

#endif
