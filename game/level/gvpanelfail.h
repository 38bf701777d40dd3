#ifndef GASTROVA_LEVEL_GVPANELFAIL_H
#define GASTROVA_LEVEL_GVPANELFAIL_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVPanelFail::ClassId().
TWindow* TGVPanelFailDynamicCreate();

// The panel of a lost story level: its try-again button plays the level once more.
// Binds "HideFailPanel" to Hide while it exists.
class TGVPanelFail : public TGVPanel
{
public:
  TGVPanelFail();
  ~TGVPanelFail() override;

  const char* GetTypeName() const override { return "TGVPanelFail"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelFailDynamicCreate); }

protected:
  // The level window logged the lost level when it opened this panel, so the level is
  // made current again here and reset without logging it a second time as restarted.
  void Leave() override;
};

#endif
