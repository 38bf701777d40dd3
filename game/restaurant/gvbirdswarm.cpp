/*
 * Hands out the nodes of a bird graph so that none is held twice. GetBirdPosition picks a random
 * unoccupied node and adds it to mOccupied; ReleaseNode takes it off again. The node a bird leaves
 * stays occupied until the caller releases it.
 */
#include "restaurant/gvbirdswarm.h"

#include <algorithm>

#include "core/app/platform.h"
#include "foundation/graph.h"
#include "restaurant/gvobjectconfig.h"

const char* const BirdSwarm::kGraphFile = "config/graph/bird_path.xml";

BirdSwarm* BirdSwarm::mInstance = nullptr;
TXmlNode* BirdSwarm::mGraphDocument = nullptr;

void BirdSwarm::Create()
{
  delete mInstance;
  // Cleared before the constructor runs, so an exception there leaves no pointer to the deleted
  // swarm.
  mInstance = nullptr;
  mInstance = new BirdSwarm;
}

BirdSwarm* BirdSwarm::GetInstance()
{
  if (!mInstance && TGVObjectConfig::CurrentWorld() == 2) Create();
  return mInstance;
}

void BirdSwarm::Destroy()
{
  delete mInstance;
  mInstance = nullptr;
}

BirdSwarm::BirdSwarm()
  : mGraph(mGraphDocument ? new Graph(mGraphDocument, str(kGraphFile)) : new Graph(str(kGraphFile)))
{
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
}

BirdSwarm::~BirdSwarm()
{
  delete mGraph;
}

bool BirdSwarm::IsOccupied(int node) const
{
  return std::find(mOccupied.begin(), mOccupied.end(), node) != mOccupied.end();
}

int BirdSwarm::Pick(const std::list<int>& candidates)
{
  if (candidates.empty()) return -1;
  // With 4 candidates, a draw of 0.6 gives 2.4, cut to index 2. The clamp below covers a draw of
  // 1.0, which would give 4, one past the last.
  size_t index = size_t(double(candidates.size()) * mRandom.RandDouble());
  if (index >= candidates.size()) index = candidates.size() - 1;
  std::list<int>::const_iterator it = candidates.begin();
  std::advance(it, long(index));
  return *it;
}

int BirdSwarm::GetInitialBirdPlace()
{
  std::list<int> candidates;
  for (int node = 0; node < mGraph->GetNodeCount(); ++node)
    if (!IsOccupied(node)) candidates.push_back(node);
  return Pick(candidates);
}

int BirdSwarm::GetBirdPlace(int node)
{
  std::list<int> neighbours, candidates;
  mGraph->GetNodeNeighbours(node, neighbours);
  for (int n : neighbours)
    if (!IsOccupied(n)) candidates.push_back(n);
  return Pick(candidates);
}

BirdSwarm::sBirdPlace BirdSwarm::GetBirdPosition(int current)
{
  sBirdPlace place{TVec2(0.0f, 0.0f), -1};
  int node;
  if (current < 0)
  {
    node = GetInitialBirdPlace();
  }
  else
  {
    place.position = mGraph->GetNodeCoords(current);
    node = GetBirdPlace(current);
  }
  if (node >= 0)
  {
    place.position = mGraph->GetNodeCoords(node);
    mOccupied.push_back(node);
  }
  place.node = node;
  return place;
}

void BirdSwarm::ReleaseNode(int node)
{
  // Removes every entry equal to node; a node that is not held, such as -1, changes nothing.
  mOccupied.remove(node);
}
