#ifndef QUILLON_CORE_DIALOG_H
#define QUILLON_CORE_DIALOG_H

#include "core/ui/modalwindow.h"

// A modal dialog class of its own; only its identity is used.
class TDialog : public TModalWindow
{
public:
  const char* GetTypeName() const override { return "TDialog"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TModalWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TDialog::ClassId); }
};

#endif
