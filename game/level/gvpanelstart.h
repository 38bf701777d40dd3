#ifndef GASTROVA_LEVEL_GVPANELSTART_H
#define GASTROVA_LEVEL_GVPANELSTART_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVPanelStart::ClassId().
TWindow* TGVPanelStartDynamicCreate();

// The start panel of a story level, opened by the level window when its fade-in ends: the
// level's goal and the heroine's wink, and the start button that gives the game back.
// Binds "HideStartPanel" to Hide while it exists.
class TGVPanelStart : public TGVPanel
{
public:
  TGVPanelStart();
  ~TGVPanelStart() override;

  const char* GetTypeName() const override { return "TGVPanelStart"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelStartDynamicCreate); }

protected:
  void Leave() override;
};

#endif
