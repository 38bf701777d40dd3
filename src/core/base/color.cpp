/*
 * Converts float colours to packed pixels, scaling each component by 255, so 0.5 becomes 127 after
 * truncation.
 */
#include "core/base/color.h"

namespace {

uint32_t ToByte(float component)
{
  float v = component * 255.0f;
  // Negative and NaN results become 0.
  if (!(v > 0)) return 0;
  if (v > 255) return 255;
  return uint32_t(v);
}

}  // namespace

TColor32::TColor32(const TColor& c)
  : value(ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b))
{
}
