/*
 * Builds graphs from small XML texts and checks the nodes, the directed links between them and the
 * answers to bad input. Each test stores its text under one path with Put, calls Create and then
 * constructs the Graph, which reads the path at once. Faults in the text never stop the
 * construction; they show as missing data and as log lines, which the tests count.
 */
#include "foundation/graph.h"

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configfixture.h"

namespace {

const char* const kBirdPath = "config/graph/bird_path.xml";

class TGraphTest : public TConfigTest
{
protected:
  // Copies the list into a vector so a whole row can be compared at once; it starts from an empty
  // list because GetNodeNeighbours appends.
  std::vector<int> Neighbours(const Graph& g, int i)
  {
    std::list<int> out;
    g.GetNodeNeighbours(i, out);
    return std::vector<int>(out.begin(), out.end());
  }
};

TEST_F(TGraphTest, NodesInDocumentOrderAndLinksAsWritten)
{
  // The n-th element of links is the row of node n, and each attribute value in it is a node
  // index. The row of node 0 keeps its written order, 2 before 1, and the element named perch
  // counts as a node like the rest.
  Put(kBirdPath,
      "<graph><nodes><n x=\"10\" y=\"20\"/><perch x=\"30.5\" y=\"40\"/><n x=\"50\" y=\"60\"/></nodes>"
      "<links><l a=\"2\" b=\"1\"/><l a=\"0\"/><l/></links></graph>");
  Create();
  Graph g(kBirdPath);
  ASSERT_EQ(g.GetNodeCount(), 3);
  EXPECT_FLOAT_EQ(g.GetNodeCoords(1).x, 30.5f);
  EXPECT_FLOAT_EQ(g.GetNodeCoords(2).y, 60);
  EXPECT_EQ(Neighbours(g, 0), (std::vector<int>{2, 1}));
  // Directed: 2 lists nobody although 0 lists it.
  EXPECT_EQ(Neighbours(g, 1), (std::vector<int>{0}));
  EXPECT_TRUE(Neighbours(g, 2).empty());
}

TEST_F(TGraphTest, NeighboursAreAppendedToTheCallersList)
{
  Put(kBirdPath, "<graph><nodes><n x=\"1\" y=\"1\"/><n x=\"2\" y=\"2\"/></nodes><links><l a=\"1\"/><l a=\"0\"/></links></graph>");
  Create();
  Graph g(kBirdPath);
  std::list<int> out{7};
  g.GetNodeNeighbours(0, out);
  g.GetNodeNeighbours(0, out);
  // The 7 already there stays in front, and asking twice gives the neighbour twice.
  EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{7, 1, 1}));
}

TEST_F(TGraphTest, LinksToNoNodeAreDroppedWithALine)
{
  Put(kBirdPath, "<graph><nodes><n x=\"1\" y=\"1\"/><n x=\"2\" y=\"2\"/></nodes>"
                 "<links><l a=\"1\" b=\"2\" c=\"-1\" d=\"junk\" e=\"99999999999\"/><l a=\"0\"/></links></graph>");
  Create();
  std::string log = Logged([&] {
    Graph g(kBirdPath);
    // "junk" reads as 0, as atoi reads it; the others name no node.
    EXPECT_EQ(Neighbours(g, 0), (std::vector<int>{1, 0}));
  });
  // One line for each dropped value: 2 is just past the last index, -1 is below the first and the
  // long number is out of range.
  EXPECT_EQ(Lines(log), 3) << log;
}

TEST_F(TGraphTest, RequestsOutsideTheTablesAreEmpty)
{
  Put(kBirdPath, "<graph><nodes><n x=\"1\" y=\"1\"/><n x=\"2\" y=\"2\"/><n x=\"3\" y=\"3\"/></nodes>"
                 "<links><l a=\"1\"/></links></graph>");
  Create();
  std::string log = Logged([&] {
    Graph g(kBirdPath);
    // Nodes 1 and 2 have no row.
    EXPECT_TRUE(Neighbours(g, 1).empty());
    EXPECT_TRUE(Neighbours(g, 2).empty());
    EXPECT_TRUE(Neighbours(g, 3).empty());
    EXPECT_TRUE(Neighbours(g, -1).empty());
    EXPECT_FLOAT_EQ(g.GetNodeCoords(3).x, 0);
    EXPECT_FLOAT_EQ(g.GetNodeCoords(-8).y, 0);
  });
  // The one line comes from loading, for the rows that are missing; the requests themselves log
  // nothing.
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST_F(TGraphTest, MissingElementsGiveAnEmptyGraphWithOneLineEach)
{
  struct TCase
  {
    const char* text;
    int nodes;
    int lines;
  };
  // Each case gives the text, the nodes expected and the log lines expected. Whatever is missing,
  // no node may end up with a neighbour.
  const TCase cases[] = {
    {"", 0, 3},  // graph, then nodes and links of a missing graph
    {"<graph/>", 0, 2},
    {"<graph><nodes><n x=\"1\" y=\"2\"/></nodes></graph>", 1, 2},  // links, then the row
    {"<graph><links><l a=\"0\"/></links></graph>", 0, 2},  // nodes, then the dropped row
    {"<graph><nodes><n x=\"inf\"/></nodes><links><l/></links></graph>", 1, 2},  // x refused, y missing
  };
  for (const TCase& c : cases)
  {
    Put(kBirdPath, c.text);
    Create();
    std::string log = Logged([&] {
      Graph g(kBirdPath);
      EXPECT_EQ(g.GetNodeCount(), c.nodes) << c.text;
      // The log is captured around this loop too, so a request that logged would upset the line
      // count.
      for (int i = 0; i < g.GetNodeCount(); ++i) EXPECT_TRUE(Neighbours(g, i).empty()) << c.text;
    });
    EXPECT_EQ(Lines(log), c.lines) << c.text << "\n" << log;
  }
}

TEST_F(TGraphTest, WithoutTheResourceManagerTheGraphIsEmpty)
{
  // Create is not called here, so no resource manager exists. That costs a single line, not the
  // three an empty document gives.
  std::string log = Logged([&] {
    Graph g(kBirdPath);
    EXPECT_EQ(g.GetNodeCount(), 0);
  });
  EXPECT_EQ(Lines(log), 1) << log;
}

}  // namespace
