// The level packs of the five restaurants as a designer checks them: every level has its
// goals in order, rising through the restaurant; every guest arrives while the restaurant
// is open, in a party its seats can take, as a kind of guest the restaurant has; and every
// order can be made with the equipment the level itself gives, since a restaurant's first
// level starts with nothing bought.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "level/gvcustomerqueue.h"

namespace {

using leveltest::TLevelFixture;

int Int(TXmlNode* node, const char* name) { return std::atoi(node->GetAttribute(name).c_str()); }
float Float(TXmlNode* node, const char* name) { return float(std::atof(node->GetAttribute(name).c_str())); }

// What the kitchen needs to make an item, as the level's equipment attributes.
std::vector<std::vector<const char*>> Needs(int code)
{
  switch (code)
  {
  case 3: return {{"is_snack_bottom"}};
  case 4: return {{"is_snack_top1"}};
  case 5: return {{"is_snack_top2"}};
  case 7: return {{"is_fruit1"}, {"is_smoothie1", "is_smoothie2"}};
  case 8: return {{"is_fruit2"}, {"is_smoothie1", "is_smoothie2"}};
  case 9: return {{"is_dessert"}};
  case 10: return {{"is_mc_prod1"}};
  case 11: return {{"is_mc_prod2"}};
  case 1000: return {{"is_ml_prod1"}, {"is_main_left_st1", "is_main_left_st2"}};
  case 2000: return {{"is_ml_prod2"}, {"is_main_left_st1", "is_main_left_st2"}};
  case 5000: return {{"is_ml_prod3"}, {"is_main_left_st1", "is_main_left_st2"}};
  case 10000: return {{"is_mr_prod1"}, {"is_main_right_st1", "is_main_right_st2"}};
  case 20000: return {{"is_mr_prod2"}, {"is_main_right_st1", "is_main_right_st2"}};
  case 50000: return {{"is_mr_prod3"}, {"is_main_right_st1", "is_main_right_st2"}};
  case 100000: return {{"is_souse1"}};
  case 200000: return {{"is_souse2"}};
  default: return {};
  }
}

// The items a spawn entry orders, as the entrance queue reads it.
std::vector<int> Ordered(TXmlNode* entry)
{
  const int simple[] = {1, 2, 10, 12, 15, 16, 17};
  const int last = Int(entry, "order_5");
  for (int n : simple)
    if (last == n) return {TGVCustomerQueue::GetItem(last)};
  const int first = Int(entry, "order_1");
  if (TGVCustomerQueue::GetItem(first) != 0) return {TGVCustomerQueue::GetItem(first)};
  std::vector<int> items;
  for (const char* part : {"order_2", "order_3", "order_4"})
    if (TGVCustomerQueue::GetItem(Int(entry, part)) != 0) items.push_back(TGVCustomerQueue::GetItem(Int(entry, part)));
  if (last == 9) items.push_back(9);
  return items;
}

class LevelPacksTest : public TLevelFixture, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(LevelPacksTest, EveryLevelCanBePlayedAsDesigned)
{
  const unsigned world = GetParam();
  Start(leveltest::sLevelOptions{10 * world - 9});
  int lastGoal = 0, lastExpert = 0;
  for (unsigned n = 10 * world - 9; n <= 10 * world; ++n)
  {
    User()->SetCurrLevelNum(n);
    TXmlNode* level = User()->mLevelNode;
    ASSERT_NE(level, nullptr) << "level " << n;
    SCOPED_TRACE("level " + std::to_string(n));
    const float time = User()->GetLevelTime();
    const int goal = int(User()->GetLevelGoal());
    const int expert = int(User()->GetLevelExpert());
    EXPECT_GT(time, 60.0f);
    EXPECT_GT(goal, lastGoal);
    EXPECT_GT(expert, goal);
    EXPECT_GT(expert, lastExpert);
    EXPECT_LT(User()->mMinGoal, goal);
    EXPECT_GT(User()->mMinGoal, 0);
    lastGoal = goal;
    lastExpert = expert;

    int seats = 0;
    TXmlNode* places = level->GetChild("places");
    ASSERT_NE(places, nullptr);
    str name;
    TXmlNode* child = nullptr;
    places->ResetChildren();
    while (places->GetNextChild(&name, &child)) ++seats;
    EXPECT_GE(seats, 3);

    TXmlNode* line = level->GetChild("line1");
    ASSERT_NE(line, nullptr);
    int members = 0, guests = 0;
    for (int k = 1; k <= 100; ++k)
    {
      TXmlNode* entry = line->GetChild(("customer" + std::to_string(k)).c_str());
      if (!entry) break;
      ++guests;
      SCOPED_TRACE("customer" + std::to_string(k));
      // A party's first entry names its kind and size; the others follow at once.
      if (members == 0)
      {
        members = Int(entry, "count");
        EXPECT_GE(members, 1);
        EXPECT_LE(members, seats);
        const int type = Int(entry, "type");
        EXPECT_GE(type, 0);
        EXPECT_LE(type, world == 1 ? 2 : 5);
      }
      else
        EXPECT_EQ(Float(entry, "time"), 0.0f) << "a party's guests arrive together";
      --members;
      EXPECT_LT(Float(entry, "abs_time"), time) << "arrives after closing time";
      const int colour = Int(entry, "color");
      EXPECT_TRUE(colour >= 0 && colour <= 5);
      const std::vector<int> items = Ordered(entry);
      EXPECT_FALSE(items.empty()) << "orders nothing";
      for (int item : items)
      {
        const std::vector<std::vector<const char*>> needs = Needs(item);
        EXPECT_FALSE(needs.empty()) << "item " << item << " is not made by any station";
        for (const std::vector<const char*>& anyOf : needs)
        {
          bool given = false;
          for (const char* attribute : anyOf) given = given || Int(level, attribute) > 0;
          EXPECT_TRUE(given) << "item " << item << " needs " << anyOf.front();
        }
      }
    }
    EXPECT_EQ(members, 0) << "the last party is not complete";
    EXPECT_GE(guests, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, LevelPacksTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
