/*
 * Tests a set of named curves read from one XML file, and the union, a cursor that walks along
 * such a set. A test puts the file text, creates the resource manager over it, and then asks the
 * manager for its set or for a new cursor, which the test owns. A cursor is started, advanced by
 * seconds and asked for a channel by name, with a default for channels the set lacks. Create drops
 * the start-up log, so tests that count messages call Init again inside Logged.
 */
#include "foundation/bezierfunctionset.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "configfixture.h"
#include "foundation/bezierfunction.h"
#include "foundation/bezierfunctionunion.h"

namespace {

// This has to be a path from the manager's own list of curve files, as GetBSet gives null for
// other paths.
const char* const kBlink = "config/curves/fx_blink.xml";

class TCurveSetTest : public TConfigTest
{
protected:
  // A set file whose curves span 0 to 2 seconds.
  void PutTwoSecondSet()
  {
    Put(kBlink, CurvesXml(2, CurveXml(1, "alpha", {{0, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}) +
                                 CurveXml(2, "scale", {{0.5f, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}})));
  }
};

TEST_F(TCurveSetTest, RangeSpansEveryCurve)
{
  PutTwoSecondSet();
  Create();
  TBezierFunctionSet* set = TResourceManager::GetInstance()->GetBSet(kBlink);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetCurveCount(), 2u);
  EXPECT_FLOAT_EQ(set->GetMinArgument(), 0);
  EXPECT_FLOAT_EQ(set->GetMaxArgument(), 2);
  EXPECT_FLOAT_EQ(set->getValue("alpha", 0, -1), 1);
  // The scale curve ends at x 1, so at 5 its own last value is held, even though the set as a
  // whole runs to 2.
  EXPECT_FLOAT_EQ(set->getValue("scale", 5, -1), 2);
  // Channels a set lacks give the caller's default.
  EXPECT_FLOAT_EQ(set->getValue("rotation", 1, -7), -7);
}

TEST_F(TCurveSetTest, FirstCurveOfANameWinsAndNamesIgnoreCase)
{
  Put(kBlink, CurvesXml(2, CurveXml(1, "Alpha", {{0, 5, 0, 0, 0, 0}}) + CurveXml(2, "alpha", {{0, 9, 0, 0, 0, 0}})));
  Create();
  TBezierFunctionSet* set = TResourceManager::GetInstance()->GetBSet(kBlink);
  // The count is of curves kept, not of the two that the file announces.
  EXPECT_EQ(set->GetCurveCount(), 1u);
  EXPECT_FLOAT_EQ(set->getValue("ALPHA", 0, -1), 5);
  EXPECT_FLOAT_EQ(set->getValue("alpha", 0, -1), 5);
}

TEST_F(TCurveSetTest, AbsentAndNamelessCurvesAreSkipped)
{
  // count 3: Curve2 is missing, Curve3 has no name.
  Put(kBlink, CurvesXml(3, CurveXml(1, "alpha", {{0, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}}) +
                               "<Curve3 point_count=\"1\"><Point1 position_x=\"4\"/></Curve3>"));
  TResourceManager* manager = Create();
  TBezierFunctionSet* set = manager->GetBSet(kBlink);
  std::string log = Logged([&] { set->Init(); });
  EXPECT_EQ(set->GetCurveCount(), 1u);
  // The nameless curve has a point at x 4, so a maximum of 1 shows that it does not widen the
  // range either.
  EXPECT_FLOAT_EQ(set->GetMaxArgument(), 1);
  EXPECT_NE(log.find("Curve2"), std::string::npos) << log;
  EXPECT_NE(log.find("name"), std::string::npos) << log;
  // One line per skipped curve. The attributes missing from the nameless curve's point are not
  // reported on top.
  EXPECT_EQ(Lines(log), 2) << log;
}

TEST_F(TCurveSetTest, FileWithoutCurvesIsAnEmptySet)
{
  // In turn: no text, a foreign root, no count, a negative count and a count that is not a number.
  for (const char* text : {"", "<other/>", "<Curves/>", "<Curves count=\"-3\"/>", "<Curves count=\"abc\"/>"})
  {
    Put(kBlink, text);
    TResourceManager* manager = Create();
    TBezierFunctionSet* set = manager->GetBSet(kBlink);
    std::string log = Logged([&] { set->Init(); });
    EXPECT_EQ(set->GetCurveCount(), 0u) << text;
    EXPECT_FLOAT_EQ(set->GetMinArgument(), TBezierFunctionSet::kEmptyMin) << text;
    EXPECT_FLOAT_EQ(set->GetMaxArgument(), TBezierFunctionSet::kEmptyMax) << text;
    EXPECT_LE(Lines(log), 1) << text << "\n" << log;
    std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(kBlink));
    cursor->Start(true);
    cursor->Advance(0.1f);
    // The cursor was started as looping, yet it completes over an empty set, so a caller waiting
    // for the end is not kept waiting for ever.
    EXPECT_TRUE(cursor->IsComplete()) << text;
    EXPECT_FLOAT_EQ(cursor->getValue("alpha", 0.25f), 0.25f) << text;
  }
}

TEST_F(TCurveSetTest, CurveCountIsCapped)
{
  std::string curves;
  // Curve i has its only point at x = i, so the set's largest argument tells which curves were
  // kept: the five past the cap would raise it.
  for (int i = 1; i <= TBezierFunctionSet::kMaxCurves + 5; ++i)
    curves += CurveXml(i, "c" + std::to_string(i), {{float(i), 0, 0, 0, 0, 0}});
  Put(kBlink, CurvesXml(1000000000, curves));
  TResourceManager* manager = Create();
  TBezierFunctionSet* set = manager->GetBSet(kBlink);
  std::string log = Logged([&] { set->Init(); });
  EXPECT_EQ(set->GetCurveCount(), unsigned(TBezierFunctionSet::kMaxCurves));
  EXPECT_FLOAT_EQ(set->GetMaxArgument(), float(TBezierFunctionSet::kMaxCurves));
  // The announced count is a billion, and the cap must cost one line, not one for each curve that
  // is absent.
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST_F(TCurveSetTest, UnionLoopsOncePerStepOrRunsOut)
{
  PutTwoSecondSet();
  TResourceManager* manager = Create();
  std::unique_ptr<TBezierFunctionUnion> looping(manager->GetBezierUnion(kBlink));
  std::unique_ptr<TBezierFunctionUnion> once(manager->GetBezierUnion(kBlink));
  looping->Start(true);
  once->Start(false);
  for (int step = 1; step <= 5; ++step)
  {
    looping->Advance(0.5f);
    once->Advance(0.5f);
    EXPECT_FALSE(looping->IsComplete()) << step;
    // The fourth step brings the cursor to exactly 2, the end of the span, so reaching the end
    // already counts as complete.
    EXPECT_EQ(once->IsComplete(), step >= 4) << step;
  }
  // Five steps of 0.5 add up to 2.5. The looping cursor has had the span of 2 taken off once,
  // while the other runs on past the end.
  EXPECT_FLOAT_EQ(looping->GetCursor(), 0.5f);
  EXPECT_FLOAT_EQ(once->GetCursor(), 2.5f);
  // With zero handles alpha falls in a straight line from 1 at 0 to 0 at 2, which gives 0.75 at
  // 0.5.
  EXPECT_NEAR(looping->getValue("alpha", -1), 0.75f, 0.05f);
  EXPECT_FLOAT_EQ(once->getValue("alpha", -1), 0);
  EXPECT_FLOAT_EQ(once->getValue("missing", 3), 3);
  // A step longer than the whole span still leaves a looping union complete.
  looping->Advance(5.0f);
  // 0.5 + 5 is 5.5, and one span off leaves 3.5, still past the end at 2.
  EXPECT_TRUE(looping->IsComplete());
}

TEST_F(TCurveSetTest, UnionStartsAtTheSmallestArgument)
{
  Put(kBlink, CurvesXml(1, CurveXml(1, "x_coord", {{1.5f, 3, 0, 0, 0, 0}, {2, 4, 0, 0, 0, 0}})));
  TResourceManager* manager = Create();
  std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(kBlink));
  cursor->Start(false);
  EXPECT_FLOAT_EQ(cursor->GetCursor(), 1.5f);
  EXPECT_FLOAT_EQ(cursor->getValue("X_Coord", 0), 3);
}

TEST_F(TCurveSetTest, NonFiniteStepIsRefused)
{
  PutTwoSecondSet();
  TResourceManager* manager = Create();
  std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(kBlink));
  cursor->Start(true);
  cursor->Advance(0.25f);
  std::string log = Logged([&] {
    // Added to the cursor, a NaN would stay there and make every later comparison with the end
    // false.
    cursor->Advance(std::nanf(""));
    cursor->Advance(INFINITY);
  });
  EXPECT_FLOAT_EQ(cursor->GetCursor(), 0.25f);
  EXPECT_EQ(Lines(log), 2) << log;
}

TEST_F(TCurveSetTest, UnknownPathGivesACursorThatEndsAtOnce)
{
  TResourceManager* manager = Create();
  EXPECT_EQ(manager->GetBSet("config/curves/none.xml"), nullptr);
  std::unique_ptr<TBezierFunctionUnion> cursor;
  std::string log = Logged([&] { cursor.reset(manager->GetBezierUnion("config/curves/none.xml")); });
  EXPECT_NE(log.find("none.xml"), std::string::npos);
  cursor->Start(false);
  cursor->Advance(0.1f);
  EXPECT_TRUE(cursor->IsComplete());
  EXPECT_FLOAT_EQ(cursor->getValue("alpha", 0.5f), 0.5f);
  TBezierFunctionUnion byPath("config/curves/none.xml");
  byPath.Start(true);
  // Complete straight after Start, without a single step and although it was asked to loop.
  EXPECT_TRUE(byPath.IsComplete());
}

TEST_F(TCurveSetTest, ResetKeepsTheSetWhereUnionsFindIt)
{
  PutTwoSecondSet();
  TResourceManager* manager = Create();
  TBezierFunctionSet* before = manager->GetBSet(kBlink);
  std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(kBlink));
  cursor->Start(false);
  cursor->Advance(1.0f);
  Put(kBlink, CurvesXml(1, CurveXml(1, "alpha", {{0, 7, 0, 0, 0, 0}, {4, 7, 0, 0, 0, 0}})));
  // The configuration alone does not change the curves; the sets' own reset does.
  manager->ResetXmls();
  EXPECT_FLOAT_EQ(before->GetMaxArgument(), 2);
  manager->ResetBSets();
  // The set is refilled in place: the same address now holds the new curves, and the running
  // cursor reads them from where it stood.
  EXPECT_EQ(manager->GetBSet(kBlink), before);
  EXPECT_FLOAT_EQ(before->GetMaxArgument(), 4);
  EXPECT_FLOAT_EQ(cursor->GetCursor(), 1.0f);
  EXPECT_FLOAT_EQ(cursor->getValue("alpha", 0), 7);
  // At 1 of the new span of 4 the cursor is still under way.
  EXPECT_FALSE(cursor->IsComplete());
}

TEST_F(TCurveSetTest, ReplacedSetOutlivesTheCursorsMadeOnIt)
{
  PutTwoSecondSet();
  TResourceManager* manager = Create();
  std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(kBlink));
  TBezierFunctionSet* before = manager->GetBSet(kBlink);
  // Adding a path that is already present puts a new set in its place, but the cursor made earlier
  // still refers to the old one, so that set must stay alive.
  manager->AddBSet(kBlink);
  EXPECT_NE(manager->GetBSet(kBlink), before);
  cursor->Start(false);
  cursor->Advance(2.5f);
  EXPECT_TRUE(cursor->IsComplete());
  EXPECT_FLOAT_EQ(cursor->getValue("scale", -1), 2);
}

}  // namespace
