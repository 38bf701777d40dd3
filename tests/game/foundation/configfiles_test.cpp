// The configuration files shipped in assets/config that the foundation reads itself: the
// curve sets, the bird graph and the first level pack load without a complaint and hold
// what their readers use.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "configfixture.h"
#include "core/io/xmlnode.h"
#include "foundation/bezierfunction.h"
#include "foundation/bezierfunctionset.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/configreader.h"
#include "foundation/graph.h"

namespace {

// The build has to define the source directory macro; the tests read the real files on disk below
// it.
const std::string kAssets = std::string(QUILLON_SOURCE_DIR) + "/assets/";

class TConfigFilesTest : public TConfigTest
{
protected:
  // Registers a shipped file under its virtual name; false when it is not there.
  bool PutShipped(const std::string& name)
  {
    // Binary mode hands the bytes over as they are on disk, without the line-end translation that
    // text mode does on Windows.
    std::ifstream in(kAssets + name, std::ios::binary);
    // Leaves before Put, so an absent file is not registered as an empty one.
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    Put(name, text.str());
    return true;
  }
};

TEST_F(TConfigFilesTest, CurveSetsHaveTheChannelsTheirEffectsRead)
{
  // The key is the file name without folder and extension, the value the channels its effect asks
  // for. The number of curves is compared as well, so a curve too many in a file fails just like
  // one too few.
  const std::map<std::string, std::set<std::string>> channels = {
    {"fx_message", {"off_x", "off_y", "alpha"}},
    {"fx_message_shop", {"off_x", "off_y", "alpha"}},
    {"fx_message_center", {"off_x", "off_y", "alpha"}},
    {"fx_message_right", {"off_x", "off_y", "alpha"}},
    {"fx_message_left", {"off_x", "off_y", "alpha"}},
    {"fx_start", {"x_coord", "y_coord", "alpha"}},
    {"fx_end", {"x_coord", "y_coord", "alpha"}},
    {"fx_blink", {"scale"}},
    {"fx_note", {"posX", "posY", "alpha"}},
    {"fx_snowflake", {"posX", "posY", "alpha", "scale"}},
    {"fx_button", {"alpha", "scale"}},
    {"fx_progress_blink", {"scale"}},
    {"fx_car", {"off_x"}},
    {"fx_bird", {"off_x", "off_y", "alpha"}},
    {"fx_hippie_heart1", {"off_x", "off_y", "alpha"}},
    {"fx_hippie_heart2", {"off_x", "off_y", "alpha"}},
    {"fx_hippie_heart3", {"off_x", "off_y", "alpha"}},
    {"fx_noise", {"off_x", "off_y", "alpha", "scale"}},
    {"fx_hat_1", {"off_x", "off_y", "rotation"}},
    {"fx_hat_2", {"off_x", "off_y", "rotation"}},
    {"fx_hat_3", {"off_x", "off_y", "rotation"}},
  };
  // A path without a row here would make at() below throw, and the equal sizes catch a row left
  // without a path. A new curve file therefore needs a new row.
  ASSERT_EQ(channels.size(), TResourceManager::CurvePaths().size());
  for (const str& path : TResourceManager::CurvePaths()) ASSERT_TRUE(PutShipped(path.c_str())) << path.c_str();
  TResourceManager* manager = Create();
  for (const str& path : TResourceManager::CurvePaths())
  {
    std::string name = path.c_str();
    // Cuts "config/curves/fx_car.xml" down to "fx_car.xml" and then to "fx_car"; the 4 is the
    // length of ".xml".
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.size() - 4);
    TBezierFunctionSet* set = manager->GetBSet(path);
    ASSERT_NE(set, nullptr) << name;
    // Reads the set a second time, because Create has thrown away whatever the first reading
    // logged.
    std::string log = Logged([&] { set->Init(); });
    EXPECT_EQ(log, "") << name;
    EXPECT_EQ(set->GetCurveCount(), channels.at(name).size()) << name;
    for (const std::string& channel : channels.at(name)) EXPECT_TRUE(set->HasCurve(channel.c_str())) << name << " " << channel;
    EXPECT_GE(set->GetMinArgument(), 0) << name;
    EXPECT_GT(set->GetMaxArgument(), set->GetMinArgument()) << name;
    EXPECT_LT(set->GetMaxArgument(), 10) << name;
    // Every effect finishes: a one-shot cursor completes within its span.
    std::unique_ptr<TBezierFunctionUnion> cursor(manager->GetBezierUnion(path));
    cursor->Start(false);
    // A thousand frames of 1/60 second are about 16.7 seconds, more than the 10 that the range
    // check above allows, so a sound curve completes well inside the loop. The limit keeps a
    // cursor that does not complete from hanging the test.
    for (int frame = 0; frame < 1000 && !cursor->IsComplete(); ++frame)
    {
      cursor->Advance(1.0f / 60);
      for (const std::string& channel : channels.at(name))
        EXPECT_TRUE(std::isfinite(cursor->getValue(channel.c_str(), 0))) << name;
    }
    EXPECT_TRUE(cursor->IsComplete()) << name;
  }
}

TEST_F(TConfigFilesTest, FadesStartAndEndInvisibleWhereTheyShould)
{
  for (const str& path : TResourceManager::CurvePaths()) PutShipped(path.c_str());
  TResourceManager* manager = Create();
  for (const char* name : {"config/curves/fx_message.xml", "config/curves/fx_hippie_heart2.xml",
                           "config/curves/fx_note.xml", "config/curves/fx_snowflake.xml", "config/curves/fx_end.xml"})
  {
    TBezierFunctionSet* set = manager->GetBSet(name);
    // The default of -1 makes a file without an alpha channel fail here; a default of 0 would pass
    // for a finished fade.
    EXPECT_NEAR(set->getValue("alpha", set->GetMaxArgument(), -1), 0, 1e-4) << name;
  }
  // Panels enter to the screen centre and leave below it.
  TBezierFunctionSet* enter = manager->GetBSet("config/curves/fx_start.xml");
  EXPECT_FLOAT_EQ(enter->getValue("x_coord", enter->GetMaxArgument(), 0), 400);
  EXPECT_FLOAT_EQ(enter->getValue("y_coord", enter->GetMaxArgument(), 0), 300);
  TBezierFunctionSet* leave = manager->GetBSet("config/curves/fx_end.xml");
  // The centre at 400, 300 belongs to a screen of 800 by 600, so a y above 600 lies past the lower
  // edge.
  EXPECT_GT(leave->getValue("y_coord", leave->GetMaxArgument(), 0), 600);
}

TEST_F(TConfigFilesTest, BirdGraphIsSymmetricAndConnected)
{
  ASSERT_TRUE(PutShipped("config/graph/bird_path.xml"));
  Create();
  std::string log;
  std::unique_ptr<Graph> graph;
  log = Logged([&] { graph.reset(new Graph("config/graph/bird_path.xml")); });
  EXPECT_EQ(log, "");
  ASSERT_GE(graph->GetNodeCount(), 4);
  // Walks the graph breadth first from node 0. The set holds the nodes already queued, and the
  // list those whose neighbours are still to be read.
  std::set<int> reached{0};
  std::list<int> todo{0};
  while (!todo.empty())
  {
    int node = todo.front();
    todo.pop_front();
    std::list<int> out;
    graph->GetNodeNeighbours(node, out);
    EXPECT_FALSE(out.empty()) << node;
    for (int next : out)
    {
      // Each edge must also exist in the other direction. That is what lets a single walk from
      // node 0 prove that any node can be reached from any other.
      std::list<int> back;
      graph->GetNodeNeighbours(next, back);
      EXPECT_NE(std::find(back.begin(), back.end(), node), back.end()) << node << " -> " << next;
      // The insertion reports true only the first time a node is seen, so each node is queued once
      // and the walk ends despite the cycles that two-way edges make.
      if (reached.insert(next).second) todo.push_back(next);
    }
    TVec2 p = graph->GetNodeCoords(node);
    // Strict bounds: a node on the very edge of the 800 by 600 screen fails too.
    EXPECT_TRUE(p.x > 0 && p.x < 800 && p.y > 0 && p.y < 600) << node;
  }
  // A node cut off from node 0 is not visited, so it shows only as a difference between the two
  // counts.
  EXPECT_EQ(int(reached.size()), graph->GetNodeCount());
}

TEST_F(TConfigFilesTest, FirstLevelPackHasItsTenLevels)
{
  ASSERT_TRUE(PutShipped("config/levels/pack1.xml"));
  TResourceManager* manager = Create();
  TXmlNode* levels = TConfigReader::Child(manager->GetXml("config/levels/pack1.xml"), "levels", "pack1");
  ASSERT_NE(levels, nullptr);
  // A failed ASSERT in the lambda returns from the lambda alone, so Logged still ends its capture
  // and the log check after it still runs.
  std::string log = Logged([&] {
    for (int n = 1; n <= 10; ++n)
    {
      std::string context = "level" + std::to_string(n);
      TXmlNode* level = TConfigReader::Child(levels, context.c_str(), "pack1");
      ASSERT_NE(level, nullptr) << n;
      float time = TConfigReader::Float(level, "level_time", "pack1", 10000);
      int goal = TConfigReader::Int(level, "goal", "pack1");
      int expert = TConfigReader::Int(level, "expert", "pack1");
      int minGoal = TConfigReader::Int(level, "min_goal", "pack1");
      EXPECT_GT(time, 0) << n;
      EXPECT_GT(goal, 0) << n;
      // With the next check this demands a strict order: min_goal below goal, and goal below
      // expert.
      EXPECT_GT(expert, goal) << n;
      EXPECT_LT(minGoal, goal) << n;
      TXmlNode* line = TConfigReader::Child(level, "line1", "pack1");
      ASSERT_NE(line, nullptr) << n;
      // Only the first customer of the first line is looked at in each level; the others are not
      // covered here.
      TXmlNode* first = TConfigReader::Child(line, "customer1", "pack1");
      ASSERT_NE(first, nullptr) << n;
      // Restaurant 1 knows customer types 0 to 2.
      int type = TConfigReader::Int(first, "type", "pack1");
      EXPECT_TRUE(type >= 0 && type <= 2) << n;
    }
  });
  // An empty log means that the elements and values read above were all accepted without a
  // complaint.
  EXPECT_EQ(log, "");
}

}  // namespace
