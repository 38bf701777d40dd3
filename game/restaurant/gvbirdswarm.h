#ifndef GASTROVA_RESTAURANT_GVBIRDSWARM_H
#define GASTROVA_RESTAURANT_GVBIRDSWARM_H

#include <list>

#include "core/base/random.h"
#include "core/base/vec.h"

class Graph;
class TXmlNode;

// The perches of restaurant 2's birds, a graph read from "config/graph/bird_path.xml",
// and which of them are taken: a perch is held from the moment a bird is given it until
// that bird has arrived somewhere else, so no two birds sit on or fly to one perch. One
// swarm lives while restaurant 2's room does; the room creates and destroys it. Main
// thread only.
class BirdSwarm
{
public:
  static const char* const kGraphFile;

  // A place a bird stands on: node -1 is no perch.
  struct sBirdPlace
  {
    TVec2 position;
    int node;
  };

  // A new swarm; one made before is deleted first, so a second room never leaks one.
  static void Create();
  // The swarm; made by Create when there is none in restaurant 2 only, so a bird built
  // anywhere else finds no perch instead of leaving a swarm behind.
  static BirdSwarm* GetInstance();
  static void Destroy();

  virtual ~BirdSwarm();

  // The next perch for a bird at node current (-1: any free perch), taken for it; node
  // -1 and the current node's position (or (0, 0)) when none is free.
  sBirdPlace GetBirdPosition(int current);
  // A free node chosen at random, or -1.
  int GetInitialBirdPlace();
  // A free neighbour of node chosen at random, or -1.
  int GetBirdPlace(int node);
  void ReleaseNode(int node);

  const std::list<int>& GetOccupied() const { return mOccupied; }
  // A document that stands for the graph file for swarms made from now on (not owned;
  // null gives the loaded one back): how a test lays out perches.
  static void SetGraphDocument(TXmlNode* root) { mGraphDocument = root; }
  const Graph* GetGraph() const { return mGraph; }

private:
  BirdSwarm();
  BirdSwarm(const BirdSwarm&) = delete;
  BirdSwarm& operator=(const BirdSwarm&) = delete;

  bool IsOccupied(int node) const;
  int Pick(const std::list<int>& candidates);

  static BirdSwarm* mInstance;
  static TXmlNode* mGraphDocument;

  Graph* mGraph;
  std::list<int> mOccupied;
  TRandom mRandom;
};

#endif
