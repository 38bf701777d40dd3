/*
 * Builds a directed graph of points from an XML tree and answers lookups by node index. Both
 * constructors end in Read, which fills mNodes first and then adds one row of links per node. The
 * rows hold pointers into mNodes, so that vector must not grow or move afterwards. Surplus rows
 * and links to no node are logged and skipped, and mLinks ends up as long as mNodes.
 */
#include "foundation/graph.h"

#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "mac/debug.h"

Graph::Graph(str path) : mNodeCount(0)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(path) : nullptr;
  if (!root) WriteDbg("Graph file %s is not loaded; the graph is empty", path.c_str());
  Read(root, path);
}

Graph::Graph(TXmlNode* root, const str& context) : mNodeCount(0)
{
  Read(root, context);
}

Graph::~Graph() {}

void Graph::Read(TXmlNode* root, const str& context)
{
  // Without a root both tables stay empty, and the getters' bounds tests then turn down every
  // index.
  if (!root) return;
  TXmlNode* graph = TConfigReader::Child(root, "graph", context);
  TXmlNode* nodes = TConfigReader::Child(graph, "nodes", context);
  TXmlNode* links = TConfigReader::Child(graph, "links", context);

  str name;
  TXmlNode* child = nullptr;
  if (nodes)
  {
    nodes->ResetChildren();
    while (nodes->GetNextChild(&name, &child))
    {
      if (int(mNodes.size()) == kMaxNodes)
      {
        WriteDbg("%s: more than %d nodes, the rest is ignored", context.c_str(), kMaxNodes);
        break;
      }
      str where = str::getFormatted("%s node %d", context.c_str(), int(mNodes.size()));
      sNode node;
      node.position = TVec2(TConfigReader::Float(child, "x", where, kMaxCoordinate),
                            TConfigReader::Float(child, "y", where, kMaxCoordinate));
      node.index = int(mNodes.size());
      mNodes.push_back(node);
    }
  }
  // Every node is read before the first link, so the pointers stay valid.
  mNodeCount = int(mNodes.size());

  if (links)
  {
    links->ResetChildren();
    while (links->GetNextChild(&name, &child))
    {
      // Rows pair with nodes by position: the row about to be read belongs to node mLinks.size(),
      // so the third row holds the links of node 2.
      if (mLinks.size() == mNodes.size())
      {
        WriteDbg("%s: more link rows than nodes, the rest is ignored", context.c_str());
        break;
      }
      std::vector<sNode*> row;
      str key, value;
      child->ResetAttributes();
      while (child->GetNextAttribute(&key, &value))
      {
        int target = TConfigReader::ParseInt(value);
        // With 5 nodes, targets 0 to 4 pass and -1 or 5 is dropped. Dropped links do not count
        // towards the row's limit, so 64 valid ones fit and the 65th ends the row.
        if (target < 0 || target >= mNodeCount)
        {
          WriteDbg("%s: node %d links to %s=\"%s\", which is no node; the link is dropped", context.c_str(),
                   int(mLinks.size()), key.c_str(), value.c_str());
          continue;
        }
        if (int(row.size()) == kMaxLinksPerNode)
        {
          WriteDbg("%s: node %d has more than %d links, the rest is ignored", context.c_str(), int(mLinks.size()),
                   kMaxLinksPerNode);
          break;
        }
        row.push_back(&mNodes[size_t(target)]);
      }
      mLinks.push_back(row);
    }
  }
  if (mLinks.size() < mNodes.size())
  {
    WriteDbg("%s: %d of %d nodes have no link row; they have no neighbours", context.c_str(),
             int(mNodes.size() - mLinks.size()), mNodeCount);
    // Empty rows fill the gap: with 5 nodes and 3 rows, nodes 3 and 4 get one each.
    mLinks.resize(mNodes.size());
  }
}

TVec2 Graph::GetNodeCoords(int i) const
{
  if (i < 0 || i >= mNodeCount) return TVec2(0, 0);
  return mNodes[size_t(i)].position;
}

void Graph::GetNodeNeighbours(int i, std::list<int>& out) const
{
  if (i < 0 || size_t(i) >= mLinks.size()) return;
  for (const sNode* node : mLinks[size_t(i)]) out.push_back(node->index);
}
