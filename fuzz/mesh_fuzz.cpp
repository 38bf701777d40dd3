// Mesh loader: the input is a ".mesh" file in memory; every index of a loaded mesh
// must name one of its vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/io/file.h"
#include "core/gfx/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);
  TFile::AddMemoryFile("fuzz.mesh", copy.data(), unsigned(size));
  TModel model;
  if (model.Init("fuzz.mesh"))
  {
    const TMeshData* mesh = model.GetMesh();
    if (mesh->mIndices.size() % 3 != 0) abort();
    for (uint16_t i : mesh->mIndices)
      if (i >= mesh->mVertices.size()) abort();
  }
  TFile::AddMemoryFile("fuzz.mesh", nullptr, 0);
  return 0;
}
