/*
 * Loads triangle meshes from disk and shares them by name. Get asks the asset registry first;
 * otherwise it builds a model, has Init read the file and registers the model once that has
 * succeeded. Init decodes into local arrays and swaps them into mMesh as its last step, so a
 * failed load leaves no half-filled mesh. Restore feeds the stored path back into Init.
 */
#include "core/gfx/model.h"

#include <cstring>

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/base/log.h"

namespace {

const size_t kMeshHeaderSize = 8;
const size_t kMeshVertexSize = 8 * 2;
const size_t kMeshTriangleSize = 3 * 2;

uint16_t U16(const unsigned char* p)
{
  return uint16_t(p[0] | p[1] << 8);
}

// The cast to int16_t brings back the sign: bytes 18 FC give 0xFC18, which is -1000 and so -1.0.
float Fixed(const unsigned char* p)
{
  return float(int16_t(U16(p)) / 1000.0);
}

// Reads exactly count bytes; false when the file ends first.
bool ReadAll(TFile* file, unsigned char* data, size_t count)
{
  // hb_read may return less than asked, so the loop goes on until count is used up; a count of 0
  // succeeds without reading.
  while (count > 0)
  {
    int chunk = count > 65536 ? 65536 : int(count);
    int got = hb_read(file, data, chunk);
    if (got <= 0) return false;
    data += got;
    count -= size_t(got);
  }
  return true;
}

}  // namespace

TModel::~TModel()
{
  delete mMesh;
}

void TModel::Restore()
{
  if (!mMesh) return;
  // Taken as a copy because Init deletes mMesh, and mPath with it, before it uses the path.
  str path = mMesh->mPath;
  Init(path.c_str());
}

boost::shared_ptr<TModel> TModel::Get(str name)
{
  TAssetManager* registry = TAssetManager::GetInstance();
  if (registry)
  {
    boost::shared_ptr<TAsset> live = registry->GetAsset(name);
    if (live)
    {
      boost::shared_ptr<TModel> model = live->GetCast<TModel>();
      if (!model) WriteDbg("TModel::Get: %s is registered as a %s", name.c_str(), live->GetTypeName());
      return model;
    }
  }
  boost::shared_ptr<TModel> model(new TModel);
  if (!model->Init(name.c_str())) return boost::shared_ptr<TModel>();
  if (registry) registry->AddAsset(name, model);
  return model;
}

bool TModel::Init(const char* path)
{
  delete mMesh;
  mMesh = nullptr;
  if (!path || !strstr(path, ".mesh")) return false;

  TFile* file = hb_open(path, kFileRead);
  if (!file)
  {
    WriteDbg("TModel::Init: Failed to load %s", path);
    return false;
  }
  mMesh = new TMeshData;

  unsigned char header[kMeshHeaderSize];
  if (!ReadAll(file, header, 4) || memcmp(header, "TRIS", 4) != 0)
  {
    WriteDbg("TModel::Init: %s is not a mesh file", path);
    hb_close(file);
    return false;
  }
  if (!ReadAll(file, header + 4, 4))
  {
    WriteDbg("TModel::Init: %s is cut short", path);
    hb_close(file);
    return false;
  }
  size_t vertexCount = U16(header + 4);
  size_t triangleCount = U16(header + 6);
  // Both counts are at most 65535, so the body stays below 1.5 million bytes whatever the header
  // says.
  std::vector<unsigned char> body(vertexCount * kMeshVertexSize + triangleCount * kMeshTriangleSize);
  bool complete = ReadAll(file, body.data(), body.size());
  hb_close(file);
  if (!complete)
  {
    WriteDbg("TModel::Init: %s is cut short (%u vertices, %u triangles)", path,
             unsigned(vertexCount), unsigned(triangleCount));
    return false;
  }

  const unsigned char* p = body.data();
  std::vector<TMeshVertex> vertices(vertexCount);
  for (TMeshVertex& v : vertices)
  {
    float* values[8] = {&v.mPos.x,    &v.mPos.y,    &v.mPos.z, &v.mNormal.x,
                        &v.mNormal.y, &v.mNormal.z, &v.mUV.x,  &v.mUV.y};
    for (float* value : values)
    {
      *value = Fixed(p);
      p += 2;
    }
  }
  std::vector<uint16_t> indices(triangleCount * 3);
  for (size_t i = 0; i < indices.size(); ++i, p += 2)
  {
    indices[i] = U16(p);
    // Rejected here so that whoever draws the arrays need not check indices against mVertices
    // again.
    if (indices[i] >= vertexCount)
    {
      WriteDbg("TModel::Init: %s: triangle %u uses vertex %u of %u", path, unsigned(i / 3),
               unsigned(indices[i]), unsigned(vertexCount));
      return false;
    }
  }
  mMesh->mVertices.swap(vertices);
  mMesh->mIndices.swap(indices);
  mMesh->mPath = path;
  return true;
}
