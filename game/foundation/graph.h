#ifndef GASTROVA_FOUNDATION_GRAPH_H
#define GASTROVA_FOUNDATION_GRAPH_H

#include <list>
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"

class TXmlNode;

// A small graph of screen points read once from a graph file of the configuration set;
// immutable afterwards. Links are directed, as written: a symmetric graph lists each edge
// at both ends. Link entries that name no node are dropped when the file is read.
class Graph
{
public:
  struct sNode
  {
    TVec2 position;
    int index;
  };

  // Damaged files cannot make the tables grow past these.
  static const int kMaxNodes = 4096;
  static const int kMaxLinksPerNode = 64;
  // Coordinates past this, and non-finite ones, read as 0.
  static constexpr float kMaxCoordinate = 1.0e6f;

  // Reads the file registered under the path with the resource manager.
  explicit Graph(str path);
  // Reads a document root directly; context names it in log lines.
  Graph(TXmlNode* root, const str& context);
  ~Graph();

  int GetNodeCount() const { return mNodeCount; }
  // (0, 0) for a node that does not exist.
  TVec2 GetNodeCoords(int i) const;
  // Appends node i's neighbours in file order; nothing for a node that does not exist.
  void GetNodeNeighbours(int i, std::list<int>& out) const;

private:
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  void Read(TXmlNode* root, const str& context);

  std::vector<sNode> mNodes;
  std::vector<std::vector<sNode*>> mLinks;
  int mNodeCount;
};

#endif
