#ifndef QUILLON_CORE_ANIMATEDTEXTURE_H
#define QUILLON_CORE_ANIMATEDTEXTURE_H

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/gfx/texture.h"

struct TAnimatedTextureData;

// A texture holding a whole animation image cut into frames; drawing and measuring
// follow the current frame. Loaded from an animation description (".xml") or an
// ".anm" file and shared through the asset registry.
class TAnimatedTexture : public TTexture
{
public:
  const char* GetTypeName() const override { return "TAnimatedTexture"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TTexture::IsKindOf(classId);
  }
  ~TAnimatedTexture() override;
  void Restore() override;
  void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags) override;
  void DrawSprite(const TDrawSpec& spec) override;
  void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target) override;
  unsigned int GetWidth() override;
  unsigned int GetHeight() override;

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // The shared animation for the triple, loaded on first use; empty on failure.
  static boost::shared_ptr<TAnimatedTexture> Get(str anim, str image, str mask);
  static str GetHandle(str anim, str image, str mask);
  static boost::shared_ptr<TAnimatedTexture> InternalGet(str handle);
  // Unparsed, registered under the handle of the triple.
  static boost::shared_ptr<TAnimatedTexture> InternalNew(str anim, str image, str mask);

  bool ParseAnimation(str image, str mask);
  bool ParseFromXML(str file);
  bool ParseFromANM(str file);
  bool LoadTextures();
  void SetDefaultScript();

  int GetNumFrames();
  // Ignores values below -1 and not below the frame count.
  void SetCurrentFrame(int frame);
  int GetCurrentFrame();
  TPoint GetRegistrationPoint(int frame);
  // Frame size; 0 by 0 outside the frames.
  TPoint GetFrameSize(int frame);
  bool GetAnchorPoint(int frame, str name, int* x, int* y);
  str GetScript();

  const TAnimatedTextureData* GetAnimation() const { return mAnim; }

protected:
  explicit TAnimatedTexture(str anim);

private:
  TAnimatedTextureData* mAnim;
};

typedef boost::shared_ptr<TAnimatedTexture> TAnimatedTextureRef;

#endif
