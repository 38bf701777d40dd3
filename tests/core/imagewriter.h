#ifndef QUILLON_TESTS_CORE_IMAGEWRITER_H
#define QUILLON_TESTS_CORE_IMAGEWRITER_H

// Writes small PNG and JPEG files in memory with libpng and libjpeg, for the decoder
// tests, fuzz seeds and benchmarks.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <zlib.h>

namespace imagewriter {

// A sample of channel c (0..channels-1) at (x, y), in the range of the bit depth
// (palette images: the palette index).
typedef std::function<unsigned(int x, int y, int c)> TSampleFunc;

struct TPngSpec
{
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  // tRNS: palette alphas, or one transparent grey or RGB colour.
  std::vector<png_byte> paletteAlpha;
  bool colorKey = false;
  png_color_16 key = {};
  double gamma = 0;
  TSampleFunc sample;
};

inline int Channels(int colorType)
{
  switch (colorType)
  {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
  }
}

inline void PngWriteToString(png_structp png, png_bytep data, png_size_t length)
{
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

inline void PngFlushNothing(png_structp) {}

inline void WritePngBody(png_structp png, png_infop info, const TPngSpec& spec, std::string* out)
{
  int channels = Channels(spec.colorType);
  size_t rowBytes = (size_t(spec.width) * channels * spec.bitDepth + 7) / 8;
  std::vector<png_byte> image(rowBytes * spec.height);
  std::vector<png_bytep> rows;
  png_set_write_fn(png, out, PngWriteToString, PngFlushNothing);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
  if (spec.colorKey) png_set_tRNS(png, info, nullptr, 0, &spec.key);
  if (spec.gamma > 0) png_set_gAMA(png, info, spec.gamma);
  png_write_info(png, info);

  for (int y = 0; y < spec.height; ++y)
  {
    png_bytep row = image.data() + rowBytes * y;
    for (int x = 0; x < spec.width; ++x)
      for (int c = 0; c < channels; ++c)
      {
        unsigned v = spec.sample ? spec.sample(x, y, c) : 0;
        size_t index = size_t(x) * channels + c;
        if (spec.bitDepth == 16)
        {
          row[index * 2] = png_byte(v >> 8);
          row[index * 2 + 1] = png_byte(v);
        }
        else if (spec.bitDepth == 8)
          row[index] = png_byte(v);
        else
        {
          size_t bit = index * spec.bitDepth;
          int shift = 8 - spec.bitDepth - int(bit % 8);
          row[bit / 8] |= png_byte((v & ((1u << spec.bitDepth) - 1)) << shift);
        }
      }
    rows.push_back(row);
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
}

// An empty string when libpng refused the description. (A libpng error jumps over the body's
// vectors; acceptable in a test tool.)
inline std::string WritePng(const TPngSpec& spec)
{
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  WritePngBody(png, info, spec, &out);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The offset of the first chunk of that type, or npos.
inline size_t FindChunk(const std::string& png, const char* type)
{
  size_t at = 8;
  while (at + 8 <= png.size())
  {
    uint32_t length = uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                      uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    if (png.compare(at + 4, 4, type) == 0) return at;
    at += 12 + size_t(length);
  }
  return std::string::npos;
}

inline void PutU32BE(std::string& s, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}

// Rewrites the width and height of the IHDR chunk with a correct checksum, so only the
// size check can refuse the file.
inline std::string PatchPngSize(std::string png, uint32_t width, uint32_t height)
{
  size_t at = FindChunk(png, "IHDR");
  PutU32BE(png, at + 8, width);
  PutU32BE(png, at + 12, height);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), 4 + 13);
  PutU32BE(png, at + 8 + 13, uint32_t(crc));
  return png;
}

struct TJpegSpec
{
  int width = 1;
  int height = 1;
  int components = 3;  // 1 grey, 3 RGB
  int quality = 100;
  bool progressive = false;
  // MCUs between restart markers; 0 for none.
  unsigned restartInterval = 0;
  // An APP1 marker the decoder skips over (at most 65533 bytes).
  std::string skipped;
  TSampleFunc sample;
};

inline std::string WriteJpeg(const TJpegSpec& spec)
{
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(spec.width);
  cinfo.image_height = JDIMENSION(spec.height);
  cinfo.input_components = spec.components;
  cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, spec.quality, TRUE);
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_interval = spec.restartInterval;
  jpeg_start_compress(&cinfo, TRUE);
  if (!spec.skipped.empty())
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(spec.skipped.data()),
                      unsigned(spec.skipped.size()));
  std::vector<JSAMPLE> row(size_t(spec.width) * spec.components);
  while (cinfo.next_scanline < cinfo.image_height)
  {
    int y = int(cinfo.next_scanline);
    for (int x = 0; x < spec.width; ++x)
      for (int c = 0; c < spec.components; ++c)
        row[size_t(x) * spec.components + c] = JSAMPLE(spec.sample ? spec.sample(x, y, c) : 0);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

// The offset of the first marker 0xFF code, or npos.
inline size_t FindMarker(const std::string& jpeg, unsigned code)
{
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == code) return i;
  return std::string::npos;
}

// Rewrites the frame size of the first baseline or progressive frame header.
inline std::string PatchJpegSize(std::string jpeg, unsigned width, unsigned height)
{
  size_t at = FindMarker(jpeg, 0xC0);
  if (at == std::string::npos) at = FindMarker(jpeg, 0xC2);
  jpeg[at + 5] = char(height >> 8);
  jpeg[at + 6] = char(height);
  jpeg[at + 7] = char(width >> 8);
  jpeg[at + 8] = char(width);
  return jpeg;
}

}  // namespace imagewriter

#endif
