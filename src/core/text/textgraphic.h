#ifndef QUILLON_CORE_TEXTGRAPHIC_H
#define QUILLON_CORE_TEXTGRAPHIC_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class THbMiniVecDraw;
class TMvecFont;
class TTextState;
class TTexture;

// One stretch of laid-out text in one style. Positions: x start and x end in pixels
// from the line's origin; tab and line height in quarter pixels.
struct TTextRun
{
  TTextRun(TTextState* state, int start, TMvecFont* fallback);

  TMvecFont* mFont;
  float mScale;  // quarter pixels per font unit
  int mSize;
  int mLineHeight;
  TMvecFont* mFaceFont;  // the face's own font while the fallback font draws the run
  TColor mColor;
  bool mBold, mItalic, mUnderline, mCursor;
  int mStart;
  int mEnd;  // last byte, inclusive; start - 1 without characters; -2 while open
  int mXStart, mXEnd;
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize;
  TColor mOutlineColor;
  int mTab;
};

struct TTextLine
{
  int mHeight = 0;    // pixels
  int mBaseline = 0;  // quarter pixels
  int mX = 0;         // pixels: the alignment anchor
  float mXOffset = 0;
  std::vector<TTextRun> mRuns;
};

// A block of markup text laid out into lines of styled runs inside a box, drawn
// through the glyph rasteriser, with link picking. Main thread only.
class TTextGraphic
{
public:
  enum
  {
    kHAlignCenter = 1,
    kHAlignRight = 2,
    kVAlignCenter = 4,
    kVAlignBottom = 8,
  };

  static TTextGraphic* Create(str text, unsigned boxWidth, unsigned boxHeight, unsigned flags,
                              const char* fontName, unsigned lineHeight, const TColor& color);
  void Destroy();
  // The same for a graphic that may be null.
  static void Destroy(TTextGraphic* graphic);

  void SetText(str text);
  void SetFont(const char* fontName);
  void SetLineHeight(unsigned lineHeight);
  void SetColor(const TColor& color);
  void SetRotation(float degrees, unsigned originX, unsigned originY);
  void RenderText();

  void Draw(const TVec2& position, unsigned int maxHeight, float scale, int lineSpacing, float alpha,
            boost::shared_ptr<TTexture> target);
  void Draw(const TRect& rect, float scale, int lineSpacing, float alpha, boost::shared_ptr<TTexture> target);
  str Pick(const TPoint& point, int lineSpacing);
  bool Rollover(const TPoint* point, int lineSpacing);
  void GetTextBounds(TRect* bounds, float scale);
  int GetLineCount();
  int GetMaxScroll(float scale, int lineSpacing) const;
  static void DrawBox(THbMiniVecDraw* draw, int x0, int y0, int x1, int y1, int penX, int penY);

  // The length in bytes of the UTF-8 character at pos (1 for a byte that starts no
  // complete sequence, 0 at or past the end), and its code.
  static int DecodeUtf8(const char* text, int length, int pos, unsigned long* code);

  // Legacy line wrapping keeps a character that does not fit on its line. Any
  // "legacylinewrap" setting, "0" too, switches it on for the layouts that follow;
  // nothing switches it off again.
  static bool mLegacyLineWrap;
  static bool LegacyLineWrap();
  static constexpr const char* kLegacyLineWrapKey = "legacylinewrap";
  // Read once by each new graphic: a number above 0 selects the sprite-style vertical
  // placement.
  static constexpr const char* kSpriteRenderKey = "textspriterender";

  str mText;
  TTextState* mState;
  TRect mBounds;
  unsigned mBoxWidth, mBoxHeight;
  float mRotationCos, mRotationSin;
  unsigned mRotationOriginX, mRotationOriginY;
  bool mReplacePixels, mAccumulateAlpha;
  std::vector<boost::shared_ptr<TTextLine> > mLines;
  str mFontName;
  unsigned mLineHeight;
  TColor mColor;
  float mFirstLine;
  float mYOffset;
  str mHoverLink;
  unsigned mFlags;
  bool mSpriteRender;

private:
  TTextGraphic();
  ~TTextGraphic();
  TTextGraphic(const TTextGraphic&) = delete;
  TTextGraphic& operator=(const TTextGraphic&) = delete;
};

#endif
