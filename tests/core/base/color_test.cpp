/*
 * Checks how a colour is packed into 32 bits, how it lies in memory and how float channels are
 * converted. The constructor takes red, green, blue, alpha, while the packed value has alpha in
 * its top byte.
 */
#include "core/base/color.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(TColor32, PackingAndBytes)
{
  EXPECT_EQ(TColor32().value, 0u);
  TColor32 c(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(c.value, 0x44112233u);
  EXPECT_EQ(c.Alpha(), 0x44);
  EXPECT_EQ(c.Red(), 0x11);
  EXPECT_EQ(c.Green(), 0x22);
  EXPECT_EQ(c.Blue(), 0x33);
  EXPECT_EQ(c.SetAlpha(0xFF).value, 0xFF112233u);
  EXPECT_EQ(TColor32(0x80FFFFFFu).SetAlpha(0).value, 0x00FFFFFFu);
}

TEST(TColor32, MemoryOrderIsBlueGreenRedAlpha)
{
  TColor32 c(0x11, 0x22, 0x33, 0x44);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x33);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0x44);
}

TEST(TColor32, FromFloatColourClampsAndTruncates)
{
  struct Case
  {
    TColor in;
    uint32_t want;
  } cases[] = {
    {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
    {{2, -1, 0, 1}, 0xFFFF0000u},
    {{0, 0, 0, 0}, 0u},
    {{0.999f, 0.004f, 0.002f, 0.5f}, 0x7FFE0100u},
  };
  // Channels are clamped to 0..1, multiplied by 255 and cut off: 0.5 gives 127.5, so 0x7F, and
  // 0.999 gives 254.7, so 0xFE.
  for (const Case& k : cases)
    EXPECT_EQ(TColor32(k.in).value, k.want) << k.in.r << "," << k.in.g << "," << k.in.b;
}
