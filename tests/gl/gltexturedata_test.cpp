/*
 * Runs texture surfaces on a live GL context and checks the results by reading back pixels or
 * whole frames. A case either builds a bare texture whose flags are set before its surface exists,
 * or gets a finished one from TTexture::Create. Pixels are written and read between Lock and
 * Unlock, and the pitch that Lock hands out counts pixels, not bytes, so a pixel sits at y * pitch
 * + x. The renderer and its "texture_rectangle" option outlive a single case, so the fixture sets
 * the option before and after.
 */
#include "gl/gltexturedata.h"

#include <gtest/gtest.h>

#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "glrun.h"
#include "sys/glcontext.h"

namespace {

// Takes ints so that callers can pass loop arithmetic. The casts wrap at 256, so expected values
// have to stay in range; the largest computed here is 19 * 10 = 190.
TColor32 Rgb(int r, int g, int b, int a = 255)
{
  return TColor32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

// A texture object with a bare back end, for driving the surface directly.
struct TBare
{
  // The flags go in before CreateSurface is called, because the kind of surface depends on them.
  // They are cut to eight bits.
  explicit TBare(unsigned flags = 0)
  {
    glrun::Run();
    str name;
    texture = TTexture::InternalNew(name);
    // The cast is unchecked and relies on the GL back end being the active one.
    data = static_cast<TGLTextureData*>(texture->GetData());
    data->mFlags = uint8_t(flags);
  }
  boost::shared_ptr<TTexture> texture;
  // Borrowed from the texture and never deleted here, so it must not be used after the texture
  // goes.
  TGLTextureData* data;
};

class TSurfaces : public ::testing::Test
{
protected:
  void SetUp() override
  {
    glrun::Run();
    TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
  }
  // The size test ends with the option at "0", and a failed ASSERT can leave it there too, so it
  // is put back for whatever runs next.
  void TearDown() override { TRenderer::GetInstance()->SetOption("texture_rectangle", "1"); }
};

// With the option at "1" the two sides round up to powers of two separately, so 300x100 becomes
// 512x128. With "0" both take the larger result, 512x512. The image is centred in the surface:
// (512 - 300) / 2 = 106 across, and (512 - 100) / 2 = 206 or (128 - 100) / 2 = 14 down.
TEST_F(TSurfaces, SizesArePowersOfTwoSquareWhenAsked)
{
  struct TCase
  {
    const char* option;
    unsigned w, h, sw, sh;
    int ox, oy;
  } cases[] = {
      {"0", 300, 100, 512, 512, 106, 206}, {"1", 300, 100, 512, 128, 106, 14},
      {"0", 256, 256, 256, 256, 0, 0},     {"1", 256, 256, 256, 256, 0, 0},
      {"1", 1, 1, 1, 1, 0, 0},             {"0", 64, 128, 128, 128, 32, 0},
  };
  for (const TCase& c : cases)
  {
    // The option has to be in place before CreateSurface works out the size. A new texture per row
    // keeps one surface from affecting the next.
    TRenderer::GetInstance()->SetOption("texture_rectangle", c.option);
    TBare bare;
    ASSERT_TRUE(bare.data->CreateSurface(c.w, c.h, true));
    EXPECT_EQ(bare.data->mSurfaceWidth, c.sw) << c.w << "x" << c.h << " option " << c.option;
    EXPECT_EQ(bare.data->mSurfaceHeight, c.sh) << c.w << "x" << c.h << " option " << c.option;
    EXPECT_EQ(bare.data->mOffsetX, c.ox);
    EXPECT_EQ(bare.data->mOffsetY, c.oy);
    EXPECT_TRUE(bare.data->HasTexture());
  }
}

// A kSimple texture this wide gets no GL texture. Its memory keeps the exact 1000x10 size without
// rounding, so the pitch equals the width.
TEST_F(TSurfaces, WideSimpleTexturesStayOnTheCpu)
{
  TBare bare(TTextureData::kSimple);
  ASSERT_TRUE(bare.data->CreateSurface(1000, 10, true));
  EXPECT_TRUE(bare.data->HasFlag(TTextureData::kCpuOnly));
  EXPECT_FALSE(bare.data->HasTexture());
  EXPECT_EQ(bare.data->mSurfaceWidth, 1000u);
  EXPECT_EQ(bare.data->mSurfaceHeight, 10u);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pitch, 1000u);
  // Index 9999 is row 9, column 999, the last pixel. Nothing has been drawn, so it still holds the
  // zero it was created with.
  EXPECT_EQ(pixels[9999].value, 0u);
  bare.data->Unlock();
  // Lock needs both output pointers and returns false if either is null.
  EXPECT_FALSE(bare.data->Lock(nullptr, &pitch));
  EXPECT_FALSE(bare.data->Lock(&pixels, nullptr));
}

TEST_F(TSurfaces, OversizeAndZeroSurfacesAreRefused)
{
  testing::internal::CaptureStderr();
  TBare zero;
  EXPECT_FALSE(zero.data->CreateSurface(0, 16, false));
  TBare huge;
  // 16385 is one more than 16384, so rounding it up to a power of two would give 32768.
  EXPECT_FALSE(huge.data->CreateSurface(16385, 4, false));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Texture surface"), std::string::npos);
}

TEST_F(TSurfaces, MipMapFailuresAreReported)
{
  TBare bare(TTextureData::kMipMap);
  ASSERT_TRUE(bare.data->CreateSurface(16, 16, false));
  std::vector<TColor32> pixels(16 * 16, Rgb(1, 2, 3));
  EXPECT_TRUE(bare.data->FillSurface(16, 16, pixels.data()));
  // Capture begins after the good fill, so the message found below comes from the zero-width call.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(bare.data->FillSurface(0, 16, pixels.data()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Mip-maps"), std::string::npos);
  EXPECT_FALSE(bare.data->FillSurface(16, 16, nullptr));
}

// A texture without kAlpha has its alpha forced to 255 on Unlock, but just within the image. Both
// pixels are written with alpha 0 so that the difference shows.
TEST_F(TSurfaces, UnlockMakesOpaqueOnlyTheImage)
{
  TBare bare;
  ASSERT_TRUE(bare.data->CreateSurface(20, 10, true));
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  // 20 columns round up to 32, so index 25 is still in row 0 but right of the image.
  EXPECT_EQ(pitch, 32u);
  pixels[0] = Rgb(1, 2, 3, 0);
  pixels[25] = Rgb(4, 5, 6, 0);
  bare.data->Unlock();
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[0].value, Rgb(1, 2, 3, 255).value);
  // Spare surface room beyond the 20 image columns keeps its alpha.
  EXPECT_EQ(pixels[25].value, Rgb(4, 5, 6, 0).value);
  bare.data->Unlock();
}

// ProcessColor turns magenta into zero and makes the other pixels opaque. It does this a single
// time per texture: magenta written after the first call survives the second.
TEST_F(TSurfaces, ColourKeyRunsOnce)
{
  TBare bare(TTextureData::kAlpha);
  ASSERT_TRUE(bare.data->CreateSurface(4, 4, true));
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  pixels[0] = Rgb(255, 0, 255, 255);
  pixels[1] = Rgb(10, 20, 30, 0);
  bare.data->Unlock();
  bare.data->ProcessColor();
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[0].value, 0u);
  EXPECT_EQ(pixels[1].value, Rgb(10, 20, 30, 255).value);
  pixels[2] = Rgb(255, 0, 255, 255);
  bare.data->Unlock();
  bare.data->ProcessColor();
  ASSERT_TRUE(bare.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[2].value, Rgb(255, 0, 255, 255).value);
  bare.data->Unlock();
}

TEST_F(TSurfaces, FillsStayInsideTheSurface)
{
  // CPU-only, no alpha: a transparent colour is written opaque.
  TBare cpu(TTextureData::kCpuOnly);
  ASSERT_TRUE(cpu.data->CreateSurface(8, 8, true));
  // The rectangle is cut to the 8x8 surface and its right edge is exclusive, leaving columns 0 to
  // 2 of rows 0 to 7. Hence column 2 of the last row is red and column 3 is untouched.
  cpu.data->FillRect(-5, -5, 3, 100, TColor{1, 0, 0, 0});
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(cpu.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[7 * pitch + 2].value, Rgb(255, 0, 0, 255).value);
  EXPECT_EQ(pixels[7 * pitch + 3].value, 0u);
  cpu.data->Unlock();

  TBare gpu(TTextureData::kAlpha);
  ASSERT_TRUE(gpu.data->CreateSurface(16, 16, true));
  gpu.data->FillRect(10, 10, 40, 40, TColor{0, 0, 1, 0.5f});
  ASSERT_TRUE(gpu.data->Lock(&pixels, &pitch));
  // The mask leaves alpha out, because 0.5 * 255 = 127.5 may round either way; the next check
  // allows for that.
  EXPECT_EQ(pixels[15 * pitch + 15].value & 0xFFFFFFu, Rgb(0, 0, 255).value & 0xFFFFFFu);
  EXPECT_NEAR(pixels[15 * pitch + 15].Alpha(), 128, 1);
  EXPECT_EQ(pixels[9 * pitch + 9].value, 0u);
  gpu.data->Unlock();

  // Wider than the display: the fill is uploaded instead.
  TBare wide;
  ASSERT_TRUE(wide.data->CreateSurface(1024, 4, true));
  // The fill covers columns 900 to 1023, so 1000 lies inside it and 899 is the last column before
  // it.
  wide.data->FillRect(900, 0, 1024, 4, TColor{0, 1, 0, 1});
  ASSERT_TRUE(wide.data->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[3 * pitch + 1000].value, Rgb(0, 255, 0).value);
  EXPECT_EQ(pixels[3 * pitch + 899].value, 0u);
  wide.data->Unlock();
}

TEST_F(TSurfaces, CpuCopyIntoGpuTextureIsCutToTheTarget)
{
  TBare cpu(TTextureData::kCpuOnly);
  ASSERT_TRUE(cpu.data->CreateSurface(32, 4, false));
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(cpu.data->Lock(&pixels, &pitch));
  // Each pixel records its own column and row, so a copied pixel tells where it came from.
  for (unsigned y = 0; y < 4; ++y)
    for (unsigned x = 0; x < 32; ++x) pixels[y * pitch + x] = Rgb(int(x), int(y), 0);
  cpu.data->Unlock();
  boost::shared_ptr<TTexture> target = TTexture::Create(16, 16, true);
  ASSERT_TRUE(target);
  // The null rectangle means the whole source. Target column = source column - 10, so column 15
  // receives source column 25, and columns 26 to 31 fall off the right side. The source has four
  // rows, which leaves target row 4 at zero.
  cpu.texture->CopyPixels(-10, 0, nullptr, target);
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  // Source column 10 lands on column 0.
  EXPECT_EQ(pixels[0].value, Rgb(10, 0, 0).value);
  EXPECT_EQ(pixels[3 * pitch + 15].value, Rgb(25, 3, 0).value);
  EXPECT_EQ(pixels[4 * pitch].value, 0u);
  target->Unlock();
}

TEST_F(TSurfaces, GpuCopiesCutToTheTargetSurface)
{
  boost::shared_ptr<TTexture> src = TTexture::Create(16, 16, true);
  boost::shared_ptr<TTexture> dst = TTexture::Create(16, 16, true);
  ASSERT_TRUE(src && dst);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(src->Lock(&pixels, &pitch));
  for (unsigned y = 0; y < 16; ++y)
    for (unsigned x = 0; x < 16; ++x) pixels[y * pitch + x] = Rgb(int(x), int(y), 50, 200);
  src->Unlock();
  // Source column 4 lands on column 0 and source row 0 on row 10. Column 15 lands on 11, so target
  // column 12 stays empty, and rows 6 to 15 fall below the target. The alpha of 200 must arrive
  // unchanged along with the colours, which blending would alter.
  src->CopyPixels(-4, 10, nullptr, dst);
  ASSERT_TRUE(dst->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[10 * pitch + 0].value, Rgb(4, 0, 50, 200).value);
  EXPECT_EQ(pixels[15 * pitch + 11].value, Rgb(15, 5, 50, 200).value);
  EXPECT_EQ(pixels[9 * pitch + 0].value, 0u);
  EXPECT_EQ(pixels[10 * pitch + 12].value, 0u);
  dst->Unlock();
}

TEST_F(TSurfaces, CpuImageToTheFrameBuffer)
{
  TRenderer* renderer = TRenderer::GetInstance();
  TBare cpu(TTextureData::kCpuOnly);
  ASSERT_TRUE(cpu.data->CreateSurface(20, 10, false));
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(cpu.data->Lock(&pixels, &pitch));
  for (unsigned y = 0; y < 10; ++y)
    for (unsigned x = 0; x < 20; ++x) pixels[y * pitch + x] = Rgb(int(x) * 10, int(y) * 20, 77);
  cpu.data->Unlock();
  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());
  // Opaque black over the whole display gives the pixels outside the copy a known value.
  renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  renderer->EndDraw(false);
  TRect part{5, 0, 20, 10};
  // A null target means the frame buffer. The part is 15 columns wide, so it covers x 100 to 114,
  // and x 100 shows source column 5 with red 50.
  cpu.texture->CopyPixels(100, 50, &part, boost::shared_ptr<TTexture>());
  std::vector<TColor32> frame = glrun::ReadFrame();
  EXPECT_TRUE(glrun::MatchFrame("cpu_to_frame", frame, [](int x, int y) {
    if (x >= 100 && x < 115 && y >= 50 && y < 60) return Rgb((x - 100 + 5) * 10, (y - 50) * 20, 77);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TSurfaces, SoftwareCursorFollowsTheMouse)
{
  TRenderer* renderer = TRenderer::GetInstance();
  boost::shared_ptr<TTexture> cursor = TTexture::Create(4, 4, false);
  ASSERT_TRUE(cursor);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(cursor->Lock(&pixels, &pitch));
  // One magenta pixel in the top-left corner, the rest white. Rows step by pitch because the
  // surface may be wider than the four columns.
  for (unsigned i = 0; i < 16; ++i) pixels[(i / 4) * pitch + i % 4] = i == 0 ? Rgb(255, 0, 255) : Rgb(255, 255, 255);
  cursor->Unlock();
  cursor->GetData()->SetFlag(TTextureData::kSimple, true);
  TPlatformData* data = glrun::Run().data;
  ASSERT_TRUE(data->SetCursor(cursor, TPoint{1, 1}, false));
  sys::SetMousePosition(-1, -1);
  EXPECT_FALSE(data->IsMouseInContent());
  sys::SetMousePosition(300, 200);
  EXPECT_TRUE(data->IsMouseInContent());
  // Draws a black frame and returns its pixels. The handler's EndDraw gets the flag under test,
  // and the renderer's own EndDraw then closes the frame with false, so no cursor is requested
  // there.
  auto frameWith = [&](bool drawCursor) {
    renderer->BeginDraw(false);
    renderer->Begin2d();
    renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    renderer->End2d();
    // The cursor goes on in the frame end; read before the buffers swap.
    TGLDisplayHandler::GetInstance()->EndDraw(drawCursor);
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    return frame;
  };
  std::vector<TColor32> with = frameWith(true);
  // Hot spot (1, 1): the image's top-left pixel lands on the mouse position; magenta
  // turned transparent.
  EXPECT_TRUE(glrun::MatchFrame("cursor", with, [](int x, int y) {
    // The 4x4 block without its corner leaves 15 white pixels.
    if (x >= 300 && x < 304 && y >= 200 && y < 204 && !(x == 300 && y == 200)) return Rgb(255, 255, 255);
    return Rgb(0, 0, 0);
  }));
  std::vector<TColor32> without = frameWith(false);
  EXPECT_TRUE(glrun::MatchFrame("no_cursor", without, [](int, int) { return Rgb(0, 0, 0); }));
  data->ShowCursor(false);
  // The frame asks for the cursor, but ShowCursor(false) wins.
  std::vector<TColor32> hidden = frameWith(true);
  EXPECT_TRUE(glrun::MatchFrame("hidden_cursor", hidden, [](int, int) { return Rgb(0, 0, 0); }));
  // The platform data belongs to the shared run, so the cursor and mouse go back to a neutral
  // state.
  data->ShowCursor(true);
  sys::SetMousePosition(-1, -1);
}

}  // namespace
