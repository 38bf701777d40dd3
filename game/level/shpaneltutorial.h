#ifndef GASTROVA_LEVEL_SHPANELTUTORIAL_H
#define GASTROVA_LEVEL_SHPANELTUTORIAL_H

#include "level/tutorialpanel.h"

class TSHUpgradesListBase;

// The factory of shop hint windows; its address is TSHPanelTutorial::ClassId().
TWindow* TSHPanelTutorialDynamicCreate();

// The shop screen's tutorial hint window (its child "gvpaneltutorialsh"): the shop starts
// the shop tutorial over its upgrade list when it opens. The box is the child "hintsh";
// the Lua global SkipSHTutorial skips.
class TSHPanelTutorial : public TTutorialPanel
{
public:
  static const char* const kHintChild;
  static const char* const kSkipGlobal;

  TSHPanelTutorial();

  const char* GetTypeName() const override { return "TSHPanelTutorial"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TTutorialPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSHPanelTutorialDynamicCreate); }

  // Starts the named tutorial over the list; nothing starts for an unknown name or a
  // tutorial without frames.
  void SetupShopTutorial(const str& name, TSHUpgradesListBase* list);

private:
  static TTutorialPanel* msSkipOwner;
};

#endif
