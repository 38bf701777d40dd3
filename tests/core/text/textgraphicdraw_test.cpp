// Text drawn on the off-screen display and into textures.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "core/text/hbminivecdraw.h"
#include "core/gfx/renderer.h"
#include "core/text/textgraphic.h"
#include "core/gfx/texture.h"
#include "mac/platformdata.h"

namespace {

using glrun::kHeight;
using glrun::kWidth;

// Lets unique_ptr release a graphic through TTextGraphic::Destroy instead of delete, so a test
// that stops early at an ASSERT still frees it.
struct TDestroy
{
  void operator()(TTextGraphic* g) const { TTextGraphic::Destroy(g); }
};
typedef std::unique_ptr<TTextGraphic, TDestroy> TGraphic;

// The platform holds a single rasteriser, and every test here shares it. Fields set on it stay
// set, so a test that draws by hand must fill in all it depends on.
THbMiniVecDraw* Rasteriser()
{
  return TPlatformData::GetInstance()->mMiniVecDraw;
}

// Clears the frame to opaque black, runs the drawing inside a 2D bracket and returns
// the frame.
std::vector<TColor32> Frame(const std::function<void()>& drawing)
{
  TRenderer* renderer = TRenderer::GetInstance();
  EXPECT_TRUE(renderer->BeginDraw(false));
  renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, kWidth, kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  drawing();
  renderer->End2d();
  // The pixels are read before EndDraw because the statistics overlay is painted there and would
  // otherwise end up in the returned frame.
  std::vector<TColor32> frame = glrun::ReadFrame();
  renderer->EndDraw(false);
  return frame;
}

TEST(TextDraw, RasteriserIsMadeAndCalibratedWithTheDisplay)
{
  // This comes first because the rasteriser is fetched from the platform data right below and must
  // exist by then.
  glrun::Run();
  THbMiniVecDraw* draw = Rasteriser();
  ASSERT_NE(draw, nullptr);
  // A box of 10 x 10 pixels: lines cover exactly the pixels of their spans.
  std::vector<TColor32> frame = Frame([&] {
    // With a scale of 4, one unit of the box is four sub-samples, or one pixel: the 10 units span
    // 40 sub-steps. Rotation, slant and outline are cleared so that nothing left by earlier
    // drawing bends or widens the box.
    draw->mScaleX = draw->mScaleY = 4;
    draw->mCosAngle = 1;
    draw->mSinAngle = 0;
    draw->mItalic = false;
    draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
    draw->Start(100, 100, boost::shared_ptr<TTexture>());
    draw->SetColor(1, TColor{1, 1, 1, 1}, 1);
    TTextGraphic::DrawBox(draw, 0, 0, 10, 10, 0, 0);
    draw->Stop();
  });
  // Sub-rows 1 to 40 and sub-columns 0 to 40 are sampled: the first row takes three
  // sub-rows, the last row and column one.
  EXPECT_TRUE(glrun::MatchFrame("box", frame, [](int x, int y) {
    if (x < 100 || x > 110 || y < 100 || y > 110) return TColor32(0xFF000000u);
    // Rows and columns count the sub-samples lit within a pixel, 16 when it is full. Inside the
    // box 255 * 4 * 4 * 16 >> 8 gives 255, in the first row 255 * 3 * 4 * 16 >> 8 gives 191, and
    // in the last row 255 * 1 * 4 * 16 >> 8 gives 63.
    int rows = y == 100 ? 3 : y == 110 ? 1 : 4;
    int columns = x == 110 ? 1 : 4;
    uint8_t v = uint8_t((255 * rows * columns * 16) >> 8);
    return TColor32(v, v, v, 255);
  }, 1));
}

TEST(TextDraw, ScreenAndTextureAgree)
{
  glrun::Run();
  TGraphic text(TTextGraphic::Create("Quillon <b>bold</b> <i>italic</i> <u>under</u>\nline two", 400, 100, 0,
                                     nullptr, 20, TColor{1, 1, 0.5f, 1}));
  ASSERT_EQ(text->GetLineCount(), 2);
  std::vector<TColor32> frame =
      Frame([&] { text->Draw(TVec2(50, 60), 100, 1, 0, 1, boost::shared_ptr<TTexture>()); });

  boost::shared_ptr<TTexture> target = TTexture::Create(400, 100, true);
  ASSERT_TRUE(target);
  // A null texture sends the text to the screen and a real one takes it in place of the screen, so
  // the same layout runs through both paths. The position is 0, 0 here against 50, 60 above.
  text->Draw(TVec2(0, 0), 100, 1, 0, 1, target);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  int lit = 0, differ = 0;
  for (int y = 0; y < 100; ++y)
  {
    for (int x = 0; x < 400; ++x)
    {
      // Texture pixel (x, y) matches frame pixel (50 + x, 60 + y). The pitch counts pixels, not
      // bytes, since it indexes a TColor32 pointer. Alpha is left out of the comparison: plain
      // blending keeps the target's alpha, which differs between the opaque frame and a new
      // texture.
      TColor32 a = frame[size_t(60 + y) * kWidth + size_t(50 + x)], b = pixels[size_t(y) * pitch + size_t(x)];
      lit += a.Red() > 128;
      if (std::abs(a.Red() - b.Red()) > 2 || std::abs(a.Green() - b.Green()) > 2 ||
          std::abs(a.Blue() - b.Blue()) > 2)
        ++differ;
    }
  }
  target->Unlock();
  EXPECT_GT(lit, 400);  // there is text to compare
  EXPECT_EQ(differ, 0);
  // Nothing outside the box: line two ends well inside it.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(frame[size_t(59) * kWidth + size_t(x)].Red(), 0) << x;
}

TEST(TextDraw, HoveredLinkTakesItsColour)
{
  glrun::Run();
  TGraphic text(TTextGraphic::Create("<a id='go' color='00ff00'>Go</a> stay", 400, 100, 0, nullptr, 30,
                                     TColor{1, 0, 0, 1}));
  // Counts only strongly red and strongly green pixels, so the dim, partly covered edges of glyphs
  // fall into neither group.
  auto colours = [](const std::vector<TColor32>& frame) {
    int red = 0, green = 0;
    for (const TColor32& c : frame)
    {
      red += c.Red() > 200 && c.Green() < 50;
      green += c.Green() > 200 && c.Red() < 50;
    }
    return std::make_pair(red, green);
  };
  auto plain = colours(Frame([&] { text->Draw(TVec2(10, 10), 200, 1, 0, 1, boost::shared_ptr<TTexture>()); }));
  EXPECT_GT(plain.first, 0);
  EXPECT_EQ(plain.second, 0);
  TPoint over{15, 15};
  // Rollover reports true because the hovered link changed. It leaves the link's id in the
  // graphic, and the next Draw colours the matching run by it.
  EXPECT_TRUE(text->Rollover(&over, 0));
  auto hovered =
      colours(Frame([&] { text->Draw(TVec2(10, 10), 200, 1, 0, 1, boost::shared_ptr<TTexture>()); }));
  EXPECT_GT(hovered.second, 0);
  EXPECT_GT(hovered.first, 0);  // "stay" keeps its colour
  EXPECT_LT(hovered.first, plain.first);
}

TEST(TextDraw, LinesBelowTheMaximumHeightAreNotDrawn)
{
  glrun::Run();
  TGraphic text(TTextGraphic::Create("one\ntwo\nthree", 400, 100, 0, nullptr, 20, TColor{1, 1, 1, 1}));
  // Returns the lowest row with any red in it, or -1 for an empty frame. The scan runs downwards,
  // so the last hit wins.
  auto rowsLit = [](const std::vector<TColor32>& frame) {
    int lowest = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (frame[size_t(y) * kWidth + size_t(x)].Red() > 0) lowest = y;
    return lowest;
  };
  int all = rowsLit(Frame([&] { text->Draw(TVec2(0, 0), 100, 1, 0, 1, boost::shared_ptr<TTexture>()); }));
  // Lines are 20 pixels high: two end at 40 and fit into 45, while the third would need 60 and is
  // left out whole.
  int two = rowsLit(Frame([&] { text->Draw(TVec2(0, 0), 45, 1, 0, 1, boost::shared_ptr<TTexture>()); }));
  EXPECT_GT(all, 40);
  EXPECT_LE(two, 42);
  EXPECT_GT(two, 20);
  // Scrolled by one line, "one" is gone and "three" moves up.
  text->mFirstLine = 1;
  int scrolled = rowsLit(Frame([&] { text->Draw(TVec2(0, 0), 100, 1, 0, 1, boost::shared_ptr<TTexture>()); }));
  EXPECT_LT(scrolled, all);
  // A negative scale draws nothing.
  EXPECT_EQ(rowsLit(Frame([&] { text->Draw(TVec2(0, 0), 100, -1, 0, 1, boost::shared_ptr<TTexture>()); })), -1);
}

TEST(TextDraw, StatisticsOverlayDrawsAfterTheFrame)
{
  glrun::Run();
  TRenderer* renderer = TRenderer::GetInstance();
  // The first toggle returns false and turns the overlay on; the one at the end returns true and
  // turns it off again for the tests that follow.
  EXPECT_FALSE(renderer->ToggleHUD());
  // The overlay lands in the back buffer after the frame's end.
  ASSERT_TRUE(renderer->BeginDraw(false));
  renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, kWidth, kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  renderer->EndDraw(false);
  // Frame() can't serve here, as it reads the pixels before EndDraw and would miss the overlay.
  std::vector<TColor32> frame = glrun::ReadFrame();
  int red = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 300; ++x) red += frame[size_t(y) * kWidth + size_t(x)].Red() > 100;
  EXPECT_GT(red, 50);
  EXPECT_TRUE(renderer->ToggleHUD());
}

// The spans the platform's rasteriser hands on while a drawing runs, in place of drawing.
struct TSpans
{
  // The observer is a plain function without captures, so the object's own address travels as the
  // user pointer. The object must therefore stay where it is while it listens. There is one
  // observer slot, so two of these must not overlap: the later one takes over the spans, and its
  // destructor stops both.
  TSpans()
  {
    glrun::Run();
    Rasteriser()->mSpanObserver = [](const THbMiniVecDraw::TSpan& span, void* user) {
      static_cast<TSpans*>(user)->spans.push_back(span);
    };
    Rasteriser()->mSpanObserverUser = this;
  }
  ~TSpans() { Rasteriser()->mSpanObserver = nullptr; }
  // With no spans recorded this returns 1e9, and Right() returns -1e9, so an empty drawing gives
  // an absurd figure rather than a plausible one.
  float Top() const
  {
    float top = 1e9f;
    for (auto& s : spans) top = std::min(top, s.y);
    return top;
  }
  float Right() const
  {
    float right = -1e9f;
    for (auto& s : spans) right = std::max(right, s.x1);
    return right;
  }
  int WithColour(uint32_t rgb) const
  {
    // The mask drops the alpha byte, so partly covered spans count too. What remains is 0xRRGGBB.
    int n = 0;
    for (auto& s : spans) n += (s.color.value & 0xFFFFFF) == rgb;
    return n;
  }
  // Kept in the order they are handed on, which the caret test relies on when it looks at the last
  // one.
  std::vector<THbMiniVecDraw::TSpan> spans;
};

TEST(TextDraw, ScrollPositionMovesByTheBaseSize)
{
  TGraphic text(TTextGraphic::Create("a\nb\nc\nd\ne", 400, 400, 0, nullptr, 16, TColor{1, 1, 1, 1}));
  auto top = [&](float first) {
    TSpans spans;
    text->mFirstLine = first;
    text->Draw(TVec2(0, 100), 400, 2, 0, 1, boost::shared_ptr<TTexture>());
    return spans.Top();
  };
  // Each pair compares the same topmost letter, "c" for 2 and 2.5 and "a" for 0 and -1, so glyph
  // shapes cancel out. A line is 16 * 2 = 32 pixels: half a line moves the text up by 16, and a
  // position of -1 moves it down by 32.
  float two = top(2), half = top(2.5f), zero = top(0), before = top(-1);
  EXPECT_NEAR(half - two, -0.5f * 16 * 2, 1);
  EXPECT_NEAR(before - zero, 16 * 2, 1);
}

TEST(TextDraw, BoldOutlineStrokes)
{
  TGraphic text(TTextGraphic::Create("<b><outline color='0000ff' size='1'>X", 400, 100, 0, nullptr, 16,
                                     TColor{1, 0, 0, 1}));
  TSpans spans;
  text->Draw(TVec2(10, 10), 100, 1, 0, 1, boost::shared_ptr<TTexture>());
  THbMiniVecDraw* draw = Rasteriser();
  // Bold adds a stroke of 16 * 0.0125 = 0.2. The outline's stroke is 1 + 0.2 = 1.2, because it has
  // to show its full width outside the bold one.
  EXPECT_FLOAT_EQ(draw->mOutlineWidth[1], 16 * 0.0125f);
  EXPECT_FLOAT_EQ(draw->mOutlineWidth[0], 1 + 16 * 0.0125f);
  EXPECT_GT(spans.WithColour(0x0000FF), 0);  // the outer stroke in the outline colour
  EXPECT_GT(spans.WithColour(0xFF0000), 0);  // the bold stroke and the fill in the text colour
}

TEST(TextDraw, CaretFollowsItsRun)
{
  TGraphic plain(TTextGraphic::Create("ab", 400, 100, 0, nullptr, 16, TColor{1, 1, 1, 1}));
  TGraphic caret(TTextGraphic::Create("ab<cursor>", 400, 100, 0, nullptr, 16, TColor{1, 1, 1, 1}));
  float plainRight, caretRight;
  size_t plainCount;
  {
    // The braces end this recording before the next begins, since the rasteriser has just one
    // observer.
    TSpans spans;
    plain->Draw(TVec2(10, 10), 100, 1, 0, 1, boost::shared_ptr<TTexture>());
    plainRight = spans.Right();
    plainCount = spans.spans.size();
  }
  {
    TSpans spans;
    caret->Draw(TVec2(10, 10), 100, 1, 0, 1, boost::shared_ptr<TTexture>());
    caretRight = spans.Right();
    ASSERT_GT(spans.spans.size(), plainCount);
    // The bar comes after the glyphs, at the pen where "b" ends.
    EXPECT_GE(spans.spans.back().x0, plainRight - 2);
  }
  EXPECT_GE(caretRight, plainRight);
}

TEST(TextDraw, PixelBufferModes)
{
  glrun::Run();
  THbMiniVecDraw* draw = Rasteriser();
  auto box = [&](boost::shared_ptr<TTexture> target, const TColor& colour, bool replace, bool accumulate) {
    draw->mScaleX = draw->mScaleY = 4;
    draw->mCosAngle = 1;
    draw->mSinAngle = 0;
    draw->mItalic = false;
    draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
    // Both flags are set before Start on each call, so one box never inherits the mode of the
    // last.
    draw->mReplacePixels = replace;
    draw->mAccumulateAlpha = accumulate;
    draw->Start(2, 2, target);
    draw->SetColor(1, colour, 1);
    TTextGraphic::DrawBox(draw, 0, 0, 8, 8, 0, 0);
    draw->Stop();
  };
  auto pixel = [](boost::shared_ptr<TTexture> t, int x, int y) {
    TColor32* p = nullptr;
    unsigned pitch = 0;
    EXPECT_TRUE(t->Lock(&p, &pitch));
    // The pixel is copied while the lock is held, as the pointer is only good until Unlock.
    TColor32 c = p[size_t(y) * pitch + size_t(x)];
    t->Unlock();
    return c;
  };
  boost::shared_ptr<TTexture> blend = TTexture::Create(16, 16, true);
  box(blend, TColor{1, 1, 1, 0.5f}, false, false);
  EXPECT_EQ(pixel(blend, 5, 5).value, 0x007F7F7Fu);  // alpha kept, colour mixed by coverage
  boost::shared_ptr<TTexture> replace = TTexture::Create(16, 16, true);
  box(replace, TColor{1, 1, 1, 1}, true, false);
  EXPECT_EQ(pixel(replace, 5, 5).value, 0xFFFFFFFFu);
  EXPECT_EQ(pixel(replace, 5, 2).Alpha(), 191);  // the first row takes three sub-rows
  boost::shared_ptr<TTexture> accumulate = TTexture::Create(16, 16, true);
  box(accumulate, TColor{1, 1, 1, 1}, false, true);
  // Both boxes are opaque, yet the second does not cover the first: equal alphas share the pixel
  // evenly, so green becomes the mean of 255 and 0, cut to 127, while red stays at 255.
  box(accumulate, TColor{1, 0, 0, 1}, false, true);
  TColor32 mixed = pixel(accumulate, 5, 5);
  EXPECT_EQ(mixed.Alpha(), 255);
  EXPECT_EQ(mixed.Red(), 255);
  EXPECT_EQ(mixed.Green(), 127);
  EXPECT_EQ(pixel(accumulate, 0, 0).value, 0u);
  // The rasteriser outlives this test, so the modes are switched off for whoever draws next.
  draw->mReplacePixels = draw->mAccumulateAlpha = false;
}

}  // namespace
