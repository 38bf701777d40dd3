/*
 * Breaks marked-up text into lines of styled runs, one line per NextLine call, with the pen in
 * quarter pixels. ReadRun opens a run from the current markup state and feeds it tags and
 * characters until a tag, a font switch, a newline, a full line or the end of the text closes it.
 * FinishRun adds the run to the line, and FinishLine settles height and alignment. Read position,
 * markup state, font choice and alignment carry over between calls, so lines have to be taken in
 * order.
 */
#include "core/text/textlinebuilder.h"

#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textstate.h"

namespace {

// A run's end while it is still being read.
const int kOpenRun = -2;

int RoundHalfAway(float v)
{
  return v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f);
}

// Quarter pixels to whole pixels.
int ToPixels(float v)
{
  // Rounds to a quarter pixel first, then cuts: 7.6 becomes 8 and then 2, while 7 becomes 1.
  return RoundHalfAway(v) / 4;
}

}  // namespace

TTextLineBuilder::TTextLineBuilder(const TTextGraphic& graphic)
  : mGraphic(graphic),
    mState(graphic.mState),
    mFallbackFont(TFontData::GetInstance()->GetMvec("fonts/default.mvec")),
    mText(graphic.mText.c_str()),
    mLength(int(graphic.mText.length())),
    mLimit(float(graphic.mBoxWidth) * 4),
    mLegacyWrap(TTextGraphic::LegacyLineWrap())
{
}

boost::shared_ptr<TTextLine> TTextLineBuilder::NextLine()
{
  mLine.reset(new TTextLine);
  mLineStart = mPos;
  mLineEnded = false;
  mAlignChanged = false;
  mPad = 0;
  mPen = 0;
  mOverhang = 0;
  mWrap = TWrapPoint();
  mFirstPlaced = false;
  mFirstShift = mFirstOutline = mLastOutline = 0;
  mItalic = false;
  while (!AtEnd() && !mLineEnded) ReadRun();
  FinishLine();
  return mLine;
}

void TTextLineBuilder::ReadRun()
{
  TTextRun run(mState, mPos, mFallback ? mFallbackFont : nullptr);
  run.mXStart = ToPixels(mPen);
  mRunContent = false;
  mItalicShift = 0;
  if (run.mItalic != mItalic)
  {
    mItalicShift = run.mScale / 3 * (mItalic ? run.mFont->GetAscent() : run.mFont->GetDescent());
    mPen += mItalicShift;
    mItalic = run.mItalic;
  }
  for (bool firstToken = true; run.mEnd == kOpenRun && mPos < mLength; firstToken = false)
    if (!ReadTag(&run, firstToken)) ReadCharacter(&run);
  if (run.mEnd == kOpenRun) run.mEnd = mPos - 1;
  FinishRun(&run);
}

bool TTextLineBuilder::ReadTag(TTextRun* run, bool firstToken)
{
  int consumed = 0, pad = 0, tab = 0;
  bool lineBreak = false, cursor = false, alignChanged = false;
  if (!mState->ParseTag(mText + mPos, &consumed, &lineBreak, &pad, &cursor, &alignChanged, &tab))
    return false;
  // The run ends before the tag, so tag text is in no run, and the next run is built from the
  // state the tag left.
  run->mEnd = mPos - 1;
  if (cursor)
  {
    run->mCursor = true;
    // A caret opening the run stands before the slant's shift.
    if (firstToken) mPen -= mItalicShift;
  }
  // Counts as content so that FinishRun keeps the run's size: an empty line still has its height.
  if (cursor || lineBreak) mRunContent = true;
  if (lineBreak)
  {
    mLineEnded = true;
    mPad = pad;
  }
  if (alignChanged)
  {
    mLineEnded = true;
    mAlignChanged = true;
  }
  run->mTab = tab;
  if (tab != 0) mPen = float(tab);
  mPos += consumed;
  return true;
}

void TTextLineBuilder::ReadCharacter(TTextRun* run)
{
  const int start = mPos;
  int pos = start;
  if (mText[pos] == '\\' && pos + 1 < mLength) ++pos;  // taken literally, never as a tag
  unsigned long code = 0;
  // start stays on the backslash while last is the end of the escaped character, so a break moves
  // both together.
  const int last = pos + TTextGraphic::DecodeUtf8(mText, mLength, pos, &code) - 1;
  mRunContent = true;
  if (SwitchesFont(*run, code))
  {
    // mPos is not advanced: the next run reads this character again, in the other font.
    run->mEnd = start - 1;
    return;
  }
  if (code == ' ')
  {
    // Noted before the blank is placed, so the pen excludes its width. The run being read is not
    // in mRuns yet, so the size is the index it will get.
    mWrap.start = start;
    mWrap.next = last + 1;
    mWrap.run = mLine->mRuns.size();
    mWrap.pen = mPen;
    mWrap.state = *mState;
  }
  int glyph = run->mFont->GetGlyphIndex(code);
  if (glyph >= 0) PlaceGlyph(*run, glyph);

  if (code == '\n')
  {
    run->mEnd = start - 1;
    mLineEnded = true;
    mPos = last + 1;
    return;
  }
  if (Overflows())
  {
    BreakFullLine(run, start, last);
    return;
  }
  if (last == mLength - 1) run->mEnd = last;
  mPos = last + 1;
}

// Sets the font choice for the next run and reports whether this one must end. A character that
// neither font has never causes a switch, so the two cannot alternate on it forever.
bool TTextLineBuilder::SwitchesFont(const TTextRun& run, unsigned long code)
{
  // The fallback font takes over only what the face lacks.
  if (run.mFaceFont)
  {
    if (run.mFaceFont->GetGlyphIndex(code) < 0) return false;
    mFallback = false;
    return true;
  }
  if (run.mFont->GetGlyphIndex(code) >= 0 || mFallbackFont->GetGlyphIndex(code) < 0) return false;
  mFallback = true;
  return true;
}

void TTextLineBuilder::PlaceGlyph(const TTextRun& run, int glyph)
{
  const TMvecFont* font = run.mFont;
  const float base = mPen + mOverhang;
  const float advance = font->GetGlyphAdvance(glyph), right = font->GetGlyphMaxX(glyph);
  if (right > advance)
  {
    // The pen covers the ink and the negative overhang hands the excess back to the next glyph: at
    // scale 1, advance 10 and right edge 12 put the pen at 12 with overhang -2, so the next glyph
    // starts at 10.
    mPen = base + right * run.mScale;
    mOverhang = run.mScale * (advance - right);
  }
  else
  {
    mPen = base + advance * run.mScale;
    mOverhang = 0;
  }
  if (!mFirstPlaced)
  {
    mFirstPlaced = true;
    // Moves the first glyph's left ink edge to 4 quarter pixels, one pixel from the origin: a left
    // edge of 2 at scale 1 gives a shift of 2.
    mFirstShift = 4 - run.mScale * font->GetGlyphMinX(glyph);
    mPen += mFirstShift;
    mFirstOutline = run.mOutlineSize;
  }
  mLastOutline = run.mOutlineSize;
}

bool TTextLineBuilder::Overflows() const
{
  // Reserves the outlines at both ends and one pixel: two outlines of 2 add (2 + 1 + 2) * 4 = 20
  // quarter pixels.
  return float(RoundHalfAway(mPen + (mFirstOutline + 1 + mLastOutline) * 4)) > mLimit;
}

void TTextLineBuilder::BreakFullLine(TTextRun* run, int start, int last)
{
  mLineEnded = true;
  // Prefers the last blank. One met with the pen at 0 does not count, since breaking there would
  // leave nothing in front of it.
  if (mWrap.start >= 0 && mWrap.pen != 0)
  {
    if (mWrap.run < mLine->mRuns.size())
    {
      // The space lies in an earlier run: the runs after it leave the line, keeping
      // the height they gave it.
      mLine->mRuns.erase(mLine->mRuns.begin() + long(mWrap.run) + 1, mLine->mRuns.end());
      TTextRun& owner = mLine->mRuns[mWrap.run];
      owner.mEnd = mWrap.start - 1;
      owner.mXEnd = ToPixels(mWrap.pen);
      // The run being read stays on the line, empty, so its size still counts.
      run->mEnd = run->mStart - 1;
    }
    else
    {
      run->mEnd = mWrap.start - 1;
    }
    mPen = mWrap.pen;
    mPos = mWrap.next;
    // The next line reads the tags after the blank again, from the state they met.
    *mState = mWrap.state;
  }
  // The overflowing blank ends the line with it; so does a character opening the line,
  // so that layout moves on.
  else if (mWrap.start == start || mLegacyWrap || start == mLineStart)
  {
    run->mEnd = last;
    mPos = last + 1;
  }
  else
  {
    // With no usable blank the word is split, and this character opens the next line.
    run->mEnd = start - 1;
    mPos = start;
  }
}

void TTextLineBuilder::FinishRun(TTextRun* run)
{
  run->mXEnd = ToPixels(mPen);
  // A run without characters, caret or line break, such as one between two tags, must not raise
  // the line.
  if (!mRunContent)
  {
    run->mSize = 0;
    run->mLineHeight = 0;
  }
  if (run->mSize > mLine->mHeight) mLine->mHeight = run->mSize;
  if (run->mLineHeight > mLine->mBaseline) mLine->mBaseline = run->mLineHeight;
  mLine->mRuns.push_back(*run);
}

void TTextLineBuilder::FinishLine()
{
  mLine->mHeight += mPad;
  const int width = ToPixels(mPen);
  const unsigned boxWidth = mGraphic.mBoxWidth;
  // -1 means that no tag has chosen an alignment, so the graphic's flags decide.
  const unsigned alignment = mAlignment != -1 ? unsigned(mAlignment) : mGraphic.mFlags;
  if (alignment & TTextGraphic::kHAlignCenter)
  {
    // A width of 60 in a box of 200 gives anchor 100 and offset -30; Draw scales just the offset.
    mLine->mX = int(boxWidth / 2);
    mLine->mXOffset = -width * 0.5f;
  }
  else if (alignment & TTextGraphic::kHAlignRight)
  {
    mLine->mX = int(boxWidth) - RoundHalfAway(mLastOutline) - 1;
    mLine->mXOffset = float(-width);
  }
  else
  {
    mLine->mX = RoundHalfAway(mFirstOutline);
    mLine->mXOffset = 0;
  }
  mLine->mXOffset += 0.5f + mFirstShift / 4;
  // Taken over after this line is aligned, so the new alignment starts with the next one.
  if (mAlignChanged) mAlignment = mState->Alignment();
}
