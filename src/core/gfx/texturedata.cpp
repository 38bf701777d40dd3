/*
 * Builds the registry handles of textures and loads an image file, with an optional mask, into a
 * back end's surface. LoadFile reads options after a "?" in the name, finds the file, decodes it,
 * applies the mask and only then calls CreateSurface and FillSurface, which the back end supplies.
 * The options change mFlags, and those flags steer the later steps.
 */
#include "core/gfx/texturedata.h"

#include "core/io/file.h"
#include "core/gfx/imagedecoder.h"
#include "core/gfx/renderer.h"

namespace {

// Surfaces above this side need the option slow, which keeps them on the CPU.
const uint32_t kMaxGpuSide = 1024;

// One decoded image buffer, freed by the decoder that made it.
struct TDecoded
{
  unsigned char* pixels = nullptr;
  bool png = false;
  int width = 0, height = 0, side = 0, hasAlpha = 0;

  ~TDecoded() { Free(); }
  void Free()
  {
    if (!pixels) return;
    if (png)
      EzPngFreeImage(pixels);
    else
      EzJpegFreeImage(pixels);
    pixels = nullptr;
  }

  // 0 when the name names neither format, -1 on a decoding failure (also for an image with
  // a side above maxSide), 1 on success.
  int Load(const str& name, int maxSide)
  {
    // Free picks the decoder by png, so the old buffer has to go before png is set for the new
    // one.
    Free();
    if (name.find(".png") >= 0)
    {
      png = true;
      unsigned long color = 0;
      return EzPngLoadImage(name.c_str(), &pixels, &width, &height, &side, &color, &hasAlpha,
                            maxSide)
                 ? 1
                 : -1;
    }
    if (name.find(".jpg") >= 0)
    {
      png = false;
      hasAlpha = 0;
      return EzJpegLoadImage(name.c_str(), &pixels, &width, &height, &side, maxSide) ? 1 : -1;
    }
    return 0;
  }
};

bool HasImageExtension(const str& name)
{
  return name.find(".png") >= 0 || name.find(".jpg") >= 0;
}

}  // namespace

uint32_t TexturePow2(uint32_t n)
{
  if (n <= 1) return 1;
  // The second loop condition stops the shift at the top bit; without it p would wrap to 0 and the
  // loop would not end for larger n. 300 gives 512, 512 stays 512.
  uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

TTextureData::TTextureData()
  : mWidth(0), mHeight(0), mSurfaceWidth(0), mSurfaceHeight(0), mOffsetX(0), mOffsetY(0), mFlags(0)
{
}

TTextureData::~TTextureData() {}

str TTextureData::TextureHandle(str name, bool alpha, bool mipMap, bool simple)
{
  // "img\a.png" with alpha and mipMap gives "img/a.png:a:m:tex", so both slash styles share one
  // handle.
  str handle = name;
  handle.replace("\\", "/", kStrReplaceAll);
  if (alpha) handle += ":a";
  if (mipMap) handle += ":m";
  if (simple) handle += ":s";
  handle += ":tex";
  return handle;
}

// Pass the mask as a str: a bare string literal converts to bool first and would select the other
// overload.
str TTextureData::TextureHandle(str image, str mask, bool mipMap, bool simple)
{
  str handle = image;
  handle += ":";
  handle += mask;
  if (mipMap) handle += ":m";
  if (simple) handle += ":s";
  handle += ":tex";
  return handle;
}

bool TTextureData::LoadFile(const char* fileName, const char* maskName)
{
  str given = fileName ? fileName : "";
  str name = given;
  str options;
  int question = name.find('?', kStrReverse);
  if (question >= 0)
  {
    options = name.substr(unsigned(question));
    name = name.substr(0, unsigned(question));
    if (options.find("slow") >= 0) mFlags |= kSimple | kCpuOnly;
    if (options.find("simple") >= 0) mFlags |= kSimple;
    if (options.find("alpha") >= 0)
    {
      SetFlag(kAlpha, true);
      // Clearing this keeps the PNG's own alpha information from overriding the option further
      // down.
      SetFlag(kAlphaFromFile, false);
    }
    if (options.find("mipmap") >= 0) mFlags |= kMipMap;
  }

  if (!TFile::Exists(name))
  {
    if (HasImageExtension(name)) return false;
    // The options are put back behind the extension, so the nested call reads them again. It
    // cannot recurse further on the image name, which now has an extension.
    str png = name + ".png" + options;
    if (LoadFile(png.c_str(), maskName)) return true;
    str jpg = name + ".jpg" + options;
    return LoadFile(jpg.c_str(), maskName);
  }

  // What the surface could not take is not decoded at all.
  int maxSide = HasFlag(kCpuOnly) ? kMaxImageSide : int(kMaxGpuSide);
  TDecoded image;
  if (image.Load(name, maxSide) != 1) return false;
  if (image.png && HasFlag(kAlphaFromFile)) SetFlag(kAlpha, image.hasAlpha != 0);

  str mask = maskName ? maskName : "";
  if (mask.length() > 0)
  {
    if (!TFile::Exists(mask))
    {
      // The nested calls decode the image again from the given name, so this buffer is released
      // first.
      image.Free();
      if (HasImageExtension(mask)) return false;
      str jpg = mask + ".jpg";
      if (LoadFile(given.c_str(), jpg.c_str())) return true;
      str png = mask + ".png";
      return LoadFile(given.c_str(), png.c_str());
    }
    TDecoded alpha;
    int loaded = alpha.Load(mask, maxSide);
    if (loaded < 0) return false;
    // A mask of another size is ignored.
    if (loaded > 0) ApplyAlphaMask(image.pixels, image.side, alpha.pixels, alpha.side);
  }

  uint32_t side = uint32_t(image.side);
  uint32_t surfaceWidth = side;
  uint32_t surfaceHeight = side;
  // Only the height may shrink, since the buffer's rows stay side pixels long. With side 512 and
  // height 100 the surface becomes 512 by 128.
  if (HasFlag(kSimple) || !TRenderer::GetInstance()->GetTextureSquareFlag())
    surfaceHeight = TexturePow2(uint32_t(image.height));
  if ((surfaceWidth > kMaxGpuSide || surfaceHeight > kMaxGpuSide) && !HasFlag(kCpuOnly)) return false;
  if (!CreateSurface(surfaceWidth, surfaceHeight, false)) return false;
  // Half of the unused space on each axis: a 300 by 100 image on a 512 by 128 surface gets offsets
  // 106 and 14.
  mOffsetX = int32_t((side - uint32_t(image.width)) / 2);
  mOffsetY = int32_t((surfaceHeight - uint32_t(image.height)) / 2);
  mWidth = uint32_t(image.width);
  mHeight = uint32_t(image.height);
  if (!FillSurface(side, surfaceHeight, reinterpret_cast<TColor32*>(image.pixels))) return false;
  if (mask.length() > 0) mMaskName = mask;
  mFileName = given;
  return true;
}
