#ifndef QUILLON_CORE_SLIDER_H
#define QUILLON_CORE_SLIDER_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "core/ui/window.h"

class TImage;
class TTexture;
struct TTransformedLitVert;

// The factory of sliders; its address is TSlider::ClassId().
TWindow* TSliderDynamicCreate();

// Writes the six vertices (two triangles) of a textured rectangle and returns the position
// after the last. With transpose the rectangle's height runs along x.
TTransformedLitVert* MakeQuad2d(TTransformedLitVert* out, TVec2 position, TVec2 size, TVec2 extra,
                                TVec2 uvScale, bool transpose, float alpha);

// A horizontal or vertical slider holding a value from 0 to 1: a rail of three texture
// pieces and a thumb image. Dragging the thumb sets the value; a click on the rail only
// reports a page step. Changes and the release go to the parent as window messages.
class TSlider : public TWindow
{
public:
  TSlider();
  ~TSlider() override;

  const char* GetTypeName() const override { return "TSlider"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(const TPoint& p) override;
  bool OnMouseUp(const TPoint& p) override;
  bool OnMouseMove(const TPoint& p) override;
  bool OnMouseLeave() override;

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSliderDynamicCreate); }

  float GetValue() const { return mValue; }
  // Clamped to 0..1; unless silent the parent hears kSliderValChanged.
  void SetValue(float value, bool silent);
  void SetRailTexture(boost::shared_ptr<TTexture> top, boost::shared_ptr<TTexture> middle,
                      boost::shared_ptr<TTexture> bottom);
  void SetSliderTexture(boost::shared_ptr<TTexture> normal, boost::shared_ptr<TTexture> rollover);
  // The thickness across the axis becomes the window's height (horizontal) or width.
  void SetSliderSize();
  void UpdateSliderPos();
  // Six vertices of one rail piece; returns its length along the axis (0 without a texture).
  int BuildTexture(boost::shared_ptr<TTexture> texture, int offset, TTransformedLitVert* out, bool stretch);

  TImage* GetThumb() const { return mThumb; }
  bool IsHorizontal() const { return mHorizontal; }
  bool IsDragging() const { return mDragging != 0; }
  int GetThickness() const { return mThickness; }

private:
  void Notify(int type);
  bool IsOverThumb(const TPoint& p) const;
  void ShowThumb(bool rollover);

  int mDragging;
  bool mInitialized;
  TImage* mThumb;
  boost::shared_ptr<TTexture> mThumbNormal;
  boost::shared_ptr<TTexture> mThumbRollover;
  boost::shared_ptr<TTexture> mRailTop;
  boost::shared_ptr<TTexture> mRailMiddle;
  boost::shared_ptr<TTexture> mRailBottom;
  float mValue;
  float mScale;
  float mAlpha;
  int mCrossOffset;
  int mThickness;
  bool mHorizontal;
};

#endif
