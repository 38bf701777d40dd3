// Plain libpng decoding from memory into a tight width x height BGRA buffer with full
// alpha: the reference the image and texture load benchmarks measure ours against.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plainpng {

struct TMemoryReader
{
  const std::string* bytes;
  size_t at;
};

inline void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
  TMemoryReader* r = static_cast<TMemoryReader*>(png_get_io_ptr(png));
  if (r->at + length > r->bytes->size()) png_error(png, "read past the end");
  memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
}

inline void PlainPngBody(png_structp png, png_infop info, std::vector<png_bytep>& rows,
                         unsigned char** out)
{
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  png_set_strip_16(png);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *out = static_cast<unsigned char*>(malloc(size_t(w) * h * 4));
  rows.resize(h);
  for (png_uint_32 i = 0; i < h; ++i) rows[i] = *out + size_t(i) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
}

// The transformations our loader applies, without the file system and the square buffer.
inline bool PlainPng(const std::string& bytes, std::vector<png_bytep>& rows, unsigned char** out)
{
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TMemoryReader reader = {&bytes, 0};
  *out = nullptr;
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_read_struct(&png, &info, nullptr);
    free(*out);
    *out = nullptr;
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  PlainPngBody(png, info, rows, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace plainpng
