#ifndef QUILLON_CORE_TEXTLINEBUILDER_H
#define QUILLON_CORE_TEXTLINEBUILDER_H

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "core/text/textgraphic.h"
#include "core/text/textstate.h"

// Lays out a text graphic's markup one line at a time, pens in quarter pixels. Lives
// for one layout; the graphic's markup state, reset beforehand, carries over from
// line to line.
class TTextLineBuilder
{
public:
  explicit TTextLineBuilder(const TTextGraphic& graphic);

  bool AtEnd() const { return mPos >= mLength; }
  boost::shared_ptr<TTextLine> NextLine();

private:
  // The last blank of the line so far, where a full line may break.
  struct TWrapPoint
  {
    int start = -1;  // its first byte (the backslash when escaped); -1 for none yet
    int next = 0;    // the byte after it
    size_t run = 0;  // the run holding it
    float pen = 0;   // the pen before the blank
    TTextState state;  // the markup state at the blank, so tags read after it are read once
  };

  void ReadRun();
  // False when there is no tag at the position.
  bool ReadTag(TTextRun* run, bool firstToken);
  void ReadCharacter(TTextRun* run);
  // Whether the character must be drawn in the other font (face or fallback); the run
  // ends before it then and the next run reads it again.
  bool SwitchesFont(const TTextRun& run, unsigned long code);
  void PlaceGlyph(const TTextRun& run, int glyph);
  bool Overflows() const;
  void BreakFullLine(TTextRun* run, int start, int last);
  void FinishRun(TTextRun* run);
  void FinishLine();

  const TTextGraphic& mGraphic;
  TTextState* mState;
  TMvecFont* mFallbackFont;
  const char* mText;
  const int mLength;
  const float mLimit;  // the box width
  const bool mLegacyWrap;
  int mPos = 0;
  int mAlignment = -1;  // set by an alignment tag for the lines after it; -1: the layout flags
  bool mFallback = false;

  boost::shared_ptr<TTextLine> mLine;
  int mLineStart = 0;
  bool mLineEnded = false;
  bool mAlignChanged = false;
  int mPad = 0;
  float mPen = 0;
  float mOverhang = 0;  // of the last glyph, taken back by the next one
  TWrapPoint mWrap;
  bool mFirstPlaced = false;
  float mFirstShift = 0;    // moves the line's first glyph clear of the origin
  float mFirstOutline = 0;  // outline size of the first glyph's run
  float mLastOutline = 0;   // outline size of the last glyph's run
  bool mItalic = false;

  bool mRunContent = false;
  float mItalicShift = 0;  // what the run's change of slant added to the pen
};

#endif
