/*
 * Converts text from UTF-8 to wide characters and back, checking valid text, broken byte sequences
 * and null, which gives an empty string.
 */
#include "textconvert.h"

#include <gtest/gtest.h>

TEST(TextConvert, RoundTripsAndReplacesBrokenSequences)
{
  // Each broken sequence becomes a single U+FFFD however many bytes it has, so back differs from
  // utf8 in those rows: the three surrogate bytes give one replacement character.
  struct Case {
    const char* utf8;
    std::wstring wide;
    const char* back;
  };
  const Case cases[] = {
    {"", L"", ""},
    {"/home/a b", L"/home/a b", "/home/a b"},
    {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
    {"\xE2\x82\xAC", L"\u20AC", "\xE2\x82\xAC"},
    {"\xF0\x9F\x8D\x95", L"\U0001F355", "\xF0\x9F\x8D\x95"},
    {"a\xFF" "b", L"a\uFFFDb", "a\xEF\xBF\xBD" "b"},          // no lead byte
    {"a\xC3", L"a\uFFFD", "a\xEF\xBF\xBD"},                   // cut short
    {"\xC0\xAF", L"\uFFFD", "\xEF\xBF\xBD"},                  // overlong
    {"\xED\xA0\x80", L"\uFFFD", "\xEF\xBF\xBD"},              // surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(WideToUtf8(Utf8ToWide(c.utf8).c_str()), c.back) << c.utf8;
  }
  EXPECT_EQ(Utf8ToWide(nullptr), L"");
  EXPECT_EQ(WideToUtf8(nullptr), "");
}
