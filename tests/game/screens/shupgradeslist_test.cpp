// The shop's upgrade list: what a visit offers from the records compared (a table of
// cases: owned, charged, removed, new and where it goes in the row, the chain and side
// rules, the 99999 rule), the cash that never falls below 0, selling only what the row
// offers for sale at a price the cash covers, the one affordability rule, the rolls, and
// committing the purchases to the player's records.
#include "screens/shupgradeslist.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "foundation/metrics.h"
#include "screens/shccafenamebadge.h"
#include "screens/shcounters.h"
#include "screens/shtrees.h"
#include "shopfixture.h"

namespace {

using shoptest::Price;
using shoptest::U;

// A record's counters as a case sets them: pointer to member and value.
typedef std::vector<std::pair<int TLevelData::*, int>> TCounters;

void Apply(TLevelData& record, const TCounters& counters)
{
  for (const auto& c : counters) record.*c.first = c.second;
}

struct sCase
{
  const char* name;
  unsigned level;
  // Counters of the record of the level before (what the previous record copies), of the
  // one before that, and of the restaurant's opening level.
  TCounters last;
  TCounters secondLast;
  TCounters opening;
  // Prices other than Price(id).
  std::map<int, int> costs;
  // The row, front first, with the ids marked new.
  std::vector<int> row;
  std::vector<int> fresh;
  // Objects shown owned, and ids without object.
  std::vector<int> owned;
  std::vector<int> removed;
  // What the owned upgrades cost the cash.
  int charged;
};

// Fresh records offer every first step: the ids by processing order, the second levels
// and speed-ups, the second blender and both flames without objects or buttons.
const std::vector<int> kFirstSteps = {11, 19, 20, 9, 15, 14, 0, 1, 12, 10, 13, 4, 5, 7};
const std::vector<int> kNoFirstObjects = {2, 3, 6, 8, 18, 21, 22};

const sCase kCases[] = {
  {"fresh records offer every first step", 3, {}, {}, {}, {}, kFirstSteps, {}, {}, kNoFirstObjects, 0},
  {"a station bought just before the last level opens its second level, new, at the front", 5,
   {{&TLevelData::upgchili, 1}}, {}, {}, {},
   {21, 11, 19, 20, 9, 15, 14, 0, 1, 10, 13, 4, 5, 7}, {21}, {}, {2, 3, 6, 8, 12, 18, 22}, Price(12)},
  // The level before is the opening level here, so its chili was given, not bought.
  {"on the second level of a restaurant nothing is new", 2, {{&TLevelData::upgchili, 1}}, {}, {}, {},
   {11, 19, 20, 9, 15, 14, 0, 1, 21, 10, 13, 4, 5, 7}, {}, {}, {2, 3, 6, 8, 12, 18, 22}, 0},
  {"a station the restaurant gave at its start is not charged", 5, {{&TLevelData::upgcoffee, 1}},
   {{&TLevelData::upgcoffee, 1}}, {{&TLevelData::upgcoffee, 1}}, {},
   {11, 19, 20, 9, 15, 14, 0, 1, 12, 10, 2, 4, 5, 7}, {}, {}, {3, 6, 8, 13, 18, 21, 22}, 0},
  {"both levels of a chain owned: the second level shows owned, both charged", 5, {{&TLevelData::upgjukebox, 2}},
   {{&TLevelData::upgjukebox, 2}}, {}, {},
   {11, 19, 20, 9, 15, 14, 0, 1, 12, 13, 4, 5, 7}, {}, {22}, {2, 3, 6, 8, 10, 18, 21}, Price(10) + Price(22)},
  {"owned decorations and speed-ups show owned and charged unless the opening level had them", 6,
   {{&TLevelData::upgwall, 1}, {&TLevelData::upgvessa, 2}, {&TLevelData::counters, 2}},
   {{&TLevelData::upgwall, 1}, {&TLevelData::upgvessa, 2}, {&TLevelData::counters, 2}},
   {{&TLevelData::upgvessa, 2}}, {},
   {11, 19, 20, 14, 1, 12, 10, 13, 4, 5, 7}, {}, {0, 9, 15}, kNoFirstObjects, Price(9) + Price(15)},
  {"a second main station opens the side's speed-up; both speed-ups open the flames", 6,
   {{&TLevelData::upggarnishst2, 1}, {&TLevelData::upgmeatst1, 2}, {&TLevelData::upgmeatst2, 2}},
   {{&TLevelData::upgmeatst1, 2}, {&TLevelData::upgmeatst2, 2}}, {}, {},
   {6, 11, 19, 20, 9, 15, 14, 0, 1, 12, 10, 13, 4, 17}, {6}, {8}, {2, 3, 5, 7, 18, 21, 22},
   Price(5) + Price(7) + Price(8)},
  {"a flame that became available is new at the front; an owned one is charged", 7,
   {{&TLevelData::upggarnishst2, 2}, {&TLevelData::upgmeatst2, 2}, {&TLevelData::upgflamesright, 1}},
   {{&TLevelData::upggarnishst2, 1}, {&TLevelData::upgmeatst2, 2}, {&TLevelData::upgflamesright, 1}}, {}, {},
   {16, 11, 19, 20, 9, 15, 14, 0, 1, 12, 10, 13, 4}, {16}, {6, 8, 17}, {2, 3, 5, 7, 18, 21, 22},
   Price(5) + Price(6) + Price(7) + Price(8) + Price(17)},
  {"a first blender opens the second, new but at the end of the row", 7, {{&TLevelData::upgsmoothie1, 1}}, {}, {},
   {}, {11, 19, 20, 9, 15, 14, 0, 1, 12, 10, 13, 4, 3, 5, 7}, {3}, {}, {2, 6, 8, 18, 21, 22}, 0},
  {"99999 is not sold: no button, and owned it is not charged", 5,
   {{&TLevelData::upgcoffee, 1}, {&TLevelData::upgfloor, 1}}, {{&TLevelData::upgcoffee, 1}}, {},
   {{13, 99999}, {11, 99999}, {14, 99999}},
   {19, 20, 9, 15, 0, 1, 12, 10, 2, 4, 5, 7}, {}, {14}, {3, 6, 8, 13, 18, 21, 22}, 0},
};

// Test output names the case, not its bytes.
void PrintTo(const sCase& c, std::ostream* os)
{
  *os << c.name;
}

class UpgradesListTableTest : public shoptest::TShopFixture, public ::testing::WithParamInterface<sCase>
{
};

TEST_P(UpgradesListTableTest, OffersChargesAndShowsAsTheRecordsSay)
{
  const sCase& c = GetParam();
  Open(c.level);
  ShopDocument(c.costs);
  Apply(Stored(c.level - 1), c.last);
  if (c.level >= 2) Apply(Stored(c.level - 2), c.secondLast);
  if (c.level > 1) Apply(Stored(1), c.opening);
  Stored(1).levelhighscore = 100000;
  Reenter();
  TSHUpgradesList* list = Visit();

  EXPECT_EQ(list->RowIds(), c.row);
  std::vector<int> fresh;
  for (TSHShopButton* button : list->mButtons)
    if (button->mNew) fresh.push_back(button->mId);
  EXPECT_EQ(fresh, c.fresh);
  EXPECT_EQ(list->mHasNewButtons, !c.fresh.empty());
  for (int id = 0; id < U::kUpgCount; ++id)
  {
    const bool removed = std::count(c.removed.begin(), c.removed.end(), id) > 0;
    const bool owned = std::count(c.owned.begin(), c.owned.end(), id) > 0;
    TSHShopObject* object = list->GetObject(id);
    EXPECT_EQ(object == nullptr, removed) << "object " << id;
    if (object)
    {
      EXPECT_EQ(object->GetState(), owned ? TSHShopObject::kOwned : TSHShopObject::kNotOwned)
          << "object " << id;
    }
    if (TSHShopButton* button = list->FindButton(id))
    {
      EXPECT_EQ(button->mObject, object) << "button " << id;
    }
  }
  EXPECT_EQ(list->mCash, 100000 - c.charged);
  // The working record starts from the level before's.
  EXPECT_EQ(Record().upgchili, Stored(c.level - 1).upgchili);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradesListTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<sCase>& info) { return "case" + std::to_string(info.index); });

class UpgradesListTest : public shoptest::TShopFixture
{
protected:
  // A visit before level 5 of restaurant 1 with this much cash.
  TSHUpgradesList* VisitWith(int64_t cash, const std::map<int, int>& costs = {})
  {
    Open(5);
    ShopDocument(costs);
    Stored(1).levelhighscore = int(cash);
    Reenter();
    return Visit();
  }
  void Buy(int id)
  {
    TSHButtonsPanel::msUpgradeId = id;
    mList->Upgrade();
  }
};

TEST_F(UpgradesListTest, TheObjectClassesFollowTheRestaurant)
{
  for (int world : {1, 2, 5})
  {
    const unsigned level = 10 * unsigned(world - 1) + 3;
    Open(level);
    ShopDocument({}, world);
    TSHUpgradesList* list = Visit();
    EXPECT_NE(dynamic_cast<TSHCounters*>(list->GetObject(U::kUpgCounters)), nullptr) << world;
    EXPECT_EQ(list->GetObject(U::kUpgChair), nullptr) << world;
    EXPECT_EQ(list->FindButton(U::kUpgChair), nullptr) << world;
    EXPECT_EQ(dynamic_cast<TSHTrees*>(list->GetObject(U::kUpgInterior01)) != nullptr, world == 2) << world;
    EXPECT_EQ(dynamic_cast<TSHCCafeNameBadge*>(list->GetObject(U::kUpgInterior01)) != nullptr, world == 5) << world;
    EXPECT_EQ(dynamic_cast<TSHCCafeNameBadge*>(list->GetObject(U::kUpgInterior03)) != nullptr, world == 2) << world;
    // Restaurant 2 sells no second decoration.
    EXPECT_EQ(list->GetObject(U::kUpgInterior02) == nullptr, world == 2) << world;
    EXPECT_EQ(list->FindButton(U::kUpgInterior02) == nullptr, world == 2) << world;
    delete mList;
    mList = nullptr;
    mPanel->RemoveAllButtons();
    delete mPanel;
    mPanel = nullptr;
    TGVObjectConfig::ClearDocuments();
    mPlatform->GetWindowManager()->AttachWindowScript(nullptr);
    TPlatform::GetInstance()->OrphanTask(mScript);
    delete mScript;
    mScript = nullptr;
    Stop();
  }
}

TEST_F(UpgradesListTest, CashNeverFallsBelowZero)
{
  // Owned upgrades that cost more than the restaurant paid leave nothing, not a debt.
  Open(5);
  ShopDocument({{U::kUpgWall, 2000000000}, {U::kUpgFloor, 2000000000}});
  Stored(4).upgwall = 1;
  Stored(4).upgfloor = 1;
  Stored(1).levelhighscore = 500;
  Reenter();
  TSHUpgradesList* list = Visit();
  EXPECT_EQ(list->mCash, 0);
  // Nothing is affordable now but what is free.
  for (TSHShopButton* button : list->mButtons) EXPECT_EQ(button->IsDisabled(), button->mCost > 0) << button->mId;
  // Scores that sum below 0 start the visit at 0.
  Stored(1).levelhighscore = -9000;
  Stored(4).upgwall = 0;
  Stored(4).upgfloor = 0;
  Reenter();
  EXPECT_EQ(Visit()->mCash, 0);
}

TEST_F(UpgradesListTest, APurchaseTakesTheCashRemovesItsButtonAndLaysTheRowOutAgain)
{
  TSHUpgradesList* list = VisitWith(Price(14) + Price(0));
  ASSERT_NE(list->FindButton(U::kUpgFloor), nullptr);
  const TVec2 first = list->mButtons.front()->mPosition;
  EXPECT_FLOAT_EQ(first.x, 100);
  ClearSounds();
  mCommands.clear();
  Buy(U::kUpgFloor);
  EXPECT_EQ(list->mCash, Price(0));
  EXPECT_TRUE(list->mPurchased);
  EXPECT_EQ(list->FindButton(U::kUpgFloor), nullptr);
  EXPECT_EQ(list->GetObject(U::kUpgFloor)->GetState(), TSHShopObject::kOwned);
  EXPECT_EQ(Record().upgfloor, 1);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgNone);
  EXPECT_EQ(CountSound("audio/sfx/shop/click_buy_button.ogg"), 1);
  EXPECT_NE(std::find(mCommands.begin(), mCommands.end(), "begin-status=UpgradeItem"), mCommands.end());
  // The row starts again at the first place; what the cash no longer covers is disabled.
  float x = 100;
  for (TSHShopButton* button : list->mButtons)
  {
    EXPECT_FLOAT_EQ(button->mPosition.x, x);
    x += 120;
    EXPECT_EQ(button->IsDisabled(), button->mCost > Price(0)) << button->mId;
  }
  // Cash equal to a price buys it, down to 0.
  Buy(U::kUpgVessaSpeedUp);
  EXPECT_EQ(list->mCash, 0);
  EXPECT_EQ(Record().upgvessa, 2);
}

TEST_F(UpgradesListTest, OnlyAnEnabledOfferTheCashCoversIsSold)
{
  TSHUpgradesList* list = VisitWith(Price(1));
  TSHShopButton* wall = list->FindButton(U::kUpgWall);
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->IsDisabled());
  // A disabled or unaffordable offer is not sold, whoever asks.
  Buy(U::kUpgWall);
  EXPECT_NE(list->FindButton(U::kUpgWall), nullptr);
  EXPECT_EQ(list->mCash, Price(1));
  EXPECT_EQ(Record().upgwall, 0);
  EXPECT_FALSE(list->mPurchased);
  // Enabled by hand but still too dear: the cash decides.
  wall->SetState(TSHShopButton::kNormal);
  Buy(U::kUpgWall);
  EXPECT_EQ(Record().upgwall, 0);
  // An id without a button, or none, buys nothing and clears the hover.
  TSHButtonsPanel::msDescription = "x";
  Buy(U::kUpgNone);
  EXPECT_EQ(TSHButtonsPanel::msDescription, "");
  Buy(U::kUpgChair);
  EXPECT_EQ(list->mCash, Price(1));
  EXPECT_FALSE(list->mPurchased);
}

TEST_F(UpgradesListTest, EnablingAndDisablingShareOneAffordabilityRule)
{
  TSHUpgradesList* list = VisitWith(Price(1));
  list->SetEnableUpgrades(false);
  for (TSHShopButton* button : list->mButtons) EXPECT_TRUE(button->IsDisabled());
  list->SetEnableUpgrades(true);
  // The quenby speed-up costs exactly the cash: buyable after both operations.
  for (TSHShopButton* button : list->mButtons)
    EXPECT_EQ(button->IsDisabled(), button->mCost > Price(1)) << button->mId;
  list->UpdateButtonsList();
  EXPECT_FALSE(list->FindButton(U::kUpgQuenbySpeedUp)->IsDisabled());
}

TEST_F(UpgradesListTest, RollsTurnTheRowAndBackAgain)
{
  TSHUpgradesList* list = VisitWith(0);
  const std::vector<int> row = list->RowIds();
  ASSERT_GE(row.size(), 3u);
  list->RollLeft();
  std::vector<int> left(row.begin() + 1, row.end());
  left.push_back(row.front());
  EXPECT_EQ(list->RowIds(), left);
  EXPECT_FLOAT_EQ(list->mButtons.front()->mPosition.x, 100);
  list->RollRight();
  EXPECT_EQ(list->RowIds(), row);
  list->RollRight();
  EXPECT_EQ(list->RowIds().front(), row.back());
  // Only the row's room of five shows; a roll brings the next one in.
  int shown = 0;
  for (TSHShopButton* button : list->mButtons) shown += button->IsVisible();
  EXPECT_EQ(shown, 5);
  EXPECT_TRUE(list->mButtons.front()->IsVisible());
  EXPECT_FALSE(list->mButtons.back()->IsVisible());
}

TEST_F(UpgradesListTest, SpeedUpsRaiseBothCountersOfTheirSideWithinTheMaximum)
{
  VisitWith(0);
  TLevelData& r = Record();
  r.upggarnishst1 = 1;
  r.upggarnishst2 = 1;
  mList->UpdateUpgradesParams(U::kUpgMLSpeedUp);
  EXPECT_EQ(r.upggarnishst1, 2);
  EXPECT_EQ(r.upggarnishst2, 2);
  mList->UpdateUpgradesParams(U::kUpgMLSpeedUp);
  EXPECT_EQ(r.upggarnishst1, 2);
  EXPECT_EQ(r.upggarnishst2, 2);
  r.upgcoffee = 2;
  mList->UpdateUpgradesParams(U::kUpgCoffeePowerUp);
  EXPECT_EQ(r.upgcoffee, 2);
  const TLevelData before = r;
  mList->UpdateUpgradesParams(U::kUpgChair);
  mList->UpdateUpgradesParams(99);
  EXPECT_EQ(r.upgvessa, before.upgvessa);
}

TEST_F(UpgradesListTest, LeavingForTheNextLevelCommitsThePurchasesAndTheNextVisitBuildsOnThem)
{
  // The second fryer the level before had is charged as well.
  TSHUpgradesList* list = VisitWith(Price(5) + Price(6) + Price(15));
  Stored(4).upggarnishst1 = 1;
  Stored(4).upggarnishst2 = 1;
  Reenter();
  list = Visit();
  ASSERT_NE(list->FindButton(U::kUpgMLSpeedUp), nullptr);
  Buy(U::kUpgMLSpeedUp);
  Buy(U::kUpgWall);
  list->SaveChanges();
  EXPECT_EQ(Stored(5).upggarnishst1, 2);
  EXPECT_EQ(Stored(5).upggarnishst2, 2);
  EXPECT_EQ(Stored(5).upgwall, 1);
  // The level is current again with the bought upgrades in its working record.
  EXPECT_EQ(User()->mCurrLevel, 5u);
  EXPECT_EQ(Record().upgwall, 1);
  // The left flame is offered at the visit before the next level, as new.
  Stored(6) = Stored(5);
  User()->SetCurrLevelNum(6);
  list = Visit();
  ASSERT_NE(list->FindButton(U::kUpgSuperFlameLeft), nullptr);
  EXPECT_TRUE(list->FindButton(U::kUpgSuperFlameLeft)->mNew);
  EXPECT_EQ(list->RowIds().front(), U::kUpgSuperFlameLeft);
}

TEST_F(UpgradesListTest, WithoutAShopFileTheVisitOffersNothing)
{
  Open(5);
  Document("config/1/shop.xml", "<other/>");
  Stored(1).levelhighscore = 5000;
  Reenter();
  TSHUpgradesList* list = Visit();
  EXPECT_TRUE(list->mButtons.empty());
  EXPECT_NE(mLog.find("offers nothing"), std::string::npos) << mLog;
}

}  // namespace
