#include "core/text/textgraphic.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/app/statisticsoverlay.h"
#include "core/text/textstate.h"
#include "../mvectestfont.h"

using namespace mvectest;

namespace {

// test.mvec: monospace boxes for 32..126, ascent 8, descent 2, advance 10, so size 25
// gives 8 quarter pixels per unit: 20 pixels a character, 1 pixel of first-glyph shift.
// fonts/default.mvec, the fallback: only U+263A.
class Fonts : public ::testing::Environment
{
public:
  void SetUp() override
  {
    AddFont("test.mvec", MonoFont());
    AddFont("lithos.mvec", MonoFont());
    std::vector<TGlyph> smile = {{0x263A, 0, 20, -8, 0, 20, TProgram().Fill().Rect(0, -8, 20, 0).End()},
                                 {'W', 0, 10, -8, 0, 10, TProgram().End()}};
    AddFont("fonts/default.mvec", BuildFont(smile));
    // 'f' reaches 4 units past its advance.
    std::vector<TGlyph> overhang = {{'a', 0, 10, -8, 2, 10, TProgram().End()},
                                    {'f', 0, 14, -8, 0, 10, TProgram().End()}};
    AddFont("overhang.mvec", BuildFont(overhang));
  }
};
::testing::Environment* const gFonts = ::testing::AddGlobalTestEnvironment(new Fonts);

struct TDestroy
{
  void operator()(TTextGraphic* g) const { TTextGraphic::Destroy(g); }
};
typedef std::unique_ptr<TTextGraphic, TDestroy> TGraphic;

TGraphic Layout(const std::string& text, unsigned width = 100, unsigned flags = 0, unsigned size = 25,
                unsigned height = 100, const char* font = "test.mvec")
{
  return TGraphic(TTextGraphic::Create(str(text.c_str(), unsigned(text.size())), width, height, flags, font,
                                       size, TColor{0, 0, 0, 1}));
}

const TTextLine& Line(const TGraphic& g, size_t i)
{
  return *g->mLines.at(i);
}

// The visible characters of each line, runs concatenated.
std::vector<std::string> LineTexts(const TGraphic& g)
{
  std::vector<std::string> out;
  for (auto& line : g->mLines)
  {
    std::string s;
    for (const TTextRun& r : line->mRuns)
      if (r.mEnd >= r.mStart) s += std::string(g->mText.c_str() + r.mStart, size_t(r.mEnd - r.mStart + 1));
    out.push_back(s);
  }
  return out;
}

typedef std::vector<std::string> TLines;

TEST(TextLayout, WrapsAtTheLastSpace)
{
  TGraphic g = Layout("ab cd ef");
  EXPECT_EQ(LineTexts(g), (TLines{"ab", "cd", "ef"}));
  ASSERT_EQ(g->GetLineCount(), 3);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(Line(g, i).mHeight, 25);
    EXPECT_EQ(Line(g, i).mBaseline, 79);
    EXPECT_EQ(Line(g, i).mX, 0);
    EXPECT_FLOAT_EQ(Line(g, i).mXOffset, 1.5f);
    EXPECT_EQ(Line(g, i).mRuns.at(0).mXEnd, 41);
  }
  EXPECT_EQ(Line(g, 1).mRuns[0].mStart, 3);
  EXPECT_EQ(Line(g, 1).mRuns[0].mEnd, 4);
  EXPECT_EQ(g->mBounds.bottom, 75);
  // A space at the start of a line is no wrapping point.
  EXPECT_EQ(LineTexts(Layout(" abcdefg")), (TLines{" abc", "defg"}));
}

TEST(TextLayout, AlignmentOfLinesAndText)
{
  struct
  {
    unsigned flags;
    int x;
    float offset;
    int top;
    float yOffset;
  } cases[] = {
      {0, 0, 1.5f, 0, 0},
      {1, 50, -20.5f + 1.5f, 0, 0},
      {2, 99, -41 + 1.5f, 0, 0},
      {1 | 4, 50, -19, 50, -12.5f},
      {2 | 8, 99, -39.5f, 100, -25},
      {3, 50, -19, 0, 0},  // centring wins over right alignment
  };
  for (auto& c : cases)
  {
    TGraphic g = Layout("ab", 100, c.flags);
    EXPECT_EQ(Line(g, 0).mX, c.x) << c.flags;
    EXPECT_FLOAT_EQ(Line(g, 0).mXOffset, c.offset) << c.flags;
    EXPECT_EQ(g->mBounds.top, c.top) << c.flags;
    EXPECT_FLOAT_EQ(g->mYOffset, c.yOffset) << c.flags;
  }
}

TEST(TextLayout, LongWordsBreakBeforeTheOverflowingCharacter)
{
  EXPECT_EQ(LineTexts(Layout("abcdefgh")), (TLines{"abcd", "efgh"}));
  TTextGraphic::mLegacyLineWrap = true;
  TLines legacy = LineTexts(Layout("abcdefgh"));
  TTextGraphic::mLegacyLineWrap = false;
  EXPECT_EQ(legacy, (TLines{"abcde", "fgh"}));
  // Wider than the box: one character a line, and the layout ends.
  EXPECT_EQ(LineTexts(Layout("abc", 0)), (TLines{"a", "b", "c"}));
  EXPECT_EQ(LineTexts(Layout("a b", 10)), (TLines{"a", " ", "b"}));
}

// Where a full line breaks, and how high it stays.
TEST(TextLayout, FullLines)
{
  typedef std::vector<int> THeights;
  struct
  {
    const char* text;
    unsigned width;
    bool legacy;
    TLines lines;
    THeights heights;
  } cases[] = {
      // Pushed past the box by a tab, the first character starts the next line.
      {"<tab pos='500'>a", 100, false, {"", "a"}, {25, 25}},
      {"<tab pos='500'>a", 100, true, {"a"}, {25}},
      {"<tab pos='500'>ab", 100, false, {"", "ab"}, {25, 25}},
      // Only a character at the line's very beginning stays when it does not fit.
      {"<b>ab", 10, false, {"", "a", "b"}, {25, 25, 25}},
      {"abc", 0, false, {"a", "b", "c"}, {25, 25, 25}},
      {"abcdefgh", 100, false, {"abcd", "efgh"}, {25, 25}},
      {"abcdefgh", 100, true, {"abcde", "fgh"}, {25, 25}},
      {"a b", 10, false, {"a", " ", "b"}, {25, 25, 25}},
      {" abcdefg", 100, false, {" abc", "defg"}, {25, 25}},
      // Wrapped at a space of an earlier run, the run being read still counts.
      {"ab <font size='50'>cdef", 200, false, {"ab", "cdef"}, {50, 50}},
      {"ab <font size='50'>cdef", 200, true, {"ab", "cdef"}, {50, 50}},
      // The runs after the space leave the line but keep its height.
      {"ab <font size='50'>c</font>defghij", 200, false, {"ab", "cdefghij"}, {50, 50}},
      {"ab <b>cdefghij", 200, false, {"ab", "cdefghij"}, {25, 25}},
      {"ab cdefgh", 100, false, {"ab", "cdef", "gh"}, {25, 25, 25}},
      // Tags after the space are read once: the closed font does not outlive its tag.
      {"ab <font size='50'>cdef</font> gh", 200, false, {"ab", "cdef", "gh"}, {50, 50, 25}},
      {"a <font size='50'>b</font> <font size='10'>c</font> d", 60, false, {"a", "b", "c d"}, {50, 50, 25}},
  };
  for (auto& c : cases)
  {
    TTextGraphic::mLegacyLineWrap = c.legacy;
    TGraphic g = Layout(c.text, c.width);
    TTextGraphic::mLegacyLineWrap = false;
    EXPECT_EQ(LineTexts(g), c.lines) << c.text << " in " << c.width;
    THeights heights;
    for (auto& line : g->mLines) heights.push_back(line->mHeight);
    EXPECT_EQ(heights, c.heights) << c.text << " in " << c.width;
  }

  TGraphic tab = Layout("<tab pos='500'>a", 100);
  ASSERT_EQ(tab->GetLineCount(), 2);
  EXPECT_EQ(Line(tab, 1).mRuns.at(0).mXStart, 0);
  EXPECT_EQ(Line(tab, 1).mRuns.at(0).mXEnd, 21);
  // The emptied run stays on the first line, ending where the space began.
  TGraphic big = Layout("ab <font size='50'>cdef", 200);
  const std::vector<TTextRun>& runs = Line(big, 0).mRuns;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].mXEnd, 41);
  EXPECT_EQ(runs[1].mEnd, runs[1].mStart - 1);
  EXPECT_EQ(runs[1].mSize, 50);
  EXPECT_EQ(runs[1].mXEnd, 41);
  EXPECT_EQ(Line(big, 0).mBaseline, 158);
}

// Where the pen stands after slants, carets, overhanging glyphs and a wrap.
TEST(TextLayout, PenMoves)
{
  struct
  {
    const char* text;
    unsigned flags;
    const char* font;
    std::vector<int> xEnds;  // of the first line's runs
    float xOffset;
  } cases[] = {
      // Entering a slant adds a third of the descent, leaving it a third of the ascent.
      {"a<i>b</i>c", 0, "test.mvec", {21, 42, 67}, 1.5f},
      // A caret opening a slanted run stands before the slant's shift.
      {"<i><cursor>b", 0, "test.mvec", {0, 0, 21}, 1.5f},
      // The next glyph starts at the advance, not at the overhang.
      {"ff", 0, "overhang.mvec", {49}, 1.5f},
      {"fa", 0, "overhang.mvec", {41}, 1.5f},
      // A wrapped line is as wide as the text before the space.
      {"ab cdef", 1, "test.mvec", {41}, -19},
  };
  for (auto& c : cases)
  {
    TGraphic g = Layout(c.text, 100, c.flags, 25, 100, c.font);
    std::vector<int> xEnds;
    for (const TTextRun& r : Line(g, 0).mRuns) xEnds.push_back(r.mXEnd);
    EXPECT_EQ(xEnds, c.xEnds) << c.text;
    EXPECT_FLOAT_EQ(Line(g, 0).mXOffset, c.xOffset) << c.text;
  }
}

TEST(TextLayout, LegacyLineWrapIsSwitchedOnByAnySetting)
{
  TTextGraphic::mLegacyLineWrap = false;
  TConfig::Set("legacylinewrapx", "1");
  EXPECT_EQ(LineTexts(Layout("abcdefgh")), (TLines{"abcd", "efgh"}));
  TConfig::Set("legacylinewrap", "0");
  EXPECT_EQ(LineTexts(Layout("abcdefgh")), (TLines{"abcde", "fgh"}));
  // Clearing the settings does not switch it off.
  TConfig::Clear();
  EXPECT_EQ(LineTexts(Layout("abcdefgh")), (TLines{"abcde", "fgh"}));
  EXPECT_TRUE(TTextGraphic::LegacyLineWrap());
  TTextGraphic::mLegacyLineWrap = false;
}

TEST(TextLayout, QuarterPixelPens)
{
  // Size 16: 5.12 quarter pixels a unit, 12.8 pixels a character.
  TGraphic g = Layout("abcdefghij", 1000, 0, 16);
  EXPECT_EQ(Line(g, 0).mRuns.at(0).mXEnd, 129);
  EXPECT_EQ(Line(g, 0).mBaseline, int(5.12f * 9.875f));
  EXPECT_EQ(Line(g, 0).mHeight, 16);
  // A face named lithos is drawn at 0.7 of its scale.
  TGraphic lithos = Layout("abcdefghij", 1000, 0, 25, 100, "lithos.mvec");
  EXPECT_FLOAT_EQ(Line(lithos, 0).mRuns.at(0).mScale, 8 * 0.7f);
}

TEST(TextLayout, StyleTagsMakeRuns)
{
  TGraphic g = Layout("<b>x</b>y", 1000);
  const std::vector<TTextRun>& runs = Line(g, 0).mRuns;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].mEnd, -1);
  EXPECT_EQ(runs[0].mSize, 0);
  EXPECT_TRUE(runs[1].mBold);
  EXPECT_EQ(runs[1].mStart, 3);
  EXPECT_EQ(runs[1].mEnd, 3);
  EXPECT_FALSE(runs[2].mBold);
  EXPECT_EQ(runs[2].mStart, 8);
  EXPECT_EQ(runs[2].mXStart, 21);
  // Names are matched by their start: big is bold, /br ends bold.
  TGraphic big = Layout("<big>x</br>y<i>z</I><u>w", 1000);
  const std::vector<TTextRun>& r = Line(big, 0).mRuns;
  ASSERT_EQ(r.size(), 6u);  // the run between </I> and <u> is empty
  EXPECT_TRUE(r[1].mBold);
  EXPECT_FALSE(r[2].mBold);
  EXPECT_TRUE(r[3].mItalic);
  EXPECT_EQ(r[4].mEnd, r[4].mStart - 1);
  EXPECT_FALSE(r[5].mItalic);
  EXPECT_TRUE(r[5].mUnderline);
  // A backslash shows the "<"; a "<" without ">" is text.
  EXPECT_EQ(LineTexts(Layout("\\<b>x", 1000)), (TLines{"\\<b>x"}));
  EXPECT_FALSE(Line(Layout("\\<b>x", 1000), 0).mRuns[0].mBold);
  EXPECT_EQ(Line(Layout("\\<b>x", 1000), 0).mRuns[0].mXEnd, 81);
  EXPECT_EQ(LineTexts(Layout("a<b", 1000)), (TLines{"a<b"}));
}

TEST(TextLayout, LineBreaksAndPads)
{
  TGraphic g = Layout("a<BR PAD='10'>b", 1000);
  ASSERT_EQ(g->GetLineCount(), 2);
  EXPECT_EQ(Line(g, 0).mHeight, 35);
  EXPECT_EQ(Line(g, 1).mHeight, 25);
  EXPECT_EQ(Line(Layout("a<br pad=10>b", 1000), 0).mHeight, 25);
  EXPECT_EQ(LineTexts(Layout("a</p>b\nc", 1000)), (TLines{"a", "b", "c"}));
  EXPECT_EQ(Layout("\n\n", 1000)->GetLineCount(), 2);
}

TEST(TextLayout, AlignmentTagsActOnTheFollowingLines)
{
  TGraphic g = Layout("ab<center>cd", 1000);
  ASSERT_EQ(g->GetLineCount(), 2);
  EXPECT_EQ(Line(g, 0).mX, 0);
  EXPECT_EQ(Line(g, 1).mX, 500);
  TGraphic title = Layout("<center>Title</center>Body", 1000);
  EXPECT_EQ(LineTexts(title), (TLines{"", "Title", "Body"}));
  EXPECT_EQ(Line(title, 0).mHeight, 0);
  EXPECT_EQ(Line(title, 1).mX, 500);
  EXPECT_EQ(Line(title, 2).mX, 0);
  TGraphic right = Layout("<right>a</right>b", 1000, 1);
  EXPECT_EQ(Line(right, 1).mX, 999);
  EXPECT_EQ(Line(right, 2).mX, 500);
}

TEST(TextLayout, FontTagsAndDeepNesting)
{
  TGraphic g = Layout("a<font size='50' color='ff000080'>b</font>c", 1000);
  const std::vector<TTextRun>& runs = Line(g, 0).mRuns;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].mSize, 50);
  EXPECT_FLOAT_EQ(runs[1].mColor.r, 1);
  EXPECT_NEAR(runs[1].mColor.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(runs[2].mSize, 25);
  EXPECT_EQ(Line(g, 0).mHeight, 50);
  TGraphic colour = Layout("<font color='#00ff00'>x", 1000);
  EXPECT_FLOAT_EQ(Line(colour, 0).mRuns[1].mColor.g, 1);
  EXPECT_FLOAT_EQ(Line(colour, 0).mRuns[1].mColor.a, 1);

  std::string deep;
  for (int i = 1; i <= 33; ++i) deep += "<font size='" + std::to_string(i) + "'>";
  deep += "z";
  for (int i = 1; i <= 33; ++i) deep += "</font>";
  deep += "w";
  TGraphic nested = Layout(deep, 1000);
  int zSize = -1, wSize = -1;
  for (const TTextRun& r : Line(nested, 0).mRuns)
  {
    if (r.mEnd >= r.mStart && nested->mText[unsigned(r.mStart)] == 'z') zSize = r.mSize;
    if (r.mEnd >= r.mStart && nested->mText[unsigned(r.mStart)] == 'w') wSize = r.mSize;
  }
  EXPECT_EQ(zSize, 31);
  EXPECT_EQ(wSize, 25);
}

TEST(TextLayout, HugeNumbersInTagsAreHeldToScreenSizes)
{
  TGraphic g = Layout("a<font size='60000080'>b</font><br pad='99999999999'>"
                      "<tab pos='-99999999999'>c<outline size='4000000000'>d",
                      1000);
  int biggest = 0;
  for (auto& line : g->mLines)
    for (const TTextRun& r : line->mRuns) biggest = std::max(biggest, r.mSize);
  EXPECT_EQ(biggest, 16384);
  TRect bounds;
  g->GetTextBounds(&bounds, 1.0f);
  EXPECT_LE(bounds.left, bounds.right);
  EXPECT_LE(bounds.top, bounds.bottom);
}

TEST(TextLayout, LinksAndPicking)
{
  TGraphic g = Layout("<a id='l1' color='0000ff'>ab</a> cd", 1000);
  const std::vector<TTextRun>& runs = Line(g, 0).mRuns;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].mLinkId, "l1");
  EXPECT_FLOAT_EQ(runs[1].mLinkColor.b, 1);
  EXPECT_EQ(runs[2].mLinkId, "");
  EXPECT_EQ(g->Pick(TPoint{10, 10}, 0), "l1");
  EXPECT_EQ(g->Pick(TPoint{60, 10}, 0), "");
  EXPECT_EQ(g->Pick(TPoint{10, -3}, 5), "l1");  // the spacing gap above the line
  EXPECT_EQ(g->Pick(TPoint{10, -3}, 0), "");
  EXPECT_EQ(g->Pick(TPoint{10, 30}, 0), "");
  TPoint on{10, 10}, over{12, 12};
  EXPECT_TRUE(g->Rollover(&on, 0));
  EXPECT_FALSE(g->Rollover(&over, 0));  // the same link
  EXPECT_EQ(g->mHoverLink, "l1");
  EXPECT_TRUE(g->Rollover(nullptr, 0));
  EXPECT_FALSE(g->Rollover(nullptr, 0));
  EXPECT_EQ(g->mHoverLink, "");
  // Without a colour the link takes the text colour.
  TGraphic plain = Layout("<font color='ff0000'><a id='x'>q", 1000);
  EXPECT_FLOAT_EQ(Line(plain, 0).mRuns.back().mLinkColor.r, 1);
}

TEST(TextLayout, FallbackFontTakesWhatTheFaceLacks)
{
  TGraphic g = Layout("a\xE2\x98\xBA" "b", 1000);
  const std::vector<TTextRun>& runs = Line(g, 0).mRuns;
  ASSERT_EQ(runs.size(), 3u);
  TMvecFont* face = TFontData::GetInstance()->GetMvec("test.mvec");
  TMvecFont* fallback = TFontData::GetInstance()->GetMvec("fonts/default.mvec");
  EXPECT_EQ(runs[0].mFont, face);
  EXPECT_EQ(runs[1].mFont, fallback);
  EXPECT_EQ(runs[1].mFaceFont, face);
  EXPECT_EQ(runs[1].mStart, 1);
  EXPECT_EQ(runs[1].mEnd, 3);
  EXPECT_EQ(runs[2].mFont, face);
  EXPECT_EQ(runs[2].mStart, 4);
  // A character no font has takes no room.
  TGraphic none = Layout("a\xE2\x99\xA5" "b", 1000);
  EXPECT_EQ(Line(none, 0).mRuns.back().mXEnd, Line(Layout("ab", 1000), 0).mRuns.back().mXEnd);
  // A missing face falls back to fonts/default.mvec.
  EXPECT_EQ(TFontData::GetInstance()->GetMvec("nosuchfont.mvec")->GetGlyphCount(), 2);
  EXPECT_EQ(TFontData::GetInstance()->GetMvec("__DEFAULT")->GetGlyphCount(), 468);
}

TEST(TextLayout, Utf8NeverReadsPastTheText)
{
  struct
  {
    const char* bytes;
    int length;
    int n;
    unsigned long code;
  } cases[] = {
      {"\xC3\xA9", 2, 2, 0xE9},
      {"\xE2\x98\xBA", 3, 3, 0x263A},
      {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
      {"\xC3", 1, 1, 0xC3},              // cut short at the end
      {"\xE2\x98", 2, 1, 0xE2},          // cut short
      {"\xE2\x28\xA1", 3, 1, 0xE2},      // bad continuation
      {"A", 1, 1, 'A'},
  };
  for (auto& c : cases)
  {
    unsigned long code = 0;
    EXPECT_EQ(TTextGraphic::DecodeUtf8(c.bytes, c.length, 0, &code), c.n) << c.bytes;
    EXPECT_EQ(code, c.code) << c.bytes;
  }
  unsigned long code = 1;
  EXPECT_EQ(TTextGraphic::DecodeUtf8("a", 1, 1, &code), 0);
  // A lead byte at the very end of a text lays out as one byte.
  TGraphic g = Layout("ab\xF0", 1000);
  EXPECT_EQ(Line(g, 0).mRuns.back().mEnd, 2);
}

TEST(TextLayout, OutlineTagAndTabs)
{
  TGraphic g = Layout("<outline color='000000' size='3'>ab", 1000);
  EXPECT_EQ(Line(g, 0).mX, 3);
  EXPECT_FLOAT_EQ(Line(g, 0).mRuns.back().mOutlineSize, 3);
  EXPECT_FLOAT_EQ(Line(g, 0).mRuns.back().mOutlineColor.a, 1);
  EXPECT_FLOAT_EQ(Line(Layout("<outline>ab", 1000), 0).mRuns.back().mOutlineSize, 2);
  TGraphic tab = Layout("a<tab pos='150'>b", 1000);
  const std::vector<TTextRun>& runs = Line(tab, 0).mRuns;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].mTab, 600);
  EXPECT_EQ(runs[1].mXStart, 150);
}

TEST(TextLayout, CursorTagMarksItsRun)
{
  TGraphic g = Layout("ab<cursor>cd", 1000);
  const std::vector<TTextRun>& runs = Line(g, 0).mRuns;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].mCursor);
  EXPECT_FALSE(runs[1].mCursor);
  EXPECT_EQ(Line(Layout("<cursor>", 1000), 0).mHeight, 25);  // a caret counts as content
}

TEST(TextLayout, MeasuresAndScrolling)
{
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "a\n";
  TGraphic g = Layout(ten, 1000, 0, 25, 80);
  EXPECT_EQ(g->GetLineCount(), 10);
  EXPECT_EQ(g->GetMaxScroll(1, 0), 7);
  EXPECT_EQ(Layout("a", 1000, 0, 25, 80)->GetMaxScroll(1, 0), 0);
  TGraphic empty = Layout("", 1000, 4, 25, 80);
  EXPECT_EQ(empty->GetLineCount(), 0);
  EXPECT_EQ(empty->GetMaxScroll(1, 0), 0);
  TRect bounds{9, 9, 9, 9};
  empty->GetTextBounds(&bounds, 1);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 0);
  EXPECT_EQ(bounds.top, bounds.bottom);

  TGraphic ab = Layout("ab", 1000);
  ab->GetTextBounds(&bounds, 2);
  EXPECT_EQ(bounds.left, 3);
  EXPECT_EQ(bounds.right, 85);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.bottom, 50);
}

TEST(TextLayout, SettersLayOutOnlyOnChange)
{
  TGraphic g = Layout("ab", 1000);
  g->mLines[0]->mHeight = 999;  // survives only while nothing is laid out again
  g->SetText("ab");
  g->SetFont("test.mvec");
  g->SetLineHeight(25);
  g->SetColor(TColor{0, 0, 0, 1});
  EXPECT_EQ(Line(g, 0).mHeight, 999);
  g->SetLineHeight(50);
  EXPECT_EQ(Line(g, 0).mHeight, 50);
  g->SetColor(TColor{0, 0, 0, 0.5f});
  EXPECT_FLOAT_EQ(Line(g, 0).mRuns[0].mColor.a, 0.5f);
  g->SetFont(nullptr);
  EXPECT_EQ(g->mFontName, "__DEFAULT");
  g->SetRotation(0.001f, 3, 4);
  EXPECT_EQ(g->mRotationCos, 1);
  EXPECT_EQ(g->mRotationSin, 0);
  g->SetRotation(90, 3, 4);
  EXPECT_NEAR(g->mRotationSin, 1, 1e-6);
  EXPECT_EQ(g->mRotationOriginX, 3u);
  TTextGraphic::Destroy(nullptr);

  TConfig::Set("textspriterender", "1");
  EXPECT_TRUE(Layout("a")->mSpriteRender);
  TConfig::Set("textspriterender", "0");
  EXPECT_FALSE(Layout("a")->mSpriteRender);
}

TEST(TextLayout, AttributesAreReadFromQuotes)
{
  char value[TTextState::kMaxTag + 1];
  EXPECT_TRUE(TTextState::GetAttribute("<fontsize='12'color=\"ff0000\">", "color", value));
  EXPECT_STREQ(value, "ff0000");
  EXPECT_TRUE(TTextState::GetAttribute("<fontsize='12'>", "size", value));
  EXPECT_STREQ(value, "12");
  EXPECT_FALSE(TTextState::GetAttribute("<brpad=10>", "pad", value));
  EXPECT_FALSE(TTextState::GetAttribute("<br>", "pad", value));
  TTextState state;
  int consumed = 0, pad = 0, tab = 0;
  bool lineBreak = false, cursor = false, align = false;
  EXPECT_TRUE(state.ParseTag("<FONT Face='A.mvec' >rest", &consumed, &lineBreak, &pad, &cursor, &align, &tab));
  EXPECT_EQ(consumed, 21);
  EXPECT_EQ(state.Font().face, "A.mvec");  // values keep their case
  EXPECT_FALSE(state.ParseTag("<b", &consumed, &lineBreak, &pad, &cursor, &align, &tab));
  std::string longTag = "<" + std::string(200, 'x') + ">";
  EXPECT_TRUE(state.ParseTag(longTag.c_str(), &consumed, &lineBreak, &pad, &cursor, &align, &tab));
  EXPECT_EQ(consumed, 128);
}

TEST(StatisticsOverlay, FiguresAndToggle)
{
  TConfig::Set("current_sprite_count", "37");
  str text = TStatisticsOverlay::FormatText(60);
  TConfig::Set("current_sprite_count", "");
  EXPECT_NE(std::string(text.c_str()).find("60.000000 FPS<tab pos='150'>Sprites: 37<br>"), std::string::npos)
      << text.c_str();
  EXPECT_EQ(std::string(text.c_str()).rfind("Quillon Version 4.0.15.1<br>", 0), 0u);
  // Laid out in the built-in font, the sprite count stands behind the tab stop.
  TGraphic g(TTextGraphic::Create(text, 512, 512, 0, nullptr, 16, TColor{1, 0, 0, 1}));
  ASSERT_GE(g->GetLineCount(), 2);
  const std::vector<TTextRun>& runs = Line(g, 1).mRuns;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].mXStart, 150);
  EXPECT_EQ(std::string(g->mText.c_str() + runs[1].mStart, size_t(runs[1].mEnd - runs[1].mStart + 1)),
            "Sprites: 37");

  TRenderer* renderer = TRenderer::GetInstance();
  EXPECT_FALSE(renderer->ToggleHUD());
  EXPECT_TRUE(renderer->ToggleHUD());
  TRenderer::ShutDown();
}

}  // namespace
