/*
 * Checks edge by edge that Union and Intersect work on raw coordinates, without ordering or
 * emptiness tests, and that TURect keeps large unsigned values.
 */
#include "core/base/rect.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const TRect& r, int l, int t, int rr, int b)
{
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

}  // namespace

TEST(TRect, UnionTakesOuterEdges)
{
  TRect r;
  r.Union(TRect{0, 0, 10, 10}, TRect{5, -5, 20, 5});
  ExpectRect(r, 0, -5, 20, 10);
  // An inverted rectangle is not treated as empty.
  r.Union(TRect{0, 0, 10, 10}, TRect{30, 30, 20, 20});
  ExpectRect(r, 0, 0, 20, 20);
}

TEST(TRect, IntersectIsNotNormalised)
{
  TRect r;
  r.Intersect(TRect{0, 0, 10, 10}, TRect{5, -5, 20, 5});
  ExpectRect(r, 5, 0, 10, 5);
  // Disjoint input gives left = max(0, 20) = 20 and right = min(10, 30) = 10, an inverted result
  // that callers must detect themselves.
  r.Intersect(TRect{0, 0, 10, 10}, TRect{20, 20, 30, 30});
  ExpectRect(r, 20, 20, 10, 10);
}

TEST(TRect, ArgumentMayBeTheResult)
{
  TRect r{0, 0, 10, 10};
  // Both inputs must be read before the matching edge is written.
  r.Intersect(r, TRect{5, 5, 20, 20});
  ExpectRect(r, 5, 5, 10, 10);
  r.Union(TRect{-1, -1, 0, 0}, r);
  ExpectRect(r, -1, -1, 10, 10);
}

TEST(TURect, StoresUnsignedValues)
{
  TURect u(1, 2, 0xFFFFFFFFu, 4);
  EXPECT_EQ(u.left, 1u);
  EXPECT_EQ(u.right, 0xFFFFFFFFu);
  EXPECT_EQ(u.bottom, 4u);
}
