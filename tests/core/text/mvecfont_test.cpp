/*
 * Fonts built in memory, the built-in font and the sample font files are loaded into TMvecFont and
 * asked for glyph indices, metrics and outlines. A lookup runs from character code to index with
 * GetGlyphIndex, and that index then goes to the glyph getters. Damaged images must still give a
 * usable object: records that are not whole are dropped, and outlines that do not end inside the
 * image become empty ones. The metric tests check how reference letters set the line box and how
 * glyphs outside it are squeezed.
 */
#include "core/text/mvecfont.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/text/defaultfont.h"
#include "../mvectestfont.h"

using namespace mvectest;

namespace {

// The font gets its own heap copy, so a test may go on changing or reusing the image. The caller
// owns the returned font.
TMvecFont* Make(const TBytes& image)
{
  return new TMvecFont(Copy(image), image.size());
}

// A file that cannot be opened gives an empty result, not an error, so callers must check the
// size.
TBytes ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(MvecFont, BuiltinFontCoversItsCodes)
{
  TMvecFont font(Copy(TBytes(kDefaultFont, kDefaultFont + kDefaultFontSize)), kDefaultFontSize);
  EXPECT_EQ(font.GetGlyphCount(), 468);
  int space = font.GetGlyphIndex(32);
  ASSERT_GE(space, 0);
  // A first byte of 8 is the end command: the space has a glyph but draws nothing.
  EXPECT_EQ(font.GetGlyphData(space)[0], 8);
  int a = font.GetGlyphIndex(65);
  ASSERT_GE(a, 0);
  EXPECT_EQ(font.GetGlyphData(a)[0], 2);  // left fill to colour 1
  EXPECT_EQ(font.GetGlyphData(a)[1], 1);
  EXPECT_GT(font.GetGlyphAdvance(a), 0);
  EXPECT_EQ(font.GetGlyphIndex(0x263A), -1);
  const unsigned long ranges[][2] = {{32, 126},   {161, 255},   {710, 710},   {732, 732},
                                     {8206, 8231}, {8234, 8303}, {8352, 8399}, {8448, 8579}};
  int found = 0;
  for (auto& r : ranges)
    for (unsigned long c = r[0]; c <= r[1]; ++c) found += font.GetGlyphIndex(c) >= 0;
  // The ranges hold 95 + 95 + 1 + 1 + 26 + 70 + 48 + 132 = 468 codes, the same as the glyph count,
  // so each listed code must be found.
  EXPECT_EQ(found, 468);
  EXPECT_EQ(font.GetGlyphIndex(127), -1);
  EXPECT_EQ(font.GetGlyphIndex(160), -1);
  EXPECT_GT(font.GetAscent(), 0);
  EXPECT_GT(font.GetDescent(), 0);
  EXPECT_FLOAT_EQ(font.GetLinePercent(), 0.8f);
  EXPECT_FALSE(font.GetForceBold());
  EXPECT_EQ(font.GetBoldScale(), 1.0f);
}

TEST(MvecFont, LookupsOutsideTheFont)
{
  std::unique_ptr<TMvecFont> font(Make(MonoFont('A', 'Z')));
  int n = font->GetGlyphCount();
  EXPECT_EQ(n, 26);
  // -1 is what GetGlyphIndex returns for a missing code, and n is one past the last glyph. Both
  // may go straight to the getters, which answer 0, a neutral scale of 1, or a null outline.
  EXPECT_EQ(font->GetGlyphAdvance(-1), 0);
  EXPECT_EQ(font->GetGlyphAdvance(n), 0);
  EXPECT_EQ(font->GetGlyphMinX(n), 0);
  EXPECT_EQ(font->GetGlyphMaxX(-1), 0);
  EXPECT_EQ(font->GetGlyphScaleY(n), 1);
  EXPECT_EQ(font->GetGlyphData(n), nullptr);
  EXPECT_EQ(font->GetGlyphData(-1), nullptr);
  EXPECT_EQ(font->GetGlyphIndex('A'), 0);
  EXPECT_EQ(font->GetGlyphIndex('Z'), 25);
  // Indices follow code order: 'M' is 77 and the font starts at 65, so its index is 12.
  EXPECT_EQ(font->GetGlyphIndex('M'), 12);
  EXPECT_EQ(font->GetGlyphIndex('a'), -1);
  EXPECT_EQ(font->GetGlyphIndex(0xFFFFFFFFul), -1);
  EXPECT_FLOAT_EQ(font->GetGlyphAdvance(0), 10);
  EXPECT_FLOAT_EQ(font->GetGlyphMaxX(0), 10);
}

TEST(MvecFont, MetricsAndLeading)
{
  // 'W' reaches 10 above the baseline, 'g' 2 below; '_' deeper is ignored.
  std::vector<TGlyph> glyphs = {
      {'W', 0, 10, -10, 0, 10, TProgram().End()},
      {'_', 0, 10, 0, 5, 10, TProgram().End()},
      {'g', 0, 10, -6, 2, 10, TProgram().End()},
      {300, 0, 10, 0, 9, 10, TProgram().End()},
  };
  // BuildFont writes records in the order given, so the sort keeps the codes ascending even if the
  // list above is rearranged.
  std::sort(glyphs.begin(), glyphs.end(), [](const TGlyph& a, const TGlyph& b) { return a.code < b.code; });
  std::unique_ptr<TMvecFont> font(Make(BuildFont(glyphs)));
  EXPECT_FLOAT_EQ(font->GetAscent(), 10);
  EXPECT_FLOAT_EQ(font->GetDescent(), 2);
  // The leading extends the line box: 10 + 2.25 = 12.25 is the limit above the baseline, and 2 +
  // 0.75 = 2.75 the limit below.
  EXPECT_FLOAT_EQ(font->GetLeading(true), 2.25f);
  EXPECT_FLOAT_EQ(font->GetLeading(false), 0.75f);
  // Code 300 reaches 9 below against a bottom limit of 2.75.
  EXPECT_NEAR(font->GetGlyphScaleY(font->GetGlyphIndex(300)), 2.75f / 9, 1e-5);
  // 'W' reaches 10, inside the limit of 12.25, and keeps its full height.
  EXPECT_EQ(font->GetGlyphScaleY(font->GetGlyphIndex('W')), 1);
}

TEST(MvecFont, TallGlyphIsSqueezedIntoTheLineBox)
{
  // Ascent 10, descent 2: top limit 12.25; a glyph 1.5 times that high gets 1/1.5.
  std::vector<TGlyph> glyphs = {
      {'W', 0, 10, -10, 0, 10, TProgram().End()},
      {'g', 0, 10, -6, 2, 10, TProgram().End()},
      {500, 0, 10, -12.25f * 1.5f, 0, 10, TProgram().End()},
  };
  std::unique_ptr<TMvecFont> font(Make(BuildFont(glyphs)));
  // Index 2 is the third record, code 500. It reaches 18.375, and 12.25 / 18.375 is 1 / 1.5.
  EXPECT_NEAR(font->GetGlyphScaleY(2), 1 / 1.5f, 1e-3);
}

TEST(MvecFont, ImagesThatAreNoFont)
{
  TBytes other = MonoFont();
  other[3] = '3';
  // A wrong last signature byte, an image shorter than the signature, and no bytes at all.
  const TBytes cases[] = {other, TBytes{'M', 'V', 'C'}, TBytes()};
  for (const TBytes& image : cases)
  {
    // Capturing keeps any messages out of the test output; their text is not checked.
    testing::internal::CaptureStderr();
    std::unique_ptr<TMvecFont> font(Make(image));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(font->GetGlyphCount(), 0);
    EXPECT_EQ(font->GetGlyphIndex('A'), -1);
    EXPECT_EQ(font->GetGlyphData(0), nullptr);
    EXPECT_EQ(font->GetAscent(), 0);
    EXPECT_EQ(font->GetDescent(), 0);
  }
  // Copy returns a real pointer even for an empty image, so the null pointer needs its own case.
  TMvecFont none(nullptr, 0);
  EXPECT_EQ(none.GetGlyphIndex('A'), -1);
}

TEST(MvecFont, TruncatedImageKeepsTheWholeRecords)
{
  TBytes image = MonoFont('A', 'Z');
  // Cut inside record 10: records 0 to 9 remain, their programs now lie outside.
  TBytes cut(image.begin(), image.begin() + 12 + 18 * 10 + 7);
  testing::internal::CaptureStderr();
  std::unique_ptr<TMvecFont> font(Make(cut));
  std::string log = testing::internal::GetCapturedStderr();
  // The message names both the records kept and the number claimed.
  EXPECT_NE(log.find("10 of 26"), std::string::npos) << log;
  EXPECT_EQ(font->GetGlyphCount(), 10);
  EXPECT_EQ(font->GetGlyphIndex('J'), 9);
  EXPECT_EQ(font->GetGlyphIndex('K'), -1);
  // Outlines beyond the image are empty outlines, not pointers past it.
  ASSERT_NE(font->GetGlyphData(0), nullptr);
  EXPECT_EQ(font->GetGlyphData(0)[0], 8);
}

TEST(MvecFont, BadOutlineProgramsBecomeEmpty)
{
  std::vector<TGlyph> glyphs = {
      {'A', 0, 10, -8, 0, 10, TProgram().Fill().Rect(0, -8, 10, 0).End()},
      {'B', 0, 10, -8, 0, 10, TProgram().Fill().Rect(0, -8, 10, 0).End()},
      {'W', 0, 10, -8, 0, 10, TBytes{2, 1, 4, 0, 0, 0, 0, 9}},  // unknown command ends it
  };
  TBytes image = BuildFont(glyphs);
  // Glyph B's offset points far outside; the image ends inside the last program.
  uint32_t far = 0x7FFFFFF0u;
  // Skips the header and record 0, then the 4-byte code and five 2-byte metrics of record 1, which
  // lands on its offset field.
  memcpy(&image[12 + 18 + 14], &far, 4);
  TBytes unterminated = image;
  // Four bytes go in all, leaving 2, 1, 4, 0 of the last program: a move command with one of its
  // four coordinate bytes.
  unterminated.resize(unterminated.size() - 1);  // 'W' loses its final byte
  unterminated.pop_back();
  unterminated.pop_back();
  unterminated.pop_back();
  testing::internal::CaptureStderr();
  std::unique_ptr<TMvecFont> font(Make(image));
  std::unique_ptr<TMvecFont> cut(Make(unterminated));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(font->GetGlyphData(0)[0], 2);
  EXPECT_EQ(font->GetGlyphData(1)[0], 8);
  EXPECT_EQ(font->GetGlyphData(2)[0], 2);  // ends at the unknown command
  EXPECT_EQ(cut->GetGlyphData(2)[0], 8);
  // Any unknown command counts as an end, as it does when drawing. Without its closing 8, the
  // first program runs out of bytes and is refused.
  EXPECT_TRUE(TMvecFont::CheckOutline(glyphs[2].program.data(), glyphs[2].program.size()));
  EXPECT_FALSE(TMvecFont::CheckOutline(glyphs[0].program.data(), glyphs[0].program.size() - 1));
}

TEST(MvecFont, FontWithoutWGetsAnAscent)
{
  std::vector<TGlyph> glyphs = {
      {'a', 0, 10, -5, 0, 10, TProgram().End()},
      {'l', 0, 10, -9, 0, 10, TProgram().End()},
      {900, 0, 10, -30, 0, 10, TProgram().End()},
  };
  std::unique_ptr<TMvecFont> font(Make(BuildFont(glyphs)));
  // 'l' is the taller of the two letters and gives 9; code 900, at 30, is passed over.
  EXPECT_FLOAT_EQ(font->GetAscent(), 9);
  std::vector<TGlyph> wide = {{900, 0, 10, -30, 0, 10, TProgram().End()}};
  std::unique_ptr<TMvecFont> only(Make(BuildFont(wide)));
  // With no other glyph to go by, code 900 does set the ascent.
  EXPECT_FLOAT_EQ(only->GetAscent(), 30);
}

TEST(MvecFont, GeneratedSampleFonts)
{
  const std::string dir = std::string(QUILLON_SOURCE_DIR) + "/src/main/assets/fonts/";
  for (const char* name : {"arial.mvec", "vagrounded.mvec", "default.mvec"})
  {
    TBytes image = ReadFile(dir + name);
    // Stops the test at a missing or tiny file before the header bytes are read.
    ASSERT_GT(image.size(), 12u) << name;
    // The glyph count follows the four signature bytes, low byte first.
    unsigned count = image[4] | image[5] << 8;
    testing::internal::CaptureStderr();
    std::unique_ptr<TMvecFont> font(Make(image));
    // An empty log shows that the font was accepted whole, without dropped records or outlines
    // being reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    EXPECT_EQ(font->GetGlyphCount(), int(count)) << name;
    EXPECT_GE(font->GetGlyphIndex('W'), 0) << name;
    EXPECT_GT(font->GetAscent(), 15) << name;  // em of 32 units
    EXPECT_LT(font->GetAscent(), 30) << name;
  }
}
