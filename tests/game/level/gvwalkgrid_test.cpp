// The waitress's walking grid: which cells it reads, the breadth-first route and the
// turning points the back-track keeps, unreachable goals and routes longer than a byte.

#include <cstdlib>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/xmlnode.h"
#include "level/gvgameobject.h"
#include "level/gvwalkgrid.h"

namespace {

TVec2 Centre(int x, int y)
{
  return TGVGameObject::CalcNetToScreen(TPoint{x, y});
}

std::string Cells(const std::list<TVec2>& path)
{
  std::string out;
  for (const TVec2& p : path)
  {
    const TPoint c = TGVGameObject::CalcScreenToNet(p);
    out += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  }
  return out;
}

// A grid drawn as rows of text: '.' walkable, '#' blocked; cells beyond the text blocked.
void Draw(TGVWalkGrid& grid, const std::vector<std::string>& rows, TPoint origin = TPoint{0, 0})
{
  grid.Clear();
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x)
      grid.SetWalkable(TPoint{origin.x + x, origin.y + y}, rows[y][x] == '.');
}

void Open(TGVWalkGrid& grid)
{
  for (int y = 0; y < TGVWalkGrid::kHeight; ++y)
    for (int x = 0; x < TGVWalkGrid::kWidth; ++x) grid.SetWalkable(TPoint{x, y}, true);
}

// Steps of the shortest route by a plain search of our own; -1 when there is none. The
// ends count as walkable, as the waitress's search treats them.
int ShortestSteps(const TGVWalkGrid& grid, TPoint from, TPoint to)
{
  const int w = TGVWalkGrid::kWidth, h = TGVWalkGrid::kHeight;
  std::vector<int> dist(w * h, -1);
  std::deque<TPoint> open{from};
  dist[from.y * w + from.x] = 0;
  while (!open.empty())
  {
    TPoint c = open.front();
    open.pop_front();
    if (c.x == to.x && c.y == to.y) return dist[c.y * w + c.x];
    const TPoint steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const TPoint& s : steps)
    {
      TPoint n{c.x + s.x, c.y + s.y};
      if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
      const bool end = n.x == to.x && n.y == to.y;
      if (dist[n.y * w + n.x] >= 0 || (!end && !grid.IsWalkable(n))) continue;
      dist[n.y * w + n.x] = dist[c.y * w + c.x] + 1;
      open.push_back(n);
    }
  }
  return -1;
}

// Walks the route from start: every segment straight, every cell on it walkable (the goal
// may not be), ending on the goal; returns the number of steps, or -1 when it breaks a rule.
int Walk(const TGVWalkGrid& grid, TPoint start, TPoint goal, const std::list<TVec2>& path)
{
  TPoint at = start;
  int steps = 0;
  for (const TVec2& p : path)
  {
    const TPoint to = TGVGameObject::CalcScreenToNet(p);
    if (Centre(to.x, to.y) != p) return -1;
    if (to.x != at.x && to.y != at.y) return -1;
    const int dx = to.x > at.x ? 1 : to.x < at.x ? -1 : 0;
    const int dy = to.y > at.y ? 1 : to.y < at.y ? -1 : 0;
    while (at.x != to.x || at.y != to.y)
    {
      at = TPoint{at.x + dx, at.y + dy};
      ++steps;
      const bool end = at.x == goal.x && at.y == goal.y;
      if (!end && !grid.IsWalkable(at)) return -1;
    }
  }
  return at.x == goal.x && at.y == goal.y ? steps : -1;
}

TEST(WalkGrid, ReadsTheCellsOfThePathNodeAndIgnoresThoseOutside)
{
  TXmlNode path("path");
  const int cells[][2] = {{0, 0}, {49, 36}, {50, 3}, {3, 37}, {-1, 2}, {7, 5}};
  for (const auto& c : cells)
  {
    TXmlNode* child = path.CreateChild("point");
    child->SetAttribute("x", c[0]);
    child->SetAttribute("y", c[1]);
  }
  TGVWalkGrid grid;
  grid.Load(&path);
  int walkable = 0;
  for (int y = -1; y <= TGVWalkGrid::kHeight; ++y)
    for (int x = -1; x <= TGVWalkGrid::kWidth; ++x) walkable += grid.IsWalkable(TPoint{x, y});
  EXPECT_EQ(walkable, 3);
  EXPECT_TRUE(grid.IsWalkable(TPoint{0, 0}));
  EXPECT_TRUE(grid.IsWalkable(TPoint{49, 36}));
  EXPECT_TRUE(grid.IsWalkable(TPoint{7, 5}));

  grid.Load(nullptr);
  EXPECT_TRUE(grid.IsWalkable(TPoint{7, 5}));
  grid.Clear();
  EXPECT_FALSE(grid.IsWalkable(TPoint{7, 5}));
}

struct sRouteCase
{
  const char* name;
  std::vector<std::string> rows;
  TPoint start, goal;
  // The turning points, ending with the goal; empty when there is no route.
  const char* route;
};

class WalkGridRoutes : public ::testing::TestWithParam<sRouteCase>
{
};

TEST_P(WalkGridRoutes, KeepsOnlyTheTurningPoints)
{
  const sRouteCase& c = GetParam();
  TGVWalkGrid grid;
  Draw(grid, c.rows);
  std::list<TVec2> path{Centre(1, 1)};
  const bool found = grid.FindPath(c.start, c.goal, path);
  EXPECT_EQ(Cells(path), c.route);
  EXPECT_EQ(found, std::string(c.route).size() > 0);
  if (found)
  {
    const int steps = Walk(grid, c.start, c.goal, path);
    EXPECT_GE(steps, 0) << "the route breaks a rule";
    EXPECT_EQ(steps, ShortestSteps(grid, c.start, c.goal));
  }
}

// Rows are drawn from cell (0, 0); x runs along a row.
const sRouteCase kRoutes[] = {
  {"OwnCell", {"...", "...", "..."}, {1, 1}, {1, 1}, "(1,1)"},
  // Her own cell needs no walkable cell at all.
  {"OwnCellBlocked", {"###"}, {1, 0}, {1, 0}, "(1,0)"},
  {"StraightRow", {"......"}, {0, 0}, {5, 0}, "(5,0)"},
  {"StraightColumn", {".", ".", ".", "."}, {0, 3}, {0, 0}, "(0,0)"},
  {"OneTurn", {"....", "###.", "###."}, {0, 0}, {3, 2}, "(3,0)(3,2)"},
  // On open ground the back-track goes straight from the goal as long as it can and takes
  // the cell above at the first choice: she walks across first, then down.
  {"OpenGroundAcrossThenDown", {"......", "......", "......", "......"}, {0, 0}, {3, 3}, "(3,0)(3,3)"},
  {"OpenGroundAcrossThenUp", {"......", "......", "......", "......"}, {0, 3}, {3, 0}, "(3,3)(3,0)"},
  // Around a wall: the detour below wins over the equal one above.
  {"BelowBeforeAbove", {"......", "..##..", "......"}, {1, 1}, {4, 1}, "(1,2)(4,2)(4,1)"},
  // From above onto a wall's far side: the detour to the right wins over the left one.
  {"RightBeforeLeft", {"...", "...", ".#.", ".#.", "..."}, {1, 0}, {1, 4}, "(2,0)(2,4)(1,4)"},
  // The goal is marked before the search, so a blocked goal next to a walkable cell counts.
  {"BlockedGoal", {"...#"}, {0, 0}, {3, 0}, "(3,0)"},
  {"BlockedStart", {"#..."}, {0, 0}, {3, 0}, "(3,0)"},
  // With no walkable cell only a neighbour of her own cell is reachable.
  {"NothingWalkableNextCell", {"##"}, {0, 0}, {1, 0}, "(1,0)"},
  {"NothingWalkableTwoCells", {"###"}, {0, 0}, {2, 0}, ""},
  {"WalledOff", {"..#..", "..#..", "..#.."}, {0, 1}, {4, 1}, ""},
  {"GoalOutsideTheGrid", {"...."}, {0, 0}, {-1, -1}, ""},
  {"StartOutsideTheGrid", {"...."}, {50, 0}, {1, 0}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WalkGridRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<sRouteCase>& info) { return info.param.name; });

TEST(WalkGrid, AnOpenGridGivesShortestRoutesBetweenDistantCells)
{
  TGVWalkGrid grid;
  Open(grid);
  grid.SetWalkable(TPoint{10, 10}, false);
  const TPoint pairs[][2] = {{{0, 0}, {49, 36}}, {{49, 0}, {0, 36}}, {{19, 14}, {10, 10}}, {{10, 9}, {10, 11}}};
  for (const auto& p : pairs)
  {
    std::list<TVec2> path;
    ASSERT_TRUE(grid.FindPath(p[0], p[1], path));
    EXPECT_EQ(Walk(grid, p[0], p[1], path), ShortestSteps(grid, p[0], p[1]));
    // Open ground needs at most one turn, and a blocked cell in the way one detour.
    EXPECT_LE(path.size(), 4u) << Cells(path);
  }
}

TEST(WalkGrid, AWindingRouteAcrossTheWholeGridIsFoundWithoutOverflow)
{
  // Every even row open, joined at alternate ends: 967 steps, far past what a byte holds.
  TGVWalkGrid grid;
  for (int y = 0; y < TGVWalkGrid::kHeight; ++y)
  {
    if (y % 2 == 0)
      for (int x = 0; x < TGVWalkGrid::kWidth; ++x) grid.SetWalkable(TPoint{x, y}, true);
    else
      grid.SetWalkable(TPoint{(y / 2) % 2 == 0 ? TGVWalkGrid::kWidth - 1 : 0, y}, true);
  }
  const TPoint start{0, 0};
  const TPoint goal{TGVWalkGrid::kWidth - 1, TGVWalkGrid::kHeight - 1};
  std::list<TVec2> path;
  ASSERT_TRUE(grid.FindPath(start, goal, path));
  EXPECT_EQ(Walk(grid, start, goal, path), 19 * 50 + 18 - 1);
  // Two turns per joint, and the last row.
  EXPECT_EQ(path.size(), 18u * 2 + 1);
  EXPECT_EQ(Cells(std::list<TVec2>(path.begin(), std::next(path.begin(), 3))), "(49,0)(49,2)(0,2)");

  // The same grid with one joint closed has no route at all.
  grid.SetWalkable(TPoint{0, 35}, false);
  EXPECT_FALSE(grid.FindPath(start, goal, path));
  EXPECT_TRUE(path.empty());
}

TEST(WalkGrid, ASearchStartsFromAFreshCopyOfTheGrid)
{
  // A second search must not see the distances of the first.
  TGVWalkGrid grid;
  Draw(grid, {".....", ".###.", "....."});
  std::list<TVec2> path;
  ASSERT_TRUE(grid.FindPath(TPoint{0, 0}, TPoint{4, 2}, path));
  const std::string first = Cells(path);
  ASSERT_TRUE(grid.FindPath(TPoint{4, 2}, TPoint{0, 0}, path));
  EXPECT_EQ(Walk(grid, TPoint{4, 2}, TPoint{0, 0}, path), 6);
  ASSERT_TRUE(grid.FindPath(TPoint{0, 0}, TPoint{4, 2}, path));
  EXPECT_EQ(Cells(path), first);
}

}  // namespace
