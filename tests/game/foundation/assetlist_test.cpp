/*
 * Checks which names, and of which kind, the resource manager puts in its load queue for the menu
 * set and for each restaurant's game set, without loading any of them. A test calls one of the
 * manager's Create methods on the manager that SetUp obtained, then reads the queue through Kind,
 * Count and Queued. The queue is looked up by name and gives a kind, so the expected sizes count
 * distinct names. Several tests build a second set on the same manager and rely on it replacing
 * the first.
 */
#include "foundation/assetlist.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "configfixture.h"

namespace {

class TAssetListTest : public TConfigTest
{
protected:
  void SetUp() override { manager = Create(); }

  // Gives -1 for a name that is not queued, so one comparison checks both presence and kind, and a
  // test can expect -1 to demand absence.
  int Kind(const char* name)
  {
    // The iterator is compared with end() from a second call, so GetLoadQueue must return the same
    // container by reference, not a copy.
    auto it = manager->GetLoadQueue().find(name);
    return it == manager->GetLoadQueue().end() ? -1 : it->second;
  }
  int Count(int kind)
  {
    int n = 0;
    for (const auto& entry : manager->GetLoadQueue()) n += entry.second == kind;
    return n;
  }
  // A name shorter than the prefix simply compares unequal. "customers/10/sit" matches
  // "customers/10/sit_very_angry_mask", as its first 16 characters are equal.
  bool Queued(const std::string& prefix)
  {
    for (const auto& entry : manager->GetLoadQueue())
      if (std::string(entry.first.c_str()).compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }

  TResourceManager* manager = nullptr;
};

// The two kinds add up to the whole queue, 95 + 26 = 121, so an entry of another kind would break
// the sums.
TEST_F(TAssetListTest, MenuSetQueues121Names)
{
  manager->CreateMenuData();
  EXPECT_EQ(manager->GetLoadQueue().size(), 121u);
  EXPECT_FLOAT_EQ(manager->GetLoadTotal(), 121);
  EXPECT_EQ(Count(TAssetList::kTexture), 95);
  EXPECT_EQ(Count(TAssetList::kAnimation), 26);
  EXPECT_EQ(Kind("ui/surfaces/timer"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("map/cafe_vessa_tv_dis"), TAssetList::kTexture);
  EXPECT_EQ(Kind("customers/10/stand_happy_mask"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("medals/dornekorest_dis"), TAssetList::kTexture);
}

TEST_F(TAssetListTest, GameSetSizesByRestaurant)
{
  struct TCase
  {
    int world;
    unsigned names;
  };
  // All five sets are built on one manager with no unloading between, so a queue that kept old
  // names would exceed the 582 expected after the first 450.
  for (TCase c : {TCase{1, 450}, TCase{2, 582}, TCase{3, 584}, TCase{4, 585}, TCase{5, 583}})
  {
    manager->CreateGameData(c.world);
    EXPECT_EQ(manager->GetLoadQueue().size(), c.names) << "restaurant " << c.world;
    EXPECT_FLOAT_EQ(manager->GetLoadTotal(), float(c.names)) << "restaurant " << c.world;
    // Every name is a plain relative file name without extension.
    for (const auto& entry : manager->GetLoadQueue())
    {
      std::string name = entry.first.c_str();
      EXPECT_EQ(name.find('%'), std::string::npos) << name;
      EXPECT_EQ(name.find('.'), std::string::npos) << name;
      EXPECT_NE(name.back(), '/') << name;
    }
  }
}

// Checks both sides of the borrowing: the names under restaurant 1 must be queued, and the
// prefixes under restaurant 5 must match nothing, so queueing both would fail.
TEST_F(TAssetListTest, RestaurantFiveBorrowsStovesAndSeatsOfRestaurantOne)
{
  manager->CreateGameData(5);
  EXPECT_EQ(Kind("restaurants/1/objects/main_left/station101"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/1/objects/main_right/lid"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/1/chairs/chair_nums"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("restaurants/1/objects/main_left/oil"), TAssetList::kTexture);
  EXPECT_FALSE(Queued("restaurants/5/objects/main_left/station"));
  EXPECT_FALSE(Queued("restaurants/5/chairs/"));
  EXPECT_EQ(Kind("restaurants/5/interior/tv"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/5/items/mc_item01"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/5/objects/coffee_st/coffee_glow"), TAssetList::kTexture);
  EXPECT_EQ(Kind("chef/5/work1"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("shop/5/icons/interior/chair"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/5/interior/crowd"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("comics/comic_6_2"), TAssetList::kTexture);
}

TEST_F(TAssetListTest, NamesListedTwiceKeepTheirLastKind)
{
  manager->CreateGameData(1);
  EXPECT_EQ(Kind("restaurants/common/items/dirty_plate01"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("restaurants/common/items/empty_plate01"), TAssetList::kAnimation);
  // A sauce is a layer of a plate, which draws animations.
  EXPECT_EQ(Kind("restaurants/common/items/souse01"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("restaurants/common/items/souse02"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("vessa/run_r2"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("restaurants/1/objects/main_left/item_raw02"), TAssetList::kTexture);
  // Only restaurants 1 and 5 fry in oil; only 2 and 4 have a top background.
  EXPECT_EQ(Kind("restaurants/1/objects/main_left/oil"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/1/interior/background_top01"), -1);
}

TEST_F(TAssetListTest, CustomerAnimationsFollowTheFolders)
{
  manager->CreateGameData(4);
  EXPECT_EQ(Kind("customers/10/sit_very_angry_mask"), TAssetList::kAnimation);
  // Folder numbers have two digits, so ten must not get the zero that 8 gets in "08".
  EXPECT_FALSE(Queued("customers/010/"));
  EXPECT_EQ(Kind("customers/08/flirt_mask"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("customers/09/noise"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("customers/evil_note"), TAssetList::kTexture);
  EXPECT_EQ(Kind("customers/03/legs_mask"), TAssetList::kAnimation);
  // Sitting animations only of this restaurant's kinds; standing ones of all ten.
  EXPECT_EQ(Kind("customers/02/sit_glad"), -1);
  EXPECT_EQ(Kind("customers/02/stand_happy"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("restaurants/4/interior/background_top01"), TAssetList::kTexture);

  manager->CreateGameData(2);
  EXPECT_EQ(Kind("customers/04/noise_mask"), TAssetList::kAnimation);
  EXPECT_EQ(Kind("customers/noise"), TAssetList::kTexture);
  EXPECT_EQ(Kind("restaurants/2/interior/bird"), TAssetList::kAnimation);
  // Restaurant 4 queued sitting animations of folder 10 just before, so this also shows that they
  // are gone. The prefix ends in "sit" because the standing ones stay queued for folders outside
  // the restaurant's list.
  EXPECT_FALSE(Queued("customers/10/sit"));
}

TEST_F(TAssetListTest, CustomerFoldersByRestaurant)
{
  // List equality includes order, so 10 must come third for restaurant 5. The map runs by key, so
  // 6 follows restaurant 5 and its empty result shows that the previous list was cleared.
  const std::map<int, std::list<int>> expected = {{1, {1, 2, 3}},
                                                  {2, {1, 2, 3, 4, 5, 6}},
                                                  {3, {1, 7, 8, 9, 5, 6}},
                                                  {4, {1, 7, 8, 9, 10, 3}},
                                                  {5, {1, 2, 10, 4, 5, 6}},
                                                  {0, {}},
                                                  {6, {}}};
  for (const auto& c : expected)
  {
    manager->CreateCustomersList(c.first);
    EXPECT_EQ(manager->GetCustomersList(), c.second) << "restaurant " << c.first;
  }
  EXPECT_EQ(TAssetList::CustomerFolder(10), "customers/10/");
  EXPECT_EQ(TAssetList::CustomerFolder(3), "customers/03/");
  EXPECT_EQ(TAssetList::CustomerFolder(11), "");
}

// The five restaurants have different set sizes, so 450 names identify restaurant 1. The fallback
// must also log exactly one line.
TEST_F(TAssetListTest, UnknownRestaurantLoadsTheFirst)
{
  std::string log = Logged([&] { manager->CreateGameData(9); });
  EXPECT_EQ(manager->GetLoadQueue().size(), 450u);
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST_F(TAssetListTest, NoPlayerRecordMeansRestaurantOne)
{
  std::string log = Logged([&] { manager->CreateGameData(); });
  EXPECT_EQ(manager->GetLoadQueue().size(), 450u);
  EXPECT_EQ(manager->GetCustomersList(), (std::list<int>{1, 2, 3}));
  EXPECT_EQ(Lines(log), 1) << log;
}

}  // namespace
