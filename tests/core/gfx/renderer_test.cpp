/*
 * Covers the renderer and the small types that feed it. The first tests need no display: they
 * check how TDrawSpec builds and combines placements, how CreateVertsFromRect turns a rectangle
 * into vertices, and how TVertexSet wraps an array. The TRendererState tests run against the one
 * shared TRenderer and follow its nesting: BeginDraw, Begin2d, drawing, End2d, EndDraw. As state
 * stays in that instance between tests, those that need a fresh one shut it down and then repeat
 * the option and display setup.
 */
#include "core/gfx/renderer.h"

#include <vector>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "core/app/statisticsoverlay.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/rendererhud.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertexset.h"
#include "sys/timesource.h"

namespace {

// The constructor takes position, alpha, scale and flags. Row 2 of the matrix holds the
// translation, as points are row vectors multiplied from the left.
TEST(TDrawSpec, ScaleOnlyWhenNotOne)
{
  TDrawSpec one(TVec2(10, 20), 0.5f, 1, 3);
  EXPECT_EQ(one.mMatrix(0, 0), 1);
  EXPECT_EQ(one.mMatrix(1, 1), 1);
  EXPECT_EQ(one.mMatrix(2, 0), 10);
  EXPECT_EQ(one.mMatrix(2, 1), 20);
  EXPECT_EQ(one.mAlpha, 0.5f);
  EXPECT_EQ(one.mFlags, 3u);
  // -1 stands for no blend mode of its own, which lets GetRelative take the parent's.
  EXPECT_EQ(one.mBlendMode, -1);
  TDrawSpec two(TVec2(10, 20), 1, 2, 0);
  EXPECT_EQ(two.mMatrix(0, 0), 2);
  EXPECT_EQ(two.mMatrix(1, 1), 2);
  EXPECT_EQ(two.mMatrix(0, 1), 0);
  // The position is not scaled.
  EXPECT_EQ(two.mMatrix(2, 0), 10);
  EXPECT_EQ(two.mMatrix(2, 1), 20);
}

TEST(TDrawSpec, RelativeComposesDownTheTree)
{
  TDrawSpec parent(TVec2(100, 50), 0.5f, 2, 3 | TDrawSpec::kDrawSourceRect | TDrawSpec::kDrawCenter);
  parent.mBlendMode = 4;
  TDrawSpec child(TVec2(10, 0), 0.5f, 1, 5);
  child.mTint = TColor{1, 0, 0, 1};
  TDrawSpec r = child.GetRelative(parent);
  // The child's own transform first, then the parent's.
  TVec2 p = TVec2(0, 0) * r.mMatrix;
  // The child's offset of 10 is doubled by the parent's scale and then moved: 10 * 2 + 100 = 120.
  // In y it is 0 * 2 + 50 = 50.
  EXPECT_FLOAT_EQ(p.x, 120);
  EXPECT_FLOAT_EQ(p.y, 50);
  EXPECT_FLOAT_EQ(r.mAlpha, 0.25f);
  // 3 and 5 combine to 6, as by exclusive or, so a flag set in both cancels out: flipping twice is
  // no flip. The parent's source rectangle and centre flags are not handed down.
  EXPECT_EQ(r.mFlags, 6u);
  EXPECT_EQ(r.mBlendMode, 4);
  // The tints multiply, so a channel the child sets to 0 stays 0 whatever the parent has.
  EXPECT_EQ(r.mTint.g, 0);
  child.mBlendMode = 2;
  EXPECT_EQ(child.GetRelative(parent).mBlendMode, 2);
}

TEST(CreateVertsFromRect, CornersColoursAndCoordinates)
{
  TTransformedLitVert v[4];
  TVec2 corners[4] = {TVec2(0, 0), TVec2(10, 0), TVec2(10, 5), TVec2(0, 5)};
  // Two points describe the texture area: the top left and bottom right. Vertex 1, the top right,
  // takes u from the second and v from the first.
  TVec2 uv[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1)};
  TMat3 m;
  m.row[2] = TVec3(3, 4, 1);
  CreateVertsFromRect(TVec2(1, 1), v, corners, uv, m, 1.5f, TColor{1, 0.5f, 0, 1});
  // The alpha of 1.5 is clamped to 1, giving FF, and the tint of 0.5 is cut from 127.5 down to 7F.
  EXPECT_EQ(v[0].mDiffuse.value, 0xFFFF7F00u);
  EXPECT_EQ(v[0].mSpecular.value, 0xFF000000u);
  // Corner 2 is (10, 5). The matrix adds (3, 4) and the offset (1, 1), which gives (14, 10).
  EXPECT_FLOAT_EQ(v[2].mPos.x, 14);
  EXPECT_FLOAT_EQ(v[2].mPos.y, 10);
  EXPECT_FLOAT_EQ(v[2].mPos.z, 0.1f);
  EXPECT_FLOAT_EQ(v[2].mRhw, 0.5f);
  // The corners are transformed in place, by the matrix but without the offset: 10 + 3 = 13. A
  // caller that reuses the array starts from the moved points.
  EXPECT_FLOAT_EQ(corners[2].x, 13);
  EXPECT_FLOAT_EQ(v[1].mUV.x, 0.75f);
  EXPECT_FLOAT_EQ(v[1].mUV.y, 0.5f);
  EXPECT_FLOAT_EQ(v[3].mUV.x, 0.25f);
  EXPECT_FLOAT_EQ(v[3].mUV.y, 1);
  CreateVertsFromRect(TVec2(0, 0), v, corners, uv, m, -0.2f, TColor{1, 1, 1, 1});
  EXPECT_EQ(v[0].mDiffuse.Alpha(), 0);
}

// The set keeps the caller's address instead of copying, so the array must outlive it. The vertex
// type passed to the constructor decides the kind.
TEST(TVertexSet, ViewsTheCallersArray)
{
  TTransformedLitVert a[3];
  TVertexSet s(a, 3);
  EXPECT_EQ(s.GetKind(), TVertexSet::kTransformedLit);
  EXPECT_EQ(s.GetVerts(), a);
  s.SetCount(2);
  EXPECT_EQ(s.GetCount(), 2u);
  TPreScaledTransformedLitVert b[1];
  EXPECT_EQ(TVertexSet(b, 1).GetKind(), TVertexSet::kPreScaledTransformedLit);
}

class TRendererState : public ::testing::Test
{
protected:
  void SetUp() override
  {
    glrun::Run();
    renderer = TRenderer::GetInstance();
  }
  // Fetched again in each SetUp; a test that calls TRenderer::ShutDown must replace it, because
  // the old instance is gone.
  TRenderer* renderer = nullptr;
};

TEST_F(TRendererState, TwoDimensionalBracketIsChecked)
{
  // The misuse below is reported on stderr rather than by stopping, so one capture spans the whole
  // test and the messages are looked up at the end.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(renderer->Begin2d());
  renderer->End2d();
  TTransformedLitVert v[4] = {};
  TVertexSet set(v, 4);
  renderer->DrawVertices(TRenderer::kTriangleFan, set);
  ASSERT_TRUE(renderer->BeginDraw(false));
  EXPECT_TRUE(renderer->InDraw());
  EXPECT_TRUE(renderer->Begin2d());
  // A second Begin2d is refused but leaves the open one intact, as In2d shows next.
  EXPECT_FALSE(renderer->Begin2d());
  EXPECT_TRUE(renderer->In2d());
  // Render targets open only outside a frame.
  boost::shared_ptr<TTexture> t = TTexture::Create(8, 8, false);
  EXPECT_FALSE(renderer->BeginRenderTarget(t, TRenderer::kRenderTargetOpaque));
  renderer->End2d();
  renderer->EndDraw(false);
  EXPECT_FALSE(renderer->InDraw());
  // A target larger than the display cannot be drawn in the back buffer.
  boost::shared_ptr<TTexture> tall = TTexture::Create(16, 601, false);
  // The texture itself can be made; only its use as a target fails, since 601 rows exceed the
  // display's 600.
  ASSERT_TRUE(tall);
  EXPECT_FALSE(renderer->BeginRenderTarget(tall, TRenderer::kRenderTargetOpaque));
  EXPECT_FALSE(renderer->InDraw());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("larger than the display"), std::string::npos);
  EXPECT_NE(log.find("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"),
            std::string::npos);
  EXPECT_NE(log.find("End2d called when not in Begin2d state"), std::string::npos);
  EXPECT_NE(log.find("DrawVertices called when not in Begin2d or Begin3d state"), std::string::npos);
  EXPECT_NE(log.find("Begin2d called when already in Begin2d state"), std::string::npos);
}

TEST_F(TRendererState, ClipStackKeepsItsBottomEntry)
{
  TURect bottom = renderer->GetClippingRectangle();
  EXPECT_EQ(bottom.right, 800u);
  EXPECT_EQ(bottom.bottom, 600u);
  // Popping the last entry is ignored, so there is still a clipping rectangle for the full screen.
  renderer->PopClippingRectangle();
  EXPECT_EQ(renderer->GetClippingRectangle().right, 800u);
  renderer->PushClippingRectangle(TURect(1, 2, 3, 4));
  EXPECT_EQ(renderer->GetClippingRectangle().left, 1u);
  // Set replaces the top entry without adding one, so a single pop leads back to the bottom.
  renderer->SetClippingRectangle(TURect(5, 6, 7, 8));
  EXPECT_EQ(renderer->GetClippingRectangle().left, 5u);
  renderer->PopClippingRectangle();
  EXPECT_EQ(renderer->GetClippingRectangle().right, 800u);
}

TEST_F(TRendererState, CaptureTextureMustMatchTheScreen)
{
  boost::shared_ptr<TTexture> full = TTexture::Create(800, 600, false);
  boost::shared_ptr<TTexture> narrow = TTexture::Create(799, 600, false);
  ASSERT_TRUE(full && narrow);
  renderer->SetCaptureTexture(full);
  // A texture of the wrong size is turned away and the one set before stays; only a null pointer
  // clears it.
  renderer->SetCaptureTexture(narrow);
  EXPECT_EQ(renderer->GetCaptureTexture(), full);
  renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
  EXPECT_FALSE(renderer->GetCaptureTexture());
}

TEST_F(TRendererState, FrameCaptureIsTheRightWayUp)
{
  boost::shared_ptr<TTexture> capture = TTexture::Create(800, 600, false);
  ASSERT_TRUE(capture);
  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->FillRect(TRect{0, 0, 100, 50}, TColor{1, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  // Has to be set before EndDraw, which takes the capture and then lets go of the texture.
  renderer->SetCaptureTexture(capture);
  renderer->EndDraw(false);
  EXPECT_FALSE(renderer->GetCaptureTexture());
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(capture->Lock(&pixels, &pitch));
  // The pitch counts pixels, not bytes. The red area is 100x50 at the top left: upside down it
  // would cover row 599, and mirrored it would cover column 700.
  EXPECT_EQ(pixels[10 * pitch + 10].value, 0xFFFF0000u);
  EXPECT_EQ(pixels[599 * pitch + 10].value, 0xFF000000u);
  EXPECT_EQ(pixels[10 * pitch + 700].value, 0xFF000000u);
  capture->Unlock();
}

TEST_F(TRendererState, FrameRateNeverDividesByZero)
{
  auto& time = static_cast<sys::TFakeTimeSource&>(glrun::Run().data->System().Time());
  // A fresh renderer starts its ring at slot 0.
  TRenderer::ShutDown();
  renderer = TRenderer::GetInstance();
  renderer->SetOption("texture_rectangle", "1");
  glrun::Run().data->SetDisplay(800, 600, false);
  EXPECT_EQ(renderer->GetFramesPerSecond(), 0);
  // The fake clock stands still here, so the readings span 0 ms and the rate must be 0 rather than
  // a division by zero.
  for (int i = 0; i < 15; ++i) renderer->EndDraw(false);
  EXPECT_EQ(renderer->GetFramesPerSecond(), 0);
  // Fifteen readings spread over 1000 ms: 15 frames a second.
  uint64_t start = time.Milliseconds();
  for (int i = 0; i < 15; ++i)
  {
    // Multiplying before dividing makes the last step land exactly on 1000 ms; 1000 / 14 first
    // would give 71 and end at 994.
    time.Set(start + uint64_t(i) * 1000 / 14);
    renderer->EndDraw(false);
  }
  EXPECT_FLOAT_EQ(renderer->GetFramesPerSecond(), 15);
}

// Kept outside the HUD so that the count of deletions can still be read after the renderer has
// destroyed it. The counts add up and are not reset between renderers.
struct THUDLog
{
  int made = 0, deleted = 0;
  std::vector<float> drawn;
};
THUDLog gHUDLog;

struct TFakeHUD : TRendererHUD
{
  ~TFakeHUD() override { ++gHUDLog.deleted; }
  void Draw(float fps) override { gHUDLog.drawn.push_back(fps); }
  static TRendererHUD* Make()
  {
    ++gHUDLog.made;
    return new TFakeHUD;
  }
};

TEST_F(TRendererState, HUDIsMadeOnItsFirstFrameAndGoesWithTheRenderer)
{
  TRenderer::ShutDown();
  TRenderer::SetHUDMaker(&TFakeHUD::Make);
  renderer = TRenderer::GetInstance();
  renderer->SetOption("texture_rectangle", "1");
  glrun::Run().data->SetDisplay(800, 600, false);
  renderer->EndDraw(false);
  EXPECT_EQ(gHUDLog.made, 0);
  // ToggleHUD returns the state before the call: false here although the HUD is now on, and true
  // below when it goes off.
  EXPECT_FALSE(renderer->ToggleHUD());
  renderer->EndDraw(false);
  renderer->EndDraw(false);
  // The maker runs once, on the first frame with the HUD on. Switching it off later only stops the
  // drawing; the object lives until ShutDown.
  EXPECT_EQ(gHUDLog.made, 1);
  EXPECT_EQ(gHUDLog.drawn.size(), 2u);
  EXPECT_TRUE(renderer->ToggleHUD());
  renderer->EndDraw(false);
  EXPECT_EQ(gHUDLog.drawn.size(), 2u);
  EXPECT_EQ(gHUDLog.deleted, 0);

  TRenderer::ShutDown();
  EXPECT_EQ(gHUDLog.deleted, 1);
  // Without a maker a switched-on HUD draws nothing.
  TRenderer::SetHUDMaker(nullptr);
  renderer = TRenderer::GetInstance();
  renderer->SetOption("texture_rectangle", "1");
  glrun::Run().data->SetDisplay(800, 600, false);
  renderer->ToggleHUD();
  renderer->EndDraw(false);
  renderer->ToggleHUD();
  EXPECT_EQ(gHUDLog.made, 1);
  // Puts the overlay's maker back, since the setting is static and outlasts both the renderer and
  // this test.
  TRenderer::SetHUDMaker(&TStatisticsOverlay::Make);
}

}  // namespace
