#ifndef QUILLON_CORE_COLOR_H
#define QUILLON_CORE_COLOR_H

#include <cstdint>

// Components normally lie in 0..1.
struct TColor
{
  float r, g, b, a;
};

// Packed 0xAARRGGBB; in memory on this host that is the byte order B, G, R, A of the
// pixel buffers.
struct TColor32
{
  uint32_t value;

  TColor32() : value(0) {}
  TColor32(uint32_t packed) : value(packed) {}
  TColor32(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    : value(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b))
  {
  }
  // Clamped to 0..255 and truncated, not rounded.
  TColor32(const TColor& c);

  uint8_t Alpha() const { return uint8_t(value >> 24); }
  uint8_t Red() const { return uint8_t(value >> 16); }
  uint8_t Green() const { return uint8_t(value >> 8); }
  uint8_t Blue() const { return uint8_t(value); }
  TColor32& SetAlpha(uint8_t a)
  {
    value = (value & 0x00FFFFFFu) | uint32_t(a) << 24;
    return *this;
  }
};

static_assert(sizeof(TColor32) == 4, "pixel buffers are arrays of TColor32");

#endif
