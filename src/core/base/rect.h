#ifndef QUILLON_CORE_RECT_H
#define QUILLON_CORE_RECT_H

#include <cstdint>

// Plain aggregates: brace-initialise them; nothing is set by default.
struct TPoint
{
  int32_t x, y;
};

// Half-open by convention of the users (right and bottom lie outside); never normalised.
struct TRect
{
  int32_t left, top, right, bottom;

  // The smallest rectangle holding both; no rectangle counts as empty.
  TRect& Union(const TRect& a, const TRect& b);
  // May leave right < left or bottom < top when the two do not overlap.
  TRect& Intersect(const TRect& a, const TRect& b);
};

struct TURect
{
  uint32_t left, top, right, bottom;

  TURect() = default;
  TURect(uint32_t l, uint32_t t, uint32_t r, uint32_t b) : left(l), top(t), right(r), bottom(b)
  {
    Check();
  }

  // A place to test the values while debugging; accepts everything.
  void Check() {}
};

#endif
