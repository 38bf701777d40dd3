/*
 * Runs EzJpegLoadImage over JPEG files that the tests build themselves, and compares its square
 * 32-bit buffers with the expected colours or with a separate libjpeg decode. JpegTest::Load
 * collects what the decoder prints, so a failure is checked by its message as well as by its
 * result. Blocks gives flat areas that survive compression, while Noise gives detail in which
 * differing inverse transforms show.
 */
#include <csetjmp>
#include <cstring>
#include <list>

#include "core/base/color.h"
#include "core/gfx/imagedecoder.h"
#include "../imagewriter.h"
#include "../vfsfixture.h"

namespace {

using imagewriter::TJpegSpec;
using imagewriter::WriteJpeg;

class JpegTest : public VfsTest
{
public:
  // Owns the decoded buffer and frees it at the end of scope. A copy would free the same buffer
  // twice, so the helpers take it by pointer or reference.
  struct TResult
  {
    bool ok = false;
    unsigned char* pixels = nullptr;
    int width = -1, height = -1, side = -1;

    ~TResult() { EzJpegFreeImage(pixels); }
    TColor32 At(int x, int y) const
    {
      return reinterpret_cast<const TColor32*>(pixels)[size_t(y) * side + x];
    }
  };

  // Stderr is captured around the decoder call alone, so the log holds nothing from the test's own
  // output. With a null log the text is dropped.
  static void Load(const char* name, TResult* r, std::string* log = nullptr)
  {
    testing::internal::CaptureStderr();
    r->ok = EzJpegLoadImage(name, &r->pixels, &r->width, &r->height, &r->side);
    std::string text = testing::internal::GetCapturedStderr();
    if (log) *log = text;
  }
};

// Flat colour blocks survive quality 100 within a step or two.
unsigned Blocks(int x, int y, int c)
{
  static const unsigned kColours[4][3] = {{200, 30, 40}, {20, 180, 60}, {10, 40, 220}, {250, 250, 250}};
  // The palette index moves by one per 32 columns and by two per 32 rows: (40, 70) gives (1 + 4) %
  // 4 = 1, the green entry.
  return kColours[((x / 32) + (y / 32) * 2) % 4][c];
}

unsigned Noise(int x, int y, int c)
{
  // Unsigned overflow wraps by definition, so the same coordinates give the same sample on each
  // call. That lets a test write the same picture again in another encoding.
  unsigned v = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(c) * 83492791u;
  return (v >> 7) & 0xff;
}

struct TReference
{
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
};

// The library's own decode from memory with the chosen inverse DCT.
TReference Reference(const std::string& jpeg, J_DCT_METHOD method)
{
  TReference out;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  // The standard handler ends the process on a fatal error, so Reference is for well-formed input.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header fills in the default decode settings, so the transform and colour space must
  // be set after it and before jpeg_start_decompress.
  cinfo.dct_method = method;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = int(cinfo.output_width);
  out.height = int(cinfo.output_height);
  out.rgb.resize(size_t(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height)
  {
    // The library advances output_scanline as it delivers rows, so the target row is worked out
    // anew before each call. Rows are packed at width * 3 bytes, unlike the decoder's own padded
    // ones.
    JSAMPROW row = out.rgb.data() + size_t(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// Compares exactly, with no tolerance, and covers the image area but not the padding around it.
void ExpectMatchesReference(const JpegTest::TResult& r, const TReference& ref)
{
  for (int y = 0; y < ref.height; ++y)
    for (int x = 0; x < ref.width; ++x)
    {
      const unsigned char* p = &ref.rgb[(size_t(y) * ref.width + x) * 3];
      ASSERT_EQ(r.At(x, y).value, TColor32(p[0], p[1], p[2], 255).value) << x << "," << y;
    }
}

TEST_F(JpegTest, ColourImageFillsTheTopLeftOfAZeroedSquareAsOpaqueBgra)
{
  TJpegSpec spec;
  spec.width = 300;
  spec.height = 200;
  spec.sample = Blocks;
  Mem("photos/blocks.jpg", WriteJpeg(spec));

  TResult r;
  // The spelling differs in case from the stored name, so the load also depends on lookup ignoring
  // case.
  Load("Photos/Blocks.JPG", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
  // The side is the larger dimension rounded up to a power of two: 300 gives 512.
  EXPECT_EQ(r.side, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
    {
      TColor32 p = r.At(x, y);
      if (x >= 300 || y >= 200)
      {
        ASSERT_EQ(p.value, 0u) << x << "," << y;
        continue;
      }
      ASSERT_EQ(p.Alpha(), 255);
      // Away from block edges the colour is flat.
      if (x % 32 > 2 && x % 32 < 29 && y % 32 > 2 && y % 32 < 29)
      {
        ASSERT_NEAR(p.Red(), Blocks(x, y, 0), 3) << x << "," << y;
        ASSERT_NEAR(p.Green(), Blocks(x, y, 1), 3) << x << "," << y;
        ASSERT_NEAR(p.Blue(), Blocks(x, y, 2), 3) << x << "," << y;
      }
    }
}

TEST_F(JpegTest, PixelsAreTheFloatingPointDecodeOfTheLibrary)
{
  TJpegSpec spec;
  spec.width = 45;
  spec.height = 37;
  spec.quality = 75;
  spec.sample = Noise;
  std::string bytes = WriteJpeg(spec);
  TReference floating = Reference(bytes, JDCT_FLOAT);
  TReference integer = Reference(bytes, JDCT_ISLOW);
  // If both transforms gave the same bytes for this image, the comparisons below would pass
  // whichever one the decoder used.
  ASSERT_NE(floating.rgb, integer.rgb) << "the image must tell the two transforms apart";

  for (bool progressive : {false, true})
  {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    spec.progressive = progressive;
    bytes = WriteJpeg(spec);
    Mem("noise.jpg", bytes);
    TResult r;
    Load("noise.jpg", &r);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.side, 64);
    ExpectMatchesReference(r, Reference(bytes, JDCT_FLOAT));
  }
}

TEST_F(JpegTest, GreyImagesComeOutGreyAndOpaque)
{
  TJpegSpec spec;
  spec.width = 17;
  spec.height = 3;
  spec.components = 1;
  // The brightest column is 16 * 15 = 240, so the ramp stays within a byte.
  spec.sample = [](int x, int, int) { return unsigned(x * 15); };
  Mem("grey.jpg", WriteJpeg(spec));
  TResult r;
  Load("grey.jpg", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.side, 32);
  for (int x = 0; x < 17; ++x)
  {
    TColor32 p = r.At(x, 1);
    EXPECT_EQ(p.Red(), p.Green());
    EXPECT_EQ(p.Green(), p.Blue());
    EXPECT_NEAR(p.Red(), x * 15, 3);
    EXPECT_EQ(p.Alpha(), 255);
  }
  // Column 17 is the first one past the image and belongs to the zeroed padding.
  EXPECT_EQ(r.At(17, 1).value, 0u);
}

TEST_F(JpegTest, OnePixelImageHasSideOne)
{
  TJpegSpec spec;
  spec.sample = [](int, int, int c) { return unsigned(c == 0 ? 255 : 0); };
  Mem("dot.jpg", WriteJpeg(spec));
  TResult r;
  Load("dot.jpg", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(r.width, 1);
  EXPECT_GT(r.At(0, 0).Red(), 240);
  EXPECT_EQ(r.At(0, 0).Alpha(), 255);
}

TEST_F(JpegTest, AFileCutShortDecodesTheLinesThatAreThere)
{
  TJpegSpec spec;
  spec.width = 64;
  spec.height = 128;
  spec.sample = Blocks;
  std::string whole = WriteJpeg(spec);
  size_t sos = imagewriter::FindMarker(whole, 0xDA);
  ASSERT_NE(sos, std::string::npos);
  // The headers stay whole and the cut falls halfway from the scan marker to the end: with the
  // marker at 600 in 1000 bytes, 800 are kept.
  std::string cut = whole.substr(0, sos + (whole.size() - sos) / 2);
  Mem("cut.jpg", cut);

  TResult r;
  std::string log;
  Load("cut.jpg", &r, &log);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.height, 128);
  // This is a libjpeg warning rather than an error, which is why the load still succeeds and
  // reports the full height.
  EXPECT_NE(log.find("Premature end of JPEG file"), std::string::npos) << log;
  // The first rows are intact.
  TReference ref = Reference(whole, JDCT_FLOAT);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
    {
      const unsigned char* p = &ref.rgb[(size_t(y) * 64 + x) * 3];
      ASSERT_EQ(r.At(x, y).value, TColor32(p[0], p[1], p[2], 255).value) << x << "," << y;
    }
}

// None of these may end the process: each one fails, logs and leaves no buffer.
TEST_F(JpegTest, UndecodableFilesFailAndTheProcessGoesOn)
{
  TJpegSpec spec;
  spec.width = 32;
  spec.height = 32;
  spec.sample = Blocks;
  std::string good = WriteJpeg(spec);
  size_t sof = imagewriter::FindMarker(good, 0xC0);
  size_t sos = imagewriter::FindMarker(good, 0xDA);
  ASSERT_NE(sof, std::string::npos);

  std::string badComponents = good;
  // Counted from the marker's 0xFF byte, two marker bytes and two length bytes come first.
  // Precision is then at +4, height at +5, width at +7 and the component count at +9.
  badComponents[sof + 9] = char(7);  // component count
  std::string badPrecision = good;
  badPrecision[sof + 4] = char(12);
  std::string zeroWidth = imagewriter::PatchJpegSize(good, 0, 32);

  // Each message is a part of the log that must appear. The oversize cases include 8x16385, where
  // the height alone is too large, and 65000x65000, whose 16,900,000,000 bytes at four per pixel
  // do not fit in 32 bits.
  struct
  {
    const char* label;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "Empty input file"},
      {"not a JPEG", "GIF89a and then some more bytes", "Not a JPEG file"},
      {"start marker only", "\xFF\xD8", "EzJpegLoadImage: bad.jpg:"},
      {"cut inside the headers", good.substr(0, sof + 4), "EzJpegLoadImage: bad.jpg:"},
      {"cut before the scan", good.substr(0, sos), "EzJpegLoadImage: bad.jpg:"},
      {"bad component count", badComponents, "EzJpegLoadImage: bad.jpg:"},
      {"12-bit samples", badPrecision, "EzJpegLoadImage: bad.jpg:"},
      {"zero width", zeroWidth, "EzJpegLoadImage: bad.jpg:"},
      {"oversize width", imagewriter::PatchJpegSize(good, 16385, 32), "too large"},
      {"oversize height", imagewriter::PatchJpegSize(good, 8, 16385), "too large"},
      {"huge", imagewriter::PatchJpegSize(good, 65000, 65000), "too large"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.label);
    Mem("bad.jpg", c.bytes);
    TResult r;
    r.pixels = reinterpret_cast<unsigned char*>(1);  // must be overwritten, not freed
    std::string log;
    Load("bad.jpg", &r, &log);
    EXPECT_FALSE(r.ok);
    // Were the pointer still 1 here, the destructor of r would pass it to EzJpegFreeImage.
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
  }

  // The decoder is still sound afterwards.
  Mem("good.jpg", good);
  TResult r;
  Load("good.jpg", &r);
  EXPECT_TRUE(r.ok);
}

// A JPEG of a few hundred bytes whose header claims 16000x16000 would make a buffer of
// 1 GiB and be decoded as grey: it is refused from the header.
TEST_F(JpegTest, ImageBombIsRefusedFromItsHeader)
{
  imagewriter::TJpegSpec spec;
  spec.width = 16;
  spec.height = 16;
  spec.sample = [](int, int, int) { return 128u; };
  // Only the size in the header changes; the compressed data still describes 16x16 pixels.
  std::string bomb = imagewriter::PatchJpegSize(imagewriter::WriteJpeg(spec), 16000, 16000);
  ASSERT_LT(bomb.size(), 1000u);
  Mem("bomb.jpg", bomb);
  TResult r;
  std::string log;
  Load("bomb.jpg", &r, &log);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.pixels, nullptr);
  EXPECT_NE(log.find("EzJpegLoadImage: bomb.jpg: 16000x16000 is too large (at most 8192x8192)"),
            std::string::npos)
      << log;

  // The caller's own limit.
  Mem("wide.jpg", imagewriter::WriteJpeg(spec));
  unsigned char* pixels = nullptr;
  int w = 0, h = 0, side = 0;
  testing::internal::CaptureStderr();
  // The last argument sets the largest accepted dimension, and the limit is inclusive: 16x16 is
  // refused at 8 and accepted at 16. Load has no such parameter, so the decoder is called
  // directly.
  EXPECT_FALSE(EzJpegLoadImage("wide.jpg", &pixels, &w, &h, &side, 8));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("wide.jpg: 16x16 is too large (at most 8x8)"), std::string::npos) << log;
  ASSERT_TRUE(EzJpegLoadImage("wide.jpg", &pixels, &w, &h, &side, 16));
  EzJpegFreeImage(pixels);
}

TEST_F(JpegTest, MissingFilesFailQuietly)
{
  TResult r;
  std::string log;
  Load("photos/none.jpg", &r, &log);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.pixels, nullptr);
  // A name that cannot be opened prints nothing, unlike a file that opens but cannot be decoded.
  EXPECT_EQ(log, "");
}

TEST_F(JpegTest, DiskFilesAreReadInBlocks)
{
  // Larger than several input blocks, so refills and skips cross block ends.
  TJpegSpec spec;
  spec.width = 200;
  spec.height = 150;
  spec.quality = 95;
  spec.sample = Noise;
  // With blocks of 4096 bytes, a run of 10000 crosses at least two block ends, so one skip must
  // carry on through several refills.
  spec.skipped = std::string(10000, 'k');
  std::string bytes = WriteJpeg(spec);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  Put("assets/photos/noise.jpg", bytes);
  // The scan has to follow the Put, and the load then names the file without its assets/ prefix.
  TFile::ScanForResources();
  TResult r;
  Load("photos/noise.jpg", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.side, 256);
  ExpectMatchesReference(r, Reference(bytes, JDCT_FLOAT));
}

}  // namespace
