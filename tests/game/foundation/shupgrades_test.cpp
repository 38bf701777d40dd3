// The upgrade tables: every id has its element, textures, icons and counters, the chains
// share their counters, and a purchase stops at each counter's maximum.
#include "foundation/shupgrades.h"

#include "foundation/leveldata.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

typedef TSHUpgrades U;

// Pointers to the tables let one loop check them all. A table added to the class has to be added
// here to be covered.
const U::TTable* const kTables[] = {&U::msXmlTag,        &U::msBaseTextures,
                                    &U::msBlinkTextures, &U::msUpgradeTextures,
                                    &U::msIconTextures,  &U::msIconDisTextures};

// The size is compared first because the unsigned subtraction would wrap around for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail)
{
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(SHUpgrades, EveryIdHasEveryTableEntry)
{
  // A set drops duplicates, so its size matching kUpgCount at the end proves that no two upgrades
  // share a tag.
  std::set<std::string> tags;
  for (int id = 0; id < U::kUpgCount; ++id)
  {
    for (const U::TTable* table : kTables) EXPECT_GT((*table)[id].length(), 0u) << "id " << id;
    tags.insert(U::msXmlTag[id].c_str());
    EXPECT_EQ(U::msBlinkTextures[id], U::msUpgradeTextures[id]) << "id " << id;
    // A disabled icon is its icon with a suffix.
    EXPECT_EQ(U::msIconDisTextures[id].find(U::msIconTextures[id]), 0) << "id " << id;
  }
  EXPECT_EQ(tags.size(), size_t(U::kUpgCount));
  // The "no upgrade" value is one past the last valid id. It must not be used as an index, and
  // loops up to kUpgCount never reach it.
  EXPECT_EQ(U::kUpgNone, U::kUpgCount);
  EXPECT_STREQ(U::msXmlTag[U::kUpgSuperFlameLeft].c_str(), "ml_super_flame");
  EXPECT_STREQ(U::msXmlTag[U::kUpgJukeBoxPowerUp].c_str(), "jukebox_power_up");
}

TEST(SHUpgrades, DisabledIconsEndInTheirSuffix)
{
  for (int id = 0; id < U::kUpgCount; ++id)
  {
    std::string name = U::msIconDisTextures[id].c_str();
    // The two super flames are the exception to the shorter suffix, so a rule that builds these
    // names from the icon must treat them apart.
    bool flame = id == U::kUpgSuperFlameLeft || id == U::kUpgSuperFlameRight;
    EXPECT_TRUE(EndsWith(name, flame ? "_dis" : "_d")) << name;
  }
}

TEST(SHUpgrades, NamesTakeTheRestaurantNumber)
{
  // The restaurant number becomes a directory of the path. Names under shop/common have no such
  // directory, as with the counters' base texture, where the 5 appears nowhere.
  EXPECT_STREQ(U::TextureName(&U::msIconTextures, U::kUpgChair, 3).c_str(),
               "shop/3/icons/interior/chair");
  EXPECT_STREQ(U::TextureName(&U::msBaseTextures, U::kUpgCounters, 5).c_str(), "shop/common/stub");
  EXPECT_STREQ(U::TextureName(&U::msIconTextures, U::kUpgVessaSpeedUp, 2).c_str(),
               "shop/common/icons/vessa/upg02");
  // No upgrade is never a name.
  EXPECT_EQ(U::TextureName(&U::msIconTextures, U::kUpgNone, 1).length(), 0u);
  // A negative id and a missing table give the empty name just as kUpgNone does, so callers can
  // test the length instead of checking their arguments first.
  EXPECT_EQ(U::TextureName(&U::msIconTextures, -1, 1).length(), 0u);
  EXPECT_EQ(U::TextureName(nullptr, 0, 1).length(), 0u);
}

TEST(SHUpgrades, DecorationsAreTheInteriorIds)
{
  std::set<int> expected = {9, 11, 14, 15, 18, 19, 20};
  // The range runs past both ends of the decorations, and includes -1, to show that ids outside
  // the set are answered with false.
  for (int id = -1; id <= 30; ++id)
    EXPECT_EQ(U::IsDecoration(id), expected.count(id) == 1) << "id " << id;
}

// Both upgrades of a chain raise one and the same counter. Its maximum of 2 leaves one step for
// each of them.
TEST(SHUpgrades, ChainsShareTheirCounters)
{
  struct TCase { int first; int second; const char* counter; };
  const TCase cases[] = {
    {U::kUpgCoffee, U::kUpgCoffeePowerUp, "upgcoffee"},
    {U::kUpgChili, U::kUpgChiliPowerUp, "upgchili"},
    {U::kUpgJukeBox, U::kUpgJukeBoxPowerUp, "upgjukebox"},
  };
  for (const TCase& c : cases)
  {
    const U::TCounter* a = nullptr;
    const U::TCounter* b = nullptr;
    ASSERT_EQ(U::GetCounters(c.first, &a), 1);
    ASSERT_EQ(U::GetCounters(c.second, &b), 1);
    EXPECT_EQ(a->mField, b->mField);
    EXPECT_STREQ(a->mName, c.counter);
    EXPECT_EQ(a->mMax, 2);
  }
  // Starts as a non-null value that must never be followed, so the null seen at the end has to
  // have been written by GetCounters.
  const U::TCounter* none = reinterpret_cast<const U::TCounter*>(1);
  EXPECT_EQ(U::GetCounters(U::kUpgChair, &none), 0);
  EXPECT_EQ(U::GetCounters(U::kUpgNone, &none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST(SHUpgrades, PurchasesStopAtTheMaximum)
{
  TLevelData data;
  data.Clear();
  data.upgcoffee = 0;
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgCoffee, data));
  EXPECT_EQ(data.upgcoffee, 1);
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgCoffeePowerUp, data));
  EXPECT_EQ(data.upgcoffee, 2);
  // The counter went 0, 1, 2 through both links of the chain, so the next purchase is refused and
  // leaves it at 2.
  EXPECT_TRUE(U::IsExhausted(U::kUpgCoffeePowerUp, data));
  EXPECT_FALSE(U::ApplyPurchase(U::kUpgCoffeePowerUp, data));
  EXPECT_EQ(data.upgcoffee, 2);

  // The speed-up raises both counters of its side, each against its own maximum.
  data.upggarnishst1 = 2;
  data.upggarnishst2 = 1;
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgMLSpeedUp, data));
  EXPECT_EQ(data.upggarnishst1, 2);
  EXPECT_EQ(data.upggarnishst2, 2);
  data.upgmeatst1 = 0;
  data.upgmeatst2 = 0;
  // The double raises only the second counter, giving 0 and 1; the speed-up then raises both,
  // giving 1 and 2.
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgMRDouble, data));
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgMRSpeedUp, data));
  EXPECT_EQ(data.upgmeatst1, 1);
  EXPECT_EQ(data.upgmeatst2, 2);

  // The counters level starts at 1, so the counters upgrade reaches 2 once.
  data.counters = 1;
  EXPECT_TRUE(U::ApplyPurchase(U::kUpgCounters, data));
  EXPECT_FALSE(U::ApplyPurchase(U::kUpgCounters, data));
  EXPECT_EQ(data.counters, 2);

  // The chair and no upgrade change nothing.
  TLevelData before = data;
  EXPECT_FALSE(U::ApplyPurchase(U::kUpgChair, data));
  EXPECT_FALSE(U::ApplyPurchase(U::kUpgNone, data));
  EXPECT_FALSE(U::ApplyPurchase(99, data));
  EXPECT_EQ(data.upgcoffee, before.upgcoffee);
  // An upgrade without counters is never exhausted, even though buying it is refused, so the two
  // answers are not opposites of each other.
  EXPECT_FALSE(U::IsExhausted(U::kUpgChair, data));
}

}
