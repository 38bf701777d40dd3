/*
 * Holds the settings of a text block and lays the text out again when one of them changes. Except
 * for SetRotation, the setters return early if the value is the same; otherwise they store it and
 * call RenderText, which resets the markup state and takes lines from a TTextLineBuilder until the
 * text is used up. The lines, bounds and vertical offset it leaves behind are what drawing,
 * picking and measuring read. A run copies its style from the markup state when constructed, so
 * later tags do not alter it.
 */
#include "core/text/textgraphic.h"

#include <cmath>
#include <cstring>

#include "core/base/config.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textlinebuilder.h"
#include "core/text/textstate.h"

namespace {

bool SameColor(const TColor& a, const TColor& b)
{
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool TTextGraphic::mLegacyLineWrap = false;

bool TTextGraphic::LegacyLineWrap()
{
  if (!mLegacyLineWrap && TConfig::Has(kLegacyLineWrapKey)) mLegacyLineWrap = true;
  return mLegacyLineWrap;
}

int TTextGraphic::DecodeUtf8(const char* text, int length, int pos, unsigned long* code)
{
  if (pos < 0 || pos >= length)
  {
    *code = 0;
    return 0;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text) + pos;
  // The lead byte alone suggests the length. A sequence cut off by the end of the text, or with a
  // wrong continuation byte, falls back to one byte whose raw value becomes the code.
  int n = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
  if (n > length - pos) n = 1;
  for (int i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) n = 1;
  if (n == 1)
  {
    *code = p[0];
    return 1;
  }
  // The mask keeps the lead byte's payload bits. For C3 A9, n is 2, C3 & 1F is 3, and 3 << 6 | 29
  // gives E9 (all hex but the shift).
  unsigned long c = p[0] & (0x7F >> n);
  for (int i = 1; i < n; ++i) c = c << 6 | (p[i] & 0x3F);
  *code = c;
  return n;
}

TTextRun::TTextRun(TTextState* state, int start, TMvecFont* fallback)
{
  const TTextState::TFontEntry& entry = state->Font();
  TFontData* fonts = TFontData::GetInstance();
  TMvecFont* face = fonts->GetMvec(entry.face);
  // While the fallback draws, the styled face is remembered so that the line builder can return to
  // it at the first character it has.
  mFont = fallback ? fallback : face;
  mFaceFont = fallback ? face : nullptr;
  float height = mFont->GetAscent() + mFont->GetDescent();
  // The factor 4 gives quarter pixels: size 20, line percent 0.8 and a height of 100 units make
  // 0.8 * 20 * 4 / 100 = 0.64. A font without height gets 0 instead of a division by zero.
  mScale = height > 0 ? mFont->GetLinePercent() * float(entry.size) * 4 / height : 0;
  if (strstr(entry.face.c_str(), "lithos")) mScale *= 0.7f;
  mSize = entry.size;
  mLineHeight = int(mScale * (mFont->GetAscent() + mFont->GetLeading(true)));
  mColor = entry.color;
  mBold = state->mBold;
  mItalic = state->mItalic;
  mUnderline = state->mUnderline;
  mCursor = false;
  mStart = start;
  mEnd = -2;
  mXStart = mXEnd = 0;
  mLinkId = state->mLinkId;
  mLinkColor = state->mLinkColor;
  mOutlineSize = state->mOutlineSize;
  mOutlineColor = state->mOutlineColor;
  mTab = 0;
}

TTextGraphic::TTextGraphic()
  : mState(new TTextState),
    mBounds{0, 0, 0, 0},
    mBoxWidth(0),
    mBoxHeight(0),
    mRotationCos(1),
    mRotationSin(0),
    mRotationOriginX(0),
    mRotationOriginY(0),
    mReplacePixels(false),
    mAccumulateAlpha(false),
    mFontName("__DEFAULT"),
    mLineHeight(16),
    mColor{0, 0, 0, 0},
    mFirstLine(0),
    mYOffset(0),
    mFlags(0)
{
  mSpriteRender = TConfig::Get(kSpriteRenderKey, "0").to_int() > 0;
}

TTextGraphic::~TTextGraphic()
{
  delete mState;
}

TTextGraphic* TTextGraphic::Create(str text, unsigned boxWidth, unsigned boxHeight, unsigned flags,
                                   const char* fontName, unsigned lineHeight, const TColor& color)
{
  TTextGraphic* graphic = new TTextGraphic;
  graphic->mFlags = flags;
  graphic->SetFont(fontName);
  graphic->mLineHeight = lineHeight;
  graphic->mColor = color;
  graphic->mBoxWidth = boxWidth;
  graphic->mBoxHeight = boxHeight;
  // The text comes last, so it is laid out with the box, flags and colour in place; a layout
  // started by SetFont above still sees an empty text.
  if (text.length() != 0) graphic->SetText(text);
  return graphic;
}

void TTextGraphic::Destroy()
{
  delete this;
}

void TTextGraphic::Destroy(TTextGraphic* graphic)
{
  delete graphic;
}

void TTextGraphic::SetText(str text)
{
  if (text == mText) return;
  mText = text;
  RenderText();
}

void TTextGraphic::SetFont(const char* fontName)
{
  str name = fontName && fontName[0] ? fontName : "__DEFAULT";
  if (name == mFontName) return;
  mFontName = name;
  RenderText();
}

void TTextGraphic::SetLineHeight(unsigned lineHeight)
{
  if (lineHeight == mLineHeight) return;
  mLineHeight = lineHeight;
  RenderText();
}

void TTextGraphic::SetColor(const TColor& color)
{
  if (SameColor(color, mColor)) return;
  mColor = color;
  RenderText();
}

void TTextGraphic::SetRotation(float degrees, unsigned originX, unsigned originY)
{
  float angle = degrees * float(M_PI) / 180.0f;
  mRotationCos = std::cos(angle);
  mRotationSin = std::sin(angle);
  // Draw skips rotating the line origin only for a sine of exactly 0, and a full turn of 360
  // degrees leaves a tiny remainder in float.
  if (std::fabs(mRotationCos - 1) < 0.0001f && std::fabs(mRotationSin) < 0.0001f)
  {
    mRotationCos = 1;
    mRotationSin = 0;
  }
  mRotationOriginX = originX;
  mRotationOriginY = originY;
  RenderText();
}

int TTextGraphic::GetLineCount()
{
  return int(mLines.size());
}


void TTextGraphic::RenderText()
{
  mLines.clear();
  // Tags of the previous layout have changed the state, so it must be reset before the builder
  // reads it.
  mState->Reset(mFontName, int(mLineHeight), mColor);
  TTextLineBuilder builder(*this);
  int total = 0;
  while (!builder.AtEnd())
  {
    boost::shared_ptr<TTextLine> line = builder.NextLine();
    total += line->mHeight;
    mLines.push_back(line);
  }

  // The anchor in the box and the shift by text height stay apart because drawing scales only the
  // shift. Centring 40 pixels of text in a box of 100 gives top 50 and offset -20, so unscaled
  // text starts at 30.
  if (mFlags & kVAlignCenter)
  {
    mBounds.top = int(mBoxHeight / 2);
    mYOffset = -total * 0.5f;
  }
  else if (mFlags & kVAlignBottom)
  {
    mBounds.top = int(mBoxHeight);
    mYOffset = float(-total);
  }
  else
  {
    mBounds.top = 0;
    mYOffset = 0;
  }
  // Holds the text height, not a position; GetTextBounds adds the top to it.
  mBounds.bottom = total;
}
