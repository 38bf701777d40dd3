/*
 * Turns the tags in a text graphic's markup into the state its text is laid out with. ParseTag
 * copies one tag into a normalised buffer, then matches the start of its name and changes font,
 * alignment, style, link or outline; breaks, pads, tabs and the cursor go back to the caller
 * through out-arguments. Fonts and alignments nest on fixed stacks whose index may count past the
 * end, so readers clamp it. Changes last from tag to tag until a closing tag or Reset undoes them.
 */
#include "core/text/textstate.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool StartsWith(const char* name, const char* prefix)
{
  return strncmp(name, prefix, strlen(prefix)) == 0;
}

// Six hexadecimal digits for red, green and blue with or without a leading "#"; eight
// digits carry alpha in their low byte.
TColor ParseColor(const char* value, bool allowAlpha)
{
  const char* digits = value[0] == '#' ? value + 1 : value;
  unsigned v = 0;
  // Text that is not hexadecimal counts as 0. "#FF8000" gives red 1, green 128/255, blue 0 and
  // alpha 1.
  if (sscanf(digits, "%x", &v) != 1) v = 0;
  if (allowAlpha && strlen(digits) == 8)
    return TColor{((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                  (v & 0xFF) / 255.0f};
  return TColor{((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1};
}

// Sizes, pads and tab positions are pixels: a huge or malformed number from the markup
// would overflow the layout arithmetic, so it is held to a range no screen needs.
int ParsePixels(const char* value)
{
  const long kLimit = 16384;
  long v = strtol(value, nullptr, 10);
  if (v > kLimit) return int(kLimit);
  if (v < -kLimit) return int(-kLimit);
  return int(v);
}

}  // namespace

TTextState::TTextState() : mFontIndex(0), mBold(false), mItalic(false), mUnderline(false), mAlignIndex(0)
{
  for (TFontEntry& e : mFontStack)
  {
    e.size = 16;
    e.color = TColor{0, 0, 0, 0};
  }
  for (int& a : mAlignStack) a = -1;
  mLinkColor = TColor{0, 0, 0, 0};
  mOutlineSize = 0;
  mOutlineColor = TColor{0, 0, 0, 0};
}

void TTextState::Reset(str face, int size, const TColor& color)
{
  // Entries above the base keep their old contents, since a push fills its entry before anything
  // reads it.
  mFontIndex = 0;
  mFontStack[0].face = face;
  mFontStack[0].size = size;
  mFontStack[0].color = color;
  mBold = mItalic = mUnderline = false;
  mAlignIndex = 0;
  mAlignStack[0] = -1;
  mLinkId = str();
  mLinkColor = TColor{0, 0, 0, 0};
  mOutlineSize = 0;
  mOutlineColor = TColor{0, 0, 0, 0};
}

bool TTextState::GetAttribute(const char* tag, const char* name, char* value)
{
  value[0] = 0;
  // Finds the first occurrence of the name anywhere in the tag, because ParseTag has already
  // removed the blanks: font size="20" arrives as fontsize="20".
  const char* at = strstr(tag, name);
  if (!at) return false;
  at += strlen(name);
  const char* open = strchr(at, '"');
  if (!open) open = strchr(at, '\'');
  if (!open) return false;
  const char* close = strchr(open + 1, '"');
  if (!close) close = strchr(open + 1, '\'');
  if (!close) return false;
  size_t n = size_t(close - open - 1);
  // Cut so that the value and its terminator fit the kMaxTag + 1 bytes the caller provides.
  if (n > kMaxTag) n = kMaxTag;
  memcpy(value, open + 1, n);
  value[n] = 0;
  return true;
}

void TTextState::PushAlignment(int alignment)
{
  // Counts even when the stack is full, so that the matching pop returns to the right level.
  ++mAlignIndex;
  if (mAlignIndex < kStackSize) mAlignStack[mAlignIndex] = alignment;
}

void TTextState::PopAlignment()
{
  if (mAlignIndex > 0) --mAlignIndex;
}

bool TTextState::ParseTag(const char* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                          bool* alignChanged, int* tab)
{
  *tab = 0;
  // Apart from tab, the out-arguments are written only when the tag sets them, so the caller must
  // initialise them.
  if (!text || text[0] != '<') return false;
  char tag[kMaxTag + 1];
  int copied = 0, pos = 0;
  bool quoted = false, valueMode = false;
  for (;;)
  {
    char c = text[pos];
    // The text ended before the tag closed. No state has changed yet, so the caller can still
    // treat the "<" as a character.
    if (c == 0) return false;
    ++pos;
    if (c == ' ' || c == '\t')
    {
      valueMode = false;
      if (!quoted) continue;
    }
    else if (c == '"' || c == '\'')
    {
      quoted = !quoted;
    }
    else if (c == '=')
    {
      valueMode = true;
    }
    // Names are lowered for matching; what follows "=" keeps its case up to the next blank.
    tag[copied++] = valueMode ? c : char(tolower((unsigned char)c));
    if (c == '>' || copied == kMaxTag) break;
  }
  tag[copied] = 0;
  *consumed = pos;

  char value[kMaxTag + 1];
  const char* name = tag + 1;
  // Taken before any push, so a link without a colour of its own gets that of the surrounding
  // font.
  TFontEntry& font = mFontStack[mFontIndex < kStackSize ? mFontIndex : kStackSize - 1];
  // Names match by prefix, so "br" has to be tested before "b", or a line break would turn on
  // bold.
  if (StartsWith(name, "br"))
  {
    *lineBreak = true;
    if (GetAttribute(tag, "pad", value)) *pad = ParsePixels(value);
  }
  else if (StartsWith(name, "/p"))
  {
    *lineBreak = true;
  }
  else if (StartsWith(name, "a"))
  {
    mLinkId = GetAttribute(tag, "id", value) ? str(value) : str();
    if (GetAttribute(tag, "color", value))
    {
      mLinkColor = ParseColor(value, false);
      mLinkColor.a = 1;
    }
    else
    {
      mLinkColor = font.color;
    }
  }
  else if (StartsWith(name, "/a"))
  {
    mLinkId = str();
    mLinkColor = font.color;
  }
  else if (StartsWith(name, "b"))
    mBold = true;
  else if (StartsWith(name, "/b"))
    mBold = false;
  else if (StartsWith(name, "i"))
    mItalic = true;
  else if (StartsWith(name, "/i"))
    mItalic = false;
  else if (StartsWith(name, "u"))
    mUnderline = true;
  else if (StartsWith(name, "/u"))
    mUnderline = false;
  else if (StartsWith(name, "cursor"))
    *cursor = true;
  else if (StartsWith(name, "center") || StartsWith(name, "left") || StartsWith(name, "right"))
  {
    PushAlignment(name[0] == 'c' ? 1 : name[0] == 'l' ? 0 : 2);
    *alignChanged = true;
  }
  else if (StartsWith(name, "/center") || StartsWith(name, "/left") || StartsWith(name, "/right"))
  {
    PopAlignment();
    *alignChanged = true;
  }
  else if (StartsWith(name, "font"))
  {
    ++mFontIndex;
    // Beyond the stack the push only counts, so that its pop restores the right level.
    if (mFontIndex < kStackSize)
    {
      TFontEntry& entry = mFontStack[mFontIndex];
      // Starts as a copy of the level below, so a tag that sets just the colour inside a size 20
      // font stays at size 20.
      entry = mFontStack[mFontIndex - 1];
      if (GetAttribute(tag, "size", value)) entry.size = ParsePixels(value);
      if (GetAttribute(tag, "color", value)) entry.color = ParseColor(value, true);
      if (GetAttribute(tag, "face", value)) entry.face = value;
    }
  }
  else if (StartsWith(name, "/font"))
  {
    if (mFontIndex > 0) --mFontIndex;
  }
  else if (StartsWith(name, "outline"))
  {
    if (GetAttribute(tag, "color", value))
    {
      mOutlineColor = ParseColor(value, false);
      mOutlineColor.a = 1;
    }
    mOutlineSize = GetAttribute(tag, "size", value) ? float(ParsePixels(value)) : 2.0f;
  }
  else if (StartsWith(name, "/outline"))
  {
    mOutlineSize = 0;
    mOutlineColor = TColor{0, 0, 0, 0};
  }
  else if (StartsWith(name, "tab"))
  {
    // Pixels become quarter pixels: pos="100" gives 400.
    if (GetAttribute(tag, "pos", value)) *tab = ParsePixels(value) * 4;
  }
  // An unknown tag is consumed too and changes nothing.
  return true;
}
