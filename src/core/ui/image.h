#ifndef QUILLON_CORE_IMAGE_H
#define QUILLON_CORE_IMAGE_H

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"

class TTexture;

// The factory of images; its address is TImage::ClassId().
TWindow* TImageDynamicCreate();

// The window that shows one texture, sized to the texture times a scale. It keeps the
// opaque bit so that the window manager can skip what a full-screen picture covers.
class TImage : public TWindow
{
public:
  // The argument has no effect; every creator passes true.
  explicit TImage(bool);
  ~TImage() override;

  const char* GetTypeName() const override { return "TImage"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void Draw() override;

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TImageDynamicCreate); }

  // Sizes the window to the texture (when there is one); the opaque bit is left alone.
  void SetTexture(boost::shared_ptr<TTexture> texture, float scale);
  void SetRotate(bool rotate);
  // kDrawFlipH, kDrawFlipV of TDrawSpec.
  void SetDrawFlags(unsigned flags);
  void SetAlpha(float alpha);

  boost::shared_ptr<TTexture> GetTexture() const { return mTexture; }
  float GetScale() const { return mScale; }
  float GetAlpha() const { return mAlpha; }
  unsigned GetDrawFlags() const { return mDrawFlags; }
  bool IsRotated() const { return mRotated; }

private:
  void SizeToTexture();

  boost::shared_ptr<TTexture> mTexture;
  float mScale;
  float mAlpha;
  unsigned mDrawFlags;
  bool mRotated;
};

#endif
