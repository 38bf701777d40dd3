/*
 * Declares the drawable image asset and the ways to get one: by name, as an image merged with a
 * mask, or at a given size. Drawing, copying and locking are asked of the texture, while its
 * pixels belong to the TTextureData it points to. Textures are handed out as shared pointers.
 */
#ifndef QUILLON_CORE_TEXTURE_H
#define QUILLON_CORE_TEXTURE_H

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TDrawSpec;
class TTextureData;

// A drawable image, shared through the asset registry under its handle.
class TTexture : public TAsset
{
public:
  // Numbered apart from TTextureData::EFlags, so these bits must be translated, not copied across:
  // mip mapping is 1 here and 8 there. Two alpha bits let a caller ask for alpha, refuse it, or
  // pass 0 and say neither.
  enum ELoadFlags
  {
    kTextureMipMap = 1,
    kTextureAlpha = 2,
    kTextureNoAlpha = 4,
  };

  const char* GetTypeName() const override { return "TTexture"; }
  bool IsKindOf(TClassId classId) const override
  {
    // Falls back to the base, so a texture also answers to the ids TAsset accepts.
    return classId == ClassId() || TAsset::IsKindOf(classId);
  }
  ~TTexture() override;
  void Release() override;
  void Restore() override;
  virtual void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags);
  virtual void DrawSprite(const TDrawSpec& spec);
  virtual void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target);
  virtual unsigned int GetWidth();
  virtual unsigned int GetHeight();

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // All empty on failure.
  static boost::shared_ptr<TTexture> Get(str name, unsigned int flags = 0);
  static boost::shared_ptr<TTexture> GetSimple(str name);
  static boost::shared_ptr<TTexture> GetMerged(str image, str mask, unsigned int flags = 0);
  static boost::shared_ptr<TTexture> Create(unsigned int width, unsigned int height, bool alpha);
  // An empty name becomes the "%x:tex:r" handle of the new texture.
  static boost::shared_ptr<TTexture> InternalNew(str& name);
  static boost::shared_ptr<TTexture> InternalGet(str name);

  bool HasAlpha();
  bool IsSimple();
  TPoint GetInternalSize();
  bool Lock(TColor32** pixels, unsigned int* pitch);
  void Unlock();
  void MarkMemoryUsed() {}

  TTextureData* GetData() { return mData; }

protected:
  TTexture();

private:
  TTextureData* mData;
};

typedef boost::shared_ptr<TTexture> TTextureRef;

#endif
