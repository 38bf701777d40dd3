/*
 * Float vectors of two, three and four components that start at zero. A TVec2 widens to a TVec3,
 * and a TVec3 to a TVec4, by naming the added component, while a TVec4 narrows to a TVec3
 * implicitly.
 */
#ifndef QUILLON_CORE_VEC_H
#define QUILLON_CORE_VEC_H

#include <cmath>

struct TVec3;
struct TVec4;

struct TVec2
{
  float x, y;

  TVec2() : x(0), y(0) {}
  TVec2(float ax, float ay) : x(ax), y(ay) {}

  TVec2& operator+=(const TVec2& o)
  {
    x += o.x;
    y += o.y;
    return *this;
  }
  TVec2 operator+(const TVec2& o) const { return TVec2(x + o.x, y + o.y); }
  TVec2 operator-(const TVec2& o) const { return TVec2(x - o.x, y - o.y); }
  TVec2 operator*(float s) const { return TVec2(x * s, y * s); }
  TVec2 operator-() const { return TVec2(-x, -y); }
  // Written as the negation of == so that a NaN component always counts as different.
  bool operator!=(const TVec2& o) const { return !(x == o.x && y == o.y); }

  // A zero vector has no direction and stays as it is.
  TVec2& Normalize()
  {
    float len = std::sqrt(x * x + y * y);
    if (len != 0)
    {
      x /= len;
      y /= len;
    }
    return *this;
  }
};

struct TVec3
{
  float x, y, z;

  TVec3() : x(0), y(0), z(0) {}
  TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  TVec3(const TVec2& v, float az) : x(v.x), y(v.y), z(az) {}
  // Defined below TVec4, whose members are still unknown at this point. It is not explicit, so a
  // TVec4 can be passed where a TVec3 is expected; w is dropped without dividing by it.
  TVec3(const TVec4& v);

  TVec3 operator-() const { return TVec3(-x, -y, -z); }
};

struct TVec4
{
  float x, y, z, w;

  TVec4() : x(0), y(0), z(0), w(0) {}
  TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  TVec4(const TVec3& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
};

inline TVec3::TVec3(const TVec4& v) : x(v.x), y(v.y), z(v.z) {}

#endif
