#ifndef GASTROVA_LEVEL_GVWALKGRID_H
#define GASTROVA_LEVEL_GVWALKGRID_H

#include <array>
#include <list>

#include "core/base/rect.h"
#include "core/base/vec.h"

class TXmlNode;

// The waitress's walking grid: which 16-pixel cells of the play field she may walk on,
// and the breadth-first search of her route between two cells. Owned by the waitress;
// main thread only. Distances are ints, so a winding grid never overflows them.
class TGVWalkGrid
{
public:
  static const int kWidth = 50;
  static const int kHeight = 37;
  static const int kCellCount = kWidth * kHeight;

  // Every cell blocked.
  TGVWalkGrid();

  void Clear();
  // Marks the cell (x, y) of every child of the node walkable, in document order; cells
  // outside the grid are ignored. A null node leaves the grid as it is.
  void Load(TXmlNode* pathNode);
  // Nothing for a cell outside the grid.
  void SetWalkable(const TPoint& cell, bool walkable);
  bool IsWalkable(const TPoint& cell) const;
  static bool Inside(const TPoint& cell);

  // Replaces path by the centres of the cells where the walk from start to goal turns,
  // ending with the goal's centre; the start cell is never in it. A start equal to the
  // goal gives the goal's centre alone. Neither end needs to be walkable. False, with
  // path empty, when there is no route or either end lies outside the grid.
  bool FindPath(const TPoint& start, const TPoint& goal, std::list<TVec2>& path);

private:
  // Working marks of a search; distances from the start count from 1.
  enum
  {
    kBlocked = -1,
    kNotReached = 0,
    kGoalMark = -2,
  };

  static int Index(const TPoint& cell) { return cell.y * kWidth + cell.x; }
  // The predecessor of cell one step nearer the start, or false when none has that
  // distance.
  bool StepBack(const TPoint& cell, const TPoint& direction, TPoint& previous) const;

  std::array<unsigned char, kCellCount> mCells;
  // Scratch of FindPath, kept here so that a search allocates nothing but the path.
  std::array<int, kCellCount> mDistance;
  std::array<int, kCellCount> mQueue;
};

#endif
