/*
 * Describes vertex arrays for drawing and builds the four vertices of a textured, tinted quad. The
 * TVertexSet constructor chosen by the vertex type records the kind, which is needed because the
 * array itself is kept as an untyped pointer.
 */
#include "core/gfx/vertexset.h"

#include <cstring>

TVertexSet::TVertexSet(TTransformedLitVert* verts, unsigned int count)
  : mKind(kTransformedLit), mVerts(verts), mCount(count)
{
}

TVertexSet::TVertexSet(TPreScaledTransformedLitVert* verts, unsigned int count)
  : mKind(kPreScaledTransformedLit), mVerts(verts), mCount(count)
{
}

TVertexSet::~TVertexSet() {}

void TVertexSet::SetCount(unsigned count)
{
  // Not checked against the array, so it must not exceed the vertices really there.
  mCount = count;
}

int32_t TVertexSet::GetKind() const
{
  return mKind;
}

const void* TVertexSet::GetVerts() const
{
  return mVerts;
}

uint32_t TVertexSet::GetCount() const
{
  return mCount;
}

namespace {

// Truncated toward zero, then cut to 0..255.
uint8_t AlphaByte(float alpha)
{
  float v = alpha * 255.0f;
  // Written as a negated test so that NaN gives 0 too. An alpha of 0.5 gives 127.
  if (!(v > 0)) return 0;
  if (v >= 255.0f) return 255;
  return uint8_t(int(v));
}

// Truncated, keeping the low 8 bits as the packing of the colour does.
uint8_t ColorByte(float c)
{
  float v = c * 255.0f;
  // NaN and values outside int32_t have no defined conversion. Unlike alpha, a colour wraps: 2.0
  // gives 510, then 254.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return uint8_t(int32_t(v) & 0xFF);
}

}  // namespace

void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* verts, TVec2* corners,
                         const TVec2* uv, const TMat3& matrix, float alpha, const TColor& tint)
{
  static const int kUVIndex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::memset(static_cast<void*>(verts), 0, 4 * sizeof(TTransformedLitVert));
  uint8_t a = AlphaByte(alpha);
  TColor32 diffuse(ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b), a);
  for (int i = 0; i < 4; ++i)
  {
    // The offset goes into the vertex only; corners keep the matrix result, so reusing them
    // transforms them twice.
    corners[i] = corners[i] * matrix;
    TTransformedLitVert& v = verts[i];
    v.mDiffuse = diffuse;
    v.mSpecular = TColor32(0, 0, 0, 255);
    v.mPos = TVec3(corners[i].x + offset.x, corners[i].y + offset.y, 0.1f);
    v.mRhw = 0.5f;
    v.mUV = TVec2(uv[kUVIndex[i][0]].x, uv[kUVIndex[i][1]].y);
  }
}
