/*
 * Checks that ApplyAlphaMask copies the red channel of a mask into the alpha of a decoded image of
 * the same side. Small PNG and JPEG files are written to memory, decoded into square buffers,
 * combined in place and read back pixel by pixel through At. One image buffer lives through both
 * masks, so the second result also shows what becomes of the first.
 */
#include "core/gfx/imagedecoder.h"

#include <list>

#include "core/base/color.h"
#include "../imagewriter.h"
#include "../vfsfixture.h"

namespace {

class MaskTest : public VfsTest {};

TColor32 At(const unsigned char* pixels, int side, int x, int y)
{
  // Rows are side pixels apart, not the image width: with side 32, pixel (5, 3) is at index 101.
  return reinterpret_cast<const TColor32*>(pixels)[size_t(y) * side + x];
}

// A colour image takes its alpha from the red channel of a mask decoded alongside it.
TEST_F(MaskTest, MaskRedBecomesImageAlpha)
{
  imagewriter::TPngSpec image;
  image.width = 20;
  image.height = 10;
  image.sample = [](int x, int y, int c) { return unsigned(c == 1 ? x * 10 : y * 20); };
  Mem("pic.png", imagewriter::WritePng(image));
  imagewriter::TJpegSpec jpegMask;
  jpegMask.width = 20;
  jpegMask.height = 10;
  jpegMask.components = 1;
  jpegMask.sample = [](int x, int, int) { return x < 10 ? 0u : 255u; };
  Mem("pic_mask.jpg", imagewriter::WriteJpeg(jpegMask));
  imagewriter::TPngSpec pngMask;
  pngMask.width = 20;
  pngMask.height = 10;
  // Green and blue hold 7, so taking alpha from the wrong channel would not give x * 12.
  pngMask.sample = [](int x, int, int c) { return unsigned(c == 0 ? x * 12 : 7); };
  Mem("pic_mask.png", imagewriter::WritePng(pngMask));

  unsigned char* pixels = nullptr;
  int w, h, side, alpha;
  unsigned long colour;
  ASSERT_TRUE(EzPngLoadImage("pic.png", &pixels, &w, &h, &side, &colour, &alpha));
  ASSERT_EQ(side, 32);

  unsigned char* mask = nullptr;
  int mw, mh, mside;
  ASSERT_TRUE(EzJpegLoadImage("pic_mask.jpg", &mask, &mw, &mh, &mside));
  ASSERT_TRUE(ApplyAlphaMask(pixels, side, mask, mside));
  EzJpegFreeImage(mask);
  for (int x = 0; x < 20; ++x)
  {
    TColor32 p = At(pixels, side, x, 3);
    EXPECT_NEAR(p.Alpha(), x < 10 ? 0 : 255, 2) << x;
    EXPECT_EQ(p.Green(), x * 10) << "colour stays";
    EXPECT_EQ(p.Red(), 60);
  }
  // The spare room takes the mask's spare room: zero for both decoders.
  EXPECT_EQ(At(pixels, side, 25, 3).value, 0u);

  mask = nullptr;
  int maskAlpha;
  ASSERT_TRUE(EzPngLoadImage("pic_mask.png", &mask, &mw, &mh, &mside, &colour, &maskAlpha));
  ASSERT_TRUE(ApplyAlphaMask(pixels, side, mask, mside));
  EzPngFreeImage(mask);
  // Alpha is replaced, not multiplied: at x = 5 the JPEG mask left 0, and this mask gives 60.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(pixels, side, x, 9).Alpha(), x * 12) << x;
  EzPngFreeImage(pixels);
}

TEST_F(MaskTest, MasksOfAnotherSideAreIgnored)
{
  std::vector<TColor32> image(128 * 128, TColor32(1, 2, 3, 200));
  std::vector<TColor32> mask(64 * 64, TColor32(9, 9, 9, 255));
  unsigned char* bytes = reinterpret_cast<unsigned char*>(image.data());
  EXPECT_FALSE(ApplyAlphaMask(bytes, 128, reinterpret_cast<unsigned char*>(mask.data()), 64));
  for (const TColor32& p : image) ASSERT_EQ(p.value, TColor32(1, 2, 3, 200).value);
  // The sides agree in this call and the next, so the null pointer alone decides the refusal.
  EXPECT_FALSE(ApplyAlphaMask(bytes, 128, nullptr, 128));
  EXPECT_FALSE(ApplyAlphaMask(nullptr, 64, reinterpret_cast<unsigned char*>(mask.data()), 64));
}

}  // namespace
