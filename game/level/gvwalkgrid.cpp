#include "level/gvwalkgrid.h"

#include <cstdlib>

#include "core/io/xmlnode.h"
#include "level/gvgameobject.h"

namespace {

// The order in which neighbours are examined: left, right, up, down.
const TPoint kSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool Same(const TPoint& a, const TPoint& b)
{
  return a.x == b.x && a.y == b.y;
}

TPoint Add(const TPoint& a, const TPoint& b)
{
  return TPoint{a.x + b.x, a.y + b.y};
}

TPoint Sub(const TPoint& a, const TPoint& b)
{
  return TPoint{a.x - b.x, a.y - b.y};
}

}  // namespace

TGVWalkGrid::TGVWalkGrid()
{
  Clear();
  mDistance.fill(kBlocked);
  mQueue.fill(0);
}

void TGVWalkGrid::Clear()
{
  mCells.fill(0);
}

void TGVWalkGrid::Load(TXmlNode* pathNode)
{
  if (!pathNode) return;
  pathNode->ResetChildren();
  str name;
  TXmlNode* child = nullptr;
  while (pathNode->GetNextChild(&name, &child))
  {
    const TPoint cell{atoi(child->GetAttribute("x").c_str()), atoi(child->GetAttribute("y").c_str())};
    SetWalkable(cell, true);
  }
}

void TGVWalkGrid::SetWalkable(const TPoint& cell, bool walkable)
{
  if (Inside(cell)) mCells[Index(cell)] = walkable ? 1 : 0;
}

bool TGVWalkGrid::IsWalkable(const TPoint& cell) const
{
  return Inside(cell) && mCells[Index(cell)] != 0;
}

bool TGVWalkGrid::Inside(const TPoint& cell)
{
  return cell.x >= 0 && cell.x < kWidth && cell.y >= 0 && cell.y < kHeight;
}

bool TGVWalkGrid::FindPath(const TPoint& start, const TPoint& goal, std::list<TVec2>& path)
{
  path.clear();
  if (!Inside(start) || !Inside(goal)) return false;
  if (Same(start, goal))
  {
    path.push_back(TGVGameObject::CalcNetToScreen(goal));
    return true;
  }

  for (int i = 0; i < kCellCount; ++i) mDistance[i] = mCells[i] ? kNotReached : kBlocked;
  mDistance[Index(start)] = 1;
  mDistance[Index(goal)] = kGoalMark;

  // Each cell is queued at most once, so a plain array with a read and a write index holds
  // the whole search.
  int head = 0, tail = 0;
  mQueue[tail++] = Index(start);
  bool found = false;
  while (head < tail && !found)
  {
    const int levelEnd = tail;
    while (head < levelEnd)
    {
      const int index = mQueue[head++];
      const TPoint cell{index % kWidth, index / kWidth};
      const int next = mDistance[index] + 1;
      for (const TPoint& step : kSteps)
      {
        const TPoint neighbour = Add(cell, step);
        if (!Inside(neighbour)) continue;
        int& mark = mDistance[Index(neighbour)];
        if (mark == kNotReached)
        {
          mark = next;
          mQueue[tail++] = Index(neighbour);
        }
        else if (mark == kGoalMark)
        {
          mark = next;
          found = true;
        }
      }
    }
  }
  if (!found) return false;

  // Walk back from the goal keeping only the cells where the direction changes.
  TPoint cell = goal;
  TPoint direction{0, 0};
  while (mDistance[Index(cell)] != 1)
  {
    TPoint previous;
    if (!StepBack(cell, direction, previous))
    {
      path.clear();
      return false;
    }
    const TPoint step = Sub(cell, previous);
    if (!Same(step, direction)) path.push_front(TGVGameObject::CalcNetToScreen(cell));
    direction = step;
    cell = previous;
  }
  return true;
}

bool TGVWalkGrid::StepBack(const TPoint& cell, const TPoint& direction, TPoint& previous) const
{
  const int wanted = mDistance[Index(cell)] - 1;
  if (direction.x != 0 || direction.y != 0)
  {
    // Going on in a straight line keeps the route free of needless turns.
    const TPoint straight = Sub(cell, direction);
    if (Inside(straight) && mDistance[Index(straight)] == wanted)
    {
      previous = straight;
      return true;
    }
  }
  // The last fitting neighbour wins: below, then above, then right, then left.
  bool any = false;
  for (const TPoint& step : kSteps)
  {
    const TPoint neighbour = Add(cell, step);
    if (Inside(neighbour) && mDistance[Index(neighbour)] == wanted)
    {
      previous = neighbour;
      any = true;
    }
  }
  return any;
}
