#ifndef QUILLON_CORE_MAT_H
#define QUILLON_CORE_MAT_H

#include "core/base/vec.h"

// Row-vector convention: a point is a row multiplied on the left, translation
// sits in the last row, and in A * B the transform A applies first.
struct TMat3
{
  TVec3 row[3];

  TMat3();
  TMat3(float a, float b, float c, float d, float e, float f, float g, float h, float i);

  float& operator()(int r, int c);
  float operator()(int r, int c) const;

  // Both keep the translation row as it is.
  TMat3& Rotate(float angle);
  TMat3& Scale(float s);
};

struct TMat4
{
  TVec4 row[4];

  TMat4();
  TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
        float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

  float& operator()(int r, int c);
  float operator()(int r, int c) const;

  TMat4& Scale(float sx, float sy, float sz);
  // The axis is used as given, not normalised.
  TMat4& RotateAxis(const TVec3& axis, float angle);
  TMat4& RotateY(float angle);
  // Replaces the whole matrix with a left-handed projection whose centre is shifted.
  TMat4& OffsetPerspective(float nearZ, float farZ, float fovY, float aspect, const TVec2& offset);
};

// Row form: the point times the matrix.
TVec2 operator*(const TVec2& v, const TMat3& m);
// Column form, for matrices laid out transposed.
TVec2 operator*(const TMat3& m, const TVec2& v);
TMat3 operator*(const TMat3& a, const TMat3& b);
TMat4 operator*(const TMat4& a, const TMat4& b);
TVec4 operator*(const TVec4& v, const TMat4& m);
// The point with w = 1; no perspective division.
TVec3 operator*(const TVec3& v, const TMat4& m);

// Product of the upper-left 2x2 blocks; A's translation row is kept.
TMat3 Multiply2x2(const TMat3& a, const TMat3& b);

#endif
