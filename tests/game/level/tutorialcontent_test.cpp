// The game's tutorial file: every tutorial with each of its frames written out, texts that
// the string table holds, boxes and arrows on the screen, runs that end by themselves; the
// levels it names, each with the stations its tutorial locks and watches, and a first
// level whose guests order what the walk-through teaches.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "level/gvcustomerqueue.h"
#include "level/tutorial.h"
#include "level/tutorialcollection.h"

namespace {

using leveltest::TLevelFixture;

const int kBoxW = 420, kBoxH = 210;
const char* const kMissingText = "#####";

class TutorialContentTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
  }

  TXmlNode* Tutorials()
  {
    TXmlNode* file = TResourceManager::GetInstance()->GetXml(TTutorial::kTutorialXml);
    return TConfigReader::OptionalChild(file, "tutorials");
  }
  TXmlNode* Levels() { return TConfigReader::OptionalChild(Tutorials(), "levels"); }

  static int Int(TXmlNode* node, const char* name) { return TConfigReader::ParseInt(node->GetAttribute(name)); }

  // How many objects of the level a lock hook reaches.
  int Reached(void (TGVLevel::*lock)(bool))
  {
    (mLevel->*lock)(false);
    (mLevel->*lock)(true);
    int n = 0;
    for (TGVGameObject* object : mLevel->GetObjects()) n += object->IsLocked();
    (mLevel->*lock)(false);
    return n;
  }

  // Whether the restaurant library makes the station a lock hook names; the others it makes.
  bool LibraryMakes(void (TGVLevel::*lock)(bool))
  {
    TGVRoomContract* contract = TGVRoomContract::GetInstance();
    std::unique_ptr<TGVGameObject> made;
    testing::internal::CaptureStderr();
    if (lock == &TGVLevel::SetLockLeftSt || lock == &TGVLevel::SetLockRightSt)
      made.reset(contract->CreateMainSt(101, lock == &TGVLevel::SetLockLeftSt));
    else if (lock == &TGVLevel::SetLockYoghurt1)
      made.reset(contract->CreateYoghurtSt(101, TGVItemCodes::kItemSnackTop1));
    else if (lock == &TGVLevel::SetLockBlender)
      made.reset(contract->CreateSmoothiesSt(101));
    else
      made.reset(contract->CreateItemSt(101, TGVItemCodes::kItemFruit1));
    mLog += testing::internal::GetCapturedStderr();
    return made != nullptr;
  }

  // The level pack is the real one once its levels have seats.
  bool RealLevels()
  {
    TXmlNode* level = User()->mLevelNode;
    return level && level->GetChild("places");
  }
};

TEST_F(TutorialContentTest, EveryTutorialHasItsFramesWrittenOut)
{
  ASSERT_NE(Tutorials(), nullptr);
  TTutorialCollection collection;
  TStringTable* strings = mPlatform->GetStringTable();
  for (const char* name : TTutorialCollection::kNames)
  {
    TTutorial* tutorial = collection.GetTutorial(name);
    ASSERT_NE(tutorial->GetElement(), nullptr) << name;
    const int count = tutorial->GetFrameCount();
    EXPECT_GE(count, 1) << name;
    // Each run ends by itself: its last frame never stays up for good.
    EXPECT_LT(count, tutorial->GetLastStep()) << name;
    for (int n = 1; n <= count; ++n)
    {
      TXmlNode* frame = tutorial->GetElement()->GetChild(str::getFormatted("frame%d", n).c_str());
      ASSERT_NE(frame, nullptr) << name << " frame " << n;
      const str label = frame->GetAttribute("text");
      testing::internal::CaptureStderr();
      const str text = strings->GetString(label, "", "", "", "", "");
      testing::internal::GetCapturedStderr();
      EXPECT_GT(label.length(), 0u) << name << " frame " << n;
      EXPECT_NE(text, kMissingText) << name << " frame " << n << " " << label.c_str();
      const int x = Int(frame, "panel_x"), y = Int(frame, "panel_y");
      EXPECT_TRUE(x >= 0 && y >= 0 && x + kBoxW <= 800 && y + kBoxH <= 600) << name << " frame " << n;
      for (const char* arrow : {"arrow1", "arrow2"})
      {
        TXmlNode* a = frame->GetChild(arrow);
        if (!a) continue;
        const float ex = float(atof(a->GetAttribute("end_x").c_str()));
        const float ey = float(atof(a->GetAttribute("end_y").c_str()));
        EXPECT_TRUE(ex > 0 && ey > 0 && ex < 800 && ey < 600) << name << " frame " << n << " " << arrow;
        const str d = a->GetAttribute("direction");
        EXPECT_TRUE(d == "LEFT" || d == "RIGHT" || d == "UP" || d == "DOWN") << name << " frame " << n;
      }
    }
    EXPECT_EQ(tutorial->GetElement()->GetChild(str::getFormatted("frame%d", count + 1).c_str()), nullptr) << name;
  }
  EXPECT_NE(strings->GetString("tut_skip", "", "", "", "", ""), kMissingText);
}

TEST_F(TutorialContentTest, TheLevelsNameLevelTutorialsAndTheShopItsOwn)
{
  TXmlNode* levels = Levels();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->GetAttribute("shop"), "shop");
  int named = 0;
  for (unsigned n = 1; n <= TUserData::kLevelCount; ++n)
  {
    const str name = levels->GetAttribute(str::getFormatted("level%u", n).c_str());
    if (name.length() == 0) continue;
    ++named;
    EXPECT_TRUE(name == "general" || name == "yoghurt" || name == "blender" || name == "dessert") << n;
  }
  EXPECT_EQ(levels->GetAttribute("level1"), "general");
  EXPECT_GE(named, 1);
}

// Each level tutorial runs in a level with the stations its steps lock and watch, up to
// the last step its frames reach; a station's tutorial where that station comes new.
TEST_F(TutorialContentTest, EachTutorialLevelHasTheStationsItTeaches)
{
  if (!RealLevels()) GTEST_SKIP() << "the level pack has no seats yet";
  struct sNeed
  {
    int fromStep;
    void (TGVLevel::*lock)(bool);
  };
  struct sNeeds
  {
    const char* name;
    std::vector<sNeed> locks;
    const char* firstWith;
  };
  const sNeeds needs[] = {
    {"general",
     {{3, &TGVLevel::SetLockCookPizza}, {5, &TGVLevel::SetLockTakePizza}, {11, &TGVLevel::SetLockTrashbin},
      {15, &TGVLevel::SetLockRawMeat}, {16, &TGVLevel::SetLockRightSt}, {17, &TGVLevel::SetLockRawRice},
      {18, &TGVLevel::SetLockLeftSt}},
     nullptr},
    {"yoghurt", {{0, &TGVLevel::SetLockYoghurt1}}, "is_snack_top1"},
    {"blender", {{0, &TGVLevel::SetLockBlender}, {0, &TGVLevel::SetLockFruit01}}, "is_smoothie1"},
    {"dessert", {}, "is_dessert"},
  };
  TTutorialCollection collection;
  for (unsigned n = 1; n <= TUserData::kLevelsPerWorld; ++n)
  {
    const str name = Levels()->GetAttribute(str::getFormatted("level%u", n).c_str());
    if (name.length() == 0) continue;
    const int frames = collection.GetTutorial(name)->GetFrameCount();
    for (const sNeeds& need : needs)
    {
      if (name != need.name) continue;
      User()->SetCurrLevelNum(n);
      MakeLevel();
      for (const sNeed& lock : need.locks)
      {
        if (lock.fromStep > frames) continue;
        // Stations the restaurant library does not make yet cannot be looked for.
        if (!LibraryMakes(lock.lock)) continue;
        EXPECT_EQ(Reached(lock.lock), 1) << name.c_str() << " in level " << n;
      }
      if (!need.firstWith) continue;
      EXPECT_EQ(Int(User()->mLevelNode, need.firstWith), 1) << name.c_str() << " in level " << n;
      for (unsigned before = 1; before < n; ++before)
      {
        User()->SetCurrLevelNum(before);
        EXPECT_EQ(Int(User()->mLevelNode, need.firstWith), 0) << need.firstWith << " already in level " << before;
      }
    }
  }
}

// A station's tutorial closes the line behind the first party and waits for its order:
// that party must order what the tutorial teaches, or the level's clock stands for good.
TEST_F(TutorialContentTest, AStationTutorialsFirstPartyOrdersWhatItTeaches)
{
  if (!RealLevels()) GTEST_SKIP() << "the level pack has no seats yet";
  for (unsigned n = 1; n <= TUserData::kLevelCount; ++n)
  {
    const str name = Levels()->GetAttribute(str::getFormatted("level%u", n).c_str());
    if (name != "yoghurt" && name != "blender" && name != "dessert") continue;
    User()->SetCurrLevelNum(n);
    MakeLevel();
    const TGVCustomerQueue::TSpawnList& list = mLevel->GetQueue()->GetSpawnList();
    ASSERT_FALSE(list.empty()) << n;
    auto it = list.begin();
    const int size = std::max(1, it->count);
    bool fits = false;
    for (int m = 0; m < size && it != list.end(); ++m, ++it)
    {
      // A single item is ordered by order_5, or else by order_1.
      const int single = TGVCustomerQueue::GetItem(it->order_5) ? TGVCustomerQueue::GetItem(it->order_5)
                                                                 : TGVCustomerQueue::GetItem(it->order_1);
      if (name == "yoghurt") fits = fits || single == TGVItemCodes::kItemSnackTop1;
      if (name == "blender") fits = fits || single == TGVItemCodes::kItemSmoothie1;
      if (name == "dessert") fits = fits || (it->order_5 == 9 && TGVCustomerQueue::GetItem(it->order_1) == 0);
    }
    EXPECT_TRUE(fits) << name.c_str() << " in level " << n;
  }
}

// The walk-through seats one guest who orders the chef's first dish, then lets in a party
// for the first two seats; when its frames go on to the stations, that party is of two and
// orders a dish of each.
TEST_F(TutorialContentTest, TheFirstLevelsGuestsFitTheWalkThrough)
{
  if (!RealLevels()) GTEST_SKIP() << "the level pack has no seats yet";
  MakeLevel();
  const TGVCustomerQueue::TSpawnList& list = mLevel->GetQueue()->GetSpawnList();
  ASSERT_GE(list.size(), 3u);
  auto it = list.begin();
  EXPECT_EQ(it->count, 1);
  EXPECT_EQ(TGVCustomerQueue::GetItem(it->order_1), TGVItemCodes::kItemCentre1);
  ++it;
  EXPECT_GE(it->count, 1);
  EXPECT_LE(it->count, 2);
  EXPECT_GE(mLevel->GetPlaces().size(), 2u);
  TTutorialCollection collection;
  if (collection.GetTutorial("general")->GetFrameCount() < 15) return;
  ASSERT_EQ(it->count, 2);
  std::vector<int> dishes;
  for (int m = 0; m < 2; ++m, ++it)
  {
    ASSERT_TRUE(it != list.end());
    EXPECT_EQ(it->order_1, 0);
    dishes.push_back(TGVItemCodes::kItemPlate + TGVCustomerQueue::GetItem(it->order_2) +
                     TGVCustomerQueue::GetItem(it->order_3) + TGVCustomerQueue::GetItem(it->order_4));
  }
  std::sort(dishes.begin(), dishes.end());
  EXPECT_EQ(dishes, (std::vector<int>{1100, 10100}));
}

}  // namespace
