/*
 * Decodes a PNG file through libpng's simplified interface into one block of RGBA bytes, row by
 * row without padding.
 */
#ifndef QUILLON_TESTS_PNGREAD_H
#define QUILLON_TESTS_PNGREAD_H

// A frame a program wrote as PNG, read back whole for the end-to-end tests.
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

struct TPngImage
{
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // x and y must lie inside the image. With width 10, pixel (3, 2) starts at byte 92.
  const unsigned char* At(unsigned x, unsigned y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline bool ReadPng(const std::string& path, TPngImage* image)
{
  png_image png;
  memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which depends on it.
  png.format = PNG_FORMAT_RGBA;
  image->rgba.resize(PNG_IMAGE_SIZE(png));
  image->width = png.width;
  image->height = png.height;
  return png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr) != 0;
}

#endif
