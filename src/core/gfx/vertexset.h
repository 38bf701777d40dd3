#ifndef QUILLON_CORE_VERTEXSET_H
#define QUILLON_CORE_VERTEXSET_H

#include <cstdint>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/vec.h"

// Screen-space vertex of all 2D drawing: x and y in pixels of the current viewport.
struct TTransformedLitVert
{
  TVec3 mPos;
  float mRhw;
  TColor32 mDiffuse;
  TColor32 mSpecular;
  TVec2 mUV;
};

// The same layout, x and y in device pixels of the whole target.
struct TPreScaledTransformedLitVert
{
  TVec3 mPos;
  float mRhw;
  TColor32 mDiffuse;
  TColor32 mSpecular;
  TVec2 mUV;
};

// Lit 3D vertex (the mesh layout) and coloured 3D vertex.
struct TLitVert
{
  TVec3 mPos;
  TVec3 mNormal;
  TVec2 mUV;
};

struct TColoredVert
{
  TVec3 mPos;
  TColor32 mDiffuse;
  uint32_t mPad[2];
  TVec2 mUV;
};

static_assert(sizeof(TTransformedLitVert) == 32, "vertex batches use a 32-byte stride");
static_assert(sizeof(TPreScaledTransformedLitVert) == 32, "vertex batches use a 32-byte stride");
static_assert(sizeof(TLitVert) == 32, "vertex batches use a 32-byte stride");
static_assert(sizeof(TColoredVert) == 32, "vertex batches use a 32-byte stride");

// A non-owning view of a vertex array; the vertices must outlive the draw.
class TVertexSet
{
public:
  enum EKind
  {
    kLit = 0,
    kColored = 1,
    kTransformedLit = 2,
    kPreScaledTransformedLit = 3,
  };

  TVertexSet(TTransformedLitVert* verts, unsigned int count);
  TVertexSet(TPreScaledTransformedLitVert* verts, unsigned int count);
  ~TVertexSet();

  void SetCount(unsigned count);

  int32_t GetKind() const;
  const void* GetVerts() const;
  uint32_t GetCount() const;

private:
  TVertexSet(const TVertexSet&) = delete;
  TVertexSet& operator=(const TVertexSet&) = delete;

  // Held in place: a quad is drawn through one of these, so it must not allocate.
  int32_t mKind;
  const void* mVerts;
  uint32_t mCount;
};

// Fills four vertices of a quad; corners (top-left, top-right, bottom-right,
// bottom-left) are overwritten with their transformed positions; uv points to the
// minimum and the maximum texture coordinates.
void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* verts, TVec2* corners,
                         const TVec2* uv, const TMat3& matrix, float alpha, const TColor& tint);

#endif
