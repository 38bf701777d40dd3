#ifndef GASTROVA_SCREENS_MEDAL_H
#define GASTROVA_SCREENS_MEDAL_H

#include "core/ui/window.h"

class TImage;
class TText;

// The factory of medal windows; its address is TMedal::ClassId().
TWindow* TMedalDynamicCreate();

// The medals screen's window: the script lays out a text (named after the medal) and a
// picture (the name and "_pic") per medal; the window draws the current player's earned
// medals in full and the others faint without their picture. It reads the medal flags
// once, when it is set up; the children stay the window tree's. Main thread only.
class TMedal : public TWindow
{
public:
  static const int kMedals = 9;

  TMedal();
  ~TMedal() override;

  const char* GetTypeName() const override { return "TMedal"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMedalDynamicCreate); }

  void PostChildrenInit(TWindowStyle& style) override;

  // Medal 1 to 9; null where the script has none.
  TText* GetText(int medal) const { return medal >= 1 && medal <= kMedals ? mTexts[medal - 1] : nullptr; }
  TImage* GetPicture(int medal) const { return medal >= 1 && medal <= kMedals ? mPictures[medal - 1] : nullptr; }

private:
  TText* mTexts[kMedals];
  TImage* mPictures[kMedals];
};

#endif
