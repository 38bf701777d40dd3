/*
 * Holds the size arithmetic, limits and mask step for decoded images.
 */
#include "core/gfx/imagedecoder.h"

#include "core/base/log.h"

bool ImageBufferSide(long width, long height, int* side, size_t* bytes)
{
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // The longer side decides: 300 by 200 doubles s from 1 up to 512, giving 512 * 512 * 4 = 1048576
  // bytes. An exact power of two stays as it is.
  long larger = width > height ? width : height;
  int s = 1;
  while (s < larger) s <<= 1;
  *side = s;
  *bytes = size_t(s) * size_t(s) * 4;
  return true;
}

bool ImageFitsLimit(const char* who, const char* name, unsigned long width, unsigned long height,
                    int maxSide)
{
  // A limit below 1 or above the maximum falls back to kMaxImageSide, so zero does not refuse
  // everything.
  int side = maxSide < 1 || maxSide > kMaxImageSide ? kMaxImageSide : maxSide;
  unsigned long limit = (unsigned long)side;
  if (width <= limit && height <= limit) return true;
  WriteDbg("%s: %s: %lux%lu is too large (at most %lux%lu); not decoded", who, name, width, height,
           limit, limit);
  return false;
}

bool ApplyAlphaMask(unsigned char* image, int imageSide, const unsigned char* mask, int maskSide)
{
  if (!image || !mask || imageSide != maskSide || imageSide < 1) return false;
  size_t count = size_t(imageSide) * size_t(imageSide);
  for (size_t i = 0; i < count; ++i) image[i * 4 + 3] = mask[i * 4 + 2];
  return true;
}
