// The waitress over the real sample configuration: her speeds as the file gives them, the
// walking grid that must reach every object of restaurant 1's fullest room, and her hands
// as the restaurant library's item graphics.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "level/gvlevel.h"
#include "level/gvvessa.h"
#include "vessafixture.h"

namespace {

using leveltest::TLevelFixture;

class VessaSample : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
  }

  bool HasVessaXml()
  {
    TXmlNode* vessa = TResourceManager::GetInstance()->GetXml(TGVVessa::kVessaXml);
    return vessa && vessa->GetChild("vessa");
  }

  TGVVessa* MakeVessa()
  {
    testing::internal::CaptureStderr();
    mVessa.reset(new TGVVessa);
    mLog += testing::internal::GetCapturedStderr();
    return mVessa.get();
  }

  void TearDown() override
  {
    mObjects.clear();
    mVessa.reset();
    TLevelFixture::TearDown();
  }

  std::unique_ptr<TGVVessa> mVessa;
  std::vector<std::unique_ptr<TGVGameObject>> mObjects;
};

TEST_F(VessaSample, TheUpgradedSpeedIsAFasterSpeed)
{
  if (!HasVessaXml()) GTEST_SKIP() << "The waitress is not in the sample configuration yet";
  // The file gives the upgraded speed itself; an amount to add would read as a crawl.
  TGVVessa* vessa = MakeVessa();
  EXPECT_GT(vessa->GetSpeed(), 0);
  EXPECT_GT(vessa->GetUpgradedSpeed(), vessa->GetSpeed());
  const float speed = vessa->GetSpeed(), upgraded = vessa->GetUpgradedSpeed();

  Record().upgvessa = 2;
  vessa = MakeVessa();
  EXPECT_FLOAT_EQ(vessa->GetSpeed(), upgraded);
  Record().upgvessa = 1;
  vessa = MakeVessa();
  EXPECT_FLOAT_EQ(vessa->GetSpeed(), speed);
}

TEST_F(VessaSample, HerHandsAreItemGraphicsThatKeepTheirItemAtTheJukebox)
{
  TGVVessa* vessa = MakeVessa();
  ASSERT_NE(vessa->GetHand(TGVVessa::kRightHand), nullptr);
  vessatest::TFakeObject* grill = new vessatest::TFakeObject(kObjMainSt, vessatest::Item(1000, 0, true));
  mObjects.emplace_back(grill);
  sItemInfo left = vessa->GetItem(TGVVessa::kLeftHand), right = vessa->GetItem(TGVVessa::kRightHand);
  ASSERT_TRUE(vessa->ProcessObject(grill, left, right, false));
  // The product arrives on a plate, and the graphic holds exactly what the hand holds.
  EXPECT_EQ(vessa->GetItem(TGVVessa::kRightHand).code, 1100);
  EXPECT_TRUE(vessa->GetItem(TGVVessa::kRightHand).goodCooking);
  EXPECT_EQ(vessa->GetHand(TGVVessa::kRightHand)->GetItem().code, 1100);

  vessa->SetState(kVessaTune);
  EXPECT_EQ(vessa->GetItem(TGVVessa::kRightHand).code, 1100);
  EXPECT_EQ(vessa->ItemCount(), 1);
  vessa->SetState(kVessaStand);
  EXPECT_EQ(vessa->GetHand(TGVVessa::kRightHand)->GetItem().code, 1100);
}

TEST_F(VessaSample, EveryObjectOfTheFullestRoomIsReachableFromHerStart)
{
  if (!HasVessaXml()) GTEST_SKIP() << "The waitress is not in the sample configuration yet";
  if (!User()->mPathNode) GTEST_SKIP() << "The walking grid is not in the sample configuration yet";
  if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
    GTEST_SKIP() << "Restaurant 1's seats are not in the sample configuration yet";
  // Every upgrade bought, so every station the room can hold is built.
  TLevelData& record = Record();
  for (int i = 0; i < TLevelData::kUpgradeCount; ++i)
    record.*(TLevelData::kFields[i].mField) = TLevelData::kFields[i].mMax;
  TGVLevel* level = MakeLevel();
  TGVVessa* vessa = level->GetVessa();
  ASSERT_NE(vessa, nullptr);
  EXPECT_TRUE(vessa->GetWalkGrid().IsWalkable(TGVVessa::kStartCell));
  int checked = 0;
  std::vector<std::string> unreachable;
  for (TGVGameObject* object : level->GetObjects())
  {
    const TPoint cell = object->GetControlPoint();
    if (cell.x == -1 && cell.y == -1) continue;
    ++checked;
    std::list<TVec2> path;
    if (!vessa->GetWalkGrid().FindPath(TGVVessa::kStartCell, cell, path))
      unreachable.push_back("kind " + std::to_string(object->GetObjectID()) + " at (" + std::to_string(cell.x) + ", " +
                            std::to_string(cell.y) + ")");
  }
  EXPECT_GT(checked, 6);
  EXPECT_TRUE(unreachable.empty()) << ::testing::PrintToString(unreachable);
}

}  // namespace
