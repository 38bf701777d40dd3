// The credits window: the line formatter, the three blocks a credits file makes, the
// scroll offset on a fixed clock, and the style values that cannot be used as given.
#include "screens/credits.h"

#include <string>

#include <gtest/gtest.h>

#include "core/text/textgraphic.h"
#include "screenfixture.h"

namespace {

// Colours are written as eight hex digits, red, green, blue, then alpha. This is also what
// ColourText gives for opaque white.
const char kWhite[] = "ffffffff";

class CreditsTest : public screentest::TScreenTest
{
protected:
  void WriteCredits(const std::string& text) { Put("credits.txt", text); }
  // The style text is pasted into the window's Lua table after the file name, so it must be a
  // valid list of fields. The credits file has to be written before this call, because the window
  // reads it while it is being made.
  TCredits* Make(const std::string& style)
  {
    Lua("MakeDialog{ CreditsWindow{ name = 'credits', x = 0, y = 0, w = 400, h = 600, file = 'credits.txt', " + style +
        " } }");
    return Find<TCredits>("credits");
  }
  // The empty lines a 600 pixel window of 16 pixel lines adds.
  static std::string Tail(int lines = 37) { return std::string(size_t(lines), '\n'); }
  // The cast is unchecked and relies on the fixture's system running on a fake time source.
  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(mData->System().Time()); }
};

}  // namespace

TEST(CreditLine, TrimsBlanksAndTurnsBracketsIntoHeaderSpans)
{
  // Brackets are replaced one at a time and never paired: in "a]b[c" the stray closing bracket
  // still becomes an end tag, and the open span is left unclosed. Blanks go only from the two
  // ends, and a blank line still yields its line end so that it keeps its row.
  struct Case
  {
    const char* line;
    const char* formatted;
  } cases[] = {
    {"  [Music]\t ", "<font color='ffffffff'>Music</font>\n"},
    {"[Lead]", "<font color='ffffffff'>Lead</font>\n"},
    {" \t  ", "\n"},
    {"", "\n"},
    {"a]b[c", "a</font>b<font color='ffffffff'>c\n"},
    {"  Name  with  inner  blanks ", "Name  with  inner  blanks\n"},
  };
  for (const Case& c : cases) EXPECT_STREQ(CreditLine(c.line, kWhite).c_str(), c.formatted) << c.line;
}

TEST(CreditLine, HeaderColourIsEightLowerCaseDigitsOfTruncatedChannels)
{
  // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 127, which is 7f, where rounding would
  // give 80. Likewise 0.1 gives 25, or 19, and 0.3 gives 76, or 4c.
  EXPECT_STREQ(TCredits::ColourText(TColor{1, 0.5f, 0, 1}).c_str(), "ff7f00ff");
  EXPECT_STREQ(TCredits::ColourText(TColor{1, 1, 1, 1}).c_str(), "ffffffff");
  EXPECT_STREQ(TCredits::ColourText(TColor{0.1f, 0.2f, 0.3f, 0}).c_str(), "19334c00");
}

TEST_F(CreditsTest, TwoColumnLinesKeepTheirRowsAcrossTheThreeBlocks)
{
  WriteCredits("Name|Role\na|b|c\n[Lead]\n\n   \nlast");
  TCredits* credits = Make("fontsize = 16");
  ASSERT_NE(credits, nullptr) << mLog;
  // Every block opens with one empty line and then has one row for each of the six file lines. A
  // line splits at its first bar only, so "a|b|c" puts "a" on the left and "b|c" on the right.
  // Lines without a bar leave empty rows in both columns, which keeps the three blocks level. The
  // tail is 600 / 16 = 37 lines, cut down from 37.5.
  EXPECT_EQ(std::string(credits->GetLeftSource().c_str()), "\nName\na\n\n\n\n\n" + Tail());
  EXPECT_EQ(std::string(credits->GetRightSource().c_str()), "\nRole\nb|c\n\n\n\n\n" + Tail());
  // The last line has no line end and keeps its last letter.
  EXPECT_EQ(std::string(credits->GetFullSource().c_str()),
            "\n\n\n<font color='ffffffff'>Lead</font>\n\n\nlast\n" + Tail());
  // Each block holds its text twice, so the scroll length is half its height.
  TRect bounds = {0, 0, 0, 0};
  credits->GetLeftText()->GetTextBounds(&bounds, 1.0f);
  EXPECT_EQ(credits->GetScrollLength(), bounds.bottom / 2);
  EXPECT_GT(credits->GetScrollLength(), 0);
}

TEST_F(CreditsTest, OnlyLineEndsAreStrippedAndLongLinesAreReadWhole)
{
  std::string longName(1500, 'x');
  WriteCredits(longName + "|Role\r\nTabs\t\r\n");
  TCredits* credits = Make("fontsize = 16, headercolor = Color( 255, 127, 0 )");
  ASSERT_NE(credits, nullptr) << mLog;
  // The carriage returns are gone and the final line end opens no further row: after the long name
  // comes just the empty row that belongs to "Tabs".
  EXPECT_EQ(std::string(credits->GetLeftSource().c_str()), "\n" + longName + "\n\n" + Tail());
  EXPECT_EQ(std::string(credits->GetRightSource().c_str()), "\nRole\n\n" + Tail());
  EXPECT_EQ(std::string(credits->GetFullSource().c_str()), "\n\nTabs\n" + Tail());
  // The script colour names three channels, and the missing alpha comes out as ff.
  EXPECT_STREQ(credits->GetHeaderColour().c_str(), "ff7f00ff");
}

TEST_F(CreditsTest, AMissingFileShowsOnlyEmptyLines)
{
  TCredits* credits = Make("fontsize = 16");
  ASSERT_NE(credits, nullptr);
  // What remains is the opening empty line and the 37 of the tail.
  EXPECT_EQ(std::string(credits->GetFullSource().c_str()), "\n" + Tail());
  EXPECT_NE(mLog.find("credits.txt"), std::string::npos) << mLog;
}

TEST_F(CreditsTest, TheTextStandsStillThroughTheIntroPauseThenLoopsOncePerPass)
{
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "Line " + std::to_string(i) + "\n";
  WriteCredits(lines);
  TCredits* credits = Make("fontsize = 16, time = 60000, intropause = 2000");
  ASSERT_NE(credits, nullptr);
  int length = credits->GetScrollLength();
  // A length over 3000 makes the offset after one moving second at least 1000 * 3000 / 60000 = 50,
  // so the comparisons below cannot pass on zeros alone.
  ASSERT_GT(length, 3000);
  EXPECT_EQ(credits->ScrollOffset(0), 0.0f);
  EXPECT_EQ(credits->ScrollOffset(1999), 0.0f);
  EXPECT_EQ(credits->ScrollOffset(2000), 0.0f);
  // The pause is taken off first: 3000 - 2000 leaves 1000 ms of movement. The division is done in
  // integers, so the offset is a whole number of pixels.
  EXPECT_EQ(credits->ScrollOffset(3000), float(1000LL * length / 60000));
  EXPECT_EQ(credits->ScrollOffset(32000), float(30000LL * length / 60000));
  // One pass later the picture is where it started.
  EXPECT_EQ(credits->ScrollOffset(62000), 0.0f);
  // The pause is not repeated on later passes: 63000 - 2000 = 61000, which is 1000 ms into the
  // second pass, the same place as at 3000.
  EXPECT_EQ(credits->ScrollOffset(63000), credits->ScrollOffset(3000));
}

TEST_F(CreditsTest, TheFirstDrawnFrameStartsTheClock)
{
  WriteCredits("a\nb\nc\n");
  Time().Set(0);
  TCredits* credits = Make("fontsize = 16, time = 60000");
  ASSERT_NE(credits, nullptr);
  // Creation at 0 and the first draw at 5000 are kept apart on purpose. Were the clock to start at
  // creation, the draw at 65000 would be 5000 ms into a pass instead of at its start.
  Time().Set(5000);
  credits->Draw();
  Time().Set(65000);
  credits->Draw();
  // 60 s after the first frame a pass is over: the scroll position is back at the top.
  EXPECT_EQ(credits->GetLeftText()->mFirstLine, 0.0f);
  Time().Set(95000);
  credits->Draw();
  // 95000 - 5000 = 90000 ms, one pass and 30000 ms more. The text counts its position in lines,
  // hence the division of the pixel offset by the font size of 16.
  EXPECT_FLOAT_EQ(credits->GetLeftText()->mFirstLine, credits->ScrollOffset(30000) / 16.0f);
  EXPECT_GT(credits->GetLeftText()->mFirstLine, 0.0f);
}

TEST_F(CreditsTest, LongPassesOfTallTextsScrollWithoutOverflow)
{
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "Line\n";
  WriteCredits(lines);
  // The pass time itself still fits a signed 32-bit integer, whose largest value is 2147483647;
  // only the product with the length does not.
  TCredits* credits = Make("fontsize = 16, time = 2000000000");
  ASSERT_NE(credits, nullptr);
  int length = credits->GetScrollLength();
  ASSERT_GT(length, 3);
  // 1.9e9 ms times a few thousand pixels is far beyond 32 bits.
  EXPECT_EQ(credits->ScrollOffset(1900000000u), float(1900000000LL * length / 2000000000LL));
  // This bound does not repeat the formula: 1.9e9 of 2e9 ms is 0.95 of a pass.
  EXPECT_GT(credits->ScrollOffset(1900000000u), 0.9f * float(length));
}

TEST_F(CreditsTest, APassTimeOrFontSizeOfZeroIsNoDivisionByZero)
{
  WriteCredits("a\nb\n");
  TCredits* still = Make("fontsize = 16, time = 0");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->ScrollOffset(12345), 0.0f);
  still->Draw();
  EXPECT_NE(mLog.find("pass time of 0"), std::string::npos) << mLog;
  // Both windows carry the name "credits", so the first is closed before the second is made and
  // looked up.
  Close();

  TCredits* unsized = Make("fontsize = 0, time = 1000");
  ASSERT_NE(unsized, nullptr);
  // A size of 0 is replaced by 16, so the tail has its usual 37 lines.
  EXPECT_EQ(unsized->GetFontSize(), 16);
  EXPECT_EQ(std::string(unsized->GetFullSource().c_str()), "\na\nb\n" + Tail());
  unsized->Draw();
  EXPECT_NE(mLog.find("font size of 0"), std::string::npos) << mLog;
}
