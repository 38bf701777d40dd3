#ifndef QUILLON_CORE_TEXT_H
#define QUILLON_CORE_TEXT_H

#include "core/base/color.h"
#include "core/ui/window.h"

class TText;
class TTextGraphic;

// The factory of text windows; its address is TText::ClassId().
TWindow* TTextDynamicCreate();

// A window showing laid-out markup text: a label, a paragraph. Labels are translated
// through the string table; a click on a link presses the button the link names.
class TText : public TWindow
{
public:
  // The flag has no effect; the factory passes false.
  explicit TText(bool unused = false);
  ~TText() override;

  const char* GetTypeName() const override { return "TText"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TTextDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void Draw() override;
  // amount 1 scrolls to the last page; the second value is not used.
  void SetScroll(float amount, float unused) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  virtual void SetText(str text);
  virtual str GetText();

  // False, doing nothing, for a zero width or height; sizes the window to the box.
  bool Create(str text, unsigned width, unsigned height, unsigned flags, const char* fontName,
              unsigned lineHeight, TColor color);
  void SetAlpha(float alpha) { mAlpha = alpha; }
  void GetTextBounds(TRect* bounds);
  TTextGraphic* GetGraphic() const { return mGraphic; }
  int GetLineSpacing() const { return mLineSpacing; }
  const str& GetPressedLink() const { return mPressedLink; }

private:
  TTextGraphic* mGraphic;
  float mScale;
  float mAlpha;
  int mLineSpacing;
  float mScrollBias;
  str mPressedLink;
};

#endif
