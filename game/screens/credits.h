#ifndef GASTROVA_SCREENS_CREDITS_H
#define GASTROVA_SCREENS_CREDITS_H

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/ui/window.h"

class TTextGraphic;

// The factory of credits windows; its address is TCredits::ClassId().
TWindow* TCreditsDynamicCreate();

// One credit line laid out: blanks and tabs at both ends dropped, "[" and "]" turned into
// a span in the header colour, and a line end added.
str CreditLine(const char* line, str headerColour);

// The credits screen's window: reads the credits file named by its style once, lays it
// out in a left and a right column and a full-width block, each held twice over, and
// scrolls them upwards in an endless loop from the first frame it draws. Binds no Lua
// globals; owns its three text blocks. Main thread only.
class TCredits : public TWindow
{
public:
  TCredits();
  ~TCredits() override;

  const char* GetTypeName() const override { return "TCredits"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TCreditsDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void Draw() override;
  // Every 16 ms: the screen is drawn again.
  bool OnTaskAnimate() override;

  // The pixels scrolled at elapsed ms after the first frame; 0 while the intro pause
  // lasts, and always 0 for a pass time of 0.
  float ScrollOffset(unsigned elapsed) const;

  TTextGraphic* GetLeftText() const { return mLeft; }
  TTextGraphic* GetRightText() const { return mRight; }
  TTextGraphic* GetFullText() const { return mFull; }
  int GetScrollLength() const { return mScrollLength; }
  int GetFontSize() const { return mFontSize; }
  const str& GetHeaderColour() const { return mHeaderColour; }
  // The three texts as laid out once (before doubling), for the layout's checks.
  const str& GetLeftSource() const { return mLeftSource; }
  const str& GetRightSource() const { return mRightSource; }
  const str& GetFullSource() const { return mFullSource; }

  // The header colour as eight lower-case hexadecimal digits.
  static str ColourText(const TColor& colour);

private:
  void ReadFile();

  TTextGraphic* mLeft;
  TTextGraphic* mRight;
  TTextGraphic* mFull;
  unsigned mStartTime;
  bool mStarted;
  int mScrollLength;
  str mFont;
  int mFontSize;
  int mColumnGap;
  int mTime;
  int mIntroPause;
  int mColumnWidth;
  TColor mFontColour;
  str mHeaderColour;
  str mFile;
  str mLeftSource, mRightSource, mFullSource;
};

#endif
