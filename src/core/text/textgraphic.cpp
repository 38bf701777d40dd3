#include "core/text/textgraphic.h"

#include <cmath>
#include <cstring>

#include "core/base/config.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/app/platform.h"
#include "core/text/textstate.h"

namespace {

int RoundHalfAway(float v)
{
  return v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f);
}

// Quarter pixels to whole pixels.
int ToPixels(float v)
{
  return RoundHalfAway(v) / 4;
}

bool SameColor(const TColor& a, const TColor& b)
{
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool TTextGraphic::mLegacyLineWrap = false;

int TTextGraphic::DecodeUtf8(const char* text, int length, int pos, unsigned long* code)
{
  if (pos < 0 || pos >= length)
  {
    *code = 0;
    return 0;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text) + pos;
  int n = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
  if (n > length - pos) n = 1;
  for (int i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) n = 1;
  if (n == 1)
  {
    *code = p[0];
    return 1;
  }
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
  mFont = fallback ? fallback : face;
  mFaceFont = fallback ? face : nullptr;
  float height = mFont->GetAscent() + mFont->GetDescent();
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
  mSpriteRender = TPlatform::GetConfig(TPlatform::kTextGraphicSpriteRender, "0").to_int() > 0;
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
  TTextState* state = mState;
  state->Reset(mFontName, int(mLineHeight), mColor);
  TMvecFont* fallbackFont = TFontData::GetInstance()->GetMvec("fonts/default.mvec");
  const char* text = mText.c_str();
  const int length = int(mText.length());
  const float boxLimit = float(mBoxWidth) * 4;
  int e = 0;
  int align = -1;
  bool fallback = false;
  int total = 0;

  while (e < length)
  {
    boost::shared_ptr<TTextLine> line(new TTextLine);
    bool lineBreak = false;
    bool alignChanged = false;
    float X = 0, overhang = 0;
    int spaceStart = -1;  // first byte of the last blank (its backslash when escaped)
    int spaceNext = 0;    // the byte after it
    size_t spaceRun = 0;  // the run it belongs to
    float S = 0;
    bool firstPlaced = false;
    float B = 0, M = 0, O = 0;
    bool italic = false;
    int pad = 0;
    const int lineStart = e;

    while (e < length && !lineBreak)
    {
      TTextRun run(state, e, fallback ? fallbackFont : nullptr);
      run.mXStart = ToPixels(X);
      float T = 0;
      if (run.mItalic != italic)
      {
        T = run.mScale / 3 * (italic ? run.mFont->GetAscent() : run.mFont->GetDescent());
        X += T;
        italic = run.mItalic;
      }
      bool content = false;
      bool firstToken = true;

      while (run.mEnd == -2)
      {
        if (e >= length)
        {
          run.mEnd = e - 1;
          break;
        }
        int consumed = 0, tagPad = 0, tab = 0;
        bool tagBreak = false, cursor = false, tagAlign = false;
        if (state->ParseTag(text + e, &consumed, &tagBreak, &tagPad, &cursor, &tagAlign, &tab))
        {
          run.mEnd = e - 1;
          if (cursor)
          {
            run.mCursor = true;
            if (firstToken) X -= T;
          }
          if (cursor || tagBreak) content = true;
          if (tagBreak)
          {
            lineBreak = true;
            pad = tagPad;
          }
          if (tagAlign)
          {
            lineBreak = true;
            alignChanged = true;
          }
          run.mTab = tab;
          if (tab != 0) X = float(tab);
          e += consumed;
          break;
        }
        firstToken = false;

        int charStart = e;
        if (text[e] == '\\' && e + 1 < length) ++e;
        unsigned long code = 0;
        int n = DecodeUtf8(text, length, e, &code);
        int k = e + n - 1;
        content = true;
        // The fallback font takes over only what the face lacks.
        if (run.mFaceFont && run.mFaceFont->GetGlyphIndex(code) >= 0)
        {
          run.mEnd = charStart - 1;
          fallback = false;
          e = charStart;
          break;
        }
        int g = run.mFont->GetGlyphIndex(code);
        if (g < 0 && !run.mFaceFont && fallbackFont != run.mFont && fallbackFont->GetGlyphIndex(code) >= 0)
        {
          run.mEnd = charStart - 1;
          fallback = true;
          e = charStart;
          break;
        }
        if (code == ' ')
        {
          spaceStart = charStart;
          spaceNext = k + 1;
          spaceRun = line->mRuns.size();
          S = X;
        }
        if (g >= 0)
        {
          float base = X + overhang;
          float A = run.mFont->GetGlyphAdvance(g), R = run.mFont->GetGlyphMaxX(g);
          if (R > A)
          {
            X = base + R * run.mScale;
            overhang = run.mScale * (A - R);
          }
          else
          {
            X = base + A * run.mScale;
            overhang = 0;
          }
          if (!firstPlaced)
          {
            firstPlaced = true;
            B = 4 - run.mScale * run.mFont->GetGlyphMinX(g);
            X += B;
            M = run.mOutlineSize;
          }
          O = run.mOutlineSize;
        }

        if (code == '\n')
        {
          run.mEnd = charStart - 1;
          lineBreak = true;
          e = k + 1;
          break;
        }

        if (float(RoundHalfAway(X + (M + 1 + O) * 4)) > boxLimit)
        {
          lineBreak = true;
          if (spaceStart >= 0 && S != 0)
          {
            if (spaceRun < line->mRuns.size())
            {
              // The space lies in an earlier run: the runs after it leave the line.
              line->mRuns.erase(line->mRuns.begin() + long(spaceRun) + 1, line->mRuns.end());
              TTextRun& owner = line->mRuns[spaceRun];
              owner.mEnd = spaceStart - 1;
              owner.mXEnd = ToPixels(S);
              // The run being read stays on the line, empty, so its size still counts.
              run.mEnd = run.mStart - 1;
            }
            else
            {
              run.mEnd = spaceStart - 1;
            }
            X = S;
            e = spaceNext;
          }
          else if (spaceStart == charStart)
          {
            run.mEnd = k;
            e = k + 1;
          }
          else if (mLegacyLineWrap || charStart == lineStart)
          {
            // A character wider than the box keeps its line, so that layout moves on.
            run.mEnd = k;
            e = k + 1;
          }
          else
          {
            run.mEnd = charStart - 1;
            e = charStart;
          }
          break;
        }
        if (k == length - 1) run.mEnd = k;
        e = k + 1;
      }

      run.mXEnd = ToPixels(X);
      if (!content)
      {
        run.mSize = 0;
        run.mLineHeight = 0;
      }
      if (run.mSize > line->mHeight) line->mHeight = run.mSize;
      if (run.mLineHeight > line->mBaseline) line->mBaseline = run.mLineHeight;
      line->mRuns.push_back(run);
    }

    line->mHeight += pad;
    int W = ToPixels(X);
    unsigned alignment = align != -1 ? unsigned(align) : mFlags;
    if (alignment & 1)
    {
      line->mX = int(mBoxWidth / 2);
      line->mXOffset = -W * 0.5f;
    }
    else if (alignment & 2)
    {
      line->mX = int(mBoxWidth) - RoundHalfAway(O) - 1;
      line->mXOffset = float(-W);
    }
    else
    {
      line->mX = RoundHalfAway(M);
      line->mXOffset = 0;
    }
    line->mXOffset += 0.5f + B / 4;
    if (alignChanged) align = state->Alignment();
    total += line->mHeight;
    mLines.push_back(line);
  }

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
  mBounds.bottom = total;
}
