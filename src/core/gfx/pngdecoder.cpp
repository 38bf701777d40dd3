// PNG decoding with libpng through the virtual file system.
#include <png.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/io/file.h"
#include "core/gfx/imagedecoder.h"
#include "core/base/log.h"

namespace {

// One decode's state. It lives in the caller of the setjmp frame, so nothing that a
// libpng error jumps over is held in that frame's own variables.
struct TPngRead
{
  const char* name;
  int maxSide;
  TFile* file;
  png_structp png;
  png_infop info;
  unsigned char* pixels;
  png_bytep* rows;
  char message[160];
};

void png_read_data(png_structp png, png_bytep data, png_size_t length)
{
  TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (length > INT_MAX || hb_read(file, data, int(length)) != int(length))
    png_error(png, "Read Error");
}

void png_cexcept_error(png_structp png, png_const_charp message)
{
  TPngRead* read = static_cast<TPngRead*>(png_get_error_ptr(png));
  if (read) snprintf(read->message, sizeof read->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

// The decode proper; every libpng error leaves it through png_cexcept_error.
void PngDecode(TPngRead* r, int* width, int* height, int* side, int* hasAlpha)
{
  png_set_read_fn(r->png, r->file, png_read_data);
  png_set_sig_bytes(r->png, 8);
  // Oversize headers are refused inside png_read_info, before anything is allocated.
  png_set_user_limits(r->png, kMaxImageSide, kMaxImageSide);
  png_read_info(r->png, r->info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(r->png, r->info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);

  if (depth == 16) png_set_strip_16(r->png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r->png);
  if (depth < 8) png_set_expand(r->png);
  if (png_get_valid(r->png, r->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r->png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(r->png);
  *hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  png_set_filler(r->png, 0xff, PNG_FILLER_AFTER);
  png_set_bgr(r->png);
  double fileGamma = 0;
  if (png_get_gAMA(r->png, r->info, &fileGamma)) png_set_gamma(r->png, 2.2, fileGamma);
  png_set_interlace_handling(r->png);
  png_read_update_info(r->png, r->info);

  int newType = 0;
  png_get_IHDR(r->png, r->info, &w, &h, &depth, &newType, nullptr, nullptr, nullptr);
  // A palette with transparency has become RGBA.
  if (colorType == PNG_COLOR_TYPE_PALETTE) *hasAlpha = (newType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;

  int s = 0;
  size_t bytes = 0;
  if (!ImageFitsLimit("EzPngLoadImage", r->name, w, h, r->maxSide) ||
      !ImageBufferSide(long(w), long(h), &s, &bytes))
    png_error(r->png, "image not decoded");
  // Rows are written at a fixed pitch, so a transform that gave other than four bytes
  // per pixel would overrun them.
  if (png_get_rowbytes(r->png, r->info) != size_t(w) * 4) png_error(r->png, "unexpected row size");

  r->pixels = static_cast<unsigned char*>(calloc(bytes, 1));
  r->rows = static_cast<png_bytep*>(malloc(size_t(h) * sizeof(png_bytep)));
  if (!r->pixels || !r->rows) png_error(r->png, "Visual PNG: out of memory");
  for (png_uint_32 i = 0; i < h; ++i) r->rows[i] = r->pixels + size_t(i) * size_t(s) * 4;

  png_read_image(r->png, r->rows);
  png_read_end(r->png, nullptr);
  *width = int(w);
  *height = int(h);
  *side = s;
}

void PngCleanUp(TPngRead* r, bool keepPixels)
{
  if (r->png) png_destroy_read_struct(&r->png, r->info ? &r->info : nullptr, nullptr);
  free(r->rows);
  r->rows = nullptr;
  if (!keepPixels)
  {
    free(r->pixels);
    r->pixels = nullptr;
  }
  if (r->file) hb_close(r->file);
  r->file = nullptr;
}

bool PngLoadImage(TPngRead* r, int* width, int* height, int* side, int* hasAlpha)
{
  r->file = hb_open(r->name, kFileRead);
  if (!r->file) return false;

  png_byte signature[8];
  if (hb_read(r->file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
  {
    WriteDbg("EzPngLoadImage: %s is not a PNG file", r->name);
    PngCleanUp(r, false);
    return false;
  }
  // The size stands in the first chunk: an image too large for the caller is refused
  // before the decoder is even made. libpng checks the chunk itself afterwards.
  png_byte head[16];
  if (hb_read(r->file, head, 16) == 16 && memcmp(head + 4, "IHDR", 4) == 0 &&
      !ImageFitsLimit("EzPngLoadImage", r->name, png_get_uint_32(head + 8),
                      png_get_uint_32(head + 12), r->maxSide))
  {
    PngCleanUp(r, false);
    return false;
  }
  hb_seek(r->file, 8, kSeekStart);
  r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r, png_cexcept_error, nullptr);
  if (r->png) r->info = png_create_info_struct(r->png);
  if (!r->png || !r->info)
  {
    WriteDbg("EzPngLoadImage: %s: no memory for the decoder", r->name);
    PngCleanUp(r, false);
    return false;
  }
  if (setjmp(png_jmpbuf(r->png)))
  {
    WriteDbg("EzPngLoadImage: %s: %s", r->name, r->message);
    PngCleanUp(r, false);
    return false;
  }
  PngDecode(r, width, height, side, hasAlpha);
  PngCleanUp(r, true);
  return true;
}

}  // namespace

bool EzPngLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                    int* side, unsigned long* color, int* hasAlpha, int maxSide)
{
  if (*pixels)
  {
    free(*pixels);
    *pixels = nullptr;
  }
  if (color) *color = 0;
  TPngRead read = {};
  read.name = name ? name : "";
  read.maxSide = maxSide;
  int w = 0, h = 0, s = 0, alpha = 0;
  if (!PngLoadImage(&read, &w, &h, &s, &alpha)) return false;
  *pixels = read.pixels;
  *width = w;
  *height = h;
  *side = s;
  *hasAlpha = alpha;
  return true;
}

void EzPngFreeImage(unsigned char* pixels)
{
  free(pixels);
}
