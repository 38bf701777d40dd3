/*
 * Exercises a curve of Bezier segments that is sampled into a table of x and y and read back by
 * looking up x. Curves are built straight from points with At, or from XML text through TParsed,
 * and GetSamples shows the resulting table either way. The first cases fix the sample count, the
 * order of x and the values held past both ends. The later ones feed in missing, non-finite or
 * oversized data and also count log lines, so a fault must neither break the table nor flood the
 * log.
 */
#include "foundation/bezierfunction.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "configfixture.h"
#include "core/io/xmlnode.h"

namespace {

typedef TBezierFunction::sCurvePoint TPoint3;

// The handles are offsets from the point, not positions: a left handle of (-0.3, 0) on a point at
// x 3 puts the control point at x 2.7.
TPoint3 At(float x, float y, TVec2 left = TVec2(), TVec2 right = TVec2())
{
  return TPoint3{TVec2(x, y), left, right};
}

// A curve read from the text of one curve element.
struct TParsed
{
  // Takes the first child of the parsed root, so the text must begin with the curve element
  // itself.
  explicit TParsed(const std::string& xml)
  {
    root.ParseString(xml.c_str());
    str name;
    TXmlNode* element = nullptr;
    root.ResetChildren();
    root.GetNextChild(&name, &element);
    curve.reset(new TBezierFunction(element, "test curve"));
  }
  TXmlNode root;
  std::unique_ptr<TBezierFunction> curve;
};

TEST(BezierFunctionTest, StraightSegmentHasFiftySamplesPerUnitAndItsEndPoint)
{
  // With zero handles x and y both follow 3t^2 - 2t^3, for example 0.15625 each at t = 0.25, so
  // the samples lie on y = x although they are unevenly spaced.
  TBezierFunction line({At(0, 0), At(1, 1)});
  const std::vector<TVec2>& s = line.GetSamples();
  ASSERT_EQ(s.size(), 51u);
  EXPECT_FLOAT_EQ(s.back().x, 1.0f);
  EXPECT_FLOAT_EQ(s.back().y, 1.0f);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_LE(s[i - 1].x, s[i].x) << i;
  // Zero handles make an S in time, so y tracks x only through the table.
  EXPECT_NEAR(line.getValue(0.5f), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(line.getMaxArgument(), 1.0f);
  EXPECT_FLOAT_EQ(line.getMinArgument(), 0.0f);
}

TEST(BezierFunctionTest, ValuesAreHeldOutsideTheTable)
{
  // The control points have x 1, 1.3, 2.7 and 3, so x keeps rising. By symmetry the curve passes y
  // 15 at x 2, but the test only asks for a value strictly between the ends.
  TBezierFunction ramp({At(1, 10, TVec2(), TVec2(0.3f, 0)), At(3, 20, TVec2(-0.3f, 0))});
  EXPECT_FLOAT_EQ(ramp.getValue(-5), 10);
  EXPECT_FLOAT_EQ(ramp.getValue(1), 10);
  EXPECT_FLOAT_EQ(ramp.getValue(3), 20);
  EXPECT_FLOAT_EQ(ramp.getValue(1e9f), 20);
  // A NaN argument is held at the start instead of poisoning the look-up.
  EXPECT_FLOAT_EQ(ramp.getValue(std::nanf("")), 10);
  float mid = ramp.getValue(2);
  EXPECT_GT(mid, 10);
  EXPECT_LT(mid, 20);
}

TEST(BezierFunctionTest, SegmentGoingBackInTimeAddsOnlyItsEndPoint)
{
  TBezierFunction back({At(0, 0), At(1, 1), At(0.5f, 2)});
  const std::vector<TVec2>& s = back.GetSamples();
  // 50 samples of the first segment, none of the second, then the last point.
  ASSERT_EQ(s.size(), 51u);
  // The end point is appended even though its x is below the one before it, so the last entry is
  // the one place where the table may step back.
  EXPECT_FLOAT_EQ(s.back().x, 0.5f);
  EXPECT_FLOAT_EQ(s.back().y, 2.0f);
}

TEST(BezierFunctionTest, HandlesThatFoldBackKeepTheTableInOrder)
{
  // The control points have x 0, 3, 4 and 1, so x reaches 2.75 at t = 0.5 and then turns back to
  // 1. Samples on the way back are left out, hence fewer than 51.
  TBezierFunction fold({At(0, 0, TVec2(), TVec2(3, 0)), At(1, 1, TVec2(3, 0))});
  const std::vector<TVec2>& s = fold.GetSamples();
  EXPECT_LT(s.size(), 51u);
  // The bound skips the last pair, because the end point at x 1 follows samples with a larger x.
  for (size_t i = 1; i + 1 < s.size(); ++i) EXPECT_LE(s[i - 1].x, s[i].x) << i;
  for (float x = -0.5f; x < 1.5f; x += 0.01f) EXPECT_TRUE(std::isfinite(fold.getValue(x))) << x;
}

TEST(BezierFunctionTest, NoPointsAndOnePoint)
{
  // The cast picks the constructor that takes an element. Without points the table still has one
  // entry, so a look-up has something to return.
  TBezierFunction none((TXmlNode*)nullptr);
  ASSERT_EQ(none.GetSamples().size(), 1u);
  EXPECT_FLOAT_EQ(none.getValue(3), 0);
  TBezierFunction one({At(2, 7)});
  ASSERT_EQ(one.GetSamples().size(), 1u);
  EXPECT_FLOAT_EQ(one.getValue(0), 7);
  EXPECT_FLOAT_EQ(one.getMaxArgument(), 2);
}

TEST(BezierFunctionTest, ReadsPointsFromTheFile)
{
  TParsed parsed(CurveXml(1, "alpha", {{0, 0, 0, 0, 0.25f, 0}, {2, 1, -0.25f, 0, 0, 0}}));
  const std::vector<TVec2>& s = parsed.curve->GetSamples();
  // Two units at 50 samples each, plus the end point.
  ASSERT_EQ(s.size(), 101u);
  EXPECT_FLOAT_EQ(s.back().x, 2);
  EXPECT_NEAR(parsed.curve->getValue(1), 0.5f, 0.02f);
}

TEST(BezierFunctionTest, MissingPointIsZeroAndLogged)
{
  // The count promises two points but only the second exists. The first becomes (0, 0), and its
  // absence costs one line for the point, not one for each of its six attributes.
  std::string log = Logged([] {
    TParsed parsed("<Curve1 name=\"x\" point_count=\"2\"><Point2 position_x=\"1\" position_y=\"4\" "
                   "left_anchor_x=\"0\" left_anchor_y=\"0\" right_anchor_x=\"0\" right_anchor_y=\"0\"/></Curve1>");
    EXPECT_FLOAT_EQ(parsed.curve->getValue(0), 0);
    EXPECT_FLOAT_EQ(parsed.curve->getValue(1), 4);
  });
  EXPECT_NE(log.find("Point1"), std::string::npos) << log;
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST(BezierFunctionTest, MissingAttributeReadsZeroWithOneLine)
{
  std::string log = Logged([] {
    TParsed parsed("<Curve1 name=\"x\" point_count=\"1\"><Point1 position_x=\"3\" left_anchor_x=\"0\" "
                   "left_anchor_y=\"0\" right_anchor_x=\"0\" right_anchor_y=\"0\"/></Curve1>");
    EXPECT_FLOAT_EQ(parsed.curve->getValue(0), 0);
    // Only the missing y falls back to zero; the x that was given is kept.
    EXPECT_FLOAT_EQ(parsed.curve->getMaxArgument(), 3);
  });
  EXPECT_NE(log.find("position_y"), std::string::npos) << log;
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST(BezierFunctionTest, NonFiniteAndHugeCoordinatesAreRefused)
{
  // 1e30 and -3e38 fit in a float and are refused for their size alone, while 1e400 overflows even
  // a double.
  for (const char* bad : {"inf", "-inf", "nan", "1e30", "-3e38", "1e400"})
  {
    std::string xml = std::string("<Curve1 name=\"x\" point_count=\"2\">") +
                      "<Point1 position_x=\"0\" position_y=\"" + bad +
                      "\" left_anchor_x=\"0\" left_anchor_y=\"0\" right_anchor_x=\"0\" right_anchor_y=\"0\"/>"
                      "<Point2 position_x=\"" + bad +
                      "\" position_y=\"1\" left_anchor_x=\"0\" left_anchor_y=\"0\" right_anchor_x=\"" + bad +
                      "\" right_anchor_y=\"0\"/></Curve1>";
    std::string log = Logged([&] {
      TParsed parsed(xml);
      // Both bad x values read 0: one point at x 0 after the refused start.
      for (const TVec2& s : parsed.curve->GetSamples())
      {
        EXPECT_TRUE(std::isfinite(s.x)) << bad;
        EXPECT_TRUE(std::isfinite(s.y)) << bad;
      }
      EXPECT_FLOAT_EQ(parsed.curve->getMaxArgument(), 0) << bad;
      EXPECT_TRUE(std::isfinite(parsed.curve->getValue(0.5f))) << bad;
    });
    // One line for each bad attribute: position_y of the first point, position_x and
    // right_anchor_x of the second.
    EXPECT_EQ(Lines(log), 3) << bad << "\n" << log;
  }
}

TEST(BezierFunctionTest, SampleCountIsCapped)
{
  std::string log = Logged([] {
    // The first segment alone would need more samples than the cap allows. The third point lies
    // back in time, so it adds nothing but itself, and it must still be the last entry: the cap
    // keeps room for the end value.
    TBezierFunction longCurve({At(0, 0), At(TBezierFunction::kMaxCoordinate, 1), At(-5, 3)});
    const std::vector<TVec2>& s = longCurve.GetSamples();
    EXPECT_EQ(s.size(), size_t(TBezierFunction::kMaxSamples));
    EXPECT_FLOAT_EQ(s.back().y, 3);
  });
  EXPECT_NE(log.find("samples"), std::string::npos) << log;
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST(BezierFunctionTest, PointCountIsCappedAndNegativeIsEmpty)
{
  std::string log = Logged([] {
    TParsed huge("<Curve1 name=\"x\" point_count=\"2147483647\"></Curve1>");
    EXPECT_EQ(huge.curve->GetSamples().size(), 1u);
  });
  // The cap, then one line per missing point up to it.
  EXPECT_EQ(Lines(log), 1 + TBezierFunction::kMaxPoints);
  log = Logged([] {
    TParsed negative("<Curve1 name=\"x\" point_count=\"-4\"></Curve1>");
    EXPECT_EQ(negative.curve->GetSamples().size(), 1u);
    TParsed past("<Curve1 name=\"x\" point_count=\"99999999999999\"></Curve1>");
    EXPECT_EQ(past.curve->GetSamples().size(), 1u);
  });
  // Both curves write to the same log, so each fault is looked for by its wording and not by a
  // line count.
  EXPECT_NE(log.find("negative"), std::string::npos) << log;
  EXPECT_NE(log.find("out of range"), std::string::npos) << log;
}

}  // namespace
