#ifndef QUILLON_CORE_ANIMATEDTEXTUREDATA_H
#define QUILLON_CORE_ANIMATEDTEXTUREDATA_H

#include <vector>

#include "core/base/str.h"

// A named point of a frame, in the frame's coordinates as the file gives them.
struct TAnimationAnchor
{
  str mName;
  int mX = 0;
  int mY = 0;
};

// One frame: a rectangle of the animation's image with its registration point.
struct TAnimationFrame
{
  // A first transform entry of this value means the frame has no transform.
  static constexpr float kNoTransform = -10000000.0f;

  str mName;
  int mX = 0, mY = 0, mW = 0, mH = 0;
  int mRegX = 0, mRegY = 0;
  std::vector<TAnimationAnchor> mAnchors;
  // Rows (a, b, 0), (c, d, 0), (e, f, 1).
  float mTransform[6] = {kNoTransform, 0, 0, 0, 0, 0};
  float mAlpha = 1;

  bool HasTransform() const { return mTransform[0] != kNoTransform; }
};

// What an animated texture read from its animation file.
struct TAnimatedTextureData
{
  str mSequenceName;
  str mSource;
  str mFileName;
  str mImage;
  str mMask;
  str mDirectory;
  str mScript;
  int mFrameCount = 0;
  // -1 draws nothing.
  int mCurrentFrame = 0;
  int mImageRegX = 0, mImageRegY = 0, mImageWidth = 0, mImageHeight = 0;
  std::vector<TAnimationFrame> mFrames;

  // Null for an index outside the frames.
  const TAnimationFrame* Frame(int index) const
  {
    if (index < 0 || index >= mFrameCount || size_t(index) >= mFrames.size()) return nullptr;
    return &mFrames[size_t(index)];
  }
};

#endif
