// A point graph file through the resource manager: re-read, built, and every node's place and
// neighbours asked for, one past the ends included.
#include <list>

#include "configfuzz.h"
#include "foundation/graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 1 << 20) return 0;
  static const char* const kPath = "config/graph/bird_path.xml";
  TResourceManager* resources = FuzzResources();
  FuzzFile(kPath, data, size);
  // Nothing holds nodes here, so the old trees may go at once.
  resources->UnLoadXmls();
  resources->LoadXmls();
  ForgetFuzzFile(kPath);
  Graph graph(kPath);
  std::list<int> out;
  for (int i = -1; i <= graph.GetNodeCount(); ++i)
  {
    (void)graph.GetNodeCoords(i);
    graph.GetNodeNeighbours(i, out);
  }
  for (int next : out) (void)graph.GetNodeCoords(next);
  return 0;
}
