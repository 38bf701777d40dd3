/*
 * Builds the room of restaurant 1 from a small interior document and checks where its pieces land,
 * the order in which they enter the sprite holder and which pictures the level record picks. The
 * fixture registers the document first, since a room takes its places from it while being built. A
 * test then sets the user data it needs, calls Make and inspects the parts. The sprite holder, the
 * resource manager and the user data are shared by the whole process, so the checks compare sprite
 * counts with one taken beforehand, and the room has to go before the base fixture is torn down.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spritetext.h"
#include "restaurant/gvroom01.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

// Every piece in its own place and layer: x is 10 times the layer, y the layer.
const char kInterior[] = R"(
<interior>
  <wall pos_x="10" pos_y="1" layer="1"/>
  <floor pos_x="20" pos_y="2" layer="2"/>
  <cooker_hood_left pos_x="30" pos_y="3" layer="3"/>
  <cooker_hood_right pos_x="40" pos_y="4" layer="4"/>
  <center_table01 pos_x="50" pos_y="5" layer="5"/>
  <center_table_w1 pos_x="60" pos_y="6" layer="6"/>
  <center_table_w2 pos_x="70" pos_y="7" layer="7"/>
  <right_table_raw pos_x="80" pos_y="8" layer="8"/>
  <left_table_raw pos_x="90" pos_y="9" layer="9"/>
  <closed_rest pos_x="100" pos_y="10" layer="10"/>
  <counter1 pos_x="110" pos_y="11" layer="11"/>
  <counter2 pos_x="120" pos_y="12" layer="12"/>
  <table_fruits pos_x="130" pos_y="13" layer="13"/>
  <interior01 pos_x="140" pos_y="14" layer="14"/>
  <interior02 pos_x="150" pos_y="15" layer="15"/>
  <interior03 pos_x="160" pos_y="16" layer="16"/>
  <closed_rest_text pos_x="400.7" pos_y="300.2" layer="17"/>
</interior>)";

class GVRoom01Test : public TRestaurantFixture
{
protected:
  // The base set-up comes first, and the interior is in place before a test body can build a room.
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVRoomBuilder::kInteriorFile, kInterior);
  }
  // The room takes its sprites off the shared field when it dies, so it goes while the base
  // fixture's world still stands.
  void TearDown() override
  {
    mRoom.reset();
    TRestaurantFixture::TearDown();
  }
  // The new room is constructed before reset destroys the old one, so for a moment both exist.
  // Parts obtained from an earlier call belong to the earlier room and must not be used after the
  // next one.
  const sRoomParts& Make()
  {
    mRoom.reset(new TGVRoom01);
    return mRoom->GetParts();
  }
  static boost::shared_ptr<TTexture> Texture(const char* name) { return TResourceManager::GetInstance()->GetTexture(name); }
  // The room pictures of restaurant 1 from the generated folder; false without one.
  bool LoadPictures()
  {
    // Without the generated folder nothing is registered, and each caller decides whether to skip
    // or just leave out its picture checks.
    if (leveltest::ResourcesDir().empty()) return false;
    for (const char* name : {"wall01", "wall02", "floor01", "floor02", "counter1", "counter2", "upg_counter1",
                             "upg_counter2", "upgrade01", "upgrade02", "upg_upgrade02", "upgrade03",
                             "upg_upgrade03", "center_table_w1", "center_table_w2"})
      TResourceManager::GetInstance()->AddTexture(str::getFormatted("restaurants/1/interior/%s", name), false);
    return true;
  }

  std::unique_ptr<TGVRoom01> mRoom;
};

TEST_F(GVRoom01Test, EveryPieceInItsPlaceHandedOverInOrder)
{
  // The field need not be empty at this point, so later counts are relative to this one.
  const size_t before = TSpriteHolder::GetInstance()->mSprites.size();
  // Cleared by hand, so that finding it set further down can only come from building the room.
  TSpriteHolder::GetInstance()->mNeedSort = false;
  const sRoomParts& p = Make();
  EXPECT_EQ(mRoom->GetObjectID(), kObjRoom);
  // The point is exactly where the floor was placed, yet the room does not answer to it: it takes
  // no hits.
  EXPECT_FALSE(mRoom->HitTest(TPoint{20, 2}, TDrawSpec()));
  EXPECT_TRUE(TSpriteHolder::GetInstance()->mNeedSort);

  struct sPiece
  {
    boost::shared_ptr<TSprite> sprite;
    int layer;
  };
  // Layers 7 and 14 are absent because a fresh record uses neither the second table cover nor the
  // first decor item; the cover sits at the first cover's place, layer 6.
  const sPiece pieces[] = {{p.mWall, 1},         {p.mFloor, 2},        {p.mHoodLeft, 3},    {p.mHoodRight, 4},
                           {p.mCenterTable, 5},  {p.mCenterTableCover, 6}, {p.mRightTableRaw, 8}, {p.mLeftTableRaw, 9},
                           {p.mClosedSign, 10},  {p.mCounter1, 11},    {p.mCounter2, 12},   {p.mTableFruits, 13},
                           {p.mUpgrade02, 15},   {p.mUpgrade03, 16}};
  for (const sPiece& piece : pieces)
  {
    SCOPED_TRACE(piece.layer);
    EXPECT_EQ(piece.sprite->mLayer, piece.layer);
    // The document's pattern makes the layer enough to know the place: counter2 on layer 12 must
    // be at 120, 12.
    EXPECT_AT(Translation(piece.sprite), 10.0f * piece.layer, float(piece.layer));
    EXPECT_FLOAT_EQ(piece.sprite->mDrawSpec.mAlpha, 1.0f);
  }
  // The first decor item is not bought in a fresh record: it draws nothing.
  EXPECT_EQ(p.mUpgrade01->mLayer, 0);
  EXPECT_EQ(p.mUpgrade01->mTexture, nullptr);
  // Nor is any fruit, so their table is hidden; the closed notice waits for the end.
  EXPECT_FALSE(p.mTableFruits->mVisible);
  EXPECT_FALSE(p.mClosedSign->mVisible);
  EXPECT_FALSE(p.mClosedText->mVisible);
  EXPECT_TRUE(p.mWall->mVisible);

  EXPECT_EQ(p.mClosedText->mLayer, 17);
  EXPECT_NE(p.mClosedText->mTextGraphic, nullptr);
  // The text box reaches 60 to each side and 20 up and down from the given point with its fraction
  // dropped: 400.7 gives 400 - 60 = 340 and 400 + 60 = 460, and 300.2 gives 280 and 320.
  EXPECT_EQ(p.mClosedText->mTextRect.left, 340);
  EXPECT_EQ(p.mClosedText->mTextRect.right, 460);
  EXPECT_EQ(p.mClosedText->mTextRect.top, 280);
  EXPECT_EQ(p.mClosedText->mTextRect.bottom, 320);

  // This is the order of handing over, not of layers: the floor on layer 2 comes before the wall
  // on layer 1, and the closed notice comes last.
  const std::vector<boost::shared_ptr<TSprite>> order = {
    p.mFloor,    p.mWall,        p.mHoodLeft,  p.mHoodRight, p.mCenterTable, p.mCenterTableCover,
    p.mRightTableRaw, p.mLeftTableRaw, p.mCounter1, p.mCounter2, p.mTableFruits, p.mUpgrade01,
    p.mUpgrade02, p.mUpgrade03,   p.mClosedSign, p.mClosedText};
  // A reference to the live list, so the size read after the room is gone shows the removal.
  const std::list<boost::shared_ptr<TSprite>>& field = TSpriteHolder::GetInstance()->mSprites;
  // After the two pointer markers every level object has.
  ASSERT_EQ(field.size(), before + 2 + order.size());
  // The size assertion above keeps this walk within the list. It skips the earlier sprites and the
  // two markers, then compares the pointers one by one.
  EXPECT_TRUE(std::equal(order.begin(), order.end(), std::next(field.begin(), long(before + 2))));

  // Destroying the room must take away its markers as well as its pieces, which brings the count
  // back to the start.
  mRoom.reset();
  EXPECT_EQ(field.size(), before);
}

TEST_F(GVRoom01Test, ClosedOnceTheStoryLevelsTimeRunsOut)
{
  const sRoomParts& p = Make();
  // The step is longer than the time left, but the room does not run the clock down itself. It
  // looks at mTimeLeft as it stands, and 0.01 is still open.
  User()->mTimeLeft = 0.01f;
  mRoom->Update(0.02f);
  EXPECT_FALSE(p.mClosedSign->mVisible);
  // Exactly zero already counts as run out.
  User()->mTimeLeft = 0.0f;
  mRoom->Update(0.02f);
  EXPECT_TRUE(p.mClosedSign->mVisible);
  EXPECT_TRUE(p.mClosedText->mVisible);
  // Nothing opens it again.
  User()->mTimeLeft = 30.0f;
  mRoom->Update(0.02f);
  EXPECT_TRUE(p.mClosedSign->mVisible);
}

TEST_F(GVRoom01Test, EndlessGamesNeverClose)
{
  User()->mGameMode = TUserData::kEndlessMedium;
  const sRoomParts& p = Make();
  // The same zero that closes a story level has no effect here, so it is the game mode that
  // decides.
  User()->mTimeLeft = 0.0f;
  mRoom->Update(0.02f);
  EXPECT_FALSE(p.mClosedSign->mVisible);
  EXPECT_FALSE(p.mClosedText->mVisible);
}

TEST_F(GVRoom01Test, PicturesFollowTheUpgradesOwned)
{
  if (!LoadPictures()) GTEST_SKIP() << "no generated resources folder";
  {
    // The inner block ends the use of this reference before the second Make replaces the room it
    // came from.
    const sRoomParts& p = Make();
    EXPECT_EQ(p.mWall->mTexture, Texture("restaurants/1/interior/wall01"));
    EXPECT_EQ(p.mFloor->mTexture, Texture("restaurants/1/interior/floor01"));
    EXPECT_EQ(p.mCounter1->mTexture, Texture("restaurants/1/interior/counter1"));
    EXPECT_EQ(p.mCounter2->mTexture, Texture("restaurants/1/interior/counter2"));
    EXPECT_EQ(p.mUpgrade02->mTexture, Texture("restaurants/1/interior/upgrade02"));
    EXPECT_EQ(p.mUpgrade03->mTexture, Texture("restaurants/1/interior/upgrade03"));
    EXPECT_EQ(p.mCenterTableCover->mTexture, Texture("restaurants/1/interior/center_table_w1"));
    // Two missing pictures would compare equal as null pointers. This shows that the comparison of
    // the wall was between real textures.
    EXPECT_NE(p.mWall->mTexture, nullptr);
  }
  TLevelData& r = Record();
  r.upgwall = 1;
  r.upgfloor = 1;
  // This field is a level and not a flag: 2 selects the upgraded picture for both counters.
  r.counters = 2;
  r.upginterior01 = 1;
  r.upginterior02 = 1;
  r.upginterior03 = 1;
  r.upgvegetplace = 1;
  // One kind of fruit is enough to show the fruit table.
  r.upgfruit2 = 1;
  const sRoomParts& p = Make();
  EXPECT_EQ(p.mWall->mTexture, Texture("restaurants/1/interior/wall02"));
  EXPECT_EQ(p.mFloor->mTexture, Texture("restaurants/1/interior/floor02"));
  EXPECT_EQ(p.mCounter1->mTexture, Texture("restaurants/1/interior/upg_counter1"));
  EXPECT_EQ(p.mCounter2->mTexture, Texture("restaurants/1/interior/upg_counter2"));
  EXPECT_EQ(p.mUpgrade01->mTexture, Texture("restaurants/1/interior/upgrade01"));
  EXPECT_EQ(p.mUpgrade02->mTexture, Texture("restaurants/1/interior/upg_upgrade02"));
  EXPECT_EQ(p.mUpgrade03->mTexture, Texture("restaurants/1/interior/upg_upgrade03"));
  EXPECT_EQ(p.mCenterTableCover->mTexture, Texture("restaurants/1/interior/center_table_w2"));
  // The upgraded cover brings its own layer along with its picture, and the first decor item now
  // has layer 14 instead of the 0 it has while not bought.
  EXPECT_EQ(p.mCenterTableCover->mLayer, 7);
  EXPECT_EQ(p.mUpgrade01->mLayer, 14);
  EXPECT_TRUE(p.mUpgrade01->mVisible);
  EXPECT_TRUE(p.mTableFruits->mVisible);
}

// An endless game shows the decor the story bought; the centre table and the fruit table
// follow the endless game itself.
TEST_F(GVRoom01Test, EndlessDecorComesFromTheStory)
{
  User()->mGameMode = TUserData::kEndlessEasy;
  // The story record is found from the highest level, counted from one, while the array counts
  // from zero: level 5 is mLevels[4].
  User()->mHighLevel = 5;
  User()->mLevels[4].upginterior01 = 1;
  User()->mLevels[4].upgfruit1 = 1;
  // The endless values are set opposite to the story's, so each result below tells which of the
  // two records was read.
  User()->mEndlessData.upginterior01 = 0;
  User()->mEndlessData.upgfruit1 = 0;
  User()->mEndlessData.upgvegetplace = 1;
  const sRoomParts& p = Make();
  EXPECT_EQ(p.mUpgrade01->mLayer, 14);
  EXPECT_FALSE(p.mTableFruits->mVisible);
  EXPECT_EQ(p.mCenterTableCover->mLayer, 7);
}

TEST_F(GVRoom01Test, TwoPlacesUpgradeSwitchesTheCover)
{
  const bool pictures = LoadPictures();
  const sRoomParts& p = Make();
  EXPECT_EQ(p.mCenterTableCover->mLayer, 6);
  // Hidden beforehand to show that switching the cover leaves its visibility alone.
  p.mCenterTableCover->SetVisible(false);
  // The second round shows that upgrading again changes nothing.
  for (int i = 0; i < 2; ++i)
  {
    mRoom->UpgradeCenterSt();
    EXPECT_EQ(p.mCenterTableCover->mLayer, 7);
    EXPECT_AT(Translation(p.mCenterTableCover), 70, 7);
    EXPECT_EQ(p.mCenterTableCover->mDrawSpec.mBlendMode, -1);
    EXPECT_FALSE(p.mCenterTableCover->mVisible);
    if (pictures)
    {
      EXPECT_EQ(p.mCenterTableCover->mTexture, Texture("restaurants/1/interior/center_table_w2"));
    }
  }
}

TEST_F(GVRoom01Test, OutlivingThePlayFieldAndItsFile)
{
  Make();
  // The room still holds its sprites when the field disappears, so its destructor has to cope with
  // there being no holder. A new one is created afterwards for the rooms built below.
  TSpriteHolder::Delete();
  mRoom.reset();
  TSpriteHolder::Create();

  Document(TGVRoomBuilder::kInteriorFile, "<nothing/>");
  std::string log = Logged([&] {
    const sRoomParts& p = Make();
    EXPECT_AT(Translation(p.mWall), 0, 0);
    // With no position to read the centre is 0, so the left edge is 0 - 60.
    EXPECT_EQ(p.mClosedText->mTextRect.left, -60);
    // A second room misses the same element, yet the count below stays at one: the message is not
    // repeated.
    mRoom.reset(new TGVRoom01);
  });
  EXPECT_EQ(Count(log, "element interior is missing"), 1) << log;
}

TEST_F(GVRoom01Test, TheContractBuildsTheCommonRoom)
{
  TGVRestaurantContract contract;
  // Numbers 0 and 9 check that a world outside the usual range still gets a room instead of null.
  for (int world : {1, 3, 0, 9})
  {
    // The caller owns what CreateRoom returns, and each room is destroyed before the next one is
    // made.
    std::unique_ptr<TGVGameObject> room(contract.CreateRoom(world));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetObjectID(), kObjRoom);
  }
}

}  // namespace
