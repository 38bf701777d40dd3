/*
 * Turns a chain of cubic Bezier segments into a table of samples and answers look-ups from that
 * table alone. Both constructors end in Build, which leaves at least one sample on each of its
 * paths, so getValue and the two range getters can use the first and last sample without a check.
 */
#include "foundation/bezierfunction.h"

#include <cmath>

#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "mac/debug.h"

namespace {

// The cubic Bezier point at t of the four control points.
TVec2 BezierAt(const TVec2& b0, const TVec2& b1, const TVec2& b2, const TVec2& b3, float t)
{
  // The four weights sum to 1: at t = 0 only b0 counts, and at t = 0.5 they are 0.125, 0.375,
  // 0.375 and 0.125.
  float u = 1.0f - t;
  float c0 = u * u * u;
  float c1 = 3.0f * t * u * u;
  float c2 = 3.0f * t * t * u;
  float c3 = t * t * t;
  return TVec2(c0 * b0.x + c1 * b1.x + c2 * b2.x + c3 * b3.x, c0 * b0.y + c1 * b1.y + c2 * b2.y + c3 * b3.y);
}

TBezierFunction::sCurvePoint ReadPoint(TXmlNode* point, const str& context)
{
  TBezierFunction::sCurvePoint p;
  const float limit = TBezierFunction::kMaxCoordinate;
  p.mPosition = TVec2(TConfigReader::Float(point, "position_x", context, limit),
                      TConfigReader::Float(point, "position_y", context, limit));
  p.mLeftAnchor = TVec2(TConfigReader::Float(point, "left_anchor_x", context, limit),
                        TConfigReader::Float(point, "left_anchor_y", context, limit));
  p.mRightAnchor = TVec2(TConfigReader::Float(point, "right_anchor_x", context, limit),
                         TConfigReader::Float(point, "right_anchor_y", context, limit));
  return p;
}

}  // namespace

TBezierFunction::TBezierFunction(TXmlNode* curve, const str& context)
{
  std::vector<sCurvePoint> points;
  if (curve)
  {
    int n = TConfigReader::Int(curve, "point_count", context);
    // Brought into 0 to kMaxPoints before the resize, since a negative count would become a huge
    // size_t.
    if (n < 0)
    {
      WriteDbg("%s: point_count %d is negative, the curve is empty", context.c_str(), n);
      n = 0;
    }
    if (n > kMaxPoints)
    {
      WriteDbg("%s: point_count %d is above %d, the rest is ignored", context.c_str(), n, kMaxPoints);
      n = kMaxPoints;
    }
    points.resize(size_t(n));
    for (int i = 0; i < n; ++i)
    {
      // Elements count from Point1, which fills index 0. A missing one keeps its default entry, so
      // later points hold their places in the chain.
      str name = str::getFormatted("Point%d", i + 1);
      str where = str::getFormatted("%s %s", context.c_str(), name.c_str());
      TXmlNode* point = TConfigReader::Child(curve, name.c_str(), context);
      if (point) points[size_t(i)] = ReadPoint(point, where);
    }
  }
  Build(points, context);
}

TBezierFunction::TBezierFunction(const std::vector<sCurvePoint>& points, const str& context)
{
  Build(points, context);
}

TBezierFunction::~TBezierFunction() {}

void TBezierFunction::Build(const std::vector<sCurvePoint>& points, const str& context)
{
  mSamples.clear();
  if (points.empty())
  {
    mSamples.push_back(TVec2(0, 0));
    return;
  }
  if (points.size() == 1)
  {
    mSamples.push_back(points[0].mPosition);
    return;
  }
  // The end point is always appended, so the segments may use one sample less.
  size_t budget = size_t(kMaxSamples) - 1;
  bool capped = false;
  for (size_t i = 0; i + 1 < points.size(); ++i)
  {
    const sCurvePoint& p = points[i];
    const sCurvePoint& q = points[i + 1];
    // The number of steps follows the distance in x: from 0 to 0.5 the span is 25, which gives 25
    // steps. A segment whose end does not lie to the right of its start gets none and is skipped.
    float span = (q.mPosition.x - p.mPosition.x) * kSamplesPerUnit;
    float stepsF = std::ceil(span);
    size_t steps = stepsF > 0.0f ? size_t(stepsF) : 0;
    // The subtraction cannot wrap: steps are held to the room left and each adds at most one
    // sample, so the table never outgrows budget here.
    if (steps > budget - mSamples.size())
    {
      steps = budget - mSamples.size();
      capped = true;
    }
    if (steps == 0) continue;
    TVec2 b0 = p.mPosition;
    TVec2 b1 = p.mPosition + p.mRightAnchor;
    TVec2 b2 = q.mPosition + q.mLeftAnchor;
    TVec2 b3 = q.mPosition;
    for (size_t j = 0; j < steps; ++j)
    {
      // t stays below 1 (0, 0.25, 0.5, 0.75 for four steps), so a joint is not sampled twice; the
      // next segment or the final append supplies the end.
      float t = float(j) / float(steps);
      TVec2 b = BezierAt(b0, b1, b2, b3, t);
      // Handles that make the curve fold back would break the x order of the table.
      if (mSamples.empty() || !(b.x < mSamples.back().x)) mSamples.push_back(b);
    }
  }
  if (capped) WriteDbg("%s: the curve needs more than %d samples, its end is cut short", context.c_str(), kMaxSamples);
  mSamples.push_back(points.back().mPosition);
}

float TBezierFunction::getValue(float x) const
{
  const TVec2& first = mSamples.front();
  const TVec2& last = mSamples.back();
  // A NaN argument would fall through every comparison below.
  if (!(x > first.x)) return first.y;
  if (x >= last.x) return last.y;
  // Here x lies strictly between first.x and last.x. The loop keeps mSamples[lo].x <= x, and hi is
  // either one past the end or a sample with a larger x. As last.x is above x, hi ends on a real
  // sample, so the divisor below is positive.
  size_t lo = 0;
  size_t hi = mSamples.size();
  while (lo < hi - 1)
  {
    size_t mid = (lo + hi) / 2;
    if (x >= mSamples[mid].x)
      lo = mid;
    else
      hi = mid;
  }
  const TVec2& a = mSamples[lo];
  const TVec2& b = mSamples[hi];
  // Between (1, 10) and (3, 20), x = 2 gives 10 + 0.5 * 10 = 15.
  return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
}

float TBezierFunction::getMaxArgument() const
{
  return mSamples.back().x;
}

float TBezierFunction::getMinArgument() const
{
  return mSamples.front().x;
}
