/*
 * Checks PNG decoding from end to end: a TPngSpec describes a picture, WritePng turns it into
 * bytes, Mem or Put stores them under a name, and EzPngLoadImage reads that name back. A good
 * decode yields a power-of-two square of four-byte pixels with the picture at its top left, which
 * the tests compare with values computed from the same sample functions. The failure tests cut,
 * corrupt or patch the bytes and expect false, a null buffer and, where the file exists, a line on
 * stderr. Results travel in a TResult, which owns the decoded buffer.
 */
#include <cmath>
#include <cstring>
#include <list>

#include "core/base/color.h"
#include "core/gfx/imagedecoder.h"
#include "../imagewriter.h"
#include "../vfsfixture.h"

namespace {

using imagewriter::TPngSpec;
using imagewriter::WritePng;

class PngTest : public VfsTest
{
protected:
  // The destructor frees the buffer even when an ASSERT leaves the test early. Hand it on by
  // pointer, as Load does, since a copy would free the same buffer a second time.
  struct TResult
  {
    bool ok = false;
    unsigned char* pixels = nullptr;
    // These starting values, and the 1 in color, differ from what a good decode gives, so an
    // output that was never written shows up.
    int width = -1, height = -1, side = -1, alpha = -1;
    unsigned long color = 1;

    ~TResult() { EzPngFreeImage(pixels); }
    // Rows are side pixels apart, not width: in a 300x200 picture with side 512, pixel (0, 1) is
    // element 512. Call it only after a successful load, as pixels is null otherwise.
    TColor32 At(int x, int y) const
    {
      return reinterpret_cast<const TColor32*>(pixels)[size_t(y) * side + x];
    }
  };

  // Passes the pointer already in r without clearing it, so a second Load into the same result
  // hands the earlier buffer to the decoder. It gives no size limit; a test that needs one calls
  // EzPngLoadImage itself.
  static void Load(const char* name, TResult* r)
  {
    r->ok = EzPngLoadImage(name, &r->pixels, &r->width, &r->height, &r->side, &r->color,
                           &r->alpha);
  }
};

// Channels lie 50 apart modulo 256, so swapped channels never compare equal. Pattern(1, 2, 1) is 7
// + 26 + 50 = 83.
unsigned Pattern(int x, int y, int c)
{
  return unsigned((x * 7 + y * 13 + c * 50) & 0xff);
}

TEST_F(PngTest, RgbImageFillsTheTopLeftOfAZeroedPowerOfTwoSquare)
{
  TPngSpec spec;
  spec.width = 300;
  spec.height = 200;
  spec.sample = Pattern;
  Mem("images/wide.png", WritePng(spec));

  TResult r;
  // The letter case differs from the name given to Mem, so this loads only if names are matched
  // without regard to case.
  Load("Images/Wide.PNG", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
  EXPECT_EQ(r.side, 512);
  EXPECT_EQ(r.alpha, 0);
  EXPECT_EQ(r.color, 0u);
  // Walks the whole square, not just the picture, so that stray writes into the padding are found
  // too.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
    {
      TColor32 p = r.At(x, y);
      if (x < 300 && y < 200)
      {
        ASSERT_EQ(p.value, TColor32(Pattern(x, y, 0), Pattern(x, y, 1), Pattern(x, y, 2), 255).value)
            << x << "," << y;
        // Memory order B, G, R, A.
        const unsigned char* b = r.pixels + (size_t(y) * 512 + x) * 4;
        ASSERT_EQ(b[0], Pattern(x, y, 2));
        ASSERT_EQ(b[2], Pattern(x, y, 0));
      }
      else
        ASSERT_EQ(p.value, 0u) << "spare room must be transparent black at " << x << "," << y;
    }
}

TEST_F(PngTest, SidesArePowersOfTwoOfTheLargerDimension)
{
  // The larger dimension decides, whichever it is: 1x5 rounds 5 up to 8. An exact power stays, so
  // 64 gives 64 while 65 jumps to 128.
  struct
  {
    int w, h, side;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 4}, {1, 5, 8}, {64, 64, 64}, {65, 2, 128}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    TPngSpec spec;
    spec.width = c.w;
    spec.height = c.h;
    spec.sample = Pattern;
    Mem("s.png", WritePng(spec));
    TResult r;
    Load("s.png", &r);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.side, c.side);
  }
}

// Every colour type, depth and transparency form comes out as B, G, R, A bytes.
TEST_F(PngTest, EveryFormatDecodesToBgra)
{
  // The three ramps run in different directions and steps, so a wrong index or swapped channel
  // shows: entry 3 is (48, 207, 9).
  std::vector<png_color> palette;
  for (int i = 0; i < 16; ++i)
    palette.push_back(png_color{png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 3)});
  auto paletteRgba = [&](unsigned index, unsigned alpha) {
    const png_color& p = palette[index];
    return TColor32(p.red, p.green, p.blue, alpha);
  };
  auto grey = [](unsigned g) { return TColor32(g, g, g, 255); };

  // Pairs a picture to write with the colour expected at each pixel inside it; the padding is
  // checked separately in the loop below.
  struct TCase
  {
    const char* label;
    TPngSpec spec;
    int hasAlpha;
    std::function<TColor32(int x, int y)> expect;
  };
  std::vector<TCase> cases;
  // The width of 13 makes rows end inside a byte at low depths: at 1 bit a row takes 13 bits, so
  // the second byte has 3 unused bits. The case is copied into the list, so a palette or colour
  // key has to be set afterwards through cases.back().
  auto add = [&](const char* label, int type, int depth, imagewriter::TSampleFunc sample,
                 int hasAlpha, std::function<TColor32(int, int)> expect) {
    TCase c;
    c.label = label;
    c.spec.width = 13;
    c.spec.height = 9;
    c.spec.colorType = type;
    c.spec.bitDepth = depth;
    c.spec.sample = sample;
    c.hasAlpha = hasAlpha;
    c.expect = expect;
    cases.push_back(c);
  };

  add("grey 8", PNG_COLOR_TYPE_GRAY, 8, Pattern, 0,
      [&](int x, int y) { return grey(Pattern(x, y, 0)); });
  add("grey 1", PNG_COLOR_TYPE_GRAY, 1, [](int x, int y, int) { return unsigned((x + y) & 1); }, 0,
      [&](int x, int y) { return grey((x + y) & 1 ? 255 : 0); });
  // Two-bit samples spread over the full byte range in steps of 85, so 3 becomes 255.
  add("grey 2", PNG_COLOR_TYPE_GRAY, 2, [](int x, int y, int) { return unsigned((x + y) % 4); }, 0,
      [&](int x, int y) { return grey(((x + y) % 4) * 85); });
  // x reaches 12, which fits in four bits. Steps of 17 map 15 to 255, so 12 becomes 204.
  add("grey 4", PNG_COLOR_TYPE_GRAY, 4, [](int x, int, int) { return unsigned(x); }, 0,
      [&](int x, int) { return grey(x * 17); });
  // Multiplying by 257 puts the same byte in both halves: 83 becomes 0x5353. Dropping the low byte
  // or rounding therefore gives the same 83.
  add("grey 16", PNG_COLOR_TYPE_GRAY, 16, [](int x, int y, int c) { return Pattern(x, y, c) * 257; },
      0, [&](int x, int y) { return grey(Pattern(x, y, 0)); });
  add("grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, Pattern, 1, [&](int x, int y) {
    return grey(Pattern(x, y, 0)).SetAlpha(uint8_t(Pattern(x, y, 1)));
  });
  add("rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, Pattern, 1, [&](int x, int y) {
    return TColor32(Pattern(x, y, 0), Pattern(x, y, 1), Pattern(x, y, 2), Pattern(x, y, 3));
  });
  add("rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16,
      [](int x, int y, int c) { return Pattern(x, y, c) * 257; }, 1, [&](int x, int y) {
        return TColor32(Pattern(x, y, 0), Pattern(x, y, 1), Pattern(x, y, 2), Pattern(x, y, 3));
      });
  add("palette 8", PNG_COLOR_TYPE_PALETTE, 8, [](int x, int y, int) { return unsigned((x + y) % 16); },
      0, [&](int x, int y) { return paletteRgba((x + y) % 16, 255); });
  cases.back().spec.palette = palette;
  add("palette 4 with tRNS", PNG_COLOR_TYPE_PALETTE, 4,
      [](int x, int y, int) { return unsigned((x * 3 + y) % 16); }, 1, [&](int x, int y) {
        unsigned i = (x * 3 + y) % 16;
        return paletteRgba(i, i < 4 ? i * 60 : 255);
      });
  cases.back().spec.palette = palette;
  // Only the first four entries get an alpha; by the PNG standard the rest are opaque. Index 3
  // expects 180 and index 5 expects 255.
  cases.back().spec.paletteAlpha = {0, 60, 120, 180};
  add("palette 2", PNG_COLOR_TYPE_PALETTE, 2, [](int x, int, int) { return unsigned(x % 4); }, 0,
      [&](int x, int) { return paletteRgba(x % 4, 255); });
  // Two-bit indices reach only entries 0 to 3, and a PNG palette may not hold more entries than
  // its depth can address.
  cases.back().spec.palette = std::vector<png_color>(palette.begin(), palette.begin() + 4);
  // A colour key gives the keyed pixels alpha 0, but only palettes and alpha channels
  // count as having alpha.
  add("rgb with colour key", PNG_COLOR_TYPE_RGB, 8, [](int x, int, int c) { return x == 2 ? 9u : unsigned(c * 40); },
      0, [&](int x, int) { return x == 2 ? TColor32(9, 9, 9, 0) : TColor32(0, 40, 80, 255); });
  // Column 2 has 9 in all three channels and matches the key. The other columns are (0, 40, 80)
  // and stay opaque; the keyed pixels keep their colour and lose only their alpha.
  cases.back().spec.colorKey = true;
  cases.back().spec.key.red = cases.back().spec.key.green = cases.back().spec.key.blue = 9;

  // Interlacing changes the order of pixels in the file but not the picture, so both rounds share
  // the same expectations.
  for (bool interlaced : {false, true})
    for (TCase& c : cases)
    {
      SCOPED_TRACE(testing::Message() << c.label << (interlaced ? " interlaced" : ""));
      c.spec.interlaced = interlaced;
      std::string bytes = WritePng(c.spec);
      ASSERT_FALSE(bytes.empty());
      Mem("f.png", bytes);
      TResult r;
      Load("f.png", &r);
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.width, 13);
      EXPECT_EQ(r.height, 9);
      EXPECT_EQ(r.side, 16);
      EXPECT_EQ(r.alpha, c.hasAlpha);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
          TColor32 want = x < 13 && y < 9 ? c.expect(x, y) : TColor32(0u);
          ASSERT_EQ(r.At(x, y).value, want.value) << x << "," << y;
        }
    }
}

TEST_F(PngTest, FileGammaIsCorrectedForTheScreen)
{
  TPngSpec spec;
  spec.width = 4;
  spec.colorType = PNG_COLOR_TYPE_GRAY;
  // Gives the four greys 0, 85, 170 and 255, whose ends no gamma curve moves.
  spec.sample = [](int x, int, int) { return unsigned(x * 85); };

  // A file gamma matching the screen leaves the samples alone.
  spec.gamma = 1 / 2.2;
  Mem("g1.png", WritePng(spec));
  TResult same;
  Load("g1.png", &same);
  ASSERT_TRUE(same.ok);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(same.At(x, 0).Red(), x * 85);

  // Linear samples are brightened for a 2.2 screen.
  spec.gamma = 1.0;
  Mem("g2.png", WritePng(spec));
  TResult linear;
  Load("g2.png", &linear);
  ASSERT_TRUE(linear.ok);
  for (int x = 0; x < 4; ++x)
  {
    // For x = 1 the sample 85 is a third of full scale, and 255 * (1/3)^(1/2.2) is about 154.8.
    // The tolerance of 1 below allows for rounding to a byte.
    double want = 255 * std::pow(x * 85 / 255.0, 1 / 2.2);
    EXPECT_NEAR(linear.At(x, 0).Red(), want, 1.0) << x;
    EXPECT_EQ(linear.At(x, 0).Alpha(), 255);
  }
}

TEST_F(PngTest, DiskFilesDecodeThroughTheResourceMap)
{
  TPngSpec spec;
  spec.width = 5;
  spec.height = 3;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.sample = Pattern;
  Put("assets/images/Disk.png", WritePng(spec));
  // Has to follow Put, so that the scan finds the file. The load then uses a name without the
  // "assets/" prefix and in lower case.
  TFile::ScanForResources();
  TResult r;
  Load("images/disk.png", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.side, 8);
  EXPECT_EQ(r.alpha, 1);
  // The last pixel of the 5x3 picture. Its alpha is 28 + 26 + 150 = 204, and the colour channels
  // must not have been multiplied by it.
  EXPECT_EQ(r.At(4, 2).value,
            TColor32(Pattern(4, 2, 0), Pattern(4, 2, 1), Pattern(4, 2, 2), Pattern(4, 2, 3)).value);
}

TEST_F(PngTest, MissingAndForeignFilesFailWithoutABuffer)
{
  TResult missing;
  Load("images/none.png", &missing);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.pixels, nullptr);

  Mem("text.png", "this is not a PNG file at all");
  // The first four bytes of the eight-byte PNG signature: a right beginning is not enough.
  Mem("short.png", "\x89PNG");
  Mem("empty.png", "");
  for (const char* name : {"text.png", "short.png", "empty.png"})
  {
    SCOPED_TRACE(name);
    TResult r;
    // Only one stderr capture can be open at a time, so it is closed by GetCapturedStderr before
    // the checks and before the next name.
    testing::internal::CaptureStderr();
    Load(name, &r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find("not a PNG file"), std::string::npos) << log;
  }
}

TEST_F(PngTest, AnEarlierBufferIsFreedBeforeDecoding)
{
  TPngSpec spec;
  spec.sample = Pattern;
  Mem("a.png", WritePng(spec));
  TResult r;
  Load("a.png", &r);
  ASSERT_TRUE(r.ok);
  // Reusing the pointer hands the old buffer back; a failure leaves null behind.
  Load("a.png", &r);
  ASSERT_TRUE(r.ok);
  ASSERT_NE(r.pixels, nullptr);
  // The old buffer has to be given up even though no new file is found. A stale pointer left in r
  // would be freed again by its destructor.
  Load("missing.png", &r);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.pixels, nullptr);
}

TEST_F(PngTest, TruncatedFilesLogAndFail)
{
  TPngSpec spec;
  spec.width = 40;
  spec.height = 30;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.sample = Pattern;
  std::string whole = WritePng(spec);
  // FindChunk gives the offset of the chunk's four-byte length field; the type follows at +4 and
  // the data at +8.
  size_t idat = imagewriter::FindChunk(whole, "IDAT");
  size_t iend = imagewriter::FindChunk(whole, "IEND");
  ASSERT_NE(idat, std::string::npos);
  // The signature takes 8 bytes and the IHDR chunk 25, so 8, 12, 20 and 32 end after the
  // signature, after the length, inside the header data and one byte before its end. Cutting at
  // iend leaves the image data whole and must still fail, as must losing the very last byte.
  for (size_t cut : {size_t(8), size_t(12), size_t(20), size_t(32), idat, idat + 10,
                     (idat + iend) / 2, iend - 1, iend, whole.size() - 1})
  {
    SCOPED_TRACE(cut);
    Mem("cut.png", whole.substr(0, cut));
    TResult r;
    testing::internal::CaptureStderr();
    Load("cut.png", &r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find("EzPngLoadImage: cut.png:"), std::string::npos) << log;
  }
}

TEST_F(PngTest, CorruptDataLogsAndFails)
{
  TPngSpec spec;
  spec.width = 40;
  spec.height = 30;
  spec.sample = Pattern;
  std::string whole = WritePng(spec);
  size_t idat = imagewriter::FindChunk(whole, "IDAT");
  size_t ihdr = imagewriter::FindChunk(whole, "IHDR");
  // The length is big-endian over four bytes. The two low ones are enough while the chunk stays
  // below 65536 bytes, as it does for a 40x30 picture.
  size_t idatLength = size_t(uint8_t(whole[idat + 2])) << 8 | uint8_t(whole[idat + 3]);
  // IHDR holds 13 bytes of data, so its checksum starts at +8 + 13, and the colour type is the
  // tenth data byte, at +8 + 9.
  struct
  {
    const char* label;
    size_t at;
  } flips[] = {{"IHDR checksum", ihdr + 8 + 13}, {"IHDR colour type", ihdr + 8 + 9},
               {"IDAT type", idat + 4},         {"IDAT data", idat + 8 + 5},
               {"IDAT checksum", idat + 8 + idatLength}};
  for (const auto& f : flips)
  {
    SCOPED_TRACE(f.label);
    std::string bad = whole;
    // Exclusive or with a nonzero value is certain to change the byte, and exactly one byte
    // differs from the good file.
    bad[f.at] = char(bad[f.at] ^ 0x5a);
    Mem("bad.png", bad);
    TResult r;
    testing::internal::CaptureStderr();
    Load("bad.png", &r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find("EzPngLoadImage: bad.png:"), std::string::npos) << log;
  }
}

TEST_F(PngTest, OversizeHeadersAreRefusedBeforeAllocation)
{
  TPngSpec spec;
  spec.sample = Pattern;
  std::string one = WritePng(spec);
  // Only the header claims these sizes. They also probe overflow: 0x7fffffff rounds up to a side
  // of 2^31, whose square times 4 is 2^64 and wraps to 0 in 64 bits, and 65536 x 65536 pixels wrap
  // to 0 in 32 bits.
  struct
  {
    uint32_t w, h;
  } sizes[] = {{16385, 1}, {1, 16385}, {0x7fffffffu, 0x7fffffffu}, {65536, 65536}};
  for (const auto& s : sizes)
  {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Mem("big.png", imagewriter::PatchPngSize(one, s.w, s.h));
    TResult r;
    testing::internal::CaptureStderr();
    Load("big.png", &r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find("big.png"), std::string::npos) << log;
  }
  int side = 0;
  size_t bytes = 0;
  EXPECT_TRUE(ImageBufferSide(kMaxImageSide, 1, &side, &bytes));
  EXPECT_EQ(side, kMaxImageSide);
  // The cast comes first so that the whole product is computed in size_t rather than int.
  EXPECT_EQ(bytes, size_t(kMaxImageSide) * kMaxImageSide * 4);
  EXPECT_TRUE(ImageBufferSide(1, 1, &side, &bytes));
  EXPECT_EQ(side, 1);
  EXPECT_EQ(bytes, 4u);
  // One past the limit, zero and negative sides are each refused, even when the other side is
  // fine.
  EXPECT_FALSE(ImageBufferSide(kMaxImageSide + 1, 16, &side, &bytes));
  EXPECT_FALSE(ImageBufferSide(0, 16, &side, &bytes));
  EXPECT_FALSE(ImageBufferSide(16, -1, &side, &bytes));
}

// A few bytes of header can claim a picture of a gigabyte: it is refused from the header
// with a line naming the file and the sizes, before any of it is decoded.
TEST_F(PngTest, ImageBombsAreRefusedFromTheirHeader)
{
  TPngSpec spec;
  spec.colorType = PNG_COLOR_TYPE_GRAY;
  spec.sample = Pattern;
  std::string one = WritePng(spec);
  // The last case passes a limit of its own, smaller than kMaxImageSide, and the message must
  // quote that limit.
  struct
  {
    uint32_t w, h;
    int maxSide;
    const char* logged;
  } cases[] = {
      {16384, 16384, kMaxImageSide, "bomb.png: 16384x16384 is too large (at most 8192x8192)"},
      {8193, 1, kMaxImageSide, "bomb.png: 8193x1 is too large (at most 8192x8192)"},
      {1, 2048, 1024, "bomb.png: 1x2048 is too large (at most 1024x1024)"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.logged);
    Mem("bomb.png", imagewriter::PatchPngSize(one, c.w, c.h));
    TResult r;
    testing::internal::CaptureStderr();
    r.ok = EzPngLoadImage("bomb.png", &r.pixels, &r.width, &r.height, &r.side, &r.color, &r.alpha,
                          c.maxSide);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // The first newline is also the last character, so exactly one line was logged. The find above
    // rules out an empty log, for which both sides here would be npos.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
  }
  // Up to the limit the picture decodes.
  spec.width = 1024;
  Mem("edge.png", WritePng(spec));
  TResult r;
  // The limit is inclusive: a width of 1024 passes a limit of 1024.
  r.ok = EzPngLoadImage("edge.png", &r.pixels, &r.width, &r.height, &r.side, &r.color, &r.alpha, 1024);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.side, 1024);
}

// The largest side still decodes; the 1 GiB square is zeroed by the allocator, so only
// the pages written and read here are touched.
TEST_F(PngTest, TheLargestSideStillDecodes)
{
  TPngSpec spec;
  spec.width = kMaxImageSide;
  spec.height = 1;
  spec.colorType = PNG_COLOR_TYPE_GRAY;
  spec.sample = [](int x, int, int) { return unsigned(x & 0xff); };
  Mem("line.png", WritePng(spec));
  TResult r;
  Load("line.png", &r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.side, kMaxImageSide);
  // The last column is 255 because kMaxImageSide is a multiple of 256; column 300 below wraps to
  // 300 - 256 = 44.
  EXPECT_EQ(r.At(kMaxImageSide - 1, 0).value, TColor32(255, 255, 255, 255).value);
  EXPECT_EQ(r.At(300, 0).value, TColor32(44, 44, 44, 255).value);
  // The picture is one row high, so row 1 is already padding.
  EXPECT_EQ(r.At(0, 1).value, 0u);
  EXPECT_EQ(r.At(kMaxImageSide - 1, kMaxImageSide - 1).value, 0u);
}

}  // namespace
