#ifndef QUILLON_CORE_HBMINIVECDRAW_H
#define QUILLON_CORE_HBMINIVECDRAW_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/gfx/vertexset.h"

class TTexture;

// Asks the window manager to redraw the screen after glyphs were drawn into a
// texture; the window manager sets it, and nothing is asked while it is null.
extern void (*gInvalidateScreenHook)();

// The glyph rasteriser: turns outline programs into anti-aliased spans (4 x 4
// sub-samples per pixel, even-odd fills, optional strokes) drawn as GL lines or into
// the locked pixels of a texture, with a cache of the spans of every glyph drawn.
// One instance, owned by the platform data. Main thread only.
class THbMiniVecDraw
{
public:
  THbMiniVecDraw();
  virtual ~THbMiniVecDraw();

  bool Start(float x, float y, boost::shared_ptr<TTexture> target);
  void Draw(const unsigned char* outline, int x, int y);
  void Stop();
  void SetColor(int index, const TColor& color, float alphaScale);
  void Flush();
  void Calibrate();

  // Set by the caller before drawing.
  float mScaleX;
  float mScaleY;
  float mCosAngle;
  float mSinAngle;
  float mOutlineWidth[2];
  bool mItalic;
  bool mReplacePixels;
  bool mAccumulateAlpha;

  // For tests and diagnostics.
  struct TSpan
  {
    float x0, x1, y;
    TColor32 color;
  };
  // Called with every span the batch hands on (before it is drawn or written).
  void (*mSpanObserver)(const TSpan& span, void* user);
  void* mSpanObserverUser;
  // Edges set since construction (a replayed glyph adds none).
  unsigned long GetEdgeCalls() const { return mEdgeCalls; }
  int GetEdgeCapacity() const { return int(mEdges.size()); }
  void GetCalibration(float* startX, float* endX, float* y) const;
  void SetCalibration(float startX, float endX, float y);
  int GetBatchCapacity() const { return mBatchCapacity; }
  unsigned long GetCachedGlyphCount() const { return mCachedGlyphs; }

private:
  THbMiniVecDraw(const THbMiniVecDraw&) = delete;
  THbMiniVecDraw& operator=(const THbMiniVecDraw&) = delete;

  struct TEdge
  {
    float topX, topY, bottomX, bottomY;
    int32_t nextInBucket;
    int32_t nextActive;
    float x;
    float step;
    uint8_t color;
    uint8_t part;
  };

  struct TSpanRecord
  {
    int16_t x0, x1, y;
    uint8_t coverage;
    uint8_t slot;
  };

  enum
  {
    kBlockRecords = 8192,
    kCacheBuckets = 2039,
    kRowColumns = 3200,
  };

  struct TSpanBlock
  {
    TSpanRecord records[kBlockRecords];
    TSpanBlock* next;
  };

  struct TKey
  {
    uintptr_t outline;
    uint8_t phaseX, phaseY;
    float scaleX, scaleY;
    float outlineWidth[2];
    bool italic;
    float cosAngle, sinAngle;

    bool operator==(const TKey& o) const;
  };

  struct TCacheEntry
  {
    TKey key;
    TSpanBlock* block;
    int index;
    TCacheEntry* next;
  };

  void SetEdge(float x0, float y0, float x1, float y1, int leftFill, int rightFill, int part);
  void SetEdgeOutline(float x0, float y0, float x1, float y1, int i);
  void Segment(float x0, float y0, float x1, float y1, int leftFill, int rightFill, int part);
  bool RunProgram(const unsigned char* outline);
  void ScanConvert(int yPhase);
  void AddRun(int s, int e);
  void HLineBatchFlush();
  void HLine(int x0, int x1, int row);
  void FlushToPixelBuffer();
  bool GetPixelAccess(boost::shared_ptr<TTexture> texture);
  void AddVertices(float x0, float x1, float y, TColor32 color);
  void Record(int x0, int x1, int y, int coverage, int slot);

  // Vertex batch.
  int mBatchCapacity;
  TPreScaledTransformedLitVert mVerts[256];
  TVertexSet* mVertexSet;
  int mVertCount;
  const TColor32* mCurrentEntry;

  TColor32 mColorEntries[256][4];

  std::vector<TEdge> mEdges;
  int mEdgeCount;
  bool mRestart;
  unsigned long mEdgeCalls;

  std::vector<int32_t> mActive;
  std::vector<int32_t> mBuckets;
  int mBucketOffset;
  int mLowestBucket;
  int mHighestBucket;

  int mStartX, mStartY;
  int mPhaseX, mPhaseY;
  int mGlyphX;
  int mGlyphPhaseX;
  int mGlyphRowY;

  int16_t mCoverage[4][kRowColumns];
  int mDirtyLow, mDirtyHigh;
  int mPixelRow;
  bool mSlotDirty[4];
  int mCurrentSlot;

  TColor32 mSlotColors[4][32];
  uint8_t mSlotOf[256];

  TCacheEntry* mCache[kCacheBuckets];
  TSpanBlock* mFirstBlock;
  TSpanBlock* mBlock;
  int mBlockIndex;
  bool mRecording;
  TKey mKey;
  unsigned long mCachedGlyphs;

  bool mLineEnabled;
  float mOffsetStartX, mOffsetEndX, mOffsetY;

  boost::shared_ptr<TTexture> mTarget;
  TColor32* mPixels;
  int mTargetWidth, mTargetHeight;
  int mPitch;
};

#endif
