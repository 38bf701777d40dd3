/*
 * Throws items into the trash bin and checks what stays in the hands, what it costs, and what the
 * player hears and sees. AquireItem takes both hands by reference and empties those it accepts; a
 * real throw also plays the sound, moves the bin's picture on and charges the score, while a
 * prediction stops at the hands. The food loss is written into the scores document before the
 * score system starts, so costs can be counted in whole units. The remaining tests cover
 * placement, the hit area and a missing layout.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "foundation/resourcemanager.h"
#include "level/gvscoresys.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvtrashst.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const char kThrow[] = "audio/sfx/game/vessa_throw_out.ogg";
// The loss is negative, and dividing a drop in score by it gives a positive count: 980 left of
// 1000 is -20 / -10 = 2 units.
const int kFoodLoss = -10;
const int kStartScore = 1000;

class GVTrashStTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Document(TGVTrashSt::kConfigFile, R"(
      <trashbin pos_x="700" pos_y="500" control_pnt_x="43" control_pnt_y="30" layer="25"
                pointer1_off_x="0" pointer1_off_y="-60">
        <bbox a="-30" b="-40" c="30" d="-40" e="30" f="40" g="-30" h="40"/>
      </trashbin>)");
    // The scores element is created if the document has none. The attribute must be set before
    // Init, so that the score system starts with this loss.
    TXmlNode* root = TResourceManager::GetInstance()->GetXml("config/1/scores.xml");
    TXmlNode* scores = root->GetChild("scores");
    if (!scores) scores = root->CreateChild("scores");
    scores->SetAttribute("food_loss", kFoodLoss);
    TGVScoreSys::GetInstance()->Init();
    Record().levelscore = kStartScore;
  }

  static size_t FlyTexts() { return TStorage<TGVFlyText, 0>::mHolder.size(); }
  int PenaltyUnits() const { return (TUserData::GetInstance()->GetPlayData().levelscore - kStartScore) / kFoodLoss; }
};

TEST_F(GVTrashStTest, ThrowTable)
{
  struct sCase
  {
    int first, second;
    bool thrown;
    int firstAfter, secondAfter;
    int units;
  };
  const sCase cases[] = {
    {2, 1100, true, 0, 1100, 0},     // only the dirty plate goes, for free
    {1100, 0, true, 0, 0, 1},        // a dish alone goes and costs
    {1100, 11100, true, 0, 0, 2},    // two dishes
    {6, 9, true, 0, 0, 2},           // any other items alike
    {2, 18, true, 0, 0, 1},          // both special: the burnt product costs, the plate not
    {2, 2, true, 0, 0, 0},
    {0, 2, true, 0, 0, 0},
    {18, 1100, true, 0, 1100, 1},    // a burnt product goes alone
    {1100, 22, true, 1100, 0, 1},
    {20, 1100, true, 0, 1100, 1},    // burnt third products too: the dish is kept
    {11100, 23, true, 11100, 0, 1},
    {0, 0, false, 0, 0, 0},          // nothing to throw
  };
  TGVTrashSt bin;
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
    Record().levelscore = kStartScore;
    ClearSounds();
    // Fly texts from earlier cases may still be alive, so each case compares with the count taken
    // just before its throw.
    const size_t flies = FlyTexts();
    sItemInfo first = sItemInfo::Make(c.first, c.first > 100 ? 1 : 0), second = sItemInfo::Make(c.second);
    EXPECT_EQ(bin.AquireItem(first, second, false), c.thrown);
    EXPECT_EQ(first.code, c.firstAfter);
    EXPECT_EQ(second.code, c.secondAfter);
    // A code of 0 says nothing about the spice or the cooking flag, so a hand that was emptied is
    // checked as a whole.
    if (c.firstAfter == 0)
    {
      EXPECT_TRUE(first.IsEmpty());
    }
    EXPECT_EQ(PenaltyUnits(), c.units);
    EXPECT_EQ(CountSound(kThrow), c.thrown ? 1 : 0);
    // A costly throw makes one text however many units it costs: two dishes lose 20 points but
    // raise a single text.
    EXPECT_EQ(FlyTexts(), flies + (c.units > 0 ? 1 : 0));
  }
}

TEST_F(GVTrashStTest, PredictionChangesOnlyTheCopies)
{
  TGVTrashSt bin;
  ClearSounds();
  // The prediction follows the rules of a real throw, so the plate goes and the 6 beside it stays.
  // The caller reads the outcome from its own copies.
  sItemInfo first = sItemInfo::Make(2), second = sItemInfo::Make(6);
  EXPECT_TRUE(bin.AquireItem(first, second, true));
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(second.code, 6);
  sItemInfo dish = sItemInfo::Make(1100), none = sItemInfo::Empty();
  EXPECT_TRUE(bin.AquireItem(dish, none, true));
  EXPECT_TRUE(dish.IsEmpty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(PenaltyUnits(), 0);
  EXPECT_EQ(FlyTexts(), 0u);
  EXPECT_EQ(bin.GetSprite()->GetCurrentFrame(), 0);
}

// A hand with nothing but spice has nothing the bin takes: the hands come back as they
// went, so a failed throw never changes what the waitress carries.
TEST_F(GVTrashStTest, FailedThrowWritesNothingBack)
{
  TGVTrashSt bin;
  for (bool test : {true, false})
  {
    sItemInfo first{1, false, 0}, second{0, true, 0};
    EXPECT_FALSE(bin.AquireItem(first, second, test));
    EXPECT_EQ(first.spice, 1);
    EXPECT_TRUE(second.goodCooking);
  }
}

TEST_F(GVTrashStTest, FillsUpOneFramePerThrow)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "no generated resources folder";
  // The texture is loaded before the bin is built, because the frame count tested below comes from
  // the bin's sprite.
  TResourceManager::GetInstance()->AddAnimTexture(TGVTrashSt::kTexture, false);
  TGVTrashSt bin;
  const int frames = bin.GetSprite()->GetNumFrames();
  ASSERT_GT(frames, 1);
  // The bin starts at frame 0, so frames - 1 throws reach the last one. With 5 frames, throws 1 to
  // 4 show frames 1 to 4 and a fifth stays at 4.
  for (int throwN = 1; throwN < frames; ++throwN)
  {
    sItemInfo plate = sItemInfo::Make(2), none = sItemInfo::Empty();
    ASSERT_TRUE(bin.AquireItem(plate, none, false));
    EXPECT_EQ(bin.GetSprite()->GetCurrentFrame(), throwN);
  }
  // Full: the animation plays from the last frame and the bin keeps taking.
  sItemInfo plate = sItemInfo::Make(2), none = sItemInfo::Empty();
  EXPECT_TRUE(bin.AquireItem(plate, none, false));
  EXPECT_EQ(bin.GetSprite()->GetCurrentFrame(), frames - 1);
}

TEST_F(GVTrashStTest, PlacedAndHitByItsPolygon)
{
  TGVTrashSt bin;
  EXPECT_EQ(bin.GetObjectID(), kObjTrashSt);
  EXPECT_AT(bin.GetPosition(), 700, 500);
  EXPECT_AT(Translation(bin.GetSprite()), 700, 500);
  EXPECT_EQ(bin.GetControlPoint().x, 43);
  EXPECT_EQ(bin.GetSprite()->mLayer, 25);
  EXPECT_EQ(bin.mPointerSprite1->mLayer, 25);
  // The marker stands at the bin's position plus its offset: 500 - 60 = 440.
  EXPECT_AT(Translation(bin.mPointerSprite1), 700, 440);
  EXPECT_TRUE(bin.GetItem().IsEmpty());
  EXPECT_TRUE(OnPlayField(bin.GetSprite()));

  const TDrawSpec spec;
  // The point is 20 right and 30 below the bin, inside the box of 30 by 40 around it; at x = 740
  // it is 40 to the right and outside.
  EXPECT_TRUE(bin.HitTest(TPoint{720, 530}, spec));
  EXPECT_FALSE(bin.HitTest(TPoint{740, 530}, spec));
  bin.SetLocked(true);
  EXPECT_FALSE(bin.HitTest(TPoint{720, 530}, spec));
}

TEST_F(GVTrashStTest, WithoutItsFileItStandsAtTheOriginAndLogsOnce)
{
  // Empty text replaces the layout from SetUp. Two bins are built to show that the second adds no
  // further log line, and with no polygon even the bin's own position is not a hit.
  Document(TGVTrashSt::kConfigFile, "");
  std::string log = Logged([] {
    TGVTrashSt a;
    TGVTrashSt b;
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    sItemInfo plate = sItemInfo::Make(2), none = sItemInfo::Empty();
    EXPECT_TRUE(a.AquireItem(plate, none, false));
  });
  EXPECT_EQ(Count(log, "element trashbin is missing"), 1) << log;
}

}  // namespace
