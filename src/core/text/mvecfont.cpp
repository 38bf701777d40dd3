/*
 * Parses a vector font image once, at construction, and answers glyph queries from it afterwards.
 * The constructor checks the header and the outlines, fills tables of codes, outlines and vertical
 * scales indexed by glyph, then measures ascent and descent through the same getters that callers
 * use. Metrics are decoded from the image bytes at query time, so the image has to live as long as
 * the object. Callers turn a character code into an index with GetGlyphIndex and pass it to the
 * glyph getters, which answer an index outside the font with a neutral value.
 */
#include "core/text/mvecfont.h"

#include <cstring>

#include "core/base/log.h"

float gLSTop = 0.15f;
float gLSBot = 0.05f;

namespace {

const unsigned long kHeaderSize = 12;
const unsigned long kRecordSize = 18;
// A program holding just the end command: a bad glyph still has an outline to hand out, and it
// draws nothing.
const unsigned char kEmptyOutline[1] = {8};

uint32_t Read32(const unsigned char* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Steps from command to command without reading operands. Operands cut off by the end carry pos
// beyond size, so the loop stops and the result is false: command 4 in the last byte leaves pos 4
// past size.
bool TMvecFont::CheckOutline(const unsigned char* program, unsigned long size)
{
  unsigned long pos = 0;
  while (pos < size)
  {
    unsigned long operands;
    switch (program[pos])
    {
      case 1: operands = 0; break;
      case 2:
      case 3: operands = 1; break;
      case 4:
      case 5: operands = 4; break;
      case 6: operands = 8; break;
      case 7: operands = 3; break;
      default: return true;  // the end command, and unknown ones, end the outline
    }
    pos += 1 + operands;
  }
  return false;
}

TMvecFont::TMvecFont(unsigned char* image, unsigned long size)
  : mImage(image),
    mGlyphCount(0),
    mCodes(nullptr),
    mScaleY(nullptr),
    mAscent(0),
    mDescent(0),
    mForceBold(false),
    mBoldScale(1.0f),
    mOutlines(nullptr)
{
  if (!image || size < kHeaderSize || memcmp(image, "MVC4", 4) != 0)
  {
    if (image) WriteDbg("Font image is not an MVC4 font");
    return;
  }
  unsigned long count = unsigned(image[4]) | unsigned(image[5]) << 8;
  // Whole records that fit behind the header: 50 bytes give (50 - 12) / 18 = 2.
  unsigned long fit = (size - kHeaderSize) / kRecordSize;
  if (count > fit)
  {
    WriteDbg("Font image cut short: %lu of %lu glyph records present", fit, count);
    count = fit;
  }
  mGlyphCount = int(count);
  mCodes = new uint32_t[count ? count : 1];
  mScaleY = new float[count ? count : 1];
  mOutlines = new const unsigned char*[count ? count : 1];
  int bad = 0;
  for (unsigned long i = 0; i < count; ++i)
  {
    const unsigned char* record = image + kHeaderSize + i * kRecordSize;
    mCodes[i] = Read32(record);
    uint32_t offset = Read32(record + 14);
    // The offset is tested first, so size - offset cannot wrap round.
    if (offset < size && CheckOutline(image + offset, size - offset))
    {
      mOutlines[i] = image + offset;
    }
    else
    {
      mOutlines[i] = kEmptyOutline;
      ++bad;
    }
  }
  if (bad) WriteDbg("Font image: %d glyph outlines outside the image or unterminated", bad);

  int w = GetGlyphIndex('W');
  if (w >= 0)
  {
    // Y grows downwards, so a top above the baseline is negative.
    mAscent = -GetGlyphTopY(w);
  }
  else
  {
    // No 'W' to measure: the tallest character of the first 128 codes, or of all.
    for (int pass = 0; pass < 2 && mAscent <= 0; ++pass)
      for (int i = 0; i < mGlyphCount; ++i)
        if ((pass == 1 || mCodes[i] < 128) && -GetGlyphTopY(i) > mAscent) mAscent = -GetGlyphTopY(i);
  }
  // The underscore is left out, so it cannot deepen the line.
  for (int i = 0; i < mGlyphCount; ++i)
    if (mCodes[i] < 128 && mCodes[i] != '_' && GetGlyphBottomY(i) > mDescent)
      mDescent = GetGlyphBottomY(i);

  float s = gLSTop + gLSBot;
  // Leading makes up the share s of the whole line: with s = 0.2 and ascent + descent = 80, lead
  // is 80 * 0.2 / 0.8 = 20, split into 15 above and 5 below.
  float lead = (mAscent + mDescent) * s / (1 - s);
  float topLimit = mAscent + gLSTop * lead / s;
  float bottomLimit = mDescent + gLSBot * lead / s;
  for (int i = 0; i < mGlyphCount; ++i)
  {
    float up = topLimit > 0 ? -GetGlyphTopY(i) / topLimit : 0;
    float down = bottomLimit > 0 ? GetGlyphBottomY(i) / bottomLimit : 0;
    float most = up > down ? up : down;
    // A glyph reaching 1.25 times a limit is squeezed to 0.8 of its height; one within both limits
    // keeps 1.
    mScaleY[i] = most > 1 ? 1 / most : 1;
  }
}

TMvecFont::~TMvecFont()
{
  delete[] mImage;
  delete[] mCodes;
  delete[] mScaleY;
  delete[] mOutlines;
}

// Does no range check; the getters test the index first. The cast restores the sign: bytes 80 FF
// (hex) give -128, which the getters turn into -1.0.
int16_t TMvecFont::Field(int index, int offset) const
{
  const unsigned char* p = mImage + kHeaderSize + unsigned(index) * kRecordSize + offset;
  return int16_t(uint16_t(p[0] | p[1] << 8));
}

// Binary search, so the records must be in ascending code order.
int TMvecFont::GetGlyphIndex(unsigned long code) const
{
  int low = 0, high = mGlyphCount - 1;
  while (low <= high)
  {
    int mid = (low + high) / 2;
    if (mCodes[mid] < code)
      low = mid + 1;
    else if (mCodes[mid] > code)
      high = mid - 1;
    else
      return mid;
  }
  return -1;
}

const unsigned char* TMvecFont::GetGlyphData(int index) const
{
  return index >= 0 && index < mGlyphCount ? mOutlines[index] : nullptr;
}

float TMvecFont::GetGlyphMinX(int index) const
{
  return index >= 0 && index < mGlyphCount ? Field(index, 4) / 128.0f : 0;
}

float TMvecFont::GetGlyphMaxX(int index) const
{
  return index >= 0 && index < mGlyphCount ? Field(index, 6) / 128.0f : 0;
}

float TMvecFont::GetGlyphTopY(int index) const
{
  return index >= 0 && index < mGlyphCount ? Field(index, 8) / 128.0f : 0;
}

float TMvecFont::GetGlyphBottomY(int index) const
{
  return index >= 0 && index < mGlyphCount ? Field(index, 10) / 128.0f : 0;
}

float TMvecFont::GetGlyphAdvance(int index) const
{
  return index >= 0 && index < mGlyphCount ? Field(index, 12) / 128.0f : 0;
}

float TMvecFont::GetGlyphScaleY(int index) const
{
  return index >= 0 && index < mGlyphCount ? mScaleY[index] : 1;
}

float TMvecFont::GetLinePercent() const
{
  return 1 - gLSTop - gLSBot;
}

float TMvecFont::GetLeading(bool top) const
{
  return (top ? gLSTop : gLSBot) * (mAscent + mDescent) / (1 - gLSTop - gLSBot);
}
