/*
 * Sizes a square power-of-two buffer at four bytes per pixel: 300 by 100 gives side 512 and
 * 1048576 bytes.
 */
#include "core/imagedecoder.h"

bool ImageBufferSide(long width, long height, int* side, size_t* bytes)
{
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  long larger = width > height ? width : height;
  int s = 1;
  while (s < larger) s <<= 1;
  *side = s;
  *bytes = size_t(s) * size_t(s) * 4;
  return true;
}
