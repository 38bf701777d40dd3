/*
 * Builds small binary mesh files in memory and checks how TModel reads, rejects, shares and
 * reloads them. Mesh writes the format that Init parses, and its explicit triangle count lets a
 * test make the header disagree with the data. The later tests go through TModel::Get and a local
 * TAssetManager, where a model stays registered for as long as someone holds it.
 */
#include "core/gfx/model.h"

#include <cmath>
#include <list>

#include "core/asset/assetmanager.h"
#include "../vfsfixture.h"

namespace {

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void U16(std::string& out, unsigned v)
{
  out += char(v & 0xff);
  out += char((v >> 8) & 0xff);
}

struct TFileVertex
{
  // Three values of position, three of normal and two of texture coordinates, each in thousandths.
  int16_t values[8];
};

// The layout is the magic, a 16-bit vertex count, a 16-bit triangle count, 16 bytes per vertex and
// 2 per index. The quad takes 8 + 64 + 12 = 84 bytes.
std::string Mesh(const std::vector<TFileVertex>& vertices, const std::vector<unsigned>& indices,
                 unsigned triangles)
{
  std::string out = "TRIS";
  U16(out, unsigned(vertices.size()));
  U16(out, triangles);
  for (const TFileVertex& v : vertices)
    for (int16_t value : v.values) U16(out, uint16_t(value));
  for (unsigned i : indices) U16(out, i);
  return out;
}

std::string Mesh(const std::vector<TFileVertex>& vertices, const std::vector<unsigned>& indices)
{
  return Mesh(vertices, indices, unsigned(indices.size() / 3));
}

// The second vertex holds both ends of the 16-bit range, which would show a lost sign or a wrong
// width.
const std::vector<TFileVertex> kQuad = {
    {{-1500, 0, 1000, 0, 0, 1000, 0, 0}},
    {{32767, -32768, 0, 1, -1, 0, 1000, 0}},
    {{1500, 1500, 0, 0, 0, -1000, 1000, 1000}},
    {{0, 1500, 250, 0, 707, 707, 0, 1000}},
};
const std::vector<unsigned> kQuadIndices = {0, 1, 2, 0, 2, 3};

class ModelTest : public VfsTest
{
protected:
  static bool Init(TModel& model, const char* name, std::string* log)
  {
    testing::internal::CaptureStderr();
    bool ok = model.Init(name);
    *log = testing::internal::GetCapturedStderr();
    return ok;
  }
};

TEST_F(ModelTest, VerticesAreThousandthsAndIndicesFormTriangles)
{
  Mem("models/quad.mesh", Mesh(kQuad, kQuadIndices));
  TModel model;
  EXPECT_EQ(model.GetMesh(), nullptr);
  ASSERT_TRUE(model.Init("Models/Quad.mesh"));
  const TMeshData* mesh = model.GetMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->mVertices.size(), 4u);
  // The path keeps the caller's spelling, not that of the stored name.
  EXPECT_EQ(mesh->mPath, "Models/Quad.mesh");
  for (size_t i = 0; i < kQuad.size(); ++i)
  {
    // Reads on from mPos.x through the normal and the texture coordinates, so it relies on the
    // vertex being eight floats in a row in file order.
    const float* got = &mesh->mVertices[i].mPos.x;
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(got[k], float(kQuad[i].values[k] / 1000.0)) << "vertex " << i << " value " << k;
  }
  EXPECT_EQ(mesh->mVertices[0].mPos.x, -1.5f);
  EXPECT_EQ(mesh->mVertices[1].mPos.x, 32.767f);
  EXPECT_EQ(mesh->mVertices[1].mPos.y, -32.768f);
  EXPECT_EQ(mesh->mVertices[3].mNormal.y, 0.707f);
  EXPECT_EQ(mesh->mVertices[2].mUV.y, 1.0f);
  EXPECT_EQ(std::vector<uint16_t>(mesh->mIndices.begin(), mesh->mIndices.end()),
            std::vector<uint16_t>({0, 1, 2, 0, 2, 3}));
}

TEST_F(ModelTest, EmptyMeshAndTrailingBytesLoad)
{
  Mem("empty.mesh", Mesh({}, {}));
  Mem("padded.mesh", Mesh(kQuad, kQuadIndices) + "extra");
  TModel model;
  ASSERT_TRUE(model.Init("empty.mesh"));
  EXPECT_TRUE(model.GetMesh()->mVertices.empty());
  EXPECT_TRUE(model.GetMesh()->mIndices.empty());
  ASSERT_TRUE(model.Init("padded.mesh"));
  EXPECT_EQ(model.GetMesh()->mIndices.size(), 6u);
}

TEST_F(ModelTest, NamesWithoutTheExtensionFailWithoutOpening)
{
  // The content is a valid mesh, so the name alone can cause the failure, and the empty log shows
  // that no load was attempted.
  Mem("models/quad.bin", Mesh(kQuad, kQuadIndices));
  TModel model;
  std::string log;
  EXPECT_FALSE(Init(model, "models/quad.bin", &log));
  EXPECT_EQ(log, "");
  EXPECT_EQ(model.GetMesh(), nullptr);
  EXPECT_FALSE(Init(model, "models/none.mesh", &log));
  EXPECT_EQ(log, "TModel::Init: Failed to load models/none.mesh\n");
}

// Every file cut short, every count beyond the data and every index beyond the vertices
// fails with a log line and leaves no mesh behind.
TEST_F(ModelTest, TruncatedAndInconsistentFilesFail)
{
  std::string good = Mesh(kQuad, kQuadIndices);
  TModel model;
  std::string log;
  // Runs from 0 to 83 of the 84 bytes, so cuts fall inside the magic, the counts, the vertices and
  // the indices.
  for (size_t cut = 0; cut < good.size(); ++cut)
  {
    SCOPED_TRACE(cut);
    Mem("cut.mesh", good.substr(0, cut));
    EXPECT_FALSE(Init(model, "cut.mesh", &log));
    EXPECT_NE(log.find("TModel::Init: cut.mesh"), std::string::npos) << log;
    // After a file has been opened and rejected, GetMesh returns an empty mesh, not null as it
    // does after a refused name.
    ASSERT_NE(model.GetMesh(), nullptr);
    EXPECT_TRUE(model.GetMesh()->mVertices.empty());
    EXPECT_TRUE(model.GetMesh()->mIndices.empty());
  }

  // Bytes 4 and 5 are the vertex count, so writing FF 00 there claims 255 vertices where four are
  // stored. Indices start at zero: with four vertices 3 is the last valid one, and 4 must be
  // refused.
  struct
  {
    const char* label;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"wrong magic", "TRIX" + good.substr(4), "is not a mesh file"},
      {"lower-case magic", "tris" + good.substr(4), "is not a mesh file"},
      {"more triangles than stored", Mesh(kQuad, kQuadIndices, 3), "is cut short"},
      {"more vertices than stored", Mesh(kQuad, {}, 0).replace(4, 2, "\xff\x00", 2), "is cut short"},
      {"index equal to the count", Mesh(kQuad, {0, 1, 4}), "triangle 0 uses vertex 4 of 4"},
      {"index far out", Mesh(kQuad, {0, 1, 2, 3, 65535, 1}), "triangle 1 uses vertex 65535 of 4"},
      {"triangles without vertices", Mesh({}, {0, 0, 0}), "triangle 0 uses vertex 0 of 0"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.label);
    Mem("bad.mesh", c.bytes);
    EXPECT_FALSE(Init(model, "bad.mesh", &log));
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_TRUE(model.GetMesh()->mIndices.empty());
    EXPECT_TRUE(model.GetMesh()->mVertices.empty());
  }

  // A failed load replaces the mesh that was there.
  Mem("good.mesh", good);
  ASSERT_TRUE(model.Init("good.mesh"));
  // bad.mesh still holds the last case of the table, triangles without vertices.
  EXPECT_FALSE(Init(model, "bad.mesh", &log));
  EXPECT_TRUE(model.GetMesh()->mIndices.empty());
}

TEST_F(ModelTest, GetSharesTheLiveModelAndReadsTheFileOnce)
{
  // Get is not handed a registry, yet its model turns up in this one, so the registry is created
  // before the first call.
  TAssetManager registry;
  Mem("models/quad.mesh", Mesh(kQuad, kQuadIndices));
  boost::shared_ptr<TModel> first = TModel::Get("models/quad.mesh");
  ASSERT_TRUE(first);
  EXPECT_EQ(registry.GetAsset("models/quad.mesh"), first);
  EXPECT_STREQ(first->GetTypeName(), "TModel");
  EXPECT_TRUE(first->IsKindOf(TAsset::ClassId()));

  // With the file gone, the live model is still handed out.
  TFile::AddMemoryFile("models/quad.mesh", nullptr, 0);
  boost::shared_ptr<TModel> second = TModel::Get("models/quad.mesh");
  EXPECT_EQ(second, first);

  // The registry does not keep the model alive: once both pointers are released, the lookup comes
  // back empty.
  first.reset();
  second.reset();
  EXPECT_FALSE(registry.GetAsset("models/quad.mesh"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TModel::Get("models/quad.mesh"));
  testing::internal::GetCapturedStderr();
  // A failed load must not leave an entry that a later Get would find.
  EXPECT_FALSE(registry.GetAsset("models/quad.mesh"));
}

TEST_F(ModelTest, GetNeverTakesAnotherKindOfAssetForAModel)
{
  TAssetManager registry;
  boost::shared_ptr<TAsset> other(new TAsset);
  registry.AddAsset("odd.mesh", other);
  testing::internal::CaptureStderr();
  boost::shared_ptr<TModel> model = TModel::Get("odd.mesh");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(model);
  EXPECT_NE(log.find("odd.mesh is registered as a TAsset"), std::string::npos) << log;
  // The refusal leaves the existing entry in place instead of replacing it with a model.
  EXPECT_EQ(registry.GetAsset("odd.mesh"), other);
}

TEST_F(ModelTest, RestoreReloadsTheFile)
{
  std::vector<TFileVertex> changed = kQuad;
  changed[0].values[0] = 500;
  Mem("m.mesh", Mesh(kQuad, kQuadIndices));
  TModel model;
  // Before any Init there is no file to reload, so Restore leaves the mesh null.
  model.Restore();
  EXPECT_EQ(model.GetMesh(), nullptr);
  ASSERT_TRUE(model.Init("m.mesh"));
  Mem("m.mesh", Mesh(changed, kQuadIndices));
  model.Restore();
  ASSERT_NE(model.GetMesh(), nullptr);
  // The first x went from -1500 to 500 in the replaced file, so 0.5 proves that it was read again
  // under the remembered path.
  EXPECT_EQ(model.GetMesh()->mVertices[0].mPos.x, 0.5f);
  EXPECT_EQ(model.GetMesh()->mPath, "m.mesh");
}

}  // namespace
