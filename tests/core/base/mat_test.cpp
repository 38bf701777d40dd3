/*
 * Pins the matrix conventions with small numbers that can be worked out by hand. Points are mostly
 * row vectors on the left, so translation lives in the last row and a product applies its left
 * factor first. Whole-number results are compared exactly, while those that pass through sines,
 * cosines or divisions get a tolerance.
 */
#include "core/base/mat.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

const float kPi = 3.14159265358979f;

// Walks the nine wanted values in row order: element 5 is m(1, 2).
void ExpectMat3(const TMat3& m, const float (&want)[9])
{
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m(i / 3, i % 3), want[i], 1e-5f) << "element " << i;
}

}  // namespace

TEST(TMat3, DefaultIsIdentityAndConstructorIsRowOrder)
{
  ExpectMat3(TMat3(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  TMat3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(m.row[0].y, 2);
  EXPECT_EQ(m.row[1].x, 4);
  EXPECT_EQ(m.row[2].z, 9);
}

TEST(TMat3, PointTimesMatrixUsesTranslationRow)
{
  TMat3 m(2, 0, 0, 0, 3, 0, 10, 20, 1);
  // x = 1*2 + 10 = 12 and y = 1*3 + 20 = 23.
  TVec2 p = TVec2(1, 1) * m;
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 23);
  // The column form reads the transposed layout.
  TMat3 t(2, 0, 10, 0, 3, 20, 0, 0, 1);
  TVec2 q = t * TVec2(1, 1);
  EXPECT_EQ(q.x, 12);
  EXPECT_EQ(q.y, 23);
  TMat3 skew(1, 2, 0, 3, 4, 0, 0, 0, 1);
  // The same matrix read both ways: the row form picks row 0 and gives y = 2, the column form
  // picks column 0 and gives y = 3.
  TVec2 r = TVec2(1, 0) * skew, c = skew * TVec2(1, 0);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(c.y, 3);
}

TEST(TMat3, RotateQuarterTurnKeepsTranslation)
{
  TMat3 m;
  m.Rotate(kPi / 2);
  TVec2 p = TVec2(1, 0) * m;
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);

  TMat3 moved(1, 0, 0, 0, 1, 0, 10, 20, 1);
  moved.Rotate(0.7f);
  // Exact comparison, because Rotate must leave the last row alone and not merely come close.
  EXPECT_EQ(moved(2, 0), 10);
  EXPECT_EQ(moved(2, 1), 20);
}

TEST(TMat3, ScaleKeepsTranslation)
{
  TMat3 m(1, 0, 0, 0, 1, 0, 10, 20, 1);
  TMat3& r = m.Scale(2);
  EXPECT_EQ(&r, &m);
  ExpectMat3(m, {2, 0, 0, 0, 2, 0, 10, 20, 1});
}

TEST(TMat3, ProductAppliesLeftFirst)
{
  TMat3 scale(2, 0, 0, 0, 2, 0, 0, 0, 1);
  TMat3 move(1, 0, 0, 0, 1, 0, 5, 0, 1);
  // 1 * 2 + 5 = 7, against (1 + 5) * 2 = 12 in the other order.
  TVec2 a = TVec2(1, 0) * (scale * move);  // scale, then move
  TVec2 b = TVec2(1, 0) * (move * scale);  // move, then scale
  EXPECT_EQ(a.x, 7);
  EXPECT_EQ(b.x, 12);
  ExpectMat3(TMat3(1, 2, 3, 4, 5, 6, 7, 8, 9) * TMat3(9, 8, 7, 6, 5, 4, 3, 2, 1),
             {30, 24, 18, 84, 69, 54, 138, 114, 90});
}

TEST(TMat3, Multiply2x2KeepsATranslationAndZeroesColumnTwo)
{
  TMat3 a(1, 2, 7, 3, 4, 8, 5, 6, 9);
  TMat3 b(2, 0, 1, 0, 3, 1, 100, 200, 1);
  // Only the upper 2x2 parts are multiplied, for example 1*0 + 2*3 = 6. The last row 5, 6, 9 comes
  // from a, b's 100 and 200 are ignored, and the 7 and 8 in column two become 0.
  ExpectMat3(Multiply2x2(a, b), {2, 6, 0, 6, 12, 0, 5, 6, 9});
}

TEST(TMat4, ProductsWithVectors)
{
  TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  // Adds row 0 and row 3, so x = 1 + 13 = 14.
  TVec4 v = TVec4(1, 0, 0, 1) * m;
  EXPECT_EQ(v.x, 14);
  EXPECT_EQ(v.y, 16);
  EXPECT_EQ(v.z, 18);
  EXPECT_EQ(v.w, 20);
  // w = 1 and no division by the fourth result.
  TVec3 p = TVec3(1, 0, 0) * m;
  EXPECT_EQ(p.x, 14);
  EXPECT_EQ(p.z, 18);
  TMat4 id;
  TMat4 same = m * id;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(same(i / 4, i % 4), m(i / 4, i % 4));
  TMat4 sq = m * m;
  EXPECT_EQ(sq(0, 0), 90);
  EXPECT_EQ(sq(3, 3), 600);
  // Row 1 times column 2: 5*3 + 6*7 + 7*11 + 8*15 = 254.
  EXPECT_EQ(sq(1, 2), 254);
}

TEST(TMat4, ScaleAndRotateY)
{
  TMat4 m;
  m.Scale(2, 3, 4);
  TVec3 p = TVec3(1, 1, 1) * m;
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 3);
  EXPECT_EQ(p.z, 4);

  TMat4 r;
  r.RotateY(kPi / 2);
  TVec3 q = TVec3(1, 0, 0) * r;
  EXPECT_NEAR(q.x, 0, 1e-6);
  EXPECT_NEAR(q.y, 0, 1e-6);
  EXPECT_NEAR(q.z, -1, 1e-6);
  // Rotation about the rotation axis changes nothing.
  TVec3 up = TVec3(0, 1, 0) * r;
  EXPECT_NEAR(up.y, 1, 1e-6);
}

TEST(TMat4, RotateAxisDoesNotNormaliseTheAxis)
{
  TMat4 r;
  r.RotateAxis(TVec3(0, 0, 2), 0);  // c = 1, s = 0, t = 0: identity whatever the axis length
  EXPECT_NEAR(r(2, 2), 1, 1e-6);
  TMat4 k;
  k.RotateAxis(TVec3(0, 0, 2), kPi);  // t = 2, so the z-z element is t*4 + c = 7
  EXPECT_NEAR(k(2, 2), 7, 1e-5);
}

TEST(TMat4, OffsetPerspective)
{
  // Starts from nines so that an element left unwritten would show up in the checks below.
  TMat4 m(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(0.5f, -0.5f));
  EXPECT_NEAR(m(0, 0), 0.5f, 1e-5);
  EXPECT_NEAR(m(1, 1), 1, 1e-5);
  EXPECT_EQ(m(0, 1), 0);
  EXPECT_NEAR(m(2, 0), 1, 1e-6);
  EXPECT_NEAR(m(2, 1), -1, 1e-6);
  // far / (far - near) with near 1 and far 101; the element below it in row 3 is the same ratio
  // times -near.
  EXPECT_NEAR(m(2, 2), 101.0f / 100.0f, 1e-6);
  EXPECT_EQ(m(2, 3), 1);
  EXPECT_NEAR(m(3, 2), -101.0f / 100.0f, 1e-6);
  EXPECT_EQ(m(3, 3), 0);

  // At offsets of 1 and -1 both elements become -10000, whatever the sign.
  m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(1, -1));
  EXPECT_EQ(m(2, 0), -10000);
  EXPECT_EQ(m(2, 1), -10000);
}
