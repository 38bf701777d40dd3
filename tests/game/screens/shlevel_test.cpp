// The shop's picture of the restaurant: the room by restaurant, the stations and
// dispensers the level before owned with the ids the level gives them, its seats in
// reading order with their colours, and everything dimmed but the studio's television.
#include "screens/shlevel.h"

#include <gtest/gtest.h>

#include "core/gfx/sprite.h"
#include "level/gvcustomerplace.h"
#include "restaurant/gvitemst.h"
#include "restaurant/gvtrashst.h"
#include "screens/shroom01.h"
#include "screens/shroom02.h"
#include "screens/shroom05.h"
#include "shopfixture.h"

namespace {

class ShopSceneTest : public shoptest::TShopFixture
{
protected:
  std::unique_ptr<TSHLevel> Build()
  {
    testing::internal::CaptureStderr();
    std::unique_ptr<TSHLevel> scene(new TSHLevel);
    mLog += testing::internal::GetCapturedStderr();
    return scene;
  }
  std::vector<TGVItemSt*> Dispensers(const TSHLevel& scene)
  {
    std::vector<TGVItemSt*> found;
    for (TGVGameObject* o : scene.GetScene())
      if (TGVItemSt* st = dynamic_cast<TGVItemSt*>(o)) found.push_back(st);
    return found;
  }
};

TEST_F(ShopSceneTest, EachRestaurantHasItsRoomAndEverythingIsDimmedButTheTelevision)
{
  for (int world = 1; world <= 5; ++world)
  {
    Open(10 * unsigned(world - 1) + 3);
    std::unique_ptr<TSHLevel> scene = Build();
    TGVGameObject* room = scene->GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetObjectID(), kObjRoom);
    EXPECT_EQ(dynamic_cast<TSHRoom02*>(room) != nullptr, world == 2 || world == 4) << world;
    EXPECT_EQ(dynamic_cast<TSHRoom05*>(room) != nullptr, world == 5) << world;
    EXPECT_EQ(dynamic_cast<TSHRoom01*>(room) != nullptr, world == 1 || world == 3) << world;
    std::vector<boost::shared_ptr<TSprite>> sprites;
    if (auto* r = dynamic_cast<TSHRoom01*>(room)) sprites = r->Sprites();
    if (auto* r = dynamic_cast<TSHRoom02*>(room)) sprites = r->Sprites();
    if (auto* r = dynamic_cast<TSHRoom05*>(room)) sprites = r->Sprites();
    EXPECT_EQ(sprites.size(), world == 1 || world == 3 ? 6u : 7u) << world;
    for (size_t i = 0; i < sprites.size(); ++i)
    {
      const float want = world == 5 && i == 0 ? 1.0f : 0.5f;
      EXPECT_FLOAT_EQ(sprites[i]->mDrawSpec.mTint.r, want) << world << " sprite " << i;
    }
    // The seats of the level before, dimmed as well.
    for (TGVCustomerPlace* seat : scene->GetPlaces()) EXPECT_EQ(seat->GetObjectID(), kObjCustomerPlace);
    EXPECT_FALSE(scene->GetPlaces().empty()) << world << mLog;
    // Level 2 of the restaurant gave no fruit: the fruit table hides.
    if (world == 1)
    {
      EXPECT_FALSE(sprites.back()->mVisible);
    }
    scene.reset();
    TGVObjectConfig::ClearDocuments();
    mPlatform->GetWindowManager()->AttachWindowScript(nullptr);
    TPlatform::GetInstance()->OrphanTask(mScript);
    delete mScript;
    mScript = nullptr;
    Stop();
  }
}

TEST_F(ShopSceneTest, StationsOfTheLevelBeforeWithTheirIds)
{
  Open(5);
  TLevelData& before = Stored(4);
  before.upgfruit1 = 0;
  before.upgfruit2 = 1;
  before.upggarnishprod1 = 0;
  before.upggarnishprod2 = 1;
  before.upgdonut = 1;
  Reenter();
  std::unique_ptr<TSHLevel> scene = Build();
  bool trash = false, fruit = false, raw = false, donut = false;
  for (TGVGameObject* o : scene->GetScene())
  {
    trash = trash || dynamic_cast<TGVTrashSt*>(o);
  }
  for (TGVItemSt* st : Dispensers(*scene))
  {
    const int code = st->GetItem().code;
    if (code == 25)
    {
      fruit = true;
      EXPECT_EQ(st->GetStationId(), 102);
    }
    if (code == 13)
    {
      raw = true;
      EXPECT_EQ(st->GetStationId(), 102);
    }
    if (code == 3)
    {
      donut = true;
      EXPECT_EQ(st->GetStationId(), 0);
    }
    EXPECT_NE(code, 24);
    EXPECT_NE(code, 12);
  }
  EXPECT_TRUE(trash);
  EXPECT_TRUE(fruit);
  EXPECT_TRUE(raw);
  EXPECT_TRUE(donut);
  // With a fruit counter set, the fruit table shows.
  auto* room = dynamic_cast<TSHRoom01*>(scene->GetRoom());
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->mParts.mTableFruits->mVisible);
  // Building the picture starts the visit's score at 0.
  EXPECT_EQ(Record().levelscore, 0);
}

TEST_F(ShopSceneTest, SeatsInReadingOrderWithTheColoursOfTheirTypes)
{
  Open(5);
  Document("config/levels/pack1.xml",
           "<levels><level4><places><p x=\"1\" y=\"2\" type=\"1\"/><p x=\"3\" y=\"4\" type=\"7\"/>"
           "<p x=\"5\" y=\"6\" type=\"8\"/><p x=\"7\" y=\"8\" type=\"2\"/></places></level4></levels>");
  TXmlNode* pack = mDocuments.back().get();
  User()->mPrevLevelNode = pack->GetChild("levels")->GetChild("level4");
  std::unique_ptr<TSHLevel> scene = Build();
  std::vector<int> colours;
  std::vector<int> xs;
  for (TGVCustomerPlace* seat : scene->GetPlaces())
  {
    colours.push_back(seat->GetColor());
    xs.push_back(seat->GetControlPoint().x);
  }
  EXPECT_EQ(colours, (std::vector<int>{0, 6, 0, 1}));
  EXPECT_EQ(xs, (std::vector<int>{1, 3, 5, 7}));
  // The scene holds them at its front in reverse order.
  auto it = scene->GetScene().begin();
  EXPECT_EQ(*it, scene->GetPlaces().back());
  // No places: no seats, one log line.
  User()->mPrevLevelNode = nullptr;
  scene = Build();
  EXPECT_TRUE(scene->GetPlaces().empty());
  EXPECT_NE(mLog.find("no seats"), std::string::npos);
}

}  // namespace
