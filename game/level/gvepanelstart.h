#ifndef GASTROVA_LEVEL_GVEPANELSTART_H
#define GASTROVA_LEVEL_GVEPANELSTART_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVEPanelStart::ClassId().
TWindow* TGVEPanelStartDynamicCreate();

// The start panel of an endless game, opened by the level window when its fade-in ends.
// Its wink runs on the platform clock, so pausing the panel sprites leaves it moving.
// Binds "HideEndlessStartPanel" to Hide while it exists.
class TGVEPanelStart : public TGVPanel
{
public:
  TGVEPanelStart();
  ~TGVEPanelStart() override;

  const char* GetTypeName() const override { return "TGVEPanelStart"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVEPanelStartDynamicCreate); }

protected:
  void Leave() override;
};

#endif
