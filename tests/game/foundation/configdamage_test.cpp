// A configuration file that is missing or damaged is named in one line when the game reads
// its configuration, and still gives a tree, so the game starts.
#include <gtest/gtest.h>

#include "configfixture.h"
#include "core/io/xmlnode.h"
#include "foundation/resourcemanager.h"

namespace {

class TConfigDamageTest : public TConfigTest
{
protected:
  // The lines of one reading of the whole configuration that name path.
  int LinesNaming(const char* path, std::string* log)
  {
    TResourceManager* manager = Create();
    *log = Logged([&] {
      manager->UnLoadXmls();
      manager->LoadXmls();
    });
    int n = 0;
    size_t at = 0;
    while ((at = log->find(path, at)) != std::string::npos)
    {
      ++n;
      at = log->find('\n', at);
    }
    return n;
  }
};

TEST_F(TConfigDamageTest, AMissingFileIsNamedOnceAndReadsAsEmpty)
{
  std::string log;
  EXPECT_EQ(LinesNaming("config/1/o_coffee_st.xml", &log), 1) << log;
  EXPECT_NE(log.find("config/1/o_coffee_st.xml is missing"), std::string::npos) << log;
  TXmlNode* tree = TResourceManager::GetInstance()->GetXml("config/1/o_coffee_st.xml");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetChild("coffee_st"), nullptr);
}

TEST_F(TConfigDamageTest, ADamagedFileIsNamedOnceWithItsFaultAndReadAsFarAsItGoes)
{
  Put("config/5/crowd.xml", "<crowd combo2=\"0.2\"><small hat_min_x=\"1\"");
  std::string log;
  EXPECT_EQ(LinesNaming("config/5/crowd.xml", &log), 1) << log;
  EXPECT_NE(log.find("config/5/crowd.xml is damaged (line 1"), std::string::npos) << log;
  TXmlNode* crowd = TResourceManager::GetInstance()->GetXml("config/5/crowd.xml")->GetChild("crowd");
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(crowd->GetAttribute("combo2"), "0.2");
}

TEST_F(TConfigDamageTest, AWholeFileSaysNothing)
{
  Put("config/items.xml", "<items count=\"2\"/>");
  std::string log;
  EXPECT_EQ(LinesNaming("config/items.xml", &log), 0) << log;
}

TEST_F(TConfigDamageTest, OneFileReadAgainLeavesTheOthersAsTheyWere)
{
  Put("config/items.xml", "<items count=\"2\"/>");
  Put("config/c_vessa.xml", "<vessa speed=\"1\"/>");
  TResourceManager* manager = Create();
  TXmlNode* vessa = manager->GetXml("config/c_vessa.xml");
  Put("config/items.xml", "<items count=\"3\"/>");
  std::string log = Logged([&] { manager->ReloadXml("config/items.xml"); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(manager->GetXml("config/items.xml")->GetChild("items")->GetAttribute("count"), "3");
  EXPECT_EQ(manager->GetXml("config/c_vessa.xml"), vessa);
  // A damaged one says so as at start.
  Put("config/items.xml", "<items count=");
  log = Logged([&] { manager->ReloadXml("config/items.xml"); });
  EXPECT_NE(log.find("config/items.xml is damaged"), std::string::npos) << log;
}

}  // namespace
