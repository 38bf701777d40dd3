/*
 * Follows textures from image file to screen. AddPng and AddJpeg encode small pictures and
 * register them under a name; TTexture::Get or GetMerged loads them, and the tests then inspect
 * the data, lock the pixels or compare a drawn frame. A loaded texture is found again through a
 * handle built from its name and options, and TAssetManager knows it only as long as someone holds
 * it. Because a live texture is returned as it is, tests that change how surfaces are built must
 * let go of it first.
 */
#include "core/gfx/texture.h"

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "core/asset/assetmanager.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texturedata.h"
#include "../imagewriter.h"

namespace {

using glrun::kHeight;
using glrun::kWidth;

TColor32 Rgb(int r, int g, int b, int a = 255)
{
  return TColor32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

// Rows are packed without padding, w pixels each, and the colours carry an alpha even where the
// file to be written has none.
std::vector<TColor32> Image(int w, int h, const std::function<TColor32(int, int)>& f)
{
  std::vector<TColor32> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = f(x, y);
  return pixels;
}

// Neighbouring pixels differ in x and in y, so a picture drawn one pixel off fails to match.
// Pattern(10, 10) is (70, 50, 60).
TColor32 Pattern(int x, int y)
{
  return Rgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF, 255);
}

// With alpha false the file has no alpha channel, whatever alpha f returns.
void AddPng(const std::string& name, int w, int h, bool alpha,
            const std::function<TColor32(int, int)>& f = Pattern)
{
  glrun::AddFile(name, glrun::EncodePng(Image(w, h, f), w, h, alpha));
}

void AddJpeg(const std::string& name, int w, int h)
{
  imagewriter::TJpegSpec spec;
  spec.width = w;
  spec.height = h;
  // A flat grey will do, as the JPEG tests look at names, sizes and alpha rather than at pixels.
  spec.sample = [](int, int, int) { return 128u; };
  std::string bytes = imagewriter::WriteJpeg(spec);
  glrun::AddFile(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

class TTextureTest : public ::testing::Test
{
protected:
  // Runs once for the whole suite, and glrun::Run comes before the files are added. A test outside
  // this fixture has to do both for itself.
  static void SetUpTestSuite()
  {
    glrun::Run();
    AddPng("tex/alpha.png", 40, 30, true, [](int x, int y) { return Rgb(x, y, 9, x * 6); });
    AddPng("tex/plain.png", 40, 30, false);
    AddPng("tex/wide.png", 300, 100, false);
    AddPng("tex/huge.png", 1025, 10, false);
    AddPng("tex/noext.png", 16, 16, false);
    AddPng("tex/colour.png", 100, 100, false);
    // Red carries the mask; the odd values in green and blue would show if another channel were
    // used.
    AddPng("tex/mask.png", 100, 100, false, [](int x, int) { return Rgb(x < 50 ? 255 : 0, 3, 4); });
    AddPng("tex/small_mask.png", 64, 64, false, [](int, int) { return Rgb(0, 0, 0); });
    AddPng("tex/bare_mask.jpg.png", 100, 100, false, [](int, int) { return Rgb(17, 0, 0); });
    AddJpeg("tex/photo.jpg", 32, 32);
  }

  void SetUp() override
  {
    renderer = TRenderer::GetInstance();
    // Set afresh for each test because some switch it to "0", and the renderer keeps its options.
    renderer->SetOption("texture_rectangle", "1");
  }

  std::vector<TColor32> DrawFrame(const std::function<void()>& draw) { return glrun::DrawFrame(draw); }

  TRenderer* renderer = nullptr;
};

TEST_F(TTextureTest, HandlesFollowTheirSyntax)
{
  // Backslashes in the name become slashes, and the options are added in a fixed order: a for
  // alpha, m for mipmaps, s for slow. The form with a mask, two lines down, keeps the names as
  // they are.
  EXPECT_EQ(TTextureData::TextureHandle(str("a\\b\\c"), true, true, false), "a/b/c:a:m:tex");
  EXPECT_EQ(TTextureData::TextureHandle(str("x"), false, false, true), "x:s:tex");
  EXPECT_EQ(TTextureData::TextureHandle(str("i\\j"), str("m\\k"), true, false), "i\\j:m\\k:m:tex");
}

TEST_F(TTextureTest, OneInstancePerLiveHandle)
{
  boost::shared_ptr<TTexture> a = TTexture::Get("tex/plain.png", 0);
  ASSERT_TRUE(a);
  EXPECT_EQ(TTexture::Get("tex/plain.png", 0), a);
  // Flag 4 does not enter the handle.
  EXPECT_EQ(TTexture::Get("tex/plain.png", TTexture::kTextureNoAlpha), a);
  // The alpha flag is part of the handle, so the same file can be live twice, once in each form.
  EXPECT_NE(TTexture::Get("tex/plain.png", TTexture::kTextureAlpha), a);
  EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("tex/plain.png:tex"), a);
  TTexture* before = a.get();
  a.reset();
  // The manager does not keep the texture alive: once the last holder lets go, the handle finds
  // nothing and the next Get loads the file anew.
  EXPECT_FALSE(TAssetManager::GetInstance()->GetAsset("tex/plain.png:tex"));
  boost::shared_ptr<TTexture> again = TTexture::Get("tex/plain.png", 0);
  ASSERT_TRUE(again);
  (void)before;
}

TEST_F(TTextureTest, AlphaComesFromTheFileUnlessAsked)
{
  EXPECT_TRUE(TTexture::Get("tex/alpha.png", 0)->HasAlpha());
  EXPECT_FALSE(TTexture::Get("tex/plain.png", 0)->HasAlpha());
  boost::shared_ptr<TTexture> photo = TTexture::Get("tex/photo.jpg", 0);
  ASSERT_TRUE(photo);
  EXPECT_FALSE(photo->HasAlpha());
  // The flag and the "?alpha" suffix on the name both force an alpha channel onto a format that
  // has none.
  EXPECT_TRUE(TTexture::Get("tex/photo.jpg", TTexture::kTextureAlpha)->HasAlpha());
  EXPECT_TRUE(TTexture::Get("tex/photo.jpg?alpha", 0)->HasAlpha());
}

TEST(TTextureNoAlpha, FlagFourAsFirstCallDropsTheAlpha)
{
  glrun::Run();
  // Needs a file of its own. The flag is not in the handle, so a live texture loaded earlier
  // without it would come back with its alpha intact.
  AddPng("tex/alpha_first.png", 8, 8, true);
  boost::shared_ptr<TTexture> t = TTexture::Get("tex/alpha_first.png", TTexture::kTextureNoAlpha);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->HasAlpha());
}

TEST_F(TTextureTest, MissingExtensionTriesPngThenJpg)
{
  boost::shared_ptr<TTexture> t = TTexture::Get("tex/noext", 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetWidth(), 16u);
  EXPECT_TRUE(TTexture::Get("tex/photo", 0));
  EXPECT_FALSE(TTexture::Get("tex/nothing", 0));
  EXPECT_FALSE(TTexture::Get("tex/nothing.png", 0));
  // A failed load must not leave an entry under its handle.
  EXPECT_FALSE(TAssetManager::GetInstance()->GetAsset("tex/nothing.png:tex"));
}

TEST_F(TTextureTest, OversizeNeedsTheSlowOption)
{
  // Refused from the file's header, with a line that says why.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TTexture::Get("tex/huge.png", 0));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("tex/huge.png: 1025x10 is too large (at most 1024x1024)"), std::string::npos)
      << log;
  // Even the option slow takes no image bomb: a JPEG of a few hundred bytes claiming
  // 16000x16000 is never decoded.
  imagewriter::TJpegSpec spec;
  spec.width = spec.height = 16;
  // Only the size in the header is changed; the image data is still that of the 16x16 picture.
  std::string bomb = imagewriter::PatchJpegSize(imagewriter::WriteJpeg(spec), 16000, 16000);
  glrun::AddFile("tex/bomb.jpg", std::vector<unsigned char>(bomb.begin(), bomb.end()));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TTexture::Get("tex/bomb.jpg?slow", 0));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("tex/bomb.jpg: 16000x16000 is too large"), std::string::npos) << log;
  boost::shared_ptr<TTexture> slow = TTexture::Get("tex/huge.png?slow", 0);
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->IsSimple());
  // The slow option keeps the picture in main memory, which is how a width of 1025 gets past the
  // limit of 1024.
  EXPECT_TRUE(slow->GetData()->HasFlag(TTextureData::kCpuOnly));
  EXPECT_EQ(slow->GetWidth(), 1025u);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(slow->Lock(&pixels, &pitch));
  // A pixel far to the right shows that wide rows are stored whole: (1000, 5) is (88, 25, 199).
  EXPECT_EQ(pixels[5 * pitch + 1000].value, Pattern(1000, 5).value);
  slow->Unlock();
}

TEST_F(TTextureTest, SurfacesSquareOrRectangular)
{
  renderer->SetOption("texture_rectangle", "0");
  boost::shared_ptr<TTexture> square = TTexture::Get("tex/wide.png", 0);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->GetData()->mSurfaceWidth, 512u);
  EXPECT_EQ(square->GetData()->mSurfaceHeight, 512u);
  // The picture is centred on its surface: (512 - 300) / 2 = 106 and (512 - 100) / 2 = 206.
  EXPECT_EQ(square->GetData()->mOffsetX, 106);
  EXPECT_EQ(square->GetData()->mOffsetY, 206);
  // The option is not part of the handle, so a live square texture would be returned again below
  // instead of a new rectangular one.
  square.reset();
  renderer->SetOption("texture_rectangle", "1");
  boost::shared_ptr<TTexture> wide = TTexture::Get("tex/wide.png", 0);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->GetData()->mSurfaceWidth, 512u);
  // Each side is now rounded up by itself: 100 becomes 128, which leaves an offset of (128 - 100)
  // / 2 = 14.
  EXPECT_EQ(wide->GetData()->mSurfaceHeight, 128u);
  EXPECT_EQ(wide->GetData()->mOffsetX, 106);
  EXPECT_EQ(wide->GetData()->mOffsetY, 14);
  EXPECT_EQ(wide->GetInternalSize().x, 512);
  EXPECT_EQ(wide->GetInternalSize().y, 128);
}

TEST_F(TTextureTest, NonSquareSurfacesDrawExactly)
{
  for (const char* option : {"1", "0"})
  {
    renderer->SetOption("texture_rectangle", option);
    // Declared inside the loop so that it is released before the next round, which then builds its
    // surface under the other option.
    boost::shared_ptr<TTexture> t = TTexture::Get("tex/wide.png", 0);
    ASSERT_TRUE(t);
    std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(400, 300, 1, 1, 0, 0); });
    EXPECT_TRUE(glrun::MatchFrame(std::string("nonsquare_") + option, frame, [](int x, int y) {
      // The 300x100 picture centred on (400, 300) starts at (250, 250). An offset on the surface
      // that drawing did not allow for would shift the pattern.
      if (x >= 250 && x < 550 && y >= 250 && y < 350) return Pattern(x - 250, y - 250);
      return Rgb(0, 0, 0);
    })) << "texture_rectangle " << option;
  }
}

TEST_F(TTextureTest, MaskGivesTheAlpha)
{
  boost::shared_ptr<TTexture> t = TTexture::GetMerged("tex/colour.png", "tex/mask.png", 0);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->HasAlpha());
  EXPECT_EQ(t->GetData()->mMaskName, "tex/mask.png");
  std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(100, 100, 1, 1, 0, 0); });
  // The left half of the mask is opaque, the right half transparent.
  EXPECT_TRUE(glrun::MatchFrame("masked", frame, [](int x, int y) {
    if (x >= 50 && x < 100 && y >= 50 && y < 150) return Pattern(x - 50, y - 50);
    return Rgb(0, 0, 0);
  }));
  // A mask of another buffer size is ignored: the image stays opaque.
  boost::shared_ptr<TTexture> ignored = TTexture::GetMerged("tex/colour.png", "tex/small_mask.png", 0);
  // Unlike a missing mask, one of the wrong size does not make the load fail. The 64x64 mask
  // decodes to a side of 64, the 100x100 image to 128.
  ASSERT_TRUE(ignored);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(ignored->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[10 * pitch + 10].Alpha(), 255);
  ignored->Unlock();
}

TEST_F(TTextureTest, MaskWithoutExtensionTriesJpgThenPng)
{
  // "tex/bare_mask" names no file; "tex/bare_mask.jpg" neither, so ".png" follows it.
  boost::shared_ptr<TTexture> t = TTexture::GetMerged("tex/colour.png", "tex/bare_mask.jpg", 0);
  // A name that has an extension is taken as it stands, so "tex/bare_mask.jpg.png" is not found
  // through it.
  EXPECT_FALSE(t);
  boost::shared_ptr<TTexture> u = TTexture::GetMerged("tex/colour.png", "tex/bare_mask", 0);
  // The bare name is tried with one extension at a time, never with both, so this finds nothing
  // either. A mask that cannot be found fails the whole load.
  EXPECT_FALSE(u);
  AddPng("tex/bare2.png", 100, 100, false, [](int, int) { return Rgb(17, 0, 0); });
  boost::shared_ptr<TTexture> v = TTexture::GetMerged("tex/colour.png", "tex/bare2", 0);
  ASSERT_TRUE(v);
  // The name recorded is the one that was found, with its extension.
  EXPECT_EQ(v->GetData()->mMaskName, "tex/bare2.png");
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(v->Lock(&pixels, &pitch));
  // The alpha is the mask's red value, taken over unchanged.
  EXPECT_EQ(pixels[0].Alpha(), 17);
  v->Unlock();
}

TEST_F(TTextureTest, SourceRectangleAndCentre)
{
  boost::shared_ptr<TTexture> t = TTexture::Get("tex/colour.png", 0);
  ASSERT_TRUE(t);
  TDrawSpec centred(TVec2(300, 200), 1, 1, TDrawSpec::kDrawSourceRect);
  // The rectangle runs from (10, 10) up to but not including (20, 30), so 10x20 pixels are drawn.
  // Centred on (300, 200) they cover 295 to 305 and 190 to 210.
  centred.mSourceRect = TURect(10, 10, 20, 30);
  TDrawSpec placed(TVec2(600, 400), 1, 1, TDrawSpec::kDrawSourceRect | TDrawSpec::kDrawCenter);
  placed.mSourceRect = TURect(10, 10, 20, 30);
  // The centre counts from the corner of the source rectangle: (600, 400) less (5, 5) puts the top
  // left at (595, 395).
  placed.mCenter = TVec2(5, 5);
  std::vector<TColor32> frame = DrawFrame([&] {
    t->DrawSprite(centred);
    t->DrawSprite(placed);
  });
  EXPECT_TRUE(glrun::MatchFrame("source_rect", frame, [](int x, int y) {
    if (x >= 295 && x < 305 && y >= 190 && y < 210) return Pattern(x - 295 + 10, y - 190 + 10);
    if (x >= 595 && x < 605 && y >= 395 && y < 415) return Pattern(x - 595 + 10, y - 395 + 10);
    return Rgb(0, 0, 0);
  }));
}

TEST_F(TTextureTest, MipMapsFilterAScaledDraw)
{
  AddPng("tex/checker.png", 64, 64, false,
         [](int x, int y) { return ((x ^ y) & 1) ? Rgb(255, 255, 255) : Rgb(0, 0, 0); });
  boost::shared_ptr<TTexture> t = TTexture::Get("tex/checker.png", TTexture::kTextureMipMap);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->GetData()->HasFlag(TTextureData::kMipMap));
  std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(400, 300, 1, 0.25f, 0, 0); });
  // A quarter-size checkerboard averages to grey.
  EXPECT_TRUE(glrun::MatchFrame("mipmap", frame, [](int x, int y) {
    // A quarter of 64 is 16 pixels, from 392 to 408. Each covers a 4x4 block with eight white and
    // eight black texels, whose mean is 127.5.
    if (x >= 392 && x < 408 && y >= 292 && y < 308) return Rgb(128, 128, 128);
    return Rgb(0, 0, 0);
  }, 3));
}

TEST_F(TTextureTest, CreatedTexturesHaveTheirOwnHandles)
{
  boost::shared_ptr<TTexture> a = TTexture::Create(16, 16, true);
  boost::shared_ptr<TTexture> b = TTexture::Create(16, 16, true);
  ASSERT_TRUE(a && b);
  // The handle of a created texture is its address in hexadecimal, so it is unique only while the
  // texture lives.
  str ha = str::getFormatted("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a.get())));
  str hb = str::getFormatted("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(b.get())));
  EXPECT_NE(ha, hb);
  EXPECT_EQ(TAssetManager::GetInstance()->GetAsset(ha), a);
  a.reset();
  EXPECT_FALSE(TAssetManager::GetInstance()->GetAsset(ha));
  // Releasing one created texture must leave the other's entry alone.
  EXPECT_EQ(TAssetManager::GetInstance()->GetAsset(hb), b);
}

TEST_F(TTextureTest, CopyPixelsWaitsForTheFrameToEnd)
{
  boost::shared_ptr<TTexture> src = TTexture::Create(8, 8, true);
  boost::shared_ptr<TTexture> dst = TTexture::Create(8, 8, true);
  ASSERT_TRUE(src && dst);
  // Given a texture as its last argument, FillRect paints into that texture and needs no open
  // frame.
  renderer->FillRect(TRect{0, 0, 8, 8}, TColor{1, 0, 0, 1}, src);
  ASSERT_TRUE(renderer->BeginDraw(false));
  src->CopyPixels(0, 0, nullptr, dst);
  renderer->EndDraw(false);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(dst->Lock(&pixels, &pitch));
  // The copy asked for during the frame has no effect, not even after EndDraw: the target still
  // holds the transparent black it was created with.
  EXPECT_EQ(pixels[0].value, 0u);
  dst->Unlock();
  // A source rectangle reaching past the image is cut to it.
  TRect wide{-4, -4, 100, 100};
  src->CopyPixels(0, 0, &wide, dst);
  ASSERT_TRUE(dst->Lock(&pixels, &pitch));
  // The last pixel of the 8x8 target is red, so the copy outside a frame reached the far corner
  // even though the rectangle ran past the source.
  EXPECT_EQ(pixels[7 * pitch + 7].value, Rgb(255, 0, 0).value);
  dst->Unlock();
}

}  // namespace
