#ifndef GASTROVA_FOUNDATION_BEZIERFUNCTION_H
#define GASTROVA_FOUNDATION_BEZIERFUNCTION_H

#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"

class TXmlNode;

// One named curve of a curve file: a chain of cubic Bezier segments sampled once at load
// time into a table of (x, y) with non-decreasing x, then read by binary search and linear
// interpolation. x is time in seconds for every user in the game.
class TBezierFunction
{
public:
  // A point of the file while reading; the anchors are relative to the position.
  struct sCurvePoint
  {
    TVec2 mPosition;
    TVec2 mLeftAnchor;
    TVec2 mRightAnchor;
  };

  // Limits that keep a damaged file from costing unbounded memory or time.
  static const int kMaxPoints = 1024;
  static const int kMaxSamples = 16384;
  // Coordinates past this (and non-finite ones) are refused as 0, so the sampling and
  // the interpolation stay finite.
  static constexpr float kMaxCoordinate = 1.0e6f;
  // About this many samples per unit of x.
  static constexpr float kSamplesPerUnit = 50.0f;

  // Reads the points of a "Curve%d" element; context names it in log lines. A null
  // element gives the single sample (0, 0).
  TBezierFunction(TXmlNode* curve, const str& context = str());
  // Builds the samples from points already read.
  explicit TBezierFunction(const std::vector<sCurvePoint>& points, const str& context = str());
  virtual ~TBezierFunction();

  // Held at the first sample's y before it and at the last sample's y from its x on.
  float getValue(float x) const;
  // x of the last sample.
  float getMaxArgument() const;
  // x of the first sample.
  float getMinArgument() const;
  const std::vector<TVec2>& GetSamples() const { return mSamples; }

  // A coordinate attribute as atof reads it; non-finite or out-of-range values give 0
  // with one log line naming the context.
  static float ReadCoordinate(TXmlNode* node, const char* name, const str& context);

private:
  TBezierFunction(const TBezierFunction&) = delete;
  TBezierFunction& operator=(const TBezierFunction&) = delete;

  void Build(const std::vector<sCurvePoint>& points, const str& context);

  std::vector<TVec2> mSamples;
};

#endif
