/*
 * Declares a window type identified by the address of its creation function: IsKindOf compares
 * that address first and then asks TWindow, so a button also passes as whatever TWindow accepts.
 */
#ifndef QUILLON_CORE_BUTTON_H
#define QUILLON_CORE_BUTTON_H

#include "core/window.h"

class TButton;
TButton* TButtonDynamicCreate();

// A push, toggle or radio button.
class TButton : public TWindow
{
public:
  // Button flags.
  enum
  {
    kOn = 0x1,
    kClose = 0x2,
    kDefault = 0x4,
    kCancel = 0x8,
  };

  TButton() : mButtonFlags(0) {}

  const char* GetTypeName() const override { return "TButton"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  // Nothing is created here; only the address matters.
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TButtonDynamicCreate); }

  virtual bool Press() { return false; }
  bool DoCommand() { return false; }
  unsigned GetButtonFlags() const { return mButtonFlags; }

protected:
  unsigned char mButtonFlags;
};

#endif
