#ifndef GASTROVA_LEVEL_GVPANELTUTORIAL_H
#define GASTROVA_LEVEL_GVPANELTUTORIAL_H

#include "level/tutorialpanel.h"

class TGVLevel;

// The factory of level hint windows; its address is TGVPanelTutorial::ClassId().
TWindow* TGVPanelTutorialDynamicCreate();

// The level window's tutorial hint window (its child "gvpaneltutorial"): the level window
// starts the level's tutorial over the running level at each level start, and ends it
// through Hide before that level goes. The box is the child "hint"; the Lua global
// SkipTutorial skips.
class TGVPanelTutorial : public TTutorialPanel
{
public:
  static const char* const kHintChild;
  static const char* const kSkipGlobal;

  TGVPanelTutorial();

  const char* GetTypeName() const override { return "TGVPanelTutorial"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TTutorialPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelTutorialDynamicCreate); }

  // Starts the named tutorial over the level; nothing starts for an unknown name or a
  // tutorial without frames.
  void Setup(const str& name, TGVLevel* level);

private:
  static TTutorialPanel* msSkipOwner;
};

#endif
