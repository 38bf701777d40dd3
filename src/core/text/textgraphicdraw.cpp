// Drawing, picking and measuring of laid-out text (the layout is in textgraphic.cpp).

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "core/text/hbminivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/gfx/renderer.h"
#include "core/text/textgraphic.h"
#include "mac/platformdata.h"

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The negative case is mirrored because
// conversion to int cuts towards zero.
int RoundHalfAway(float v)
{
  return v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f);
}

// Scales to the 128ths stored in outline programs and clamps to 16 bits: 255 gives 32640, while
// 256 is held at 32767 instead of wrapping to a negative value.
int16_t Coordinate(int c)
{
  long v = long(c) * 128;
  return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

void Put(unsigned char* p, int16_t v)
{
  p[0] = uint8_t(uint16_t(v) & 0xFF);
  p[1] = uint8_t(uint16_t(v) >> 8);
}

// Without the length test, an empty hover link would match the runs whose link id is empty.
bool Hovered(const str& hoverLink, const TTextRun& run)
{
  return hoverLink.length() != 0 && hoverLink == run.mLinkId;
}

}  // namespace

void TTextGraphic::DrawBox(THbMiniVecDraw* draw, int x0, int y0, int x1, int y1, int penX, int penY)
{
  if (!draw) return;
  // The rasteriser caches spans by outline address, so each box shape keeps one
  // program of its own for the life of the program.
  typedef std::array<unsigned char, 28> TProgram;
  // Inserting into a std::map does not move its elements, so addresses already given to the
  // rasteriser stay valid as more shapes are added.
  static std::map<std::tuple<int, int, int, int>, TProgram> sBoxes;
  auto key = std::make_tuple(x0, y0, x1, y1);
  auto it = sBoxes.find(key);
  if (it == sBoxes.end())
  {
    TProgram program;
    unsigned char* p = program.data();
    // Two bytes of command 2 with its operand, five points of 5 bytes each, then the end command
    // at 2 + 5 * 5 = 27. The first point uses command 4, the others 5, and the fifth repeats the
    // first to close the box.
    p[0] = 2;
    p[1] = 1;
    const int xs[5] = {x0, x1, x1, x0, x0};
    const int ys[5] = {y0, y0, y1, y1, y0};
    for (int i = 0; i < 5; ++i)
    {
      unsigned char* c = p + 2 + 5 * i;
      c[0] = i == 0 ? 4 : 5;
      Put(c + 1, Coordinate(xs[i]));
      Put(c + 3, Coordinate(ys[i]));
    }
    p[27] = 8;
    it = sBoxes.insert(std::make_pair(key, program)).first;
  }
  draw->Draw(it->second.data(), penX, penY);
}

void TTextGraphic::Draw(const TRect& rect, float scale, int lineSpacing, float alpha,
                        boost::shared_ptr<TTexture> target)
{
  int height = rect.bottom - rect.top;
  // An empty or inverted rectangle passes 0; a negative height would become a huge unsigned one.
  Draw(TVec2(float(rect.left), float(rect.top)), height > 0 ? unsigned(height) : 0, scale, lineSpacing,
       alpha, target);
}

void TTextGraphic::Draw(const TVec2& position, unsigned int maxHeight, float scale, int lineSpacing,
                        float alpha, boost::shared_ptr<TTexture> target)
{
  // A zero scale would divide the sprite placement by zero and draws nothing anyway.
  if (!(scale > 0)) return;
  TPlatformData* platform = TPlatformData::GetInstance();
  THbMiniVecDraw* draw = platform ? platform->mMiniVecDraw : nullptr;
  if (!draw) return;
  float s = scale;
  TVec2 P = position;
  if (!target)
  {
    TRect view;
    TRenderer::GetInstance()->GetViewport(&view);
    P.x += float(view.left);
    P.y += float(view.top);
  }
  draw->mReplacePixels = mReplacePixels;
  draw->mAccumulateAlpha = mAccumulateAlpha;
  draw->mCosAngle = mRotationCos;
  draw->mSinAngle = mRotationSin;
  const float cosA = mRotationCos, sinA = mRotationSin;

  // In sprite mode y0 is unscaled, and the later multiplication by s undoes this division: a top
  // of 50 at scale 2 is 25 here and 50 again in the line origin.
  float y0 = mSpriteRender ? float(mBounds.top) / s + mYOffset : float(mBounds.top) + s * mYOffset;
  int first = mFirstLine > 0 ? int(mFirstLine) : 0;
  float fraction = mFirstLine - float(first);
  float Y = P.y - fraction * float(mLineHeight) * s;
  const float H = float(maxHeight);

  for (size_t i = size_t(first); i < mLines.size(); ++i)
  {
    const TTextLine& line = *mLines[i];
    if (!line.mRuns.empty())
    {
      bool italic = false;
      float X = 0, Yp = 0;
      for (const TTextRun& run : line.mRuns)
      {
        float bottom = mSpriteRender ? (y0 + float(mLineHeight)) * s : float(line.mHeight) * s + y0;
        // A line whose lower edge falls outside 0 to H is left out whole, not cut. The test is the
        // same for each of its runs, and y0 still advances below, so later lines keep their
        // places.
        if (bottom > H || bottom < 0) break;

        TMvecFont* font = run.mFont;
        draw->mItalic = run.mItalic;
        draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
        int k = 0;
        if (run.mOutlineSize != 0)
        {
          draw->mOutlineWidth[0] = run.mOutlineSize;
          draw->SetColor(255, run.mOutlineColor, alpha);
          k = 1;
        }
        const TColor& fill = Hovered(mHoverLink, run) ? run.mLinkColor : run.mColor;
        if (run.mBold || font->GetForceBold())
        {
          // Bold is a stroke in the fill colour. Alone it takes width slot 0 and colour 255;
          // beside an outline it takes slot 1 and colour 254, and the outline widens by the bold
          // width so that it still shows around it. Size 20 at scale 1 and bold scale 1 gives 20 *
          // 0.0125 = 0.25.
          draw->mOutlineWidth[k] = float(run.mSize) * s * 0.0125f * font->GetBoldScale();
          draw->SetColor(255 - k, fill, alpha);
          if (k == 1) draw->mOutlineWidth[0] += draw->mOutlineWidth[1];
        }

        // The anchor mX is left unscaled and only the offset from it grows, so aligned text stays
        // on its anchor at other scales.
        float ox = s * line.mXOffset + float(line.mX);
        float oy = (float(line.mBaseline) * 0.25f + y0) * s;
        if (sinA != 0)
        {
          float cx = float(mRotationOriginX), cy = float(mRotationOriginY);
          float rx = cosA * (ox - cx) - sinA * (oy - cy) + cx;
          float ry = sinA * (ox - cx) + cosA * (oy - cy) + cy;
          ox = rx;
          oy = ry;
        }
        if (!draw->Start(P.x + ox, Y + oy, target)) continue;
        draw->SetColor(1, fill, alpha);

        // X and Yp are the pen relative to the line origin and carry over from run to run. Leaving
        // italics shifts by a third of the ascent, entering by a third of the descent. ReadRun in
        // the line builder makes the same shift, and the two must agree or drawn text drifts from
        // its measured width.
        if (run.mItalic != italic)
        {
          float d = s * run.mScale / 3 * (italic ? font->GetAscent() : font->GetDescent());
          X += d * cosA;
          Yp += d * sinA;
          italic = run.mItalic;
        }
        float startX = X, startY = Yp;
        float advance = 0;
        const char* text = mText.c_str();
        int length = int(mText.length());
        // mEnd is inclusive, so a run without characters, ending at start - 1, skips the loop.
        int end = run.mEnd < length ? run.mEnd : length - 1;
        for (int b = run.mStart; b >= 0 && b <= end;)
        {
          // The backslash is dropped and the character behind it drawn literally, as the layout
          // measured it; one that ends the run is drawn itself.
          if (text[b] == '\\' && b + 1 <= end) ++b;
          unsigned long code = 0;
          int n = DecodeUtf8(text, length, b, &code);
          if (n <= 0) break;
          b += n;
          int g = font->GetGlyphIndex(code);
          if (g < 0) continue;
          draw->mScaleX = s * run.mScale;
          draw->mScaleY = draw->mScaleX * font->GetGlyphScaleY(g);
          draw->Draw(font->GetGlyphData(g), RoundHalfAway(X), int(Yp));
          float a = font->GetGlyphAdvance(g);
          X += a * run.mScale * s * cosA;
          Yp += a * run.mScale * s * sinA;
          advance += a;
        }
        if (run.mTab != 0)
        {
          // A tab is a place on the line, not a distance, so it replaces the pen position, as
          // ReadTag does in the layout.
          X = float(run.mTab) * cosA;
          Yp = float(run.mTab) * sinA;
        }
        if (run.mCursor)
        {
          // With a horizontal scale of 1 the caret keeps its width of 3 units, while its height
          // follows the font.
          draw->mScaleX = 1;
          draw->mScaleY = s * run.mScale;
          DrawBox(draw, 0, RoundHalfAway(font->GetDescent()), 3, -RoundHalfAway(font->GetAscent()),
                  RoundHalfAway(X), int(Yp));
        }
        if (run.mUnderline)
        {
          // The box is one unit wide and stretched to the run's advance, so underlines of
          // different lengths share one program in DrawBox. Stroke and slant are cleared to keep a
          // bold or italic run from altering the bar.
          draw->mScaleX = s * run.mScale * advance;
          draw->mScaleY = 1;
          draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
          draw->mItalic = false;
          DrawBox(draw, 0, 8, 1, 11, RoundHalfAway(startX), int(startY));
        }
      }
    }
    y0 += float(lineSpacing + line.mHeight);
  }
  draw->Stop();
}

// Works on the unscaled, unrotated layout. The spacing above a line counts as part of it, and the
// right edge is exclusive, so a point on the border of two adjoining runs belongs to the second. A
// point on no run gives an empty string.
str TTextGraphic::Pick(const TPoint& point, int lineSpacing)
{
  float y = float(mBounds.top) + mYOffset;
  int first = mFirstLine > 0 ? int(mFirstLine) : 0;
  for (size_t i = size_t(first); i < mLines.size(); ++i)
  {
    const TTextLine& line = *mLines[i];
    if (float(point.y) >= y - float(lineSpacing) && float(point.y) < y + float(line.mHeight))
    {
      for (const TTextRun& run : line.mRuns)
      {
        float left = float(line.mX + run.mXStart) + line.mXOffset;
        float right = float(line.mX + run.mXEnd) + line.mXOffset;
        if (float(point.x) >= left && float(point.x) < right) return run.mLinkId;
      }
    }
    y += float(lineSpacing + line.mHeight);
  }
  return str();
}

// True means the hovered link changed and the text looks different when drawn again. A null point
// clears the hover.
bool TTextGraphic::Rollover(const TPoint* point, int lineSpacing)
{
  str link = point ? Pick(*point, lineSpacing) : str();
  if (link == mHoverLink) return false;
  mHoverLink = link;
  return true;
}

void TTextGraphic::GetTextBounds(TRect* bounds, float scale)
{
  float s = scale;
  int left = INT_MAX, right = 0;
  int first = mFirstLine > 0 ? int(mFirstLine) : 0;
  for (size_t i = size_t(first); i < mLines.size(); ++i)
  {
    const TTextLine& line = *mLines[i];
    if (line.mRuns.empty()) continue;
    // Maps a run edge as Draw does, with the anchor unscaled and the rest scaled.
    auto edge = [&](int v) { return int(float(line.mX) + float(v) * s + s * line.mXOffset); };
    int l = edge(line.mRuns.front().mXStart), r = edge(line.mRuns.back().mXEnd);
    if (l < left) left = l;
    if (r > right) right = r;
  }
  // INT_MAX is left when no line had runs; the width is then 0.
  bounds->left = left == INT_MAX ? 0 : left;
  bounds->right = right;
  bounds->top = mBounds.top + int(s * mYOffset);
  bounds->bottom = int(s * float(mBounds.bottom) + float(bounds->top));
}

int TTextGraphic::GetMaxScroll(float scale, int lineSpacing) const
{
  int n = int(mLines.size());
  float sum = 0;
  for (int i = 0; i < n; ++i)
  {
    sum += float(lineSpacing + mLines[size_t(n - 1 - i)]->mHeight) * scale;
    if (sum > float(mBoxHeight)) return n - i;
  }
  return 0;
}
