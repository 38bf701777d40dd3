/*
 * Small outline programs are drawn through THbMiniVecDraw and checked by the spans it reports. The
 * fixture installs Collect as the span observer; Spans runs one Start, Draw, Stop round and
 * returns what was gathered, and Coverage sums those spans into a count per pixel. A pixel is a
 * grid of 4 by 4 samples, so a full one counts 16, and expected numbers are sample columns times
 * sample rows. The drawer's edge and glyph counters tell a replay from the cache from a fresh scan
 * conversion.
 */
#include "core/text/hbminivecdraw.h"

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/renderer.h"
#include "../mvectestfont.h"

using namespace mvectest;

namespace {

// Keyed by pixel column, then row. Untouched pixels have no entry, so comparing whole maps also
// catches stray coverage.
typedef std::map<std::pair<int, int>, int> TCoverage;

struct TCollected
{
  std::vector<THbMiniVecDraw::TSpan> spans;
};

// The observer is a plain function with a user pointer, through which the fixture passes its
// TCollected.
void Collect(const THbMiniVecDraw::TSpan& span, void* user)
{
  static_cast<TCollected*>(user)->spans.push_back(span);
}

// Coverage (1..16, 17 for more) of a span colour set by SetColor with alpha 255.
int CoverageOf(TColor32 c)
{
  // n samples give alpha 255 * n * 16 / 256 rounded down: 1 gives 15, 12 gives 191 and 16 gives
  // 255.
  for (int j = 0; j < 16; ++j)
    if (c.Alpha() == ((255 * (j + 1) * 16) >> 8)) return j + 1;
  return 17;
}

class MiniVecDraw : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A new drawer per test starts with no cached glyphs, which the cache counts below rely on.
    draw.reset(new THbMiniVecDraw);
    draw->SetCalibration(0, 0, 0);
    draw->mSpanObserver = Collect;
    draw->mSpanObserverUser = &out;
    // Fill uses colour 1 by default, and CoverageOf needs that colour's alpha to be full.
    draw->SetColor(1, TColor{1, 1, 1, 1}, 1);
  }
  void TearDown() override
  {
    // The drawer goes before the renderer shuts down. It also holds a pointer to out, which as the
    // later member would be destroyed before draw.
    draw.reset();
    TRenderer::ShutDown();
  }

  // x and y count sub-pixels, startX and startY pixels: x = 2 and startX = 0.5 are the same shift.
  // Draw gets no length, so the program itself must hold a command that ends it. The result is a
  // copy and survives the next call.
  std::vector<THbMiniVecDraw::TSpan> Spans(const TBytes& program, int x = 0, int y = 0, float startX = 0,
                                           float startY = 0)
  {
    out.spans.clear();
    draw->Start(startX, startY, boost::shared_ptr<TTexture>());
    draw->Draw(program.data(), x, y);
    draw->Stop();
    return out.spans;
  }

  TCoverage Coverage(const TBytes& program, int x = 0, int y = 0)
  {
    TCoverage cov;
    // x1 is exclusive. Adding instead of assigning makes a pixel reported twice show up as too
    // much coverage.
    for (const THbMiniVecDraw::TSpan& s : Spans(program, x, y))
      for (int px = int(s.x0); px < int(s.x1); ++px) cov[{px, int(s.y)}] += CoverageOf(s.color);
    return cov;
  }

  std::unique_ptr<THbMiniVecDraw> draw;
  TCollected out;
};

TEST_F(MiniVecDraw, UnitSquareSamplesIncludeTheirEnds)
{
  // At scale 4 a font unit is four sub-pixels, which is one pixel.
  draw->mScaleX = draw->mScaleY = 4;
  TBytes square = TProgram().Fill().Rect(0, 0, 1, 1).End();
  // Sub-columns 0..4 fall 4 and 1 to a pixel, sub-rows 1..4 fall 3 and 1: 4 * 3 = 12, 1 * 3 = 3, 4
  // * 1 = 4 and 1 * 1 = 1.
  TCoverage want = {{{0, 0}, 12}, {{1, 0}, 3}, {{0, 1}, 4}, {{1, 1}, 1}};
  EXPECT_EQ(Coverage(square), want);
}

TEST_F(MiniVecDraw, CoverageMatchesTheSampledArea)
{
  // x from 0.5 to 2.5 pixels, y from 0 to 2: sub-columns 2..10 and sub-rows 1..8.
  draw->mScaleX = draw->mScaleY = 4;
  TCoverage cov = Coverage(TProgram().Fill().Rect(0.5f, 0, 2.5f, 2).End());
  const int columns[3] = {2, 4, 3}, rows[3] = {3, 4, 1};
  TCoverage want;
  for (int py = 0; py < 3; ++py)
    for (int px = 0; px < 3; ++px) want[{px, py}] = columns[px] * rows[py];
  EXPECT_EQ(cov, want);
  // A large square: interior pixels full, the total within one row and column of the area.
  draw->mScaleX = draw->mScaleY = 4;
  TCoverage big = Coverage(TProgram().Fill().Rect(0, 0, 10, 10).End());
  int total = 0;
  for (auto& e : big) total += e.second;
  EXPECT_EQ(big[std::make_pair(5, 5)], 16);
  // Sub-columns 0..40 by sub-rows 1..40 make 41 * 40 = 1640, between the bounds 1600 and 1681.
  EXPECT_GE(total, 40 * 40);
  EXPECT_LE(total, 41 * 41);
}

TEST_F(MiniVecDraw, EvenOddLeavesTheInnerContourOpen)
{
  draw->mScaleX = draw->mScaleY = 4;
  TBytes ring = TProgram().Fill().Rect(0, 0, 4, 4).Rect(1, 1, 3, 3).End();
  TCoverage cov = Coverage(ring);
  // The hole runs from sample 4 to 12 and pixel 2 holds samples 8..11, wholly inside it. count is
  // used because operator[] would insert an entry.
  EXPECT_EQ(cov.count({2, 2}), 0u);
  EXPECT_EQ(cov[std::make_pair(0, 2)], 16);
  // Pixel 3 starts at sample 12, right on the hole's edge. That sample belongs to the ring, so the
  // pixel is full.
  EXPECT_EQ(cov[std::make_pair(3, 2)], 16);
  EXPECT_EQ(cov[std::make_pair(2, 0)], 12);
}

TEST_F(MiniVecDraw, SubPixelPhaseMovesCoverage)
{
  draw->mScaleX = draw->mScaleY = 4;
  TBytes square = TProgram().Fill().Rect(0, 0, 1, 1).End();
  // Two sub-pixels right: sub-columns 2..6.
  TCoverage want = {{{0, 0}, 6}, {{1, 0}, 9}, {{0, 1}, 2}, {{1, 1}, 3}};
  EXPECT_EQ(Coverage(square, 2, 0), want);
  // Half a pixel from Start gives the same.
  out.spans.clear();
  std::vector<THbMiniVecDraw::TSpan> viaStart = Spans(square, 0, 0, 0.5f, 0);
  TCoverage cov;
  for (auto& s : viaStart)
    for (int px = int(s.x0); px < int(s.x1); ++px) cov[{px, int(s.y)}] += CoverageOf(s.color);
  EXPECT_EQ(cov, want);
  // Just left of zero and just left of 50 give the same spans 50 pixels apart.
  std::vector<THbMiniVecDraw::TSpan> left = Spans(square, 0, 0, -0.0625f, 0);
  // In sub-pixels the two starts are -0.25 and 199.75. Cutting both toward zero would give 0 and
  // 199, which are not 50 pixels apart.
  std::vector<THbMiniVecDraw::TSpan> right = Spans(square, 0, 0, 49.9375f, 0);
  ASSERT_EQ(left.size(), right.size());
  for (size_t i = 0; i < left.size(); ++i)
  {
    EXPECT_EQ(right[i].x0, left[i].x0 + 50);
    EXPECT_EQ(right[i].color.value, left[i].color.value);
  }
}

TEST_F(MiniVecDraw, CachedGlyphReplaysWithoutEdges)
{
  draw->mScaleX = draw->mScaleY = 4;
  TBytes square = TProgram().Fill().Rect(0, 0, 2, 2).End();
  std::vector<THbMiniVecDraw::TSpan> first = Spans(square, 0, 0);
  unsigned long edges = draw->GetEdgeCalls();
  EXPECT_EQ(draw->GetCachedGlyphCount(), 1u);
  // Same phase, 12 pixels right and 5 down: the same spans moved.
  std::vector<THbMiniVecDraw::TSpan> again = Spans(square, 48, 20);
  // No new edge calls means the spans were replayed from the cache.
  EXPECT_EQ(draw->GetEdgeCalls(), edges);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
  {
    EXPECT_EQ(again[i].x0, first[i].x0 + 12);
    EXPECT_EQ(again[i].x1, first[i].x1 + 12);
    EXPECT_EQ(again[i].y, first[i].y + 5);
    EXPECT_EQ(again[i].color.value, first[i].color.value);
  }
  // Another phase is scan-converted anew.
  Spans(square, 1, 0);
  // One sub-pixel is a quarter of a pixel, so this phase needs an entry of its own.
  EXPECT_GT(draw->GetEdgeCalls(), edges);
  EXPECT_EQ(draw->GetCachedGlyphCount(), 2u);
  // A new text colour reaches the replayed spans.
  draw->SetColor(1, TColor{1, 0, 0, 1}, 1);
  std::vector<THbMiniVecDraw::TSpan> red = Spans(square, 0, 0);
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(red[0].color.value & 0xFFFFFF, 0xFF0000u);
  // Colour is not part of what tells cached glyphs apart, so recolouring adds no entry.
  EXPECT_EQ(draw->GetCachedGlyphCount(), 2u);
}

TEST_F(MiniVecDraw, EmptyOutlineEmitsNothing)
{
  TBytes space = TProgram().End();
  EXPECT_TRUE(Spans(space).empty());
  // An outline without edges still takes a cache entry, and drawing it again must stay silent too.
  EXPECT_EQ(draw->GetCachedGlyphCount(), 1u);
  EXPECT_TRUE(Spans(space).empty());
}

TEST_F(MiniVecDraw, ManyEdgesRestartWithALargerArray)
{
  draw->mScaleX = draw->mScaleY = 4;
  TProgram grid;
  grid.Fill();
  // 300 separate squares have 600 upright sides between them.
  for (int j = 0; j < 15; ++j)
    for (int i = 0; i < 20; ++i) grid.Rect(2.0f * i, 2.0f * j, 2.0f * i + 1, 2.0f * j + 1);
  TCoverage cov = Coverage(grid.End());
  EXPECT_EQ(draw->GetEdgeCapacity(), 1024);
  int full = 0;
  // In each square only the first pixel counts 4 * 3 = 12; its other three count 3, 4 and 1. A
  // total of 300 shows that no square was lost or drawn twice.
  for (auto& e : cov) full += e.second == 12;
  EXPECT_EQ(full, 300);
}

TEST_F(MiniVecDraw, StrokesFollowTheirOrder)
{
  draw->mScaleX = draw->mScaleY = 8;
  draw->SetColor(255, TColor{0, 1, 0, 1}, 1);
  draw->SetColor(254, TColor{0, 0, 1, 1}, 1);
  TBytes square = TProgram().Fill().Rect(0, 0, 2, 2).End();
  auto colours = [&](const std::vector<THbMiniVecDraw::TSpan>& spans) {
    std::map<uint32_t, int> seen;
    for (auto& s : spans) seen[s.color.value & 0xFFFFFF]++;
    return seen;
  };
  // The second width alone draws no stroke: while the first is 0, neither stroke colour appears.
  draw->mOutlineWidth[0] = 0;
  draw->mOutlineWidth[1] = 1;
  auto none = colours(Spans(square));
  EXPECT_EQ(none.count(0x00FF00u), 0u);
  EXPECT_EQ(none.count(0x0000FFu), 0u);
  draw->mOutlineWidth[0] = 1;
  draw->mOutlineWidth[1] = 0;
  // Outline and phase are unchanged, so the spans cached for the earlier widths must not be
  // replayed here.
  auto outer = colours(Spans(square));
  EXPECT_GT(outer[0x00FF00u], 0);
  EXPECT_GT(outer[0xFFFFFFu], 0);
}

TEST_F(MiniVecDraw, UnknownCommandEndsTheOutline)
{
  draw->mScaleX = draw->mScaleY = 4;
  TBytes one = TProgram().Fill().Rect(0, 0, 1, 1).End();
  // Taking bytes instead of End leaves out the closing 8, so the 0 is the next command read. The
  // tail would cover pixels from column 5 on if drawing continued past it.
  TBytes two = TProgram().Fill().Rect(0, 0, 1, 1).bytes;
  two.push_back(0);
  TBytes tail = TProgram().Rect(5, 0, 6, 1).End();
  two.insert(two.end(), tail.begin(), tail.end());
  EXPECT_EQ(Coverage(two), Coverage(one));
}

TEST_F(MiniVecDraw, HugeScalesAreClipped)
{
  // The corners land 100000 sub-pixels, or 25000 pixels, from the origin, far beyond the 1600
  // allowed below.
  draw->mScaleX = draw->mScaleY = 1e5f;
  TBytes square = TProgram().Fill().Rect(-1, -1, 1, 1).End();
  std::vector<THbMiniVecDraw::TSpan> spans = Spans(square);
  for (auto& s : spans)
  {
    EXPECT_GE(s.x0, -1600);
    EXPECT_LE(s.x1, 1600);
  }
  draw->mScaleX = draw->mScaleY = -3;
  // A negative scale mirrors the square; the call only has to return.
  Spans(square);
}

TEST_F(MiniVecDraw, ItalicShearsAndRotationTurns)
{
  draw->mScaleX = draw->mScaleY = 4;
  // y grows downward, so the bar stands three pixels above the baseline with row -3 at its top.
  TBytes bar = TProgram().Fill().Rect(0, -3, 1, 0).End();
  TCoverage upright = Coverage(bar);
  draw->mItalic = true;
  TCoverage italic = Coverage(bar);
  draw->mItalic = false;
  // Rows above the baseline lean right under the shear.
  int uprightRight = 0, italicRight = 0;
  for (auto& e : upright)
    if (e.first.second == -3) uprightRight = std::max(uprightRight, e.first.first);
  for (auto& e : italic)
    if (e.first.second == -3) italicRight = std::max(italicRight, e.first.first);
  EXPECT_GT(italicRight, uprightRight);
  draw->mCosAngle = 0;
  draw->mSinAngle = 1;
  TCoverage turned = Coverage(bar);
  // A quarter turn lays the bar down along x.
  int minY = 99, maxY = -99, minX = 99, maxX = -99;
  for (auto& e : turned)
  {
    minX = std::min(minX, e.first.first);
    maxX = std::max(maxX, e.first.first);
    minY = std::min(minY, e.first.second);
    maxY = std::max(maxY, e.first.second);
  }
  // The upright bar is one unit wide and three tall. Comparing extents accepts a turn in either
  // direction.
  EXPECT_GT(maxX - minX, maxY - minY);
}

}  // namespace
