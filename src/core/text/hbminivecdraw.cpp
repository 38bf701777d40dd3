/*
 * Rasterises vector glyph outlines with 4x4 sub-pixel antialiasing into one-pixel-high spans,
 * queued as vertex pairs. Start fixes origin and target, Draw replays a glyph's cached spans or
 * runs its outline program, and Stop flushes the queue and releases the target, so spans may stay
 * queued until then. On a cache miss RunProgram turns commands into edges, ScanConvert walks these
 * into coverage differences, and HLineBatchFlush turns a finished pixel row into spans and records
 * them. Flush sends the queue to a locked texture, an observer or the renderer. Calibrate finds
 * the line offsets at which the renderer lights the intended pixels.
 */
#include "core/text/hbminivecdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "gl/glrenderername.h"
#include "core/base/log.h"

void (*gInvalidateScreenHook)() = nullptr;

namespace {

// Starting sizes: SetEdge doubles the edge array and Draw the bucket array when a glyph needs
// more.
const int kInitialEdges = 512;
const int kInitialBuckets = 4096;
// Beyond this many sub-rows a glyph is clipped rather than given ever more buckets.
const int kMaxBuckets = 1 << 20;
// The glyph origin sits at this column of a coverage row, so spans reach at most 1600 pixels to
// its left; AddRun clips the rest.
const int kRowHalf = 1600;

// Little-endian, with the sign restored by the cast: bytes FF FF give -1. Reading byte by byte
// also works at odd addresses, which occur because commands are one byte long.
int16_t Read16(const unsigned char* p)
{
  return int16_t(uint16_t(p[0] | p[1] << 8));
}

// Truncation goes toward zero, so negative values are mirrored before 0.5 is added: 2.5 gives 3
// and -2.5 gives -3.
int RoundHalfAway(float v)
{
  return v >= 0 ? int(v + 0.5f) : -int(-v + 0.5f);
}

}  // namespace

// The floats are compared exactly, so a scale that differs only in its last bit gets its own cache
// entry.
bool THbMiniVecDraw::TKey::operator==(const TKey& o) const
{
  return outline == o.outline && phaseX == o.phaseX && phaseY == o.phaseY && scaleX == o.scaleX &&
         scaleY == o.scaleY && outlineWidth[0] == o.outlineWidth[0] &&
         outlineWidth[1] == o.outlineWidth[1] && italic == o.italic && cosAngle == o.cosAngle &&
         sinAngle == o.sinAngle;
}

THbMiniVecDraw::THbMiniVecDraw()
  : mScaleX(1.0f),
    mScaleY(1.0f),
    mCosAngle(1.0f),
    mSinAngle(0),
    mOutlineWidth{0, 0},
    mItalic(false),
    mReplacePixels(false),
    mAccumulateAlpha(false),
    mSpanObserver(nullptr),
    mSpanObserverUser(nullptr),
    mBatchCapacity(256),
    mVertexSet(nullptr),
    mVertCount(0),
    mCurrentEntry(nullptr),
    mEdges(kInitialEdges),
    mEdgeCount(0),
    mRestart(false),
    mEdgeCalls(0),
    mBuckets(kInitialBuckets, -1),
    mBucketOffset(0),
    mLowestBucket(99999),
    mHighestBucket(-99999),
    mStartX(0),
    mStartY(0),
    mPhaseX(0),
    mPhaseY(0),
    mGlyphX(0),
    mGlyphPhaseX(0),
    mGlyphRowY(0),
    mDirtyLow(kRowColumns - 1),
    mDirtyHigh(0),
    mPixelRow(0),
    mSlotDirty{false, false, false, false},
    mCurrentSlot(0),
    mFirstBlock(nullptr),
    mBlock(nullptr),
    mBlockIndex(0),
    mRecording(false),
    mKey(),
    mCachedGlyphs(0),
    mLineEnabled(false),
    mOffsetStartX(0.25f),
    mOffsetEndX(0.25f),
    mOffsetY(0.25f),
    mPixels(nullptr),
    mTargetWidth(0),
    mTargetHeight(0),
    mPitch(0)
{
  // Depth, rhw, specular and UV are set once here; AddVertices writes only x, y and the diffuse
  // colour.
  for (TPreScaledTransformedLitVert& v : mVerts)
  {
    v.mPos = TVec3(0, 0, 0.1f);
    v.mRhw = 0.5f;
    v.mDiffuse = TColor32(0u);
    v.mSpecular = TColor32(0u);
    v.mUV = TVec2(0, 0);
  }
  mVertexSet = new TVertexSet(mVerts, 0);
  memset(mColorEntries, 0, sizeof(mColorEntries));
  mCurrentEntry = mColorEntries[0];
  memset(mCoverage, 0, sizeof(mCoverage));
  memset(mSlotColors, 0, sizeof(mSlotColors));
  // Slots 0 and 1 hold the two outline colours (255 and 254), slot 3 holds colour 1, and the
  // remaining indices share slot 2. HLineBatchFlush emits slots in ascending order, so colour 1
  // lands on top of the outlines.
  for (int i = 0; i < 256; ++i) mSlotOf[i] = 2;
  mSlotOf[1] = 3;
  mSlotOf[254] = 1;
  mSlotOf[255] = 0;
  for (TCacheEntry*& e : mCache) e = nullptr;
  // One block exists from the start, so Record and Draw can use mBlock without a null check.
  mFirstBlock = mBlock = new TSpanBlock;
  mBlock->next = nullptr;
}

THbMiniVecDraw::~THbMiniVecDraw()
{
  delete mVertexSet;
  for (TCacheEntry* e : mCache)
  {
    while (e)
    {
      TCacheEntry* next = e->next;
      delete e;
      e = next;
    }
  }
  for (TSpanBlock* b = mFirstBlock; b;)
  {
    TSpanBlock* next = b->next;
    delete b;
    b = next;
  }
  mTarget.reset();
}

void THbMiniVecDraw::GetCalibration(float* startX, float* endX, float* y) const
{
  *startX = mOffsetStartX;
  *endX = mOffsetEndX;
  *y = mOffsetY;
}

void THbMiniVecDraw::SetCalibration(float startX, float endX, float y)
{
  // FlushToPixelBuffer subtracts these offsets again from queued vertices, so changing them while
  // a texture target has spans pending would shift those spans.
  mOffsetStartX = startX;
  mOffsetEndX = endX;
  mOffsetY = y;
}

bool THbMiniVecDraw::Start(float x, float y, boost::shared_ptr<TTexture> target)
{
  if (!target) TRenderer::GetInstance()->SetTexture(boost::shared_ptr<TTexture>());
  // Quarter pixels rounded down on both sides of zero, so that a position and the same
  // position moved by whole pixels (screen and texture) get the same phase.
  int qx = int(std::floor(4 * x)), qy = int(std::floor(4 * y));
  // The shift and mask split quarter pixels into a whole pixel and a phase of 0 to 3, also below
  // zero: x = -0.3 gives qx = -2, pixel -1 and phase 2.
  mStartX = qx >> 2;
  mStartY = qy >> 2;
  mPhaseX = qx & 3;
  mPhaseY = qy & 3;
  // An unchanged target keeps its lock and its queued spans. On a change, Stop must run first,
  // while mTarget and mPixels still belong to the old texture.
  if (target != mTarget)
  {
    Stop();
    mTarget = target;
    if (mTarget) GetPixelAccess(mTarget);
  }
  return true;
}

void THbMiniVecDraw::Stop()
{
  // Must come before the unlock, because the queued spans are written through mPixels.
  Flush();
  if (!mTarget) return;
  if (mPixels)
  {
    mTarget->Unlock();
    mPixels = nullptr;
    if (gInvalidateScreenHook) gInvalidateScreenHook();
  }
  // A target that could not be locked is let go too, so that the next Start tries again.
  mTarget.reset();
}

bool THbMiniVecDraw::GetPixelAccess(boost::shared_ptr<TTexture> texture)
{
  mPixels = nullptr;
  mTargetWidth = int(texture->GetWidth());
  mTargetHeight = int(texture->GetHeight());
  unsigned pitch = 0;
  TColor32* pixels = nullptr;
  if (!texture->Lock(&pixels, &pitch) || !pixels)
  {
    WriteDbg("Glyph target texture could not be locked");
    return false;
  }
  mPixels = pixels;
  // Lock reports the pitch in pixels, while the row arithmetic in FlushToPixelBuffer needs bytes:
  // 800 becomes 3200.
  mPitch = int(pitch * sizeof(TColor32));
  return true;
}

void THbMiniVecDraw::SetColor(int index, const TColor& color, float alphaScale)
{
  if (index < 0 || index > 255) return;
  TColor32 c(color);
  float scaled = float(c.Alpha()) * alphaScale;
  // Clamped as a float before the cast, so a large alphaScale cannot overflow the int.
  int a = scaled >= 255 ? 255 : scaled <= 0 ? 0 : int(scaled);
  static const int kLevels[4] = {17, 40, 73, 128};
  for (int i = 0; i < 4; ++i)
  {
    TColor32 e = c;
    // Four alpha levels for HLine, one per number of covered quarter columns: a = 255 gives 16,
    // 39, 72 and 127.
    e.SetAlpha(uint8_t((a * kLevels[i]) >> 8));
    mColorEntries[index][i] = e;
  }
  TColor32* slot = mSlotColors[mSlotOf[index]];
  for (int j = 0; j < 32; ++j)
  {
    TColor32 e = c;
    // Entry j stands for j + 1 covered sub-pixels of 16. With a = 255, j = 7 gives 127 and j = 15
    // gives 255. Entries from 16 up serve pixels where overlapping runs add up to more than 16.
    e.SetAlpha(uint8_t(j < 16 ? (a * (j + 1) * 16) >> 8 : (a * 255) >> 8));
    slot[j] = e;
  }
}

void THbMiniVecDraw::AddVertices(float x0, float x1, float y, TColor32 color)
{
  // A span is two vertices and must not be split across batches, so the queue is emptied before a
  // pair that would not fit.
  if (mVertCount + 2 > mBatchCapacity) Flush();
  TPreScaledTransformedLitVert* v = mVerts + mVertCount;
  v[0].mPos.x = x0;
  v[0].mPos.y = y;
  v[0].mDiffuse = color;
  v[1].mPos.x = x1;
  v[1].mPos.y = y;
  v[1].mDiffuse = color;
  mVertCount += 2;
}

void THbMiniVecDraw::Flush()
{
  if (mVertCount == 0) return;
  // The observer sees spans in addition to a texture target but in place of the renderer: with an
  // observer and no target, nothing is drawn.
  if (mSpanObserver)
  {
    for (int i = 0; i + 1 < mVertCount; i += 2)
      mSpanObserver(TSpan{mVerts[i].mPos.x, mVerts[i + 1].mPos.x, mVerts[i].mPos.y, mVerts[i].mDiffuse},
                    mSpanObserverUser);
  }
  if (mTarget)
  {
    FlushToPixelBuffer();
  }
  else if (!mSpanObserver)
  {
    mVertexSet->SetCount(unsigned(mVertCount));
    TRenderer::GetInstance()->DrawVertices(TRenderer::kLineList, *mVertexSet);
  }
  mVertCount = 0;
}

void THbMiniVecDraw::FlushToPixelBuffer()
{
  // After a failed lock mPixels is null, and the queued spans are dropped.
  if (!mPixels) return;
  for (int i = 0; i + 1 < mVertCount; i += 2)
  {
    const TPreScaledTransformedLitVert& a = mVerts[i];
    const TPreScaledTransformedLitVert& b = mVerts[i + 1];
    // Taking off the calibration offsets gives back whole pixels; they matter only to the
    // renderer's line drawing. The span covers x0 up to but not including x1.
    int row = int(a.mPos.y - mOffsetY);
    if (row < 0 || row >= mTargetHeight) continue;
    int x0 = int(a.mPos.x - mOffsetStartX);
    if (x0 >= mTargetWidth) continue;
    int x1 = std::min(int(b.mPos.x - mOffsetEndX), mTargetWidth);
    // Clipping on the left needs no colour adjustment, since a span has one colour throughout. If
    // x1 is not positive either, the loop below does not run.
    if (x0 < 0) x0 = 0;
    uint32_t c = a.mDiffuse.value;
    int h = int(c >> 24);
    int cb = int(c & 0xFF), cg = int((c >> 8) & 0xFF), cr = int((c >> 16) & 0xFF);
    uint8_t* p = reinterpret_cast<uint8_t*>(mPixels) + size_t(row) * size_t(mPitch) + size_t(x0) * 4;
    for (int x = x0; x < x1; ++x, p += 4)
    {
      if (mAccumulateAlpha)
      {
        // A transparent source changes nothing, and over a transparent pixel sum would be zero and
        // the division would fail.
        if (h == 0) break;
        int w = p[3];
        int sum = h + w;
        // The colours are averaged by their alphas and the alphas added: 128 over 128 mixes both
        // halves equally and stores 255.
        p[0] = uint8_t((cb * h + p[0] * w) / sum);
        p[1] = uint8_t((cg * h + p[1] * w) / sum);
        p[2] = uint8_t((cr * h + p[2] * w) / sum);
        p[3] = uint8_t(std::min(sum, 255));
      }
      else if (mReplacePixels)
      {
        p[0] = uint8_t(cb);
        p[1] = uint8_t(cg);
        p[2] = uint8_t(cr);
        p[3] = uint8_t(h);
      }
      else
      {
        // The usual source-over blend; the target's own alpha byte stays as it was.
        p[0] = uint8_t((cb * h + p[0] * (255 - h)) / 255);
        p[1] = uint8_t((cg * h + p[1] * (255 - h)) / 255);
        p[2] = uint8_t((cr * h + p[2] * (255 - h)) / 255);
      }
    }
  }
}

void THbMiniVecDraw::Record(int x0, int x1, int y, int coverage, int slot)
{
  // Moves to the next block of the chain, allocating it only if there is none. Glyphs share
  // blocks, so one glyph's records may run across a boundary.
  if (mBlockIndex >= kBlockRecords)
  {
    if (!mBlock->next)
    {
      mBlock->next = new TSpanBlock;
      mBlock->next->next = nullptr;
    }
    mBlock = mBlock->next;
    mBlockIndex = 0;
  }
  TSpanRecord& r = mBlock->records[mBlockIndex++];
  r.x0 = int16_t(x0);
  r.x1 = int16_t(x1);
  r.y = int16_t(y);
  r.coverage = uint8_t(coverage);
  r.slot = uint8_t(slot);
}

void THbMiniVecDraw::Draw(const unsigned char* outline, int x, int y)
{
  if (!outline) return;
  // x and y are in quarter pixels. The phase left over by Start is added before splitting again,
  // so the carry reaches the whole pixel: x = 3 with phase 2 gives pixel 1, phase 1.
  int xp = x + mPhaseX;
  mGlyphX = xp >> 2;
  mGlyphPhaseX = xp & 3;
  int yp = y + mPhaseY;
  mGlyphRowY = yp >> 2;

  // The outline is identified by its address, not its bytes: other data placed at the same address
  // would replay the old spans.
  mKey.outline = reinterpret_cast<uintptr_t>(outline);
  mKey.phaseX = uint8_t(mGlyphPhaseX);
  mKey.phaseY = uint8_t(yp & 3);
  mKey.scaleX = mScaleX;
  mKey.scaleY = mScaleY;
  mKey.outlineWidth[0] = mOutlineWidth[0];
  mKey.outlineWidth[1] = mOutlineWidth[1];
  mKey.italic = mItalic;
  mKey.cosAngle = mCosAngle;
  mKey.sinAngle = mSinAngle;
  size_t bucket = size_t(mKey.outline % kCacheBuckets);
  for (TCacheEntry* e = mCache[bucket]; e; e = e->next)
  {
    if (!(e->key == mKey)) continue;
    TSpanBlock* block = e->block;
    int index = e->index;
    float baseX = float(mGlyphX + mStartX);
    float baseY = float(mGlyphRowY + mStartY) + mOffsetY;
    for (;;)
    {
      // An entry may start at the very end of a block, when that block was full as recording
      // began; stepping on here mirrors what Record does.
      if (index >= kBlockRecords)
      {
        block = block->next;
        index = 0;
        if (!block) break;
      }
      const TSpanRecord& r = block->records[index++];
      // The end marker cannot be mistaken for a span, because recorded coverage indices stop at
      // 31.
      if (r.coverage == 0xFF) break;
      // Records hold a slot and a coverage index rather than a colour, so one cached glyph can be
      // replayed in whatever colours the slots now hold.
      TColor32 color = mSlotColors[r.slot & 3][r.coverage & 31];
      AddVertices(float(r.x0) + baseX + mOffsetStartX, float(r.x1) + baseX + mOffsetEndX,
                  float(r.y) + baseY, color);
    }
    return;
  }

  TCacheEntry* entry = new TCacheEntry;
  entry->key = mKey;
  entry->block = mBlock;
  entry->index = mBlockIndex;
  entry->next = mCache[bucket];
  mCache[bucket] = entry;
  ++mCachedGlyphs;
  mRecording = true;

  float scaleRows = 1 + std::fabs(mScaleY);
  // Coordinates span -256 to just under 256 units, so 1024 rows per step of scale leave room on
  // both sides for outlines and rotation. Scale 2.5 gives 3 * 1024 = 3072 rows. The float
  // comparison comes first, so that a huge scale never reaches the int cast.
  int rows = scaleRows < float(kMaxBuckets / 1024) ? int(scaleRows) * 1024 : kMaxBuckets;
  if (int(mBuckets.size()) < rows)
  {
    size_t size = mBuckets.size();
    while (int(size) < rows) size *= 2;
    mBuckets.assign(size, -1);
  }
  // Row 0 sits in the middle, since glyph rows may be negative; a bucket index is the row plus
  // this offset.
  mBucketOffset = rows / 2;
  while (!RunProgram(outline))
  {
  }
  mRecording = false;
}

// One pass over the program; false when the edge array had to grow and the program
// must run again.
bool THbMiniVecDraw::RunProgram(const unsigned char* outline)
{
  mRestart = false;
  mEdgeCount = 0;
  SetColor(0, TColor{0, 0, 0, 0}, 1);
  int leftFill = 0, rightFill = 0;
  mLowestBucket = 99999;
  mHighestBucket = -99999;
  int part = 2, colorCount = 0, colorBase = 0;
  float cx = 0, cy = 0;
  const unsigned char* p = outline;
  for (;;)
  {
    switch (*p)
    {
      case 1:
        colorBase = colorCount;
        // Drawing starts in part 2, and the first of these commands moves it to part 3, where it
        // stays. ScanConvert paints part 3 over part 2.
        if (part < 3) ++part;
        leftFill = rightFill = 0;
        p += 1;
        break;
      case 2:
      case 3:
      {
        // Colour numbers count from the current part's base: with two colours defined before the
        // part began, 1 means colour 3. Zero stays zero, meaning no fill.
        int c = p[1] ? std::min(p[1] + colorBase, 255) : 0;
        (*p == 2 ? leftFill : rightFill) = c;
        p += 2;
        break;
      }
      case 4:
        cx = Read16(p + 1) / 128.0f;
        cy = Read16(p + 3) / 128.0f;
        p += 5;
        break;
      case 5:
      {
        float x = Read16(p + 1) / 128.0f, y = Read16(p + 3) / 128.0f;
        Segment(cx, cy, x, y, leftFill, rightFill, part);
        cx = x;
        cy = y;
        p += 5;
        break;
      }
      case 6:
      {
        float qx = Read16(p + 1) / 128.0f, qy = Read16(p + 3) / 128.0f;
        float x = Read16(p + 5) / 128.0f, y = Read16(p + 7) / 128.0f;
        float px = cx, py = cy;
        // Splits the quadratic curve into three lines at t = 1/3, 2/3 and 1. From (0,0) with
        // control (9,0) to (9,9) they end at (5,1), (8,4) and (9,9).
        for (int i = 1; i <= 3; ++i)
        {
          float t = i / 3.0f, u = 1 - t;
          float nx = u * u * cx + 2 * u * t * qx + t * t * x;
          float ny = u * u * cy + 2 * u * t * qy + t * t * y;
          // The end point is taken exactly, because rounding could leave a gap to the next segment
          // and let the fill leak along a row.
          if (i == 3)
          {
            nx = x;
            ny = y;
          }
          Segment(px, py, nx, ny, leftFill, rightFill, part);
          px = nx;
          py = ny;
        }
        cx = x;
        cy = y;
        p += 9;
        break;
      }
      case 7:
        // The count stops at 253, which keeps 254 and 255 free for the outlines.
        if (colorCount < 253) ++colorCount;
        SetColor(colorCount, TColor{p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1}, 1);
        p += 4;
        break;
      default:
        // The end command; bytes outside the format end the outline as well.
        if (mRestart)
        {
          for (int32_t& b : mBuckets) b = -1;
          return false;
        }
        ScanConvert(mKey.phaseY + (mGlyphRowY << 2));
        // ScanConvert flushes only on completed pixel rows; this emits a last row with fewer than
        // four sub-rows, and it must precede the end marker.
        HLineBatchFlush();
        if (mRecording) Record(0, 0, 0, 0xFF, 0);
        return true;
    }
  }
}

void THbMiniVecDraw::Segment(float x0, float y0, float x1, float y1, int leftFill, int rightFill,
                             int part)
{
  // Outlines become parts 0 and 1, beneath the fill. A zero first width also switches off the
  // second.
  for (int i = 0; i < 2 && mOutlineWidth[i] != 0; ++i) SetEdgeOutline(x0, y0, x1, y1, i);
  SetEdge(x0, y0, x1, y1, leftFill, rightFill, part);
}

void THbMiniVecDraw::SetEdgeOutline(float x0, float y0, float x1, float y1, int i)
{
  float w = 4 * mOutlineWidth[i];
  float dx = x1 - x0, dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  // A point has no direction to widen along.
  if (length == 0 || mScaleX == 0 || mScaleY == 0) return;
  // Surrounds the segment with a hexagon: a band with a pointed cap at each end. For (0,0) to
  // (10,0), width 1 and scale 1, w is 4 and the corners are (0,-4), (-4,0), (0,4), (10,4), (14,0)
  // and (10,-4). Dividing by the scale offsets the scaling in SetEdge.
  float nx = w / mScaleY * dy / length;
  float ny = w / mScaleX * dx / length;
  float px[6] = {x0 + nx, x0 - ny, x0 - nx, x1 - nx, x1 + ny, x1 + nx};
  float py[6] = {y0 - ny, y0 - nx, y0 + ny, y1 + ny, y1 + nx, y1 - ny};
  for (int k = 0; k < 6; ++k)
  {
    int n = (k + 1) % 6;
    SetEdge(px[k], py[k], px[n], py[n], 1, 0, i);
  }
}

void THbMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, int leftFill, int rightFill,
                             int part)
{
  ++mEdgeCalls;
  // Once the array has grown, the rest of this pass is skipped, since its edges will be built
  // again.
  if (mRestart) return;
  if (mEdgeCount >= int(mEdges.size()))
  {
    size_t capacity = mEdges.size();
    while (int(capacity) <= mEdgeCount) capacity *= 2;
    // This wipes the edges stored so far, so bucket entries that index them must go too and the
    // whole program must be repeated.
    mEdges.assign(capacity, TEdge());
    for (int32_t& b : mBuckets) b = -1;
    mRestart = true;
    return;
  }
  if (mItalic)
  {
    // Shears before scaling and rotation, so the slant follows the glyph: with y pointing down, a
    // point 30 units above the baseline moves 10 to the right.
    x0 -= y0 / 3;
    x1 -= y1 / 3;
  }
  x0 *= mScaleX;
  x1 *= mScaleX;
  y0 *= mScaleY;
  y1 *= mScaleY;
  if (mSinAngle != 0)
  {
    float rx0 = x0 * mCosAngle - y0 * mSinAngle, ry0 = y0 * mCosAngle + x0 * mSinAngle;
    float rx1 = x1 * mCosAngle - y1 * mSinAngle, ry1 = y1 * mCosAngle + x1 * mSinAngle;
    x0 = rx0;
    y0 = ry0;
    x1 = rx1;
    y1 = ry1;
  }
  TEdge e;
  bool upward = y1 < y0;
  if (upward)
  {
    e.topX = x1;
    e.topY = y1;
    e.bottomX = x0;
    e.bottomY = y0;
  }
  else
  {
    e.topX = x0;
    e.topY = y0;
    e.bottomX = x1;
    e.bottomY = y1;
  }
  // Outline edges keep their original direction here, for the winding count, since top and bottom
  // have just been ordered. Fill edges keep a colour, the left one if it is not zero.
  if (part < 2)
    e.color = upward ? 1 : 0;
  else
    e.color = uint8_t(leftFill ? leftFill : rightFill);
  // The comparisons below are written negated so that NaN is rejected as well.
  e.part = uint8_t(part);
  // Coordinates beyond any int are no glyph of a sane size.
  if (!(std::fabs(e.topY) < 1e9f) || !(std::fabs(e.bottomY) < 1e9f)) return;
  int startRow = e.topY >= 0 ? int(e.topY) : int(e.topY - 1);
  int endRow = e.bottomY >= 0 ? int(e.bottomY) : int(e.bottomY - 1);
  // An edge inside one row, such as y 3.2 to 3.9, crosses no sample line. Dropping it also keeps
  // ScanConvert from dividing by a zero height.
  if (startRow == endRow) return;
  int first = startRow + mBucketOffset, last = endRow + mBucketOffset;
  int size = int(mBuckets.size());
  // Rows outside the bucket array are clipped away.
  if (last < 0 || first >= size) return;
  first = std::max(first, 0);
  last = std::min(last, size - 1);
  e.nextActive = -1;
  e.x = 0;
  e.step = 0;
  // The edge joins the head of the list for its first row; the lists are linked by index and end
  // at -1.
  e.nextInBucket = mBuckets[first];
  mEdges[mEdgeCount] = e;
  mBuckets[first] = mEdgeCount++;
  mLowestBucket = std::min(mLowestBucket, first);
  mHighestBucket = std::max(mHighestBucket, last);
}

void THbMiniVecDraw::ScanConvert(int yp)
{
  std::vector<int32_t>& active = mActive;
  active.clear();
  mCurrentSlot = 0;
  for (int bucket = mLowestBucket; bucket <= mHighestBucket; ++bucket)
  {
    float r = float(bucket - mBucketOffset);
    // The vertical phase enters only here, by choosing which sub-rows share a pixel row. With yp =
    // 2, glyph row 0 is sub-row 2, and the first pixel row ends after glyph row 1.
    int sub = yp + bucket - mBucketOffset;
    mPixelRow = (sub >> 2) + mStartY;

    size_t keep = 0;
    for (size_t i = 0; i < active.size(); ++i)
      if (!(mEdges[active[i]].bottomY < r)) active[keep++] = active[i];
    active.resize(keep);
    for (int32_t idx : active) mEdges[idx].x += mEdges[idx].step;
    // The order changes little from row to row, so this bubble sort usually ends after one pass
    // without swaps.
    for (size_t n = active.size(); n > 1; --n)
    {
      bool swapped = false;
      for (size_t i = 0; i + 1 < n; ++i)
      {
        if (mEdges[active[i]].x > mEdges[active[i + 1]].x)
        {
          std::swap(active[i], active[i + 1]);
          swapped = true;
        }
      }
      if (!swapped) break;
    }
    for (int32_t idx = mBuckets[bucket]; idx >= 0;)
    {
      TEdge& e = mEdges[idx];
      e.step = (e.bottomX - e.topX) / (e.bottomY - e.topY);
      // Computed from the edge's true top rather than its bucket, so an edge whose start was
      // clipped still enters at the right x.
      e.x = (r - e.topY) * e.step + e.topX + float(mGlyphPhaseX);
      size_t at = 0;
      while (at < active.size() && mEdges[active[at]].x < e.x) ++at;
      active.insert(active.begin() + long(at), idx);
      idx = e.nextInBucket;
    }
    // Emptying each list after use leaves the buckets at -1 for the next glyph.
    mBuckets[bucket] = -1;

    int fill[4] = {0, 0, 0, 0};
    int winding[2] = {0, 0};
    int current = 0;
    int runStart = 0;
    int previous = 0;
    for (int32_t idx : active)
    {
      const TEdge& e = mEdges[idx];
      if (!(e.topY < r)) continue;
      int visible = 0;
      // The fills still describe the stretch to the left of this edge, as they are updated further
      // down. The highest filled part wins.
      for (int p = 3; p >= 0; --p)
      {
        if (fill[p])
        {
          visible = fill[p];
          break;
        }
      }
      int x = RoundHalfAway(e.x);
      if (visible != 0 && visible != current)
      {
        // The old run must be added before mCurrentSlot changes, because AddRun writes to that
        // slot. For edges at 4 and 12 in colour 1, the second edge starts a run at 4, and the call
        // after the loop adds 4 to 12.
        if (current) AddRun(runStart, previous);
        runStart = previous;
        current = visible;
        mCurrentSlot = mSlotOf[visible];
      }
      else if (visible == 0)
      {
        if (current) AddRun(runStart, previous);
        current = 0;
        runStart = x;
      }
      if (e.part < 2)
      {
        // Outline hexagons overlap at the joints; a nonzero winding count merges them, where
        // toggling would punch holes.
        winding[e.part] += e.color ? 1 : -1;
        fill[e.part] = winding[e.part] ? 255 - e.part : 0;
      }
      else
      {
        // Fill parts use the even-odd rule: each crossing switches the part on with the edge's
        // colour, or off.
        fill[e.part & 3] = fill[e.part & 3] ? 0 : e.color;
      }
      previous = x;
    }
    if (current) AddRun(runStart, previous);
    if ((sub & 3) == 3) HLineBatchFlush();
  }
}

void THbMiniVecDraw::AddRun(int s, int e)
{
  if (s >= e) return;
  // The end is widened by one quarter column. The row stores changes in coverage, not coverage: s
  // = 4, e = 12 writes +4, 0, -3 and -1 to columns 1601 to 1604, which sum to 4, 4, 1 and 0.
  int S = s + kRowHalf * 4, E = e + kRowHalf * 4 + 1;
  const int kLast = (kRowColumns - 1) * 4 - 1;  // keeps column + 1 inside the row
  if (E < 0 || S > kLast) return;
  S = std::max(S, 0);
  E = std::min(E, kLast);
  int16_t* row = mCoverage[mCurrentSlot];
  row[S >> 2] += int16_t(4 - (S & 3));
  row[(S >> 2) + 1] += int16_t(S & 3);
  row[E >> 2] += int16_t((E & 3) - 4);
  row[(E >> 2) + 1] -= int16_t(E & 3);
  mDirtyLow = std::min(mDirtyLow, S >> 2);
  mDirtyHigh = std::max(mDirtyHigh, E >> 2);
  mSlotDirty[mCurrentSlot] = true;
}

void THbMiniVecDraw::HLineBatchFlush()
{
  for (int slot = 0; slot < 4; ++slot)
  {
    if (!mSlotDirty[slot]) continue;
    mSlotDirty[slot] = false;
    int16_t* row = mCoverage[slot];
    int sum = 0, last = mDirtyLow;
    // One column beyond mDirtyHigh, because AddRun also writes to the column after the run's last
    // one.
    int end = std::min(mDirtyHigh + 1, kRowColumns - 1);
    for (int c = mDirtyLow; c <= end; ++c)
    {
      int next = sum + row[c];
      // Cleared while reading, so the row is ready for the next pixel row.
      row[c] = 0;
      if (next == sum) continue;
      if (sum > 0)
      {
        // Columns of equal coverage form one span, emitted where the sum changes. Overlaps can
        // pass 16, and the cap keeps the index within the 32 colours of a slot.
        int index = std::min(sum, 32) - 1;
        float base = float(mStartX + mGlyphX - kRowHalf);
        AddVertices(float(last) + base + mOffsetStartX, float(c) + base + mOffsetEndX,
                    float(mPixelRow) + mOffsetY, mSlotColors[slot][index]);
        if (mRecording)
          Record(last - kRowHalf, c - kRowHalf, mPixelRow - mStartY - mGlyphRowY, index, slot);
      }
      last = c;
      sum = next;
    }
  }
  mDirtyLow = kRowColumns - 1;
  mDirtyHigh = 0;
}

// Ends are inclusive quarter pixels. From 5 to 14, pixel 1 gets level 2, pixel 2 level 3 and pixel
// 3 level 2, a level being the covered quarter columns minus one.
void THbMiniVecDraw::HLine(int x0, int x1, int row)
{
  if (!mLineEnabled || x1 < x0) return;
  float y = float((row >> 2) + mStartY) + mOffsetY;
  int p0 = x0 >> 2, p1 = x1 >> 2;
  auto line = [&](int from, int to, int level) {
    AddVertices(float(from + mStartX) + mOffsetStartX, float(to + mStartX) + mOffsetEndX, y,
                mCurrentEntry[level]);
  };
  if (p0 == p1)
  {
    line(p0, p0 + 1, x1 - x0);
    return;
  }
  line(p0, p0 + 1, 3 - (x0 & 3));
  if (p1 > p0 + 1) line(p0 + 1, p1, 3);
  line(p1, p1 + 1, x1 & 3);
}

namespace {

// Calibration candidates: eight start-x, eight end-x and four y offsets in quarter
// pixels; candidate i is drawn at pixel 4 * (i mod 128) of pixel row 1 + 4 * (i / 128).
const int kCandidates = 256;

// The index is read as digits: i = 100 gives start digit 4, end digit 4 and y digit 1, so offsets
// 0, 0 and 0.25.
void CandidateOffsets(int i, float* startX, float* endX, float* y)
{
  *startX = float((i / 8) % 8) * 0.25f - 1;
  *endX = float(i % 8) * 0.25f - 1;
  *y = float(i / 64) * 0.25f;
}

}  // namespace

void THbMiniVecDraw::Calibrate()
{
  mLineEnabled = true;
  TRenderer* renderer = TRenderer::GetInstance();
  static int sIsRadeon = -1;
  if (sIsRadeon < 0) sIsRadeon = GLRendererName() == "ATI Radeon HD 2400 XT OpenGL Engine" ? 1 : 0;

  boost::shared_ptr<TTexture> texture = TTexture::Create(800, 512, true);
  int winner = -1, blank = 0;
  // The first display set-up calibrates before it sets the clipping rectangle, and
  // vertex batches are clipped by it.
  renderer->PushClippingRectangle(TURect(0, 0, 800, 512));
  if (texture && renderer->BeginRenderTarget(texture, TRenderer::kRenderTargetOpaque))
  {
    renderer->FillRect(TRect{0, 0, 800, 8}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    bool in2d = renderer->Begin2d();
    SetColor(0, TColor{1, 1, 1, 1}, 1);
    mCurrentEntry = mColorEntries[0];
    Start(0, 0, boost::shared_ptr<TTexture>());
    for (int i = 0; i < kCandidates; ++i)
    {
      CandidateOffsets(i, &mOffsetStartX, &mOffsetEndX, &mOffsetY);
      int x = 16 * (i % 128), row = 16 * (i / 128);
      // Each candidate should light exactly two diagonal pixels, (1,1) and (2,2) of its 4x4 cell.
      // The offsets go into the vertices at once, so candidates can share a batch.
      HLine(x + 4, x + 7, row + 4);
      HLine(x + 8, x + 11, row + 8);
    }
    // Sends the remaining lines while the texture is still the render target.
    Stop();
    if (in2d) renderer->End2d();
    renderer->EndRenderTarget();

    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (texture->Lock(&pixels, &pitch) && pixels)
    {
      auto at = [&](int x, int y) { return pixels[size_t(y) * pitch + size_t(x)].value & 0xFFFFFF; };
      uint32_t score[kCandidates];
      bool match[kCandidates];
      for (int i = 0; i < kCandidates; ++i)
      {
        int b = 4 * (i % 128), r = 4 * (i / 128);
        uint32_t lit1 = at(b + 1, r + 1), lit2 = at(b + 2, r + 2);
        uint32_t others[6] = {at(b, r + 1),     at(b + 2, r + 1), at(b + 1, r),
                              at(b + 1, r + 2), at(b + 3, r + 2), at(b + 2, r + 3)};
        bool dark = true;
        for (uint32_t o : others) dark = dark && o == 0;
        blank += dark && lit1 == 0 && lit2 == 0;
        // A match needs both pixels lit and the six tested pixels around them black, which rules
        // out lines that are shifted, too long or too short.
        match[i] = dark && lit1 != 0 && lit2 != 0;
        score[i] = lit1 + lit2;
      }
      texture->Unlock();
      // Among the brightest matches, the one with the most matching neighbours: offsets
      // on the edge of the matching region fall either way with rounding in the driver.
      uint32_t best = 0;
      for (int i = 0; i < kCandidates; ++i)
        if (match[i] && score[i] > best) best = score[i];
      int bestDepth = -1;
      for (int i = 0; i < kCandidates; ++i)
      {
        if (!match[i] || score[i] != best) continue;
        int sx = (i / 8) % 8, ex = i % 8, y = i / 64, depth = 0;
        const int steps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (auto& d : steps)
        {
          int nsx = sx + d[0], nex = ex + d[1], ny = y + d[2];
          // Prevents a step past the edge of one digit from landing on an unrelated candidate.
          if (nsx < 0 || nsx > 7 || nex < 0 || nex > 7 || ny < 0 || ny > 3) continue;
          depth += match[ny * 64 + nsx * 8 + nex];
        }
        // At equal depth the last candidate wins, or the first on the renderer singled out above.
        if (depth > bestDepth || (depth == bestDepth && !sIsRadeon))
        {
          bestDepth = depth;
          winner = i;
        }
      }
    }
  }
  if (winner >= 0)
  {
    CandidateOffsets(winner, &mOffsetStartX, &mOffsetEndX, &mOffsetY);
  }
  else
  {
    // The drawing loop left the last candidate's offsets behind, so they must be replaced here as
    // well.
    mOffsetStartX = -0.75f;
    mOffsetEndX = -0.75f;
    mOffsetY = 0.25f;
    WriteDbg("Glyph rasteriser calibration found no line offsets; using the defaults");
    // More than 150 of 256 blank cells suggest that the lines did not arrive at all, so one retry
    // uses smaller batches; the capacity test ends the recursion.
    if (blank > kCandidates * 75 / 128 && mBatchCapacity != 64)
    {
      mLineEnabled = false;
      mBatchCapacity = 64;
      // Balances this call's push before the nested call makes its own.
      renderer->PopClippingRectangle();
      Calibrate();
      return;
    }
  }
  renderer->PopClippingRectangle();
  renderer->FillRect(TRect{0, 0, 800, 8}, TColor{0, 0, 0, 0}, boost::shared_ptr<TTexture>());
  texture.reset();
}
