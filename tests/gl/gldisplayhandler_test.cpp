/*
 * Draws known shapes through the renderer into an off-screen display and compares the result with
 * colours worked out for each coordinate. In the frame tests BeginFrame clears the screen, the
 * test draws, EndFrame reads the back buffer, and glrun::MatchFrame compares it; the render target
 * tests lock the target texture after EndRenderTarget and look at single pixels. The last tests
 * ask the display handler and GL for their state instead. Renderer, handler and GL context are
 * shared by the whole test program, so a test that sets the blend mode, cull mode, viewport or
 * clipping on them puts it back before it ends.
 */
#include "gl/gldisplayhandler.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "core/gfx/texturedata.h"
#include "core/gfx/vertexset.h"
#include "glrun.h"
#include "sys/glcontext.h"

namespace {

using glrun::kHeight;
using glrun::kWidth;

const TColor kBlack{0, 0, 0, 1};

// Takes ints so that patterns can be written as plain arithmetic. The casts keep only the low
// eight bits, so callers stay within 0 to 255: x * 4 reaches 252 for a texture 64 wide.
TColor32 Rgb(int r, int g, int b, int a = 255)
{
  return TColor32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

// A texture whose pixels come from a function, written through Lock.
boost::shared_ptr<TTexture> MakeTexture(unsigned w, unsigned h, bool alpha,
                                        const std::function<TColor32(int, int)>& f)
{
  // Gives a null pointer when the texture cannot be made or locked; callers that go on to use the
  // texture's pixels check for it with ASSERT_TRUE.
  boost::shared_ptr<TTexture> t = TTexture::Create(w, h, alpha);
  if (!t) return t;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!t->Lock(&pixels, &pitch)) return boost::shared_ptr<TTexture>();
  // The pitch counts pixels, not bytes, since it indexes a TColor32 pointer. Rows are stepped by
  // it and not by w, because a row in memory may be longer than the image.
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x] = f(int(x), int(y));
  t->Unlock();
  return t;
}

// Shared set-up for the pixel tests: BeginFrame and EndFrame bracket the drawing, and must be
// called as a pair unless the test closes the frame itself.
class TRendererPixels : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Has to come first: the first call builds the platform and display that the renderer works
    // on.
    glrun::Run();
    renderer = TRenderer::GetInstance();
    // Set again for each test, so the result does not depend on what an earlier test left in this
    // option.
    renderer->SetOption("texture_rectangle", "1");
  }

  // A frame cleared to the colour, with 2D drawing open.
  void BeginFrame(const TColor& background = kBlack)
  {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but goes on.
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    renderer->FillRect(TRect{0, 0, kWidth, kHeight}, background, boost::shared_ptr<TTexture>());
  }

  std::vector<TColor32> EndFrame()
  {
    // The order matters: End2d finishes the 2D pass, then the back buffer is read, and only then
    // is the frame ended.
    renderer->End2d();
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    return frame;
  }

  TRenderer* renderer = nullptr;
};

TEST_F(TRendererPixels, FillsFollowViewportAndClipping)
{
  BeginFrame();
  // Relative to the viewport and cut by it.
  renderer->PushViewport(TRect{100, 100, 300, 300});
  // Viewport corner (100, 100) plus (0..50) lands on screen pixels 100 to 149 both ways.
  renderer->FillRect(TRect{0, 0, 50, 50}, TColor{1, 0, 0, 1}, boost::shared_ptr<TTexture>());
  // Starts at 100 + 150 = 250 and would run to 500, but the viewport ends at 300, so 250 to 299 is
  // left.
  renderer->FillRect(TRect{150, 150, 400, 400}, TColor{0, 1, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->PopViewport();
  // Cut by the scissor box.
  renderer->PushClippingRectangle(TURect(500, 0, 520, 600));
  // The viewport has been popped, so these are screen coordinates. Of x 400..700 only the clip's
  // 500..520 remains, while y 400..450 lies wholly inside it.
  renderer->FillRect(TRect{400, 400, 700, 450}, TColor{0, 0, 1, 1}, boost::shared_ptr<TTexture>());
  renderer->PopClippingRectangle();
  std::vector<TColor32> frame = EndFrame();
  // Rectangles include their left and top edges and leave out the right and bottom ones, hence >=
  // and < in the expectations.
  EXPECT_TRUE(glrun::MatchFrame("fills_viewport_clip", frame, [](int x, int y) {
    if (x >= 100 && x < 150 && y >= 100 && y < 150) return Rgb(255, 0, 0);
    if (x >= 250 && x < 300 && y >= 250 && y < 300) return Rgb(0, 255, 0);
    if (x >= 500 && x < 520 && y >= 400 && y < 450) return Rgb(0, 0, 255);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TRendererPixels, TexturedQuadLandsOnItsPixelsExactly)
{
  // Neighbouring pixels differ by 4 in red or green, so an image shifted by a single pixel, or
  // filtered between two, fails the exact comparison.
  auto pattern = [](int x, int y) { return Rgb(x * 4, y * 4, (x ^ y) & 0xFF); };
  boost::shared_ptr<TTexture> t = MakeTexture(64, 32, false, pattern);
  ASSERT_TRUE(t);
  BeginFrame();
  // Centred on the translation: top-left at (200 - 32, 100 - 16).
  t->DrawSprite(200, 100, 1, 1, 0, 0);
  // Both mirror bits turn the image round.
  t->DrawSprite(500, 300, 1, 1, 0, TDrawSpec::kDrawFlipH | TDrawSpec::kDrawFlipV);
  std::vector<TColor32> frame = EndFrame();
  // The second sprite covers 468..532 by 284..316. Mirrored both ways, its first pixel (468, 284)
  // must show the texture's last, (531 - 468, 315 - 284) = (63, 31).
  EXPECT_TRUE(glrun::MatchFrame("textured_quad", frame, [&](int x, int y) {
    if (x >= 168 && x < 232 && y >= 84 && y < 116) return pattern(x - 168, y - 84);
    if (x >= 468 && x < 532 && y >= 284 && y < 316) return pattern(531 - x, 315 - y);
    return Rgb(0, 0, 0);
  }));
}

// One blend mode with its label. The label ends up in the test's name and in the name of the
// dumped frame, so it has to be unique and made of letters and digits.
struct TBlendCase
{
  TRenderer::EBlendMode mode;
  const char* name;
};

class TBlendPixels : public TRendererPixels, public ::testing::WithParamInterface<TBlendCase>
{
};

// Runs once for each entry of the Modes list below. The expected colour is computed on the CPU
// from the same source pixel and background that the renderer was given.
TEST_P(TBlendPixels, ModeMatchesItsFormula)
{
  const TBlendCase& c = GetParam();
  // Source: a colour ramp with alpha rising to the right; destination: a fixed colour.
  auto src = [](int x, int y) { return Rgb(200, 100 + y, 40, x * 4); };
  boost::shared_ptr<TTexture> t = MakeTexture(64, 64, true, src);
  ASSERT_TRUE(t);
  // As bytes these are 51, 153 and 255. The full blue makes additive blending go over the top, so
  // clamping is tested too.
  const float dr = 0.2f, dg = 0.6f, db = 1.0f;
  BeginFrame(TColor{dr, dg, db, 1});
  // The 64 by 64 sprite is centred on (432, 332) and so covers 400..464 by 300..364, the area
  // tested below.
  TDrawSpec spec(TVec2(432, 332), 1, 1, 0);
  spec.mBlendMode = c.mode;
  t->DrawSprite(spec);
  std::vector<TColor32> frame = EndFrame();
  TColor32 dst = TColor32(TColor{dr, dg, db, 1});
  // Outside the sprite the background must be unchanged. The tolerance of 1 passed at the end
  // allows for the GPU rounding a blended value differently from lround.
  EXPECT_TRUE(glrun::MatchFrame(std::string("blend_") + c.name, frame, [&](int x, int y) {
    if (!(x >= 400 && x < 464 && y >= 300 && y < 364)) return dst;
    TColor32 s = src(x - 400, y - 300);
    float a = s.Alpha() / 255.0f;
    auto mix = [&](uint8_t sc, uint8_t dc) {
      float sv = sc / 255.0f, dv = dc / 255.0f, v = 0;
      // With red 200 over 51 at x = 32, where alpha is 128: alpha blending gives 100.4 + 25.4, so
      // 126; opaque 200; additive 100.4 + 51, so 151; inverse multiply 51 * 55 / 255 = 11;
      // multiply 51 * 200 / 255 = 40. The last two and opaque take no account of the source alpha.
      switch (c.mode)
      {
      case TRenderer::kBlendAlpha: v = sv * a + dv * (1 - a); break;
      case TRenderer::kBlendOpaque: v = sv; break;
      case TRenderer::kBlendAdditive: v = sv * a + dv; break;
      case TRenderer::kBlendInvMultiply: v = dv * (1 - sv); break;
      case TRenderer::kBlendMultiply: v = dv * sv; break;
      }
      // Only additive blending can pass 1. Without the limit the cast to a byte would wrap a
      // bright sum round to a dark value.
      return uint8_t(std::lround(std::min(v, 1.0f) * 255));
    };
    return TColor32(mix(s.Red(), dst.Red()), mix(s.Green(), dst.Green()), mix(s.Blue(), dst.Blue()), 255);
  }, 1));
}

// The last argument names each test after its case instead of its index, so a failure reads as
// .../additive and not as .../2.
INSTANTIATE_TEST_SUITE_P(Modes, TBlendPixels,
                         ::testing::Values(TBlendCase{TRenderer::kBlendAlpha, "alpha"},
                                           TBlendCase{TRenderer::kBlendOpaque, "opaque"},
                                           TBlendCase{TRenderer::kBlendAdditive, "additive"},
                                           TBlendCase{TRenderer::kBlendInvMultiply, "invmultiply"},
                                           TBlendCase{TRenderer::kBlendMultiply, "multiply"}),
                         [](const ::testing::TestParamInfo<TBlendCase>& i) { return std::string(i.param.name); });

TEST_F(TRendererPixels, VertexBatchesTakeViewportOriginAndClip)
{
  BeginFrame();
  // The viewport begins left of the screen: the quad's x 40..100 becomes -10..50, and its y
  // 10..200 becomes 30..220.
  renderer->PushViewport(TRect{-50, 20, 150, 220});
  // Clipping is given in screen coordinates even with a viewport set: the cut is at screen y 120,
  // not at 20 + 120.
  renderer->PushClippingRectangle(TURect(0, 0, 800, 120));
  // A quad over the viewport's logical (40..100, 10..200): x below 50 lies off screen,
  // y beyond 100 (screen 120) is clipped.
  TTransformedLitVert v[4] = {};
  // Corners run round the quad from the top left. A triangle fan needs that order, as it builds
  // the triangles 0-1-2 and 0-2-3.
  TVec2 corners[4] = {TVec2(40, 10), TVec2(100, 10), TVec2(100, 200), TVec2(40, 200)};
  TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
  CreateVertsFromRect(TVec2(0, 0), v, corners, uv, TMat3(), 1, TColor{1, 1, 0, 1});
  // A null texture makes the batch plain coloured, whatever was drawn with before.
  renderer->SetTexture(boost::shared_ptr<TTexture>());
  TVertexSet set(v, 4);
  renderer->DrawVertices(TRenderer::kTriangleFan, set);
  renderer->PopClippingRectangle();
  renderer->PopViewport();
  std::vector<TColor32> frame = EndFrame();
  EXPECT_TRUE(glrun::MatchFrame("batch_viewport_clip", frame, [](int x, int y) {
    if (x >= 0 && x < 50 && y >= 30 && y < 120) return Rgb(255, 255, 0);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TRendererPixels, QuadsOverTheEdgesAndClearOnesUnderOpaqueBlendingAreDrawn)
{
  BeginFrame();
  // Draws one untextured quad in screen coordinates. The alpha of c is passed on its own while the
  // colour gets alpha 1, so TColor{1, 1, 0, 0} means yellow drawn fully clear.
  auto quad = [&](float l, float t, float r, float b, const TColor& c, TRenderer::EBlendMode mode) {
    TTransformedLitVert v[4] = {};
    TVec2 corners[4] = {TVec2(l, t), TVec2(r, t), TVec2(r, b), TVec2(l, b)};
    TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    CreateVertsFromRect(TVec2(0, 0), v, corners, uv, TMat3(), c.a, TColor{c.r, c.g, c.b, 1});
    renderer->SetTexture(boost::shared_ptr<TTexture>());
    renderer->SetBlendMode(mode);
    TVertexSet set(v, 4);
    renderer->DrawVertices(TRenderer::kTriangleFan, set);
  };
  const float w = float(kWidth), h = float(kHeight);
  // Each reaches in over one edge by ten pixels.
  quad(-20, 0, 10, 10, TColor{1, 0, 0, 1}, TRenderer::kBlendAlpha);
  // Covers x 790..830, of which only the ten columns 790 to 799 are on the screen. The other edge
  // quads work the same way.
  quad(w - 10, 20, w + 30, 30, TColor{0, 1, 0, 1}, TRenderer::kBlendAlpha);
  quad(20, -30, 30, 10, TColor{0, 0, 1, 1}, TRenderer::kBlendAlpha);
  quad(40, h - 10, 50, h + 40, TColor{1, 1, 1, 1}, TRenderer::kBlendAlpha);
  // Without alpha to blend by, a clear quad still paints its colour.
  quad(60, 60, 70, 70, TColor{1, 1, 0, 0}, TRenderer::kBlendOpaque);
  // Clear under alpha blending and wholly off the screen: nothing.
  quad(80, 60, 90, 70, TColor{1, 0, 1, 0}, TRenderer::kBlendAlpha);
  // Ends exactly at x = 0, and as the right edge is left out, no column of it is visible.
  quad(-40, 80, 0, 90, TColor{1, 0, 0, 1}, TRenderer::kBlendAlpha);
  // The blend mode stays on the shared renderer, so the usual one is restored for later drawing.
  renderer->SetBlendMode(TRenderer::kBlendAlpha);
  std::vector<TColor32> frame = EndFrame();
  // The last two quads have no line of their own here: a trace of either shows up as a pixel that
  // should be black.
  EXPECT_TRUE(glrun::MatchFrame("batch_edges_and_clear", frame, [](int x, int y) {
    if (x < 10 && y < 10) return Rgb(255, 0, 0);
    if (x >= kWidth - 10 && y >= 20 && y < 30) return Rgb(0, 255, 0);
    if (x >= 20 && x < 30 && y < 10) return Rgb(0, 0, 255);
    if (x >= 40 && x < 50 && y >= kHeight - 10) return Rgb(255, 255, 255);
    if (x >= 60 && x < 70 && y >= 60 && y < 70) return Rgb(255, 255, 0);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TRendererPixels, RenderTargetDrawsIntoTheTexture)
{
  boost::shared_ptr<TTexture> target = TTexture::Create(128, 64, true);
  ASSERT_TRUE(target);
  // Opened without BeginDraw: a render target is a drawing pass of its own, and InDraw must be
  // false once it has ended.
  ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kRenderTargetOpaque));
  ASSERT_TRUE(renderer->Begin2d());
  // Half-clear on purpose: the pixels read back below must still have alpha 255, because the
  // target is opaque.
  renderer->FillRect(TRect{0, 0, 128, 64}, TColor{0, 0, 1, 0.5f}, boost::shared_ptr<TTexture>());
  renderer->FillRect(TRect{10, 5, 30, 15}, TColor{1, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  renderer->EndRenderTarget();
  EXPECT_FALSE(renderer->InDraw());

  // Opaque targets store every alpha as 255, and the first row is the top row.
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  // The top left pixel of the red rectangle, at column 10 of row 5. An image stored upside down
  // would have blue here.
  EXPECT_EQ(pixels[5 * pitch + 10].value, Rgb(255, 0, 0).value);
  EXPECT_EQ(pixels[0].value, Rgb(0, 0, 255).value);
  EXPECT_EQ(pixels[63 * pitch + 127].value, Rgb(0, 0, 255).value);
  target->Unlock();

  BeginFrame();
  // Centred on (400, 300), the 128 by 64 texture starts at (336, 268), so the red part moves to
  // 346..366 by 273..283. Drawing it again shows that the target is also the right way up when
  // used as a texture.
  target->DrawSprite(400, 300, 1, 1, 0, 0);
  std::vector<TColor32> frame = EndFrame();
  EXPECT_TRUE(glrun::MatchFrame("render_target", frame, [](int x, int y) {
    if (x >= 346 && x < 366 && y >= 273 && y < 283) return Rgb(255, 0, 0);
    if (x >= 336 && x < 464 && y >= 268 && y < 332) return Rgb(0, 0, 255);
    return Rgb(0, 0, 0);
  }));
}

// Both halves start with a different colour and alpha, so the test can tell old contents that were
// kept from a target that was cleared or made opaque.
TEST_F(TRendererPixels, OverlayTargetStartsFromTheTexture)
{
  boost::shared_ptr<TTexture> target =
      MakeTexture(64, 64, true, [](int x, int) { return x < 32 ? Rgb(0, 255, 0, 100) : Rgb(255, 255, 255, 50); });
  ASSERT_TRUE(target);
  ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kRenderTargetAlphaOverlay));
  ASSERT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 48, 64, 64}, TColor{1, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  renderer->EndRenderTarget();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  // Mode 3 keeps the alpha as drawn: the texture's own where nothing was drawn over it.
  EXPECT_EQ(pixels[10 * pitch + 5].value, Rgb(0, 255, 0, 100).value);
  EXPECT_EQ(pixels[10 * pitch + 40].value, Rgb(255, 255, 255, 50).value);
  // Row 50 lies in the red strip (48..64): colour and alpha are both those of the fill, with
  // nothing left of the old alpha of 100.
  EXPECT_EQ(pixels[50 * pitch + 5].value, Rgb(255, 0, 0, 255).value);
  target->Unlock();
}

TEST_F(TRendererPixels, CaptureTargetStoresCoverageAsAlphaOnly)
{
  // Solid in its left half and clear in its right, so both kinds of coverage come from one sprite.
  boost::shared_ptr<TTexture> shape =
      MakeTexture(16, 16, true, [](int x, int) { return Rgb(10, 20, 30, x < 8 ? 255 : 0); });
  // The starting alpha of 7 must be gone afterwards even where nothing is drawn, while the colour
  // 90, 80, 70 must survive.
  boost::shared_ptr<TTexture> target =
      MakeTexture(32, 32, true, [](int, int) { return Rgb(90, 80, 70, 7); });
  ASSERT_TRUE(shape && target);
  ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kRenderTargetCaptureAlpha));
  ASSERT_TRUE(renderer->Begin2d());
  // Drawn at half alpha and centred, the shape covers 8..24. Columns 8 to 15 get about 127, and
  // columns 16 to 23 get 0.
  TDrawSpec spec(TVec2(16, 16), 0.5f, 1, 0);
  shape->DrawSprite(spec);
  // Untextured draws write their alpha as coverage too, whatever texture was bound.
  glBindTexture(GL_TEXTURE_2D, 0);
  // Bottom left corner: 0.25 * 255 is about 64, checked at column 1 of row 30.
  renderer->FillRect(TRect{0, 28, 4, 32}, TColor{1, 0, 0, 0.25f}, boost::shared_ptr<TTexture>());
  TTransformedLitVert v[4] = {};
  TVec2 corners[4] = {TVec2(28, 0), TVec2(32, 0), TVec2(32, 4), TVec2(28, 4)};
  TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
  // Top right corner, this time as a vertex batch: 0.75 * 255 is about 191, checked at column 30
  // of row 2.
  CreateVertsFromRect(TVec2(0, 0), v, corners, uv, TMat3(), 0.75f, TColor{0, 1, 0, 1});
  renderer->SetTexture(boost::shared_ptr<TTexture>());
  TVertexSet set(v, 4);
  renderer->DrawVertices(TRenderer::kTriangleFan, set);
  renderer->End2d();
  renderer->EndRenderTarget();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  // Half-covered texels inside the left half, nothing elsewhere; colours stay.
  EXPECT_NEAR(pixels[16 * pitch + 10].Alpha(), 127, 1);
  // Inside the sprite but in its clear half; the next check lies outside all three shapes. Both
  // must be 0 and not the 7 they began with.
  EXPECT_EQ(pixels[16 * pitch + 20].Alpha(), 0);
  EXPECT_EQ(pixels[2 * pitch + 2].Alpha(), 0);
  EXPECT_EQ(pixels[16 * pitch + 10].Red(), 90);
  EXPECT_EQ(pixels[16 * pitch + 10].Blue(), 70);
  EXPECT_NEAR(pixels[30 * pitch + 1].Alpha(), 64, 1);
  EXPECT_NEAR(pixels[2 * pitch + 30].Alpha(), 191, 1);
  target->Unlock();
}

TEST_F(TRendererPixels, CopiesAndFillsNeverTouchTheBackBuffer)
{
  // Leaves a finished green frame behind; 0.5 becomes about 128, which is what the back buffer
  // must still hold after the texture work.
  BeginFrame(TColor{0, 0.5f, 0, 1});
  renderer->End2d();
  renderer->EndDraw(false);
  // Outside a frame: texture fills, clears and copies go through the auxiliary buffer.
  boost::shared_ptr<TTexture> a = MakeTexture(64, 64, true, [](int x, int y) { return Rgb(x, y, 7); });
  boost::shared_ptr<TTexture> b = TTexture::Create(64, 64, true);
  ASSERT_TRUE(a && b);
  renderer->FillRect(TRect{0, 0, 8, 8}, TColor{1, 1, 1, 1}, a);
  // Copies the whole of a to (16, 16) in b. Only 48 by 48 pixels fit, and the rest is cut off at
  // the edge of b.
  a->CopyPixels(16, 16, nullptr, b);
  std::vector<TColor32> frame = glrun::ReadFrame();
  EXPECT_TRUE(glrun::MatchFrame("aux_untouched", frame, [](int, int) { return Rgb(0, 128, 0); }, 1));

  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(b->Lock(&pixels, &pitch));
  // Above and left of the copy, b must still be zero throughout, alpha included.
  EXPECT_EQ(pixels[0].value, 0u);
  // A pixel of b is the pixel of a 16 less each way: (16, 16) shows the white fill at (0, 0), (46,
  // 36) shows (30, 20), and (63, 63) shows (47, 47).
  EXPECT_EQ(pixels[16 * pitch + 16].value, Rgb(255, 255, 255).value);
  EXPECT_EQ(pixels[(16 + 20) * pitch + 16 + 30].value, Rgb(30, 20, 7).value);
  EXPECT_EQ(pixels[63 * pitch + 63].value, Rgb(47, 47, 7).value);
  b->Unlock();
}

TEST_F(TRendererPixels, BuiltInCursorIsKeyedAndDrawnAtTheMouse)
{
  boost::shared_ptr<TTexture> cursor = TTexture::GetSimple("__systemcursor__.png");
  ASSERT_TRUE(cursor);
  EXPECT_TRUE(cursor->IsSimple());
  EXPECT_TRUE(cursor->HasAlpha());
  // Set before the frame ends, because the cursor is drawn at the mouse position at that point.
  sys::SetMousePosition(600, 100);
  BeginFrame(TColor{0, 0, 1, 1});
  renderer->End2d();
  // Called on the handler directly with true so that the cursor is in the back buffer when it is
  // read. The renderer's own EndDraw follows after the read to close the frame.
  TGLDisplayHandler::GetInstance()->EndDraw(true);
  std::vector<TColor32> frame = glrun::ReadFrame();
  renderer->EndDraw(false);
  // Takes the mouse off the display again, as its position outlives this test.
  sys::SetMousePosition(-1, -1);
  // Hot spot (1, 1): the arrow's tip, a black outline pixel, lands on the mouse.
  EXPECT_EQ(frame[100 * kWidth + 600].value, Rgb(0, 0, 0).value);
  EXPECT_EQ(frame[103 * kWidth + 601].value, Rgb(255, 255, 255).value);
  // Magenta around the arrow is transparent.
  EXPECT_EQ(frame[100 * kWidth + 605].value, Rgb(0, 0, 255).value);
  // One row above the tip is still background, which shows that the image is moved up by the hot
  // spot and not placed with its corner on the mouse.
  EXPECT_EQ(frame[99 * kWidth + 600].value, Rgb(0, 0, 255).value);
}

TEST_F(TRendererPixels, FullScreenToggleKeepsTexturesAndTheDisplay)
{
  // Made before the switch and drawn after it: the pixels have to survive both changes of the
  // display.
  boost::shared_ptr<TTexture> t = MakeTexture(16, 16, false, [](int x, int y) { return Rgb(x * 8, y * 8, 1); });
  ASSERT_TRUE(t);
  TPlatformData* data = glrun::Run().data;
  EXPECT_TRUE(data->SetFullscreen(true));
  EXPECT_TRUE(data->IsFullscreen());
  EXPECT_TRUE(data->SetFullscreen(false));
  EXPECT_FALSE(data->IsFullscreen());
  unsigned w = 0, h = 0;
  // The size must be back to what TRun set, since the expectations in the other tests are written
  // for 800 by 600.
  data->GetDisplay(&w, &h, nullptr);
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  BeginFrame();
  // Centre (8, 8) puts the 16 by 16 texture exactly into the top left corner.
  t->DrawSprite(8, 8, 1, 1, 0, 0);
  std::vector<TColor32> frame = EndFrame();
  EXPECT_TRUE(glrun::MatchFrame("after_fullscreen", frame, [](int x, int y) {
    if (x < 16 && y < 16) return Rgb(x * 8, y * 8, 1);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TRendererPixels, PrescaledBatchesUseWholeTargetPixelsCutToViewportAndClip)
{
  BeginFrame();
  renderer->PushViewport(TRect{100, 100, 300, 300});
  renderer->PushClippingRectangle(TURect(0, 0, 250, 600));
  // Absolute pixels: (50..400, 150..200) of the screen, cut to x 100..250.
  TPreScaledTransformedLitVert v[4] = {};
  // Not moved by the viewport: taken as relative, the left edge would be at 150. The viewport
  // (100..300) and the clip (0..250) together leave x 100..250, and y 150..200 is inside both.
  float xy[4][2] = {{50, 150}, {400, 150}, {400, 200}, {50, 200}};
  for (int i = 0; i < 4; ++i)
  {
    v[i].mPos = TVec3(xy[i][0], xy[i][1], 0.1f);
    v[i].mDiffuse = Rgb(0, 255, 255);
  }
  renderer->SetTexture(boost::shared_ptr<TTexture>());
  TVertexSet set(v, 4);
  renderer->DrawVertices(TRenderer::kTriangleFan, set);
  // The viewport and clip are back afterwards: a viewport-relative fill lands at 100 + 10.
  renderer->FillRect(TRect{10, 10, 20, 20}, TColor{1, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->PopClippingRectangle();
  renderer->PopViewport();
  std::vector<TColor32> frame = EndFrame();
  EXPECT_TRUE(glrun::MatchFrame("prescaled", frame, [](int x, int y) {
    if (x >= 100 && x < 250 && y >= 150 && y < 200) return Rgb(0, 255, 255);
    if (x >= 110 && x < 120 && y >= 110 && y < 120) return Rgb(255, 0, 0);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TRendererPixels, LinesDrawWithoutTexture)
{
  // Bound below although the line does not want it: a line drawn with this texture would come out
  // red.
  boost::shared_ptr<TTexture> t = MakeTexture(4, 4, false, [](int, int) { return Rgb(255, 0, 0); });
  BeginFrame();
  renderer->SetTexture(t);
  TTransformedLitVert v[2] = {};
  // The .5 puts the line through the middle of pixel row 50, so rounding cannot move it to a
  // neighbouring row.
  v[0].mPos = TVec3(10, 50.5f, 0.1f);
  v[1].mPos = TVec3(60, 50.5f, 0.1f);
  v[0].mDiffuse = v[1].mDiffuse = Rgb(255, 255, 255);
  TVertexSet set(v, 2);
  renderer->DrawVertices(TRenderer::kLineList, set);
  std::vector<TColor32> frame = EndFrame();
  // White, not the texture's red; the end pixels follow GL's line rule.
  int white = 0, other = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
    {
      uint32_t c = frame[size_t(y) * kWidth + x].value;
      // Allows 52 columns, 9 to 60, of which exactly 50 must be white. So either end may shift by
      // a pixel, but the line's length may not change.
      if (c == Rgb(255, 255, 255).value && y == 50 && x >= 9 && x <= 60)
        ++white;
      else if (c != Rgb(0, 0, 0).value)
        ++other;
    }
  EXPECT_EQ(white, 50);
  EXPECT_EQ(other, 0);
  // Comparing with an all-black frame is a way to have MatchFrame write the picture out when the
  // counts are wrong.
  if (white != 50 || other != 0)
  {
    EXPECT_TRUE(glrun::MatchFrame("lines", frame, [](int, int) { return Rgb(0, 0, 0); }));
  }
}

TEST_F(TRendererPixels, CaptureTargetLeavesATextureWithoutAlphaAlone)
{
  boost::shared_ptr<TTexture> target = MakeTexture(8, 8, false, [](int x, int) { return Rgb(x, 5, 6); });
  boost::shared_ptr<TTexture> shape = MakeTexture(8, 8, true, [](int, int) { return Rgb(1, 1, 1); });
  ASSERT_TRUE(target && shape);
  ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kRenderTargetCaptureAlpha));
  ASSERT_TRUE(renderer->Begin2d());
  shape->DrawSprite(4, 4, 1, 1, 0, 0);
  renderer->End2d();
  renderer->EndRenderTarget();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  // Row 3 lies under the sprite, which covers the whole texture, so anything written by the
  // capture would show here.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[3 * pitch + x].value, Rgb(x, 5, 6).value);
  target->Unlock();
}

// The flag is the reverse of the option: rectangle textures off means square ones. The test ends
// with "1", the value TRun sets.
TEST(TGLDisplayHandler, SquareFlagFollowsTheOption)
{
  glrun::Run();
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetOption("texture_rectangle", "0");
  EXPECT_TRUE(renderer->GetTextureSquareFlag());
  renderer->SetOption("texture_rectangle", "1");
  EXPECT_FALSE(renderer->GetTextureSquareFlag());
}

TEST(TGLDisplayHandler, ViewportsClampToTheDisplayAndKeepTheBottomEntry)
{
  glrun::Run();
  TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
  // Takes left, top, right and bottom. GL gets only the part on the display, 0..150 wide.
  h->PushViewport(-50, 10, 150, 60);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 0);
  EXPECT_EQ(vp[2], 150);
  // GL counts from the bottom: 600 less the top of 10 and the height of 50 gives 540.
  EXPECT_EQ(vp[1], kHeight - 10 - 50);
  int l, t, r, b;
  // The logical viewport keeps its unclamped left edge of -50, since drawing is placed relative to
  // it.
  h->GetViewport(&l, &t, &r, &b);
  EXPECT_EQ(l, -50);
  EXPECT_EQ(r, 150);
  // Entirely off to the right: no GL call, the logical viewport still changes.
  h->PushViewport(900, 0, 1000, 100);
  GLint after[4];
  glGetIntegerv(GL_VIEWPORT, after);
  EXPECT_EQ(after[0], vp[0]);
  EXPECT_EQ(after[2], vp[2]);
  h->PopViewport();
  h->PopViewport();
  // More pops than pushes: the bottom entry, the whole display, must stay on the stack.
  for (int i = 0; i < 3; ++i) h->PopViewport();
  h->GetViewport(&l, &t, &r, &b);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, kWidth);
  EXPECT_EQ(b, kHeight);
}

TEST(TGLDisplayHandler, BlendAndCullStateFollowTheTables)
{
  glrun::Run();
  TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
  // The mode is only sure to be in GL after ApplyBlendMode, so the test calls that before it asks
  // for the factors.
  h->SetBlendMode(TRenderer::kBlendInvMultiply);
  h->ApplyBlendMode();
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  // Zero times the source plus the destination times (1 - source): the same formula that the pixel
  // test uses for this mode.
  EXPECT_EQ(src, GL_ZERO);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_COLOR);

  boost::shared_ptr<TTexture> target = TTexture::Create(8, 8, true);
  ASSERT_TRUE(TRenderer::GetInstance()->BeginRenderTarget(target, TRenderer::kRenderTargetCaptureAlpha));
  // The inverse multiply mode is still selected, yet a capture target has to add up coverage, so
  // it overrides the factors with one and one.
  h->ApplyBlendMode();
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE);
  h->SetCullMode(TRenderer::kCullClockwise);
  GLint front = 0;
  glGetIntegerv(GL_FRONT_FACE, &front);
  EXPECT_EQ(front, GL_CW);
  // Culling and blending go back to the plain settings, and the target is closed, before the next
  // test uses the shared handler.
  h->SetCullMode(TRenderer::kCullNone);
  TRenderer::GetInstance()->EndRenderTarget();
  h->SetBlendMode(TRenderer::kBlendAlpha);
  EXPECT_FALSE(FillRectIsBuggy());
  // Asked repeatedly, the answer must stay the same.
  EXPECT_EQ(FillRectIsBuggy(), FillRectIsBuggy());
}

}  // namespace
