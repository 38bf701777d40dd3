/*
 * Creates image windows from style tables and checks the size, flags and pixels that result. The
 * fixture adds two pictures once for the whole suite, an opaque red one of 100x50 and a half
 * transparent green one of 20x20. Some tests read the window right after creation or after a
 * setter, while the drawing tests render a whole frame and sample points on both sides of a
 * picture's edges. The last test needs no fixture, as it creates the window from its class id
 * alone.
 */
#include "core/ui/image.h"

#include "core/gfx/drawspec.h"
#include "core/gfx/texture.h"
#include "../widgetrun.h"

namespace {

const TColor32 kRed(255, 0, 0, 255);
// The background of a frame, so a black sample means that no image reached that pixel.
const TColor32 kBlack(0, 0, 0, 255);

class TImageTest : public widgetrun::TWidgetTest
{
protected:
  static void SetUpTestSuite()
  {
    glrun::Run();
    AddPng("img/red100x50.png", 100, 50, kRed);
    AddPng("img/alpha.png", 20, 20, TColor32(0, 255, 0, 128), true);
  }
};

TEST_F(TImageTest, SizesItselfToTheTextureTimesTheScale)
{
  // The scale comes first and the quarter turn then swaps the sides: 100x50 times 1.5 is 150x75,
  // turned 75x150.
  struct
  {
    const char* table;
    unsigned w, h;
  } cases[] = {
      {"{ image = 'img/red100x50.png' }", 100, 50},
      {"{ image = 'img/red100x50.png', scale = 1.5 }", 150, 75},
      {"{ image = 'img/red100x50.png', scale = 1.5, rotate = true }", 75, 150},
      // The style's own size wins over the texture's.
      {"{ image = 'img/red100x50.png', w = 30, h = 40 }", 30, 40},
      {"{ w = 60, h = 70 }", 60, 70},
  };
  for (const auto& c : cases)
  {
    TImage* image = Create(new TImage(true), c.table);
    EXPECT_EQ(image->GetWindowWidth(), c.w) << c.table;
    EXPECT_EQ(image->GetWindowHeight(), c.h) << c.table;
  }
}

TEST_F(TImageTest, KeysSetFlagsAndTexture)
{
  TImage* plain = Create(new TImage(true), "{ image = 'img/red100x50.png' }");
  EXPECT_TRUE(plain->GetTexture());
  EXPECT_NE(plain->GetFlags() & TWindow::kOpaque, 0u);
  EXPECT_EQ(plain->GetDrawFlags(), 0u);

  TImage* flipped = Create(new TImage(true), "{ image = 'img/red100x50.png', hflip = true, vflip = true, alpha = true }");
  EXPECT_EQ(flipped->GetDrawFlags(), unsigned(TDrawSpec::kDrawFlipH | TDrawSpec::kDrawFlipV));
  // The picture itself is opaque, so it is the alpha key that takes the bit away.
  EXPECT_EQ(flipped->GetFlags() & TWindow::kOpaque, 0u);

  // A missing file still gives a window, with the size from the style and no texture.
  TImage* none = Create(new TImage(true), "{ image = 'img/missing.png', w = 10, h = 10 }");
  EXPECT_FALSE(none->GetTexture());
}

TEST_F(TImageTest, AlphaDecidesTheOpaqueBit)
{
  TImage* image = Create(new TImage(true), "{ image = 'img/red100x50.png' }");
  image->SetAlpha(0.5f);
  EXPECT_EQ(image->GetFlags() & TWindow::kOpaque, 0u);
  // The bit is worked out anew on each change, so full alpha brings it back.
  image->SetAlpha(1.0f);
  EXPECT_NE(image->GetFlags() & TWindow::kOpaque, 0u);

  TImage* translucent = Create(new TImage(true), "{ image = 'img/alpha.png', alpha = true }");
  // Full window alpha is not enough here, since the image was created with the alpha key and a
  // half transparent picture.
  translucent->SetAlpha(1.0f);
  EXPECT_EQ(translucent->GetFlags() & TWindow::kOpaque, 0u);

  // Without a texture nothing covers the rectangle.
  TImage* empty = Create(new TImage(true), "{ w = 10, h = 10 }");
  empty->SetAlpha(1.0f);
  EXPECT_EQ(empty->GetFlags() & TWindow::kOpaque, 0u);
}

TEST_F(TImageTest, SetTextureAndRotateResize)
{
  TImage* image = Create(new TImage(true), "{ }");
  image->SetTexture(TTexture::Get("img/red100x50.png", 0), 2.0f);
  EXPECT_EQ(image->GetWindowWidth(), 200u);
  EXPECT_EQ(image->GetWindowHeight(), 100u);
  // Turning swaps the sides of the scaled size, 200x100 to 100x200, without the texture being set
  // again.
  image->SetRotate(true);
  EXPECT_EQ(image->GetWindowWidth(), 100u);
  EXPECT_EQ(image->GetWindowHeight(), 200u);
  // An empty texture keeps the size it had.
  image->SetTexture(boost::shared_ptr<TTexture>(), 1.0f);
  EXPECT_EQ(image->GetWindowWidth(), 100u);
}

TEST_F(TImageTest, DrawsAtItsPlaceFromTheTopLeftCorner)
{
  Create(new TImage(true), "{ image = 'img/red100x50.png', x = 100, y = 60 }");
  // A style size larger than the texture does not stretch it.
  Create(new TImage(true), "{ image = 'img/red100x50.png', x = 400, y = 300, w = 300, h = 200 }");
  // Quarter turn: 50 wide and 100 high.
  Create(new TImage(true), "{ image = 'img/red100x50.png', x = 600, y = 20, rotate = true }");
  std::vector<TColor32> frame = DrawFrame();
  EXPECT_EQ(At(frame, 100, 60).value, kRed.value);
  // The picture covers x 100 to 199 and y 60 to 109, so this is its last pixel, and 200 and 110
  // are already outside.
  EXPECT_EQ(At(frame, 199, 109).value, kRed.value);
  EXPECT_EQ(At(frame, 200, 60).value, kBlack.value);
  EXPECT_EQ(At(frame, 100, 110).value, kBlack.value);
  EXPECT_EQ(At(frame, 99, 60).value, kBlack.value);

  // The window reaches to (700, 500), but the picture ends after 100x50 pixels, at (499, 349).
  EXPECT_EQ(At(frame, 499, 349).value, kRed.value);
  EXPECT_EQ(At(frame, 501, 300).value, kBlack.value);
  EXPECT_EQ(At(frame, 400, 351).value, kBlack.value);

  // Turned, the picture covers x 600 to 649 and y 20 to 119. The samples keep a pixel or more away
  // from these edges.
  EXPECT_EQ(At(frame, 601, 21).value, kRed.value);
  EXPECT_EQ(At(frame, 648, 118).value, kRed.value);
  EXPECT_EQ(At(frame, 652, 60).value, kBlack.value);
  EXPECT_EQ(At(frame, 610, 122).value, kBlack.value);
}

TEST_F(TImageTest, ImageWithoutTextureDrawsNothing)
{
  Create(new TImage(true), "{ x = 10, y = 10, w = 50, h = 50 }");
  std::vector<TColor32> frame = DrawFrame();
  EXPECT_EQ(At(frame, 30, 30).value, kBlack.value);
}

}  // namespace

namespace {

TEST(TImage, CreatedByTypeName)
{
  TWindow* w = TWindow::CreateFromId(TImage::ClassId());
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetCast<TImage>(), nullptr);
  EXPECT_STREQ(w->GetTypeName(), "TImage");
  // A window fresh from its class id carries the opaque bit although it has no texture yet.
  // SetAlpha on an image without a texture clears it.
  EXPECT_NE(w->GetFlags() & TWindow::kOpaque, 0u);
  // The window was given to no parent, so the test has to delete it.
  delete w;
}

}  // namespace
