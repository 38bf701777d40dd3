#ifndef QUILLON_GL_GLTEXTUREDATA_H
#define QUILLON_GL_GLTEXTUREDATA_H

#include <cstdint>

#include "core/gfx/texturedata.h"

// The OpenGL surface of a texture: a GL texture, or a pixel array for CPU-only ones.
class TGLTextureData : public TTextureData
{
public:
  TGLTextureData();
  ~TGLTextureData() override;
  bool FillSurface(unsigned int pitch, unsigned int rows, TColor32* pixels) override;
  bool CreateSurface(unsigned int width, unsigned int height, bool clear) override;
  void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target) override;
  void Clear() override;
  bool Lock(TColor32** pixels, unsigned int* pitch) override;
  void Unlock() override;

  void Draw(int x, int y, const TRect* rect, bool toScreen);
  void DrawVV(int x, int y, const TRect* rect, TGLTextureData* target);
  void DrawSV(int x, int y, const TRect* rect, TGLTextureData* target);
  void DrawSFB(int x, int y, const TRect* rect);
  void FillRect(int left, int top, int right, int bottom, const TColor& color);
  void ProcessColor();

  uint32_t GetName() const { return mName; }
  // The filtering and wrapping last given to the GL texture by the display handler, in
  // its own packing; 0 when unknown, as after anything else set them.
  uint32_t mSamplerKey = 0;
  bool HasTexture() const { return mName != kNoName; }

  static const uint32_t kNoName = 0xFFFFFFFFu;

private:
  uint32_t mName;
  int32_t mLevel;
  TColor32* mLockBuffer;
  TColor32* mCpuPixels;
  bool mColorKeyDone;
};

#endif
