/*
 * Compares TRandom with fixed reference outputs and then with a second generator in the same
 * state. Running two instances side by side shows how seeds are read and how many outputs a call
 * consumes.
 */
#include "core/base/random.h"

#include <gtest/gtest.h>

TEST(TRandom, SingleSeedMatchesReference)
{
  TRandom r;
  r.Seed(5489);
  EXPECT_EQ(r.Rand32(), 3499211612u);
  EXPECT_EQ(r.Rand32(), 581869302u);
  EXPECT_EQ(r.Rand32(), 3890346734u);
}

TEST(TRandom, ArraySeedMatchesReference)
{
  unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
  TRandom r;
  r.SeedArray(key, 4);
  const uint32_t want[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t w : want) EXPECT_EQ(r.Rand32(), w);
  // Past the first regeneration of all words: output 1000 of the reference.
  for (int i = 5; i < 999; ++i) r.Rand32();
  // Five outputs were compared and 994 skipped, so this is the thousandth.
  EXPECT_EQ(r.Rand32(), 3460025646u);
}

TEST(TRandom, KeyWordsAreTakenAs32Bits)
{
  unsigned long wide[4] = {0x123, 0x234, 0x345, 0x456};
  unsigned long masked[4] = {0x123, 0x234, 0x345, 0x456};
  if (sizeof(unsigned long) > 4)
  {
    // Sets the bits above the low 32. Two shifts of 16 are used because one shift by 32 is
    // undefined where unsigned long has 32 bits.
    for (unsigned long& w : wide) w |= ~0ul << 16 << 16;
  }
  TRandom a, b;
  a.SeedArray(wide, 4);
  b.SeedArray(masked, 4);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Rand32(), b.Rand32());
}

TEST(TRandom, DefaultKeyRepeatsEveryRun)
{
  TRandom a, b;
  const uint32_t want[] = {3734551226u, 2527198112u, 2434004870u};
  for (uint32_t w : want)
  {
    EXPECT_EQ(a.Rand32(), w);
    EXPECT_EQ(b.Rand32(), w);
  }
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(a.Rand32(), b.Rand32());
}

TEST(TRandom, RandDoubleUsesTwoOutputsAndStaysBelowOne)
{
  TRandom a, b;
  a.Seed(42);
  b.Seed(42);
  // Keeps the top 27 and 26 bits, joined below as (x * 2^26 + y) / 2^53.
  uint32_t x = b.Rand32() >> 5, y = b.Rand32() >> 6;
  EXPECT_EQ(a.RandDouble(), (x * 67108864.0 + y) / 9007199254740992.0);
  // Equal next outputs prove that RandDouble used exactly two.
  EXPECT_EQ(a.Rand32(), b.Rand32());
  for (int i = 0; i < 100000; ++i)
  {
    double d = a.RandDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}
