#ifndef QUILLON_CORE_MODEL_H
#define QUILLON_CORE_MODEL_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "core/gfx/vertexset.h"

// Mesh vertices are the renderer's lit 3D vertices, so the array can be drawn as it is.
typedef TLitVert TMeshVertex;

// A triangle list: three indices into mVertices per triangle, every one in range.
struct TMeshData
{
  std::vector<TMeshVertex> mVertices;
  std::vector<uint16_t> mIndices;
  str mPath;
};

// A triangle mesh of a ".mesh" file, shared through the asset registry under its name.
// File: "TRIS", vertex count and triangle count (u16), then per vertex eight s16
// (position, normal, u, v; each the value times 1000), then three u16 indices per
// triangle; all little-endian.
class TModel : public TAsset
{
public:
  TModel() : mMesh(nullptr) {}
  ~TModel() override;

  const char* GetTypeName() const override { return "TModel"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TAsset::IsKindOf(classId);
  }
  void Release() override {}
  // Loads the file again when a mesh was loaded.
  void Restore() override;

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // The live model of that name, or a newly loaded one registered under the name; empty
  // when the file does not load.
  static boost::shared_ptr<TModel> Get(str name);

  // Loads a file whose name contains ".mesh", replacing the earlier mesh. Files cut
  // short and indices beyond the vertices fail the load.
  bool Init(const char* path);

  // Null before the first Init; after a failed load, empty or null.
  const TMeshData* GetMesh() const { return mMesh; }

private:
  TMeshData* mMesh;
};

#endif
