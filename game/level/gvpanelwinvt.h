#ifndef GASTROVA_LEVEL_GVPANELWINVT_H
#define GASTROVA_LEVEL_GVPANELWINVT_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVPanelWinVT::ClassId().
TWindow* TGVPanelWinVTDynamicCreate();

// A won panel whose continue button leads to the main menu; no program code opens it,
// a script may.
// Binds "HideWinVTPanel" to Hide while it exists.
class TGVPanelWinVT : public TGVPanel
{
public:
  TGVPanelWinVT();
  ~TGVPanelWinVT() override;

  const char* GetTypeName() const override { return "TGVPanelWinVT"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelWinVTDynamicCreate); }

protected:
  void Leave() override;
};

#endif
