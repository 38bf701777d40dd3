#ifndef QUILLON_CORE_DRAWSPEC_H
#define QUILLON_CORE_DRAWSPEC_H

#include <cstdint>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

// The placement of one textured quad, composed down the sprite tree.
class TDrawSpec
{
public:
  enum EDrawFlags
  {
    kDrawFlipH = 1,
    kDrawFlipV = 2,
    kDrawSourceRect = 4,
    kDrawCenter = 8,
  };

  // Identity placement at the origin, opaque, white, inheriting its blend mode.
  TDrawSpec();
  TDrawSpec(const TVec2& position, float alpha, float scale, unsigned int flags);

  // This spec seen through its parent: the own transform applies first.
  TDrawSpec GetRelative(const TDrawSpec& parent) const;

  TMat3 mMatrix;
  TVec2 mCenter;
  TColor mTint;
  float mAlpha;
  TURect mSourceRect;
  uint32_t mFlags;
  // A TRenderer::EBlendMode, or -1 to inherit.
  int32_t mBlendMode;
};

#endif
