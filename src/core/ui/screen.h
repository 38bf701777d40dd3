#ifndef QUILLON_CORE_SCREEN_H
#define QUILLON_CORE_SCREEN_H

#include "core/base/color.h"
#include "core/ui/modalwindow.h"

// The modal at the bottom of the stack, named "_screen_", opaque.
class TScreen : public TModalWindow
{
public:
  TScreen();
  ~TScreen() override {}

  const char* GetTypeName() const override { return "TScreen"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TModalWindow::IsKindOf(classId);
  }
  // Fills the viewport with the fill colour while the screen is the top modal.
  void Draw() override;

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TScreen::ClassId); }

  void SetFillColor(const TColor& color) { mFillColor = color; }
  const TColor& GetFillColor() const { return mFillColor; }

private:
  TColor mFillColor;
};

#endif
