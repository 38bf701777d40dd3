/*
 * Checks the store of parsed XML documents and the player record that points into it. Most tests
 * write files with Put, let Create build the manager, and then compare node pointers or
 * attributes; a file changed afterwards shows up once ResetXmls has run. Configuration files are
 * read anew by a reset while level packs are kept, and replaced trees stay readable for those who
 * still hold nodes. The path lists and the progress figure are static and are tested without a
 * manager.
 */
#include "foundation/resourcemanager.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "configfixture.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/userdata.h"

namespace {

class TResourceManagerTest : public TConfigTest
{
protected:
  // The player record holds pointers to nodes in the manager's trees, so it goes before the base
  // class cleans up. The call is also made after tests that created no record or have already
  // deleted theirs.
  void TearDown() override
  {
    TUserData::Delete();
    TConfigTest::TearDown();
  }

  static bool Contains(const std::vector<str>& paths, const char* path)
  {
    return std::find(paths.begin(), paths.end(), str(path)) != paths.end();
  }
};

TEST_F(TResourceManagerTest, TheConfigurationSet)
{
  std::vector<str> config = TResourceManager::ConfigPaths();
  ASSERT_EQ(config.size(), 125u);
  // A set drops repeated paths, so an equal size means that no file is listed twice.
  std::set<str> distinct(config.begin(), config.end());
  EXPECT_EQ(distinct.size(), 125u);
  EXPECT_EQ(config[0], "config/levels/tutorial.xml");
  EXPECT_EQ(config[2], "config/sounds.xml");
  EXPECT_EQ(config[5], "config/curves/fx_message.xml");
  EXPECT_EQ(config[26], "config/graph/bird_path.xml");
  EXPECT_EQ(config[33], "config/5/crowd.xml");
  // Neighbouring entries where one group of files ends and the next begins; a file added to or
  // dropped from an earlier group would shift both.
  EXPECT_EQ(config[34], "config/1/scores.xml");
  EXPECT_EQ(config[123], "config/5/o_super_flame_right.xml");
  EXPECT_EQ(config[124], "config/2/bird.xml");

  std::vector<str> curves = TResourceManager::CurvePaths();
  ASSERT_EQ(curves.size(), 21u);
  EXPECT_EQ(curves[3], "config/curves/fx_message_left.xml");
  EXPECT_EQ(curves[4], "config/curves/fx_message_right.xml");
  // The sets read their files through the configuration set.
  for (const str& path : curves) EXPECT_TRUE(Contains(config, path.c_str())) << path.c_str();

  std::vector<str> packs = TResourceManager::PackPaths();
  ASSERT_EQ(packs.size(), 6u);
  // Pack n stands at index n - 1, and the endless pack follows the five story packs.
  EXPECT_EQ(packs[2], "config/levels/pack3.xml");
  EXPECT_EQ(packs[5], "config/levels/endless_pack.xml");
}

TEST_F(TResourceManagerTest, TreesByPath)
{
  Put("config/levels/pack3.xml", "<levels><level1 goal=\"5\"/></levels>");
  Put("config/items.xml", "<items count=\"2\"/>");
  TResourceManager* manager = Create();
  EXPECT_EQ(TResourceManager::GetInstance(), manager);
  // A configured file that does not exist is an empty root, not null.
  TXmlNode* absent = manager->GetXml("config/4/o_jukebox.xml");
  ASSERT_NE(absent, nullptr);
  EXPECT_EQ(absent->GetChild("jukebox"), nullptr);
  TXmlNode* pack = manager->GetXml("config/levels/pack3.xml");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(TConfigReader::Int(TConfigReader::Child(TConfigReader::Child(pack, "levels", "t"), "level1", "t"), "goal", "t"),
            5);
  EXPECT_EQ(manager->GetXml("config/items.xml")->GetChild("items")->GetAttribute("count"), "2");
  // A path that was not registered gives null, unlike a registered path without a file, so a
  // caller can tell the two apart.
  EXPECT_EQ(manager->GetXml("config/unlisted.xml"), nullptr);
  // Keys are compared byte for byte.
  EXPECT_EQ(manager->GetXml("Config/items.xml"), nullptr);
}

TEST_F(TResourceManagerTest, FirstRegistrationWinsAndConfigurationBeatsPacks)
{
  Put("config/sounds.xml", "<sounds/>");
  TResourceManager* manager = Create();
  TXmlNode* first = manager->GetXml("config/sounds.xml");
  Put("config/sounds.xml", "<other/>");
  // The file now has another root, yet neither call may read it: the path is already taken, and a
  // pack does not hide a configuration file of the same name.
  manager->AddXml("config/sounds.xml");
  manager->AddPack("config/sounds.xml");
  EXPECT_EQ(manager->GetXml("config/sounds.xml"), first);
  EXPECT_NE(first->GetChild("sounds"), nullptr);
  // A pack under a new path is found once added.
  manager->AddPack("config/levels/extra.xml");
  // No file was written for this path, so the check is for a root node and not for any content.
  EXPECT_NE(manager->GetXml("config/levels/extra.xml"), nullptr);
}

TEST_F(TResourceManagerTest, ResetRereadsAndOldTreesStayReadable)
{
  Put("config/c_vessa.xml", "<vessa speed=\"1\"/>");
  TResourceManager* manager = Create();
  TXmlNode* before = manager->GetXml("config/c_vessa.xml")->GetChild("vessa");
  // The number grows by one with each reset, which lets a holder of nodes notice that the trees
  // have changed.
  unsigned generation = manager->GetXmlGeneration();
  Put("config/c_vessa.xml", "<vessa speed=\"2\"/>");
  manager->ResetXmls();
  EXPECT_EQ(manager->GetXmlGeneration(), generation + 1);
  EXPECT_EQ(manager->GetXml("config/c_vessa.xml")->GetChild("vessa")->GetAttribute("speed"), "2");
  // A holder that missed the reset reads the old tree, not freed memory.
  EXPECT_EQ(before->GetAttribute("speed"), "1");
  // Packs are not configuration files: a reset keeps them.
  TXmlNode* pack = manager->GetXml("config/levels/pack1.xml");
  manager->ResetXmls();
  EXPECT_EQ(manager->GetXml("config/levels/pack1.xml"), pack);
}

TEST_F(TResourceManagerTest, PlayerRecordLooksItsNodesUpAgainAfterAReset)
{
  Put("config/levels/path.xml", "<path><p x=\"1\" y=\"2\"/></path>");
  Put("config/levels/pack1.xml", "<levels><level1 level_time=\"90\" goal=\"100\" min_goal=\"50\" expert=\"200\"/></levels>");
  TResourceManager* manager = Create();
  TUserData* user = TUserData::Create(nullptr, nullptr);
  user->SetCurrLevelNum(1);
  ASSERT_NE(user->mPathNode, nullptr);
  Put("config/levels/path.xml", "<path><p x=\"7\" y=\"8\"/><p x=\"9\" y=\"9\"/></path>");
  manager->ResetXmls();
  ASSERT_NE(user->mPathNode, nullptr);
  EXPECT_EQ(user->mPathNode, manager->GetXml("config/levels/path.xml")->GetChild("path"));
  // The pack's tree survived the reset, so the level node must still be the one in it, while the
  // path node above had to move to a new tree.
  EXPECT_EQ(user->mLevelNode, manager->GetXml("config/levels/pack1.xml")->GetChild("levels")->GetChild("level1"));
}

TEST_F(TResourceManagerTest, LevelPacksWithMissingPartsReadAsZero)
{
  struct TCase
  {
    const char* pack;
    bool levelNode;
    float time;
    unsigned goal;
  };
  const TCase cases[] = {
    {"<levels><level1 level_time=\"90\" goal=\"100\" min_goal=\"50\" expert=\"200\"/></levels>", true, 90, 100},
    {"<levels><level1 goal=\"100\"/></levels>", true, 0, 100},     // attributes missing
    {"<levels><level2 goal=\"100\"/></levels>", false, 0, 0},      // level missing
    {"<other><level1 goal=\"100\"/></other>", false, 0, 0},        // levels missing
    {"<levels><level1 goal=\"100\" level_time=\"", true, 0, 100},  // cut short
    {"", false, 0, 0},                                              // empty file
  };
  for (const TCase& c : cases)
  {
    Put("config/levels/pack1.xml", c.pack);
    TResourceManager* manager = Create();
    EXPECT_NE(manager->GetXml("config/levels/pack1.xml"), nullptr) << c.pack;
    TUserData* user = TUserData::Create(nullptr, nullptr);
    // Story mode makes the record read pack1, the file under test; an endless mode would take its
    // node from the endless pack.
    user->mGameMode = TUserData::kStory;
    user->SetCurrLevelNum(1);
    EXPECT_EQ(user->mLevelNode != nullptr, c.levelNode) << c.pack;
    EXPECT_FLOAT_EQ(user->GetLevelTime(), c.time) << c.pack;
    EXPECT_EQ(user->GetLevelGoal(), c.goal) << c.pack;
    EXPECT_EQ(user->mPrevLevelNode, nullptr) << c.pack;
    // Deletes the record before the next case builds a new manager, so that no case sees nodes or
    // values of the one before.
    TUserData::Delete();
  }
}

TEST_F(TResourceManagerTest, ProgressCountsInSinglePrecision)
{
  // Ten names: the fifth step rounds to 39.
  const int expected[] = {0, 10, 20, 30, 39, 50, 60, 70, 80, 90};
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(TResourceManager::Progress(10 - i, 10.0f), expected[i]) << i;
  EXPECT_EQ(TResourceManager::Progress(0, 10.0f), 100);
  // More names queued than the total counted (a stale total) never goes below 0.
  EXPECT_EQ(TResourceManager::Progress(30, 10.0f), 0);
  EXPECT_EQ(TResourceManager::Progress(3, 0.0f), 100);
  EXPECT_EQ(TResourceManager::Progress(45 - 42, 45.0f), 93);
}

TEST_F(TResourceManagerTest, DeleteClearsTheInstance)
{
  Create();
  TResourceManager::Delete();
  EXPECT_EQ(TResourceManager::GetInstance(), nullptr);
  // A second call with no instance left must do no harm, so cleanup code need not check first.
  TResourceManager::Delete();
}

}  // namespace
