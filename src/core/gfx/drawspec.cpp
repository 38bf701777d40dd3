/*
 * Builds placements for quads and combines a child's with its parent's.
 */
#include "core/gfx/drawspec.h"

TDrawSpec::TDrawSpec()
  : mCenter(0, 0), mTint{1, 1, 1, 1}, mAlpha(1), mSourceRect(0, 0, 0, 0), mFlags(0), mBlendMode(-1)
{
}

TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, unsigned int flags)
  : mCenter(0, 0), mTint{1, 1, 1, 1}, mAlpha(alpha), mSourceRect(0, 0, 0, 0), mFlags(flags),
    mBlendMode(-1)
{
  if (scale != 1.0f) mMatrix.Scale(scale);
  mMatrix.row[2] = TVec3(position.x, position.y, 1);
}

TDrawSpec TDrawSpec::GetRelative(const TDrawSpec& parent) const
{
  TDrawSpec result(*this);
  result.mMatrix = mMatrix * parent.mMatrix;
  // Alphas multiply, so 0.5 under 0.5 gives 0.25. The mirror bits below combine by XOR, so a flip
  // under the same flip cancels out; centre, tint and source rectangle stay the child's.
  result.mAlpha = mAlpha * parent.mAlpha;
  // Only the mirror bits travel down the tree.
  result.mFlags = mFlags ^ (parent.mFlags & (kDrawFlipH | kDrawFlipV));
  if (mBlendMode == -1) result.mBlendMode = parent.mBlendMode;
  return result;
}
