#ifndef QUILLON_CORE_TEXTUREDATA_H
#define QUILLON_CORE_TEXTUREDATA_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TTexture;

// The back-end part of a texture: the surface holding its pixels. The common part
// sizes and loads images; the back end owns the surface itself.
class TTextureData
{
public:
  enum EFlags
  {
    kAlpha = 2,
    kAlphaFromFile = 4,
    kMipMap = 8,
    kSimple = 16,
    kCpuOnly = 32,
  };

  TTextureData();
  virtual ~TTextureData();
  virtual void Release() {}
  virtual void Restore() {}
  // A decoded buffer whose rows are pitch pixels long.
  virtual bool FillSurface(unsigned int pitch, unsigned int rows, TColor32* pixels) = 0;
  virtual bool CreateSurface(unsigned int width, unsigned int height, bool clear) = 0;
  virtual void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target) = 0;
  virtual void Clear() = 0;
  // The pitch is counted in pixels.
  virtual bool Lock(TColor32** pixels, unsigned int* pitch) = 0;
  virtual void Unlock() = 0;

  bool LoadFile(const char* name, const char* mask);

  static str TextureHandle(str name, bool alpha, bool mipMap, bool simple);
  static str TextureHandle(str image, str mask, bool mipMap, bool simple);

  bool HasFlag(unsigned flag) const { return (mFlags & flag) != 0; }
  void SetFlag(unsigned flag, bool on)
  {
    if (on)
      mFlags = uint8_t(mFlags | flag);
    else
      mFlags = uint8_t(mFlags & ~flag);
  }

  str mFileName;
  str mMaskName;
  uint32_t mWidth;
  uint32_t mHeight;
  uint32_t mSurfaceWidth;
  uint32_t mSurfaceHeight;
  int32_t mOffsetX;
  int32_t mOffsetY;
  uint8_t mFlags;

private:
  TTextureData(const TTextureData&) = delete;
  TTextureData& operator=(const TTextureData&) = delete;
};

// Smallest power of two not below n; 1 for n <= 1.
uint32_t TexturePow2(uint32_t n);

#endif
