// The story as a player who shops plays it: before every level the loader sends to the
// shop, the test player buys upgrades with the cash its own results earned, through the
// shop's list and buttons, and commits them on leaving for the level. Every level is
// still won, the next level's scene shows what was bought (a faster waitress and chef,
// second stations, faster stations, the decor) and a restarted game reads the same
// upgrade counters back from the save file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../screens/shopfixture.h"
#include "foundation/leveldata.h"
#include "foundation/loader.h"
#include "foundation/utils.h"
#include "level/gvgameloop.h"
#include "level/gvitemcodes.h"
#include "level/gvvessa.h"
#include "levelmousedriver.h"
#include "playermouse.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvmainst.h"
#include "restaurant/gvroom01.h"
#include "restaurant/gvroom02.h"
#include "restaurant/gvroom04.h"
#include "restaurant/gvroom05.h"
#include "screens/shbuttonspanel.h"
#include "screens/shshopbutton.h"
#include "screens/shupgradeslist.h"
#include "shoppingpolicy.h"
#include "testplayer.h"

namespace {

typedef TSHUpgrades U;

TEST(ShoppingPolicyTest, BuysTheMostHelpfulAffordableOfferFirst)
{
  struct sCase
  {
    const char* what;
    std::vector<sShopOffer> offers;
    int64_t cash;
    int expected;
  };
  const sCase cases[] = {
    {"the waitress before the chef", {{U::kUpgQuenbySpeedUp, 600, true}, {U::kUpgVessaSpeedUp, 700, true}}, 5000,
     U::kUpgVessaSpeedUp},
    {"the chef when the waitress is too dear", {{U::kUpgQuenbySpeedUp, 600, true}, {U::kUpgVessaSpeedUp, 700, true}},
     650, U::kUpgQuenbySpeedUp},
    {"a second station before a faster one", {{U::kUpgMLSpeedUp, 300, true}, {U::kUpgMRDouble, 900, true}}, 5000,
     U::kUpgMRDouble},
    {"a station before the decor", {{U::kUpgWall, 100, true}, {U::kUpgMRSpeedUp, 800, true}}, 5000, U::kUpgMRSpeedUp},
    {"the cheapest decor first", {{U::kUpgWall, 450, true}, {U::kUpgInterior01, 350, true}}, 5000, U::kUpgInterior01},
    {"decor before the jukebox", {{U::kUpgJukeBox, 100, true}, {U::kUpgFloor, 450, true}}, 5000, U::kUpgFloor},
    {"a disabled button is not pressed", {{U::kUpgVessaSpeedUp, 700, false}, {U::kUpgFloor, 450, true}}, 5000,
     U::kUpgFloor},
    {"never more than the cash", {{U::kUpgVessaSpeedUp, 700, true}, {U::kUpgFloor, 450, true}}, 449, U::kUpgNone},
    {"the exact cash is enough", {{U::kUpgFloor, 450, true}}, 450, U::kUpgFloor},
    {"what the player never uses",
     {{U::kUpgChili, 10, true}, {U::kUpgSuperFlameLeft, 10, true}, {U::kUpgChiliPowerUp, 10, true}}, 5000, U::kUpgNone},
    {"an empty row", {}, 5000, U::kUpgNone},
    {"a bad price", {{U::kUpgFloor, -5, true}}, 5000, U::kUpgNone},
  };
  for (const sCase& c : cases) EXPECT_EQ(TShoppingPolicy::Choose(c.offers, c.cash), c.expected) << c.what;
}

// One shop visit and the level after it.
struct sVisit
{
  unsigned level = 0;
  int64_t cashBefore = 0;
  int64_t cashAfter = 0;
  std::vector<int> bought;
  std::vector<int> costs;
  // The working record as the visit left it.
  TLevelData record;
  // What the next level's scene showed of it.
  std::string scene;
  int score = 0;
};

// The record's fields a purchase may raise: the upgrade counters and the counters level.
std::vector<TLevelData::TField> UpgradeFields()
{
  std::vector<TLevelData::TField> fields(TLevelData::kFields, TLevelData::kFields + TLevelData::kUpgradeCount);
  for (const TLevelData::TField& field : TLevelData::kFields)
    if (field.mField == &TLevelData::counters) fields.push_back(field);
  return fields;
}

const sRoomParts* Parts(TGVGameObject* room)
{
  if (auto* r = dynamic_cast<TGVRoom01*>(room)) return &r->GetParts();
  if (auto* r = dynamic_cast<TGVRoom02*>(room)) return &r->GetParts();
  if (auto* r = dynamic_cast<TGVRoom04*>(room)) return &r->GetParts();
  if (auto* r = dynamic_cast<TGVRoom05*>(room)) return &r->GetParts();
  return nullptr;
}

class StoryShopTest : public shoptest::TShopFixture, public ::testing::WithParamInterface<unsigned>
{
protected:
  void NewPlayer()
  {
    testing::internal::CaptureStderr();
    TSettings::GetInstance()->CreateNewUser("Tester");
    mLog += testing::internal::GetCapturedStderr();
  }

  void Enter(unsigned n)
  {
    User()->SetCurrLevelNum(n);
    User()->mTimeLeft = User()->mLevelTime;
    TGVScoreSys::GetInstance()->Init();
  }

  // The loader's own rule for what comes between the last level and this one.
  bool ShopComes()
  {
    const str next =
      TLoader::NextScreen(TUtils::kLoadGame, User()->GetCurrGameMode(), User()->GetCurrLevelNum(), User()->mLevelInWorld);
    return std::string(next.c_str()).find("sh_shop_loop") != std::string::npos;
  }

  // Rolls the row until the upgrade's button is in view and points at it, as a person
  // would before a click; without the buttons' pictures nothing can be pointed at, and the
  // upgrade is published as the pointer would.
  void Press(TSHUpgradesList* list, int id)
  {
    if (!mPictures)
    {
      TSHButtonsPanel::msUpgradeId = id;
      return;
    }
    for (size_t turn = 0; turn < list->mButtons.size(); ++turn)
    {
      const std::vector<int> row = list->RowIds();
      const size_t at = std::find(row.begin(), row.end(), id) - row.begin();
      if (list->mMaxButtonsInList <= 0 || at < size_t(list->mMaxButtonsInList)) break;
      list->RollLeft();
    }
    Hover(list->FindButton(id));
    EXPECT_EQ(TSHButtonsPanel::msUpgradeId, id) << "the pointer on its button does not offer it";
    ++mPointed;
  }

  // A visit of the shop: the policy presses buttons of the row while it finds one to
  // buy, then the visit commits as the shop does when it leaves for the level.
  void Shop(sVisit& visit)
  {
    TSHUpgradesList* list = Visit();
    visit.cashBefore = list->mCash;
    for (int guard = 0; guard < U::kUpgCount; ++guard)
    {
      std::vector<sShopOffer> offers;
      for (TSHShopButton* button : list->mButtons) offers.push_back({button->mId, button->mCost, !button->IsDisabled()});
      const int id = TShoppingPolicy::Choose(offers, list->mCash);
      if (id == U::kUpgNone) break;
      const int cost = list->FindButton(id)->mCost;
      const int64_t cash = list->mCash;
      testing::internal::CaptureStderr();
      Press(list, id);
      list->Upgrade();
      mLog += testing::internal::GetCapturedStderr();
      ASSERT_EQ(list->mCash, cash - cost) << "upgrade " << id << " was not sold";
      EXPECT_EQ(list->FindButton(id), nullptr) << "upgrade " << id << " is still offered";
      visit.bought.push_back(id);
      visit.costs.push_back(cost);
    }
    EXPECT_GE(list->mCash, 0);
    visit.cashAfter = list->mCash;
    mUpgrades = User()->GetPlayData();
    visit.record = mUpgrades;
    testing::internal::CaptureStderr();
    list->SaveChanges();
    delete mList;
    mList = nullptr;
    Panel()->RemoveAllButtons();
    mLog += testing::internal::GetCapturedStderr();
    // What was bought is the level's record now, and in the save.
    for (const TLevelData::TField& field : UpgradeFields())
    {
      EXPECT_EQ(User()->mLevels[visit.level].*field.mField, mUpgrades.*field.mField) << field.mKey;
    }
  }

  int Count(int kind)
  {
    int n = 0;
    for (TGVGameObject* object : mLevel->GetObjects()) n += object->GetObjectID() == kind;
    return n;
  }

  // True when the sprite shows the named picture; without pictures loaded nothing tells.
  bool Shows(const boost::shared_ptr<TSprite>& sprite, const char* pattern, int* unchecked)
  {
    const str name = str::getFormatted(pattern, int(User()->mWorld));
    boost::shared_ptr<TTexture> texture = TResourceManager::GetInstance()->GetTexture(name);
    if (!texture)
    {
      ++*unchecked;
      return true;
    }
    return sprite && sprite->mTexture == texture;
  }

  // Empty when the level's scene shows the upgrade; else what is missing.
  std::string Shown(int id, int* unchecked)
  {
    TGVVessa* vessa = mLevel->GetVessa();
    const sRoomParts* parts = Parts(mLevel->GetRoom());
    if (U::IsDecoration(id) && !parts) return "the room has no parts";
    switch (id)
    {
    case U::kUpgVessaSpeedUp:
      if (vessa->GetSpeed() == vessa->GetUpgradedSpeed() && vessa->GetSpeed() > mBaseSpeed) return "";
      return "the waitress walks at " + std::to_string(vessa->GetSpeed());
    case U::kUpgQuenbySpeedUp:
      for (TGVGameObject* object : mLevel->GetObjects())
        if (auto* cook = dynamic_cast<TGVCook*>(object))
          return cook->GetCookTime(TGVItemCodes::kItemCentre1) < mBaseCookTime ? "" : "the chef is no faster";
      return "no chef";
    case U::kUpgMLDouble:
    case U::kUpgMRDouble:
    case U::kUpgMLSpeedUp:
    case U::kUpgMRSpeedUp:
    {
      // The side's two stations stand in the kitchen; a speed-up makes the second faster.
      const bool left = id == U::kUpgMLDouble || id == U::kUpgMLSpeedUp;
      const bool speedUp = id == U::kUpgMLSpeedUp || id == U::kUpgMRSpeedUp;
      int stations = 0, faster = 0;
      for (TGVGameObject* object : mLevel->GetObjects())
        if (auto* st = dynamic_cast<TGVMainSt*>(object))
          if (st->IsLeft() == left)
          {
            ++stations;
            faster += st->GetUpgradeLevel() == 2;
          }
      if (stations < 2) return "the side has " + std::to_string(stations) + " stations";
      return !speedUp || faster >= 1 ? "" : "no station of the side works faster";
    }
    case U::kUpgSmoothieDouble: return Count(kObjSmoothiesSt) >= 2 ? "" : "one blender";
    case U::kUpgMCTwoPlaces: return Count(kObjItemPlace) == 2 ? "" : "one counter place";
    case U::kUpgCoffee:
    case U::kUpgCoffeePowerUp: return Count(kObjCoffeeSt) >= 1 ? "" : "no coffee station";
    case U::kUpgJukeBox:
    case U::kUpgJukeBoxPowerUp: return Count(kObjJukeBox) >= 1 ? "" : "no jukebox";
    case U::kUpgInterior01:
      if (parts->mUpgrade01 && parts->mUpgrade01->mLayer != 0 &&
          Shows(parts->mUpgrade01, "restaurants/%d/interior/upgrade01", unchecked))
        return "";
      return "the first decor item is missing";
    case U::kUpgInterior02:
      return Shows(parts->mUpgrade02, "restaurants/%d/interior/upg_upgrade02", unchecked) ? "" : "plain second decor";
    case U::kUpgInterior03:
      return Shows(parts->mUpgrade03, "restaurants/%d/interior/upg_upgrade03", unchecked) ? "" : "plain third decor";
    case U::kUpgWall: return Shows(parts->mWall, "restaurants/%d/interior/wall02", unchecked) ? "" : "the plain wall";
    case U::kUpgFloor: return Shows(parts->mFloor, "restaurants/%d/interior/floor02", unchecked) ? "" : "the plain floor";
    case U::kUpgCounters:
      return Shows(parts->mCounter1, "restaurants/%d/interior/upg_counter1", unchecked) ? "" : "the plain counters";
    default: return "";
    }
  }

  // One line of what the level shows of the upgrades: the waitress's speed, the chef's
  // cook time, the main stations of each side (faster ones in brackets), the decor.
  std::string Scene()
  {
    std::string line = "waitress " + std::to_string(int(mLevel->GetVessa()->GetSpeed()));
    for (TGVGameObject* object : mLevel->GetObjects())
      if (auto* cook = dynamic_cast<TGVCook*>(object))
        line += std::string(", chef ") + str::getFormatted("%.2f", cook->GetCookTime(TGVItemCodes::kItemCentre1)).c_str() + " s";
    int stations[2] = {}, faster[2] = {};
    for (TGVGameObject* object : mLevel->GetObjects())
      if (auto* st = dynamic_cast<TGVMainSt*>(object))
      {
        ++stations[st->IsLeft() ? 0 : 1];
        faster[st->IsLeft() ? 0 : 1] += st->GetUpgradeLevel() == 2;
      }
    line += ", stations " + std::to_string(stations[0]) + "(" + std::to_string(faster[0]) + ") left " +
            std::to_string(stations[1]) + "(" + std::to_string(faster[1]) + ") right";
    const TLevelData& r = Record();
    line += ", decor";
    const size_t plain = line.size();
    const std::pair<int TLevelData::*, const char*> decor[] = {
      {&TLevelData::upginterior01, " 1"}, {&TLevelData::upginterior02, " 2"}, {&TLevelData::upginterior03, " 3"},
      {&TLevelData::upgwall, " wall"}, {&TLevelData::upgfloor, " floor"}};
    for (const auto& d : decor)
      if (r.*d.first != 0) line += d.second;
    if (r.counters > 1) line += " counters";
    if (line.size() == plain) line += " none";
    return line;
  }

  // Plays the current level to its end as the test player; true when won.
  bool Play(int* score)
  {
    TLevelMouseDriver driver(mLevel);
    TPlayerMouse mouse(&driver);
    TTestPlayer player;
    const unsigned frames = unsigned((User()->GetLevelTime() + 240.0f) * 1000.0f / leveltest::kFrameMs);
    testing::internal::CaptureStderr();
    bool finished = false;
    for (unsigned frame = 0; frame < frames && !finished; ++frame)
    {
      Step();
      finished = mLevel->Finished();
      if (finished) break;
      const sPlayerAction action = player.Next(*mLevel);
      std::string failure;
      if (action.kind != sPlayerAction::kNone) mouse.Perform(*mLevel, action, &failure);
    }
    mLog += testing::internal::GetCapturedStderr();
    EXPECT_TRUE(finished) << "level " << User()->mCurrLevel << " never ended";
    *score = Record().levelscore;
    return User()->GoalCollect();
  }

  // Ends the shop's windows before the game stops, as the fixture does at the end.
  void CloseShop()
  {
    testing::internal::CaptureStderr();
    delete mList;
    mList = nullptr;
    if (mPanel) mPanel->RemoveAllButtons();
    delete mPanel;
    mPanel = nullptr;
    if (mScript)
    {
      mPlatform->GetWindowManager()->AttachWindowScript(nullptr);
      TPlatform::GetInstance()->OrphanTask(mScript);
      delete mScript;
      mScript = nullptr;
    }
    TGVObjectConfig::ClearDocuments();
    mLog += testing::internal::GetCapturedStderr();
  }

  TLevelData mUpgrades;
  bool mPictures = false;
  int mPointed = 0;
  float mBaseSpeed = 0;
  float mBaseCookTime = 0;
};

TEST_P(StoryShopTest, BuysBetweenLevelsAndTheNextLevelShowsIt)
{
  const unsigned world = GetParam();
  const unsigned first = 10 * world - 9;
  mPictures = !leveltest::ResourcesDir().empty();
  Open(first, mPictures);
  NewPlayer();
  if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
    GTEST_SKIP() << "restaurant " << world << " has no level pack yet";

  std::vector<sVisit> visits;
  std::map<unsigned, TLevelData> stored;
  std::set<int> owned;
  int bought = 0, unchecked = 0;
  for (unsigned n = first; n <= first + 9; ++n)
  {
    SCOPED_TRACE("level " + std::to_string(n));
    Enter(n);
    sVisit visit;
    visit.level = n;
    const bool shop = ShopComes();
    EXPECT_EQ(shop, n >= 3 && n != first) << "the loader's rule";
    // The level window that won the level before sends the player the same way.
    if (n != first)
    {
      EXPECT_EQ(TGVGameLoop::NextStepAfter(n - 1, n - first, world) == TGVGameLoop::kNextShop, shop);
    }
    if (shop)
    {
      Shop(visit);
      if (HasFailure()) return;
      Enter(n);
    }
    MakeLevel();
    if (n == first)
    {
      mBaseSpeed = mLevel->GetVessa()->GetSpeed();
      for (TGVGameObject* object : mLevel->GetObjects())
        if (auto* cook = dynamic_cast<TGVCook*>(object)) mBaseCookTime = cook->GetCookTime(TGVItemCodes::kItemCentre1);
    }
    // Everything bought so far, not only in this visit, is in the scene.
    owned.insert(visit.bought.begin(), visit.bought.end());
    for (int id : owned) EXPECT_EQ(Shown(id, &unchecked), "") << U::msXmlTag[id].c_str() << " is not in the scene";
    visit.scene = Scene();
    int score = 0;
    const bool won = Play(&score);
    visit.score = score;
    DropLevel();
    EXPECT_TRUE(won) << "level " << n << ": " << score << " of goal " << User()->GetLevelGoal();
    User()->UpdateLevelData(false);
    if (won) User()->SetHighLevelNum(n + 1, false);
    stored[n] = User()->mLevels[n];
    bought += int(visit.bought.size());
    visits.push_back(visit);
  }

  std::printf("restaurant %u: level, cash in the shop, bought (cost), cash left; the level's scene; its score\n", world);
  for (const sVisit& v : visits)
  {
    if (v.cashBefore == 0 && v.bought.empty()) continue;
    std::printf("  %2u %6lld:", v.level, static_cast<long long>(v.cashBefore));
    for (size_t k = 0; k < v.bought.size(); ++k) std::printf(" %s (%d)", U::msXmlTag[v.bought[k]].c_str(), v.costs[k]);
    std::printf("%s -> %lld\n", v.bought.empty() ? " nothing" : "", static_cast<long long>(v.cashAfter));
    std::printf("       %s; scored %d\n", v.scene.c_str(), v.score);
  }
  if (mPictures)
  {
    EXPECT_EQ(mPointed, bought) << "every purchase pointed at on its button";
  }
  if (unchecked > 0) std::printf("  %d looks not compared: no pictures loaded\n", unchecked);
  EXPECT_GE(bought, 3) << "the cash bought hardly anything";

  // A restarted game reads the same upgrade counters from the save file.
  CloseShop();
  Stop();
  Start(leveltest::sLevelOptions{first});
  User()->Load();
  for (const auto& entry : stored)
    for (const TLevelData::TField& field : UpgradeFields())
    {
      EXPECT_EQ(User()->mLevels[entry.first].*field.mField, entry.second.*field.mField)
        << "level " << entry.first << " " << field.mKey;
    }
  // The last level's record holds every purchase of the restaurant.
  const TLevelData& last = User()->mLevels[first + 9];
  for (const sVisit& v : visits)
    for (const TLevelData::TField& field : UpgradeFields())
    {
      EXPECT_GE(last.*field.mField, v.record.*field.mField) << field.mKey << " bought before level " << v.level << " was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, StoryShopTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
