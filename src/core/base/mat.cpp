/*
 * Builds and multiplies 3x3 and 4x4 float matrices for 2D and 3D transforms. The rotating and
 * scaling methods build a second matrix and multiply it on the right, so it takes effect after
 * what the matrix already holds. TMat3 does this through Multiply2x2 and TMat4 through the full
 * product, so scaling a TMat4 also scales its translation. Products are built in a local result
 * and assigned afterwards, so an operand can also be the target.
 */
#include "core/base/mat.h"

#include <cmath>

namespace {

// The components are separate members, so a switch picks one; an index other than 0 or 1 gives z.
float& At(TVec3& v, int c)
{
  switch (c)
  {
    case 0: return v.x;
    case 1: return v.y;
    default: return v.z;
  }
}

float At(const TVec3& v, int c)
{
  return At(const_cast<TVec3&>(v), c);
}

float& At(TVec4& v, int c)
{
  switch (c)
  {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    default: return v.w;
  }
}

float At(const TVec4& v, int c)
{
  return At(const_cast<TVec4&>(v), c);
}

}  // namespace

TMat3::TMat3()
{
  row[0] = TVec3(1, 0, 0);
  row[1] = TVec3(0, 1, 0);
  row[2] = TVec3(0, 0, 1);
}

TMat3::TMat3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
  row[0] = TVec3(a, b, c);
  row[1] = TVec3(d, e, f);
  row[2] = TVec3(g, h, i);
}

float& TMat3::operator()(int r, int c)
{
  return At(row[r], c);
}

float TMat3::operator()(int r, int c) const
{
  return At(row[r], c);
}

TMat3& TMat3::Rotate(float angle)
{
  float c = std::cos(angle), s = std::sin(angle);
  // For row vectors a positive quarter turn takes (1, 0) to (0, 1).
  TMat3 r(c, s, 0, -s, c, 0, 0, 0, 1);
  *this = Multiply2x2(*this, r);
  return *this;
}

TMat3& TMat3::Scale(float s)
{
  TMat3 d(s, 0, 0, 0, s, 0, 0, 0, 1);
  *this = Multiply2x2(*this, d);
  return *this;
}

TMat4::TMat4()
{
  row[0] = TVec4(1, 0, 0, 0);
  row[1] = TVec4(0, 1, 0, 0);
  row[2] = TVec4(0, 0, 1, 0);
  row[3] = TVec4(0, 0, 0, 1);
}

TMat4::TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
             float m13, float m20, float m21, float m22, float m23, float m30, float m31,
             float m32, float m33)
{
  row[0] = TVec4(m00, m01, m02, m03);
  row[1] = TVec4(m10, m11, m12, m13);
  row[2] = TVec4(m20, m21, m22, m23);
  row[3] = TVec4(m30, m31, m32, m33);
}

float& TMat4::operator()(int r, int c)
{
  return At(row[r], c);
}

float TMat4::operator()(int r, int c) const
{
  return At(row[r], c);
}

TMat4& TMat4::Scale(float sx, float sy, float sz)
{
  TMat4 d(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  *this = *this * d;
  return *this;
}

TMat4& TMat4::RotateAxis(const TVec3& axis, float angle)
{
  // A unit axis gives a pure rotation; another length distorts. With axis (0, 1, 0) a quarter turn
  // takes (1, 0, 0) to (0, 0, -1).
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  float x = axis.x, y = axis.y, z = axis.z;
  TMat4 r(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,
          t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
          t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,
          0, 0, 0, 1);
  *this = *this * r;
  return *this;
}

TMat4& TMat4::RotateY(float angle)
{
  return RotateAxis(TVec3(0, 1, 0), angle);
}

TMat4& TMat4::OffsetPerspective(float nearZ, float farZ, float fovY, float aspect,
                                const TVec2& offset)
{
  // Cotangent of half the field of view, in radians: an angle of pi / 2 gives 1.
  float k = std::cos(fovY / 2) / std::sin(fovY / 2);
  // An offset of exactly one would divide by zero; the far-off value stands in.
  auto shift = [](float o) {
    float a = std::fabs(o);
    // An offset of 0.5 becomes 0.5 / 0.5 = 1, and -0.5 becomes -1.
    return a == 1 ? -10000.0f : o / (1 - a);
  };
  // With near 1 and far 101, depth is 1.01 and the last row holds -1.01: z = 1 maps to 0, and z =
  // 101 to 101, which is 1 after dividing by w.
  float depth = farZ / (farZ - nearZ);
  row[0] = TVec4(k / aspect, 0, 0, 0);
  row[1] = TVec4(0, k, 0, 0);
  row[2] = TVec4(shift(offset.x), shift(offset.y), depth, 1);
  row[3] = TVec4(0, 0, -nearZ * farZ / (farZ - nearZ), 0);
  return *this;
}

TVec2 operator*(const TVec2& v, const TMat3& m)
{
  return TVec2(v.x * m(0, 0) + v.y * m(1, 0) + m(2, 0), v.x * m(0, 1) + v.y * m(1, 1) + m(2, 1));
}

TVec2 operator*(const TMat3& m, const TVec2& v)
{
  // The translation is read from the third column here, not from the last row.
  return TVec2(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2), m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2));
}

TMat3 operator*(const TMat3& a, const TMat3& b)
{
  TMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
  return r;
}

TMat4 operator*(const TMat4& a, const TMat4& b)
{
  TMat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
  return r;
}

TVec4 operator*(const TVec4& v, const TMat4& m)
{
  TVec4 r;
  for (int j = 0; j < 4; ++j)
    At(r, j) = v.x * m(0, j) + v.y * m(1, j) + v.z * m(2, j) + v.w * m(3, j);
  return r;
}

TVec3 operator*(const TVec3& v, const TMat4& m)
{
  return TVec3(TVec4(v, 1) * m);
}

TMat3 Multiply2x2(const TMat3& a, const TMat3& b)
{
  TMat3 r;
  for (int i = 0; i < 2; ++i)
  {
    for (int j = 0; j < 2; ++j) r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j);
    r(i, 2) = 0;
  }
  // Without this the identity's last row, set when r was made, would replace the translation.
  r.row[2] = a.row[2];
  return r;
}
