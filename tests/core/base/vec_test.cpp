/*
 * Checks construction, conversion, arithmetic, comparison and normalizing of the small vector
 * types. Most inputs are small whole numbers, which floats hold exactly, so plain equality is
 * enough outside Normalize.
 */
#include "core/base/vec.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(TVec, DefaultsAreZero)
{
  TVec2 a;
  TVec3 b;
  TVec4 c;
  EXPECT_EQ(a.x + a.y, 0);
  EXPECT_EQ(b.x + b.y + b.z, 0);
  EXPECT_EQ(c.x + c.y + c.z + c.w, 0);
}

TEST(TVec, ConversionsBetweenSizes)
{
  TVec3 v3(TVec2(1, 2), 3);
  EXPECT_EQ(v3.x, 1);
  EXPECT_EQ(v3.y, 2);
  EXPECT_EQ(v3.z, 3);
  TVec4 v4(v3, 4);
  EXPECT_EQ(v4.z, 3);
  EXPECT_EQ(v4.w, 4);
  // Narrowing drops the last component, here w = 8.
  TVec3 back(TVec4(5, 6, 7, 8));
  EXPECT_EQ(back.x, 5);
  EXPECT_EQ(back.z, 7);
  TVec3 neg = -back;
  EXPECT_EQ(neg.x, -5);
  EXPECT_EQ(neg.y, -6);
  EXPECT_EQ(neg.z, -7);
}

TEST(TVec2, Arithmetic)
{
  TVec2 a(1, 2), b(3, 5);
  TVec2 sum = a + b, diff = b - a, scaled = a * 3, neg = -a;
  EXPECT_EQ(sum.x, 4);
  EXPECT_EQ(sum.y, 7);
  EXPECT_EQ(diff.x, 2);
  EXPECT_EQ(diff.y, 3);
  EXPECT_EQ(scaled.x, 3);
  EXPECT_EQ(scaled.y, 6);
  EXPECT_EQ(neg.x, -1);
  EXPECT_EQ(neg.y, -2);
  a += b;
  EXPECT_EQ(a.x, 4);
  EXPECT_EQ(a.y, 7);
}

TEST(TVec2, NotEqualIsTrueForAnyNaN)
{
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(TVec2(1, 2) != TVec2(1, 2));
  EXPECT_TRUE(TVec2(1, 2) != TVec2(1, 3));
  EXPECT_TRUE(TVec2(1, 2) != TVec2(0, 2));
  // NaN differs from itself, so even equal-looking vectors compare as different.
  EXPECT_TRUE(TVec2(nan, 2) != TVec2(nan, 2));
  EXPECT_TRUE(TVec2(1, nan) != TVec2(1, nan));
}

TEST(TVec2, Normalize)
{
  TVec2 zero;
  // A zero vector has no direction and must stay zero rather than become NaN from 0/0.
  zero.Normalize();
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  TVec2 v(3, 4);
  TVec2& r = v.Normalize();
  EXPECT_EQ(&r, &v);
  // The length of (3, 4) is 5, giving 3/5 and 4/5, neither exact in binary.
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
}
