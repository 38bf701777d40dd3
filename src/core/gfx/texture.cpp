/*
 * Creates, shares and draws textures. The loaders turn a name and its options into a handle,
 * return the live texture registered under it, or register a new one and load its file. Pixels and
 * surface belong to a TTextureData made by the renderer's display handler, and most methods here
 * forward to it. DrawSprite turns a draw spec into four vertices and sends them through the
 * renderer, so it draws nothing outside a 2D bracket.
 */
#include "core/gfx/texture.h"

#include <cstdint>

#include "core/asset/assetmanager.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texturedata.h"
#include "core/gfx/vertexset.h"
#include "gl/gldisplayhandler.h"

namespace {

// The address makes the handle unique among live textures. Once a texture is freed its address can
// be used again, which is why the destructor takes such a handle out of the registry.
str CreatedHandle(const TTexture* texture)
{
  return str::getFormatted("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(texture)));
}

TAssetManager* Registry()
{
  return TAssetManager::GetInstance();
}

}  // namespace

TTexture::TTexture() : mData(nullptr)
{
  // Building a texture also creates the renderer if there is none yet.
  TGLDisplayHandler* handler = TRenderer::GetInstance()->GetDisplayHandler();
  mData = handler->NewTextureData();
}

TTexture::~TTexture()
{
  if (mData && mData->mFileName.length() == 0 && Registry()) Registry()->RemoveAsset(CreatedHandle(this));
  delete mData;
}

void TTexture::Release()
{
  if (mData) mData->Release();
}

void TTexture::Restore()
{
  if (mData) mData->Restore();
}

// An empty name is filled in with the handle made from the address. The texture is registered
// before anything is loaded into it, so a loader that fails has to remove the handle again.
boost::shared_ptr<TTexture> TTexture::InternalNew(str& name)
{
  boost::shared_ptr<TTexture> texture(new TTexture);
  if (name.length() == 0) name = CreatedHandle(texture.get());
  if (Registry()) Registry()->AddAsset(name, texture);
  return texture;
}

boost::shared_ptr<TTexture> TTexture::InternalGet(str name)
{
  if (!Registry()) return boost::shared_ptr<TTexture>();
  // The cast is not checked: the handle must be one under which nothing but textures is
  // registered.
  return boost::static_pointer_cast<TTexture>(Registry()->GetAsset(name));
}

boost::shared_ptr<TTexture> TTexture::Get(str name, unsigned int flags)
{
  // Alpha and mipmap are part of the handle, so one image loaded with and without them gives
  // separate textures.
  str handle = TTextureData::TextureHandle(name, (flags & kTextureAlpha) != 0,
                                           (flags & kTextureMipMap) != 0, false);
  boost::shared_ptr<TTexture> texture = InternalGet(handle);
  if (texture) return texture;
  texture = InternalNew(handle);
  TTextureData* data = texture->mData;
  // kTextureAlpha wins when both alpha flags are given; with neither, the file decides.
  if (flags & kTextureAlpha)
    data->SetFlag(TTextureData::kAlpha, true);
  else if (flags & kTextureNoAlpha)
    data->SetFlag(TTextureData::kAlpha, false);
  else
    data->SetFlag(TTextureData::kAlphaFromFile, true);
  data->SetFlag(TTextureData::kMipMap, (flags & kTextureMipMap) != 0);
  if (!data->LoadFile(name.c_str(), nullptr))
  {
    if (Registry()) Registry()->RemoveAsset(handle);
    return boost::shared_ptr<TTexture>();
  }
  return texture;
}

// Simple textures have handles of their own. They cannot be drawn as sprites or used as render
// targets.
boost::shared_ptr<TTexture> TTexture::GetSimple(str name)
{
  str handle = TTextureData::TextureHandle(name, false, false, true);
  boost::shared_ptr<TTexture> texture = InternalGet(handle);
  if (texture) return texture;
  texture = InternalNew(handle);
  TTextureData* data = texture->mData;
  data->SetFlag(TTextureData::kSimple, true);
  data->SetFlag(TTextureData::kAlphaFromFile, true);
  if (!data->LoadFile(name.c_str(), nullptr))
  {
    if (Registry()) Registry()->RemoveAsset(handle);
    return boost::shared_ptr<TTexture>();
  }
  return texture;
}

// The handle covers both file names, so one image with two masks gives two textures. Alpha is
// always on here, and of the flags only kTextureMipMap is looked at.
boost::shared_ptr<TTexture> TTexture::GetMerged(str image, str mask, unsigned int flags)
{
  str handle = TTextureData::TextureHandle(image, mask, (flags & kTextureMipMap) != 0, false);
  boost::shared_ptr<TTexture> texture = InternalGet(handle);
  if (texture) return texture;
  texture = InternalNew(handle);
  TTextureData* data = texture->mData;
  data->SetFlag(TTextureData::kAlpha, true);
  data->SetFlag(TTextureData::kMipMap, (flags & kTextureMipMap) != 0);
  if (!data->LoadFile(image.c_str(), mask.c_str()))
  {
    if (Registry()) Registry()->RemoveAsset(handle);
    return boost::shared_ptr<TTexture>();
  }
  return texture;
}

boost::shared_ptr<TTexture> TTexture::Create(unsigned int width, unsigned int height, bool alpha)
{
  str name;
  // The empty name asks InternalNew for a handle made from the address, as there is no file to
  // name it after.
  boost::shared_ptr<TTexture> texture = InternalNew(name);
  texture->mData->SetFlag(TTextureData::kAlpha, alpha);
  if (!texture->mData->CreateSurface(width, height, true)) return boost::shared_ptr<TTexture>();
  return texture;
}

bool TTexture::HasAlpha()
{
  return mData && mData->HasFlag(TTextureData::kAlpha);
}

bool TTexture::IsSimple()
{
  return mData && mData->HasFlag(TTextureData::kSimple);
}

// Adds the offset on both sides and rounds up to an even number: width 61 with offset 1 gives 63,
// then 64.
TPoint TTexture::GetInternalSize()
{
  if (!mData) return TPoint{0, 0};
  int32_t w = int32_t(mData->mWidth) + 2 * mData->mOffsetX;
  int32_t h = int32_t(mData->mHeight) + 2 * mData->mOffsetY;
  return TPoint{(w + 1) & ~1, (h + 1) & ~1};
}

unsigned int TTexture::GetWidth()
{
  return mData ? mData->mWidth : 0;
}

unsigned int TTexture::GetHeight()
{
  return mData ? mData->mHeight : 0;
}

bool TTexture::Lock(TColor32** pixels, unsigned int* pitch)
{
  return mData && mData->Lock(pixels, pitch);
}

void TTexture::Unlock()
{
  if (mData) mData->Unlock();
}

void TTexture::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target)
{
  // Copies are skipped while a frame or a render target is open.
  if (!mData || TRenderer::GetInstance()->InDraw()) return;
  if (!source)
  {
    mData->CopyPixels(x, y, nullptr, target);
    return;
  }
  // Clipped in a copy, since the caller's rectangle is const. A null source is handed on as null
  // instead.
  TRect r = *source;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > int32_t(mData->mWidth)) r.right = int32_t(mData->mWidth);
  if (r.bottom > int32_t(mData->mHeight)) r.bottom = int32_t(mData->mHeight);
  mData->CopyPixels(x, y, &r, target);
}

void TTexture::DrawSprite(const TDrawSpec& s)
{
  TRenderer* renderer = TRenderer::GetInstance();
  if (!mData || !renderer->In2d() || IsSimple()) return;
  float l = 0, t = 0, r = float(mData->mWidth), b = float(mData->mHeight);
  if (s.mFlags & TDrawSpec::kDrawSourceRect)
  {
    l = float(s.mSourceRect.left);
    t = float(s.mSourceRect.top);
    r = float(s.mSourceRect.right);
    b = float(s.mSourceRect.bottom);
  }
  // Without a centre of its own the image is centred on the placement: a source from 10 to 50 is
  // 40 wide and starts at -20.
  TVec2 origin = (s.mFlags & TDrawSpec::kDrawCenter) ? -s.mCenter : TVec2((l - r) / 2, (t - b) / 2);
  TVec2 corners[4] = {origin, origin + TVec2(r - l, 0), origin + TVec2(r - l, b - t),
                      origin + TVec2(0, b - t)};
  // The corners run round the rectangle from the top left. Flipping trades their coordinates and
  // leaves the texture coordinates alone, so the covered area stays the same and the image is
  // mirrored within it.
  if (s.mFlags & TDrawSpec::kDrawFlipV)
  {
    std::swap(corners[0].y, corners[2].y);
    std::swap(corners[1].y, corners[3].y);
  }
  if (s.mFlags & TDrawSpec::kDrawFlipH)
  {
    std::swap(corners[0].x, corners[1].x);
    std::swap(corners[2].x, corners[3].x);
  }
  float sw = float(mData->mSurfaceWidth), sh = float(mData->mSurfaceHeight);
  // Divided by the surface size, which can be larger than the image: 100 pixels of a 128 wide
  // surface end at 0.78125.
  TVec2 uv[2] = {TVec2(l / sw, t / sh), TVec2(r / sw, b / sh)};
  TTransformedLitVert verts[4];
  CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, s.mMatrix, s.mAlpha, s.mTint);
  // Sprites of one sheet follow each other: their texture is set once.
  if (!renderer->IsCurrentTexture(this)) renderer->SetTexture(GetCast<TTexture>());
  // -1 keeps the blend mode in force. A mode set here is not put back and also applies to what is
  // drawn next.
  if (s.mBlendMode != -1) renderer->SetBlendMode(TRenderer::EBlendMode(s.mBlendMode));
  TVertexSet set(verts, 4);
  renderer->DrawVertices(TRenderer::kTriangleFan, set);
}

// Packs the loose values into a draw spec and leaves the drawing to the other overload.
void TTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags)
{
  if (!mData || !TRenderer::GetInstance()->In2d()) return;
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.mMatrix.Rotate(angle);
  DrawSprite(spec);
}
