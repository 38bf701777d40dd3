#ifndef GASTROVA_SCREENS_CUSTOMTEXTEDIT_H
#define GASTROVA_SCREENS_CUSTOMTEXTEDIT_H

#include "core/base/random.h"
#include "core/ui/textedit.h"

// The factory of the game's text edits; its address is TCustomTextEdit::ClassId().
TWindow* TCustomTextEditDynamicCreate();

// The game's text-entry field, registered under the framework's type name "TextEdit" so
// every edit a script makes is this one: a prompt given with "clearinitial" goes at the
// first key or click, every typed character clicks, and the window named "enablewindow"
// in the same modal is shown only while the field holds text. Owned by its parent
// window; main thread only.
class TCustomTextEdit : public TTextEdit
{
public:
  static const int kTypingSounds = 4;

  TCustomTextEdit();
  ~TCustomTextEdit() override;

  const char* GetTypeName() const override { return "TCustomTextEdit"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TTextEdit::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TCustomTextEditDynamicCreate); }

  void Init(TWindowStyle& style) override;
  bool OnMouseUp(const TPoint& point) override;
  bool KeyHit(eKeyType kind, char c) override;

  // Shows the enable window when the text's length after a change of lengthChange bytes
  // is above 0, hides it otherwise.
  void TestEnable(int lengthChange);

  bool IsPromptCleared() const { return mPromptCleared; }
  const str& GetEnableWindowName() const { return mEnableWindow; }

private:
  void ClearPrompt();

  // Default-seeded on purpose: every field plays the same sequence of typing sounds.
  TRandom mRandom;
  bool mPromptCleared;
  str mEnableWindow;
};

#endif
