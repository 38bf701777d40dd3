#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/spritetext.h"
#include "restaurant/gvfxcrowd.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/gvfxhumanofcrowd.h"
#include "restaurant/gvroom05.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;
typedef TStorage<TGVFXHumanOfCrowd, 0> TMembers;
typedef TStorage<TGVFXHat, 0> THats;

// Strength 0 below combo 2; every member of the small audience sits at an edge of the hat
// zone or outside it.
const char kCrowd[] = R"(
<crowd combo2="0.2" combo3="0.3" combo4="0.4" combo5="0.5" combo6="0.6" goal="0.8" expert="1">
  <small hat_min_x="100" hat_max_x="300">
    <a x="100" y="20" type="1"/><b x="300" y="20" type="2"/><c x="500" y="20" type="3"/>
  </small>
  <medium hat_min_x="0" hat_max_x="800">
    <a x="100" y="20" type="1"/><a x="200" y="20" type="1"/><a x="300" y="20" type="1"/><a x="400" y="20" type="1"/>
  </medium>
  <large hat_min_x="0" hat_max_x="800">
    <a x="100" y="20" type="4"/><a x="200" y="20" type="4"/><a x="300" y="20" type="4"/><a x="400" y="20" type="4"/>
    <a x="500" y="20" type="4"/><a x="600" y="20" type="4"/>
  </large>
</crowd>)";

const char kInterior[] = R"(
<interior>
  <tv pos_x="400" pos_y="40" layer="3"/>
  <wall pos_x="400" pos_y="60" layer="2"/>
  <floor pos_x="400" pos_y="350" layer="1"/>
  <interior01 pos_x="520" pos_y="40" layer="12" text_layer="13" text="closed_rest" text_pos_x="520" text_pos_y="40.5"/>
  <closed_rest_text pos_x="400" pos_y="306" layer="861"/>
</interior>)";

class GVFXCrowdTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Level(1);
    Place(TGVFXCrowd::kConfigFile, kCrowd);
    Place("config/5/interior.xml", kInterior);
  }
  void TearDown() override
  {
    mRoom.reset();
    TMembers::DestroyAll();
    TGVFXCrowd::Destroy();
    THats::DestroyAll();
    TRestaurantFixture::TearDown();
  }
  // Level n of the studio.
  void Level(unsigned n)
  {
    User()->SetCurrLevelNum(40 + n);
    ASSERT_EQ(User()->mWorld, 5u);
  }
  void Place(const str& file, const char* text)
  {
    mDocuments.emplace_back(new TXmlNode);
    mDocuments.back()->ParseString(text);
    TGVObjectConfig::SetDocument(file, mDocuments.back().get());
  }
  TGVFXCrowd* Crowd()
  {
    TGVFXCrowd::Create();
    return TGVFXCrowd::Current();
  }
  static std::vector<TGVFXHumanOfCrowd*> Members()
  {
    std::vector<TGVFXHumanOfCrowd*> m(TMembers::mHolder.begin(), TMembers::mHolder.end());
    std::sort(m.begin(), m.end(), [](TGVFXHumanOfCrowd* a, TGVFXHumanOfCrowd* b) {
      return a->GetPosition().x < b->GetPosition().x;
    });
    return m;
  }
  // One frame of the room's walk over members and hats.
  void Frame()
  {
    Tick();
    TMembers::ForEach(&TGVFXHumanOfCrowd::Update);
    TMembers::Remove();
    THats::ForEach(&TGVFXHat::Update);
    THats::Remove();
  }

  std::unique_ptr<TGVRoom05> mRoom;
};

TEST_F(GVFXCrowdTest, TheAudienceAndTheSoundsFollowTheLevelBand)
{
  struct sCase
  {
    unsigned level;
    size_t members;
    int band;
  };
  for (const sCase& c : {sCase{1, 3, 1}, sCase{4, 3, 1}, sCase{5, 4, 2}, sCase{8, 4, 2}, sCase{9, 6, 3}, sCase{10, 6, 3}})
  {
    SCOPED_TRACE(c.level);
    Level(c.level);
    TGVFXCrowd* crowd = Crowd();
    EXPECT_EQ(TMembers::mHolder.size(), c.members);
    EXPECT_EQ(TGVFXCrowd::LevelBand(), c.band);
    ClearSounds();
    crowd->GoalSound();
    crowd->ComboSound(2);
    crowd->ComboSound(5);
    crowd->ComboSound(9);
    const std::vector<std::string> want = {str::getFormatted("audio/sfx/game/applause%d3.ogg", c.band).c_str(),
                                           str::getFormatted("audio/sfx/game/applause%d1.ogg", c.band).c_str(),
                                           str::getFormatted("audio/sfx/game/applause%d2.ogg", c.band).c_str(),
                                           str::getFormatted("audio/sfx/game/applause%d3.ogg", c.band).c_str()};
    EXPECT_EQ(Sounds(), want);
  }
  EXPECT_EQ(Members().front()->GetAnimation(), str("Human04Stand"));
}

TEST_F(GVFXCrowdTest, StrengthsByComboGoalAndExpert)
{
  TGVFXCrowd* crowd = Crowd();
  struct sCase
  {
    int count;
    float strength;
  };
  for (const sCase& c : {sCase{2, 0.2f}, sCase{3, 0.3f}, sCase{6, 0.6f}, sCase{7, 0.6f}, sCase{40, 0.6f}})
  {
    crowd->StartComboApplause(c.count);
    EXPECT_FLOAT_EQ(crowd->GetStrength(), c.strength) << c.count;
  }
  crowd->StartGoalApplause();
  EXPECT_FLOAT_EQ(crowd->GetStrength(), 0.8f);
  crowd->StartExpertApplause();
  EXPECT_FLOAT_EQ(crowd->GetStrength(), 1.0f);
  // Both edges of the hat zone count inside it.
  EXPECT_FLOAT_EQ(crowd->ApplauseProbability(100.0f), 1.1f);
  EXPECT_FLOAT_EQ(crowd->ApplauseProbability(300.0f), 1.1f);
  EXPECT_FLOAT_EQ(crowd->ApplauseProbability(300.5f), 0.7f);
  EXPECT_EQ(TGVFXCrowd::ComboBand(3), 1);
  EXPECT_EQ(TGVFXCrowd::ComboBand(4), 2);
  EXPECT_EQ(TGVFXCrowd::ComboBand(6), 3);
}

TEST_F(GVFXCrowdTest, ApplauseRunsThroughItsStatesAndBackToStanding)
{
  TGVFXCrowd* crowd = Crowd();
  crowd->StartExpertApplause();
  std::vector<TGVFXHumanOfCrowd*> m = Members();
  ASSERT_EQ(m.size(), 3u);
  // Full strength inside the zone always claps.
  EXPECT_EQ(m[0]->GetState(), TGVFXHumanOfCrowd::kPreApplause);
  EXPECT_EQ(m[1]->GetState(), TGVFXHumanOfCrowd::kPreApplause);
  EXPECT_EQ(m[0]->GetAnimation(), str("Human01PreApplause"));
  // Without pictures every animation has ended at once.
  Frame();
  EXPECT_EQ(m[0]->GetState(), TGVFXHumanOfCrowd::kApplauding);
  EXPECT_EQ(m[0]->GetAnimation(), str("Human01Applause"));
  // A new applause restarts a clapping member, which stays clapping.
  crowd->StartExpertApplause();
  EXPECT_EQ(m[0]->GetState(), TGVFXHumanOfCrowd::kApplauding);
  Frame();
  EXPECT_EQ(m[0]->GetState(), TGVFXHumanOfCrowd::kStanding);
  EXPECT_EQ(m[0]->GetAnimation(), str("Human01Stand"));
  Frame();
  EXPECT_EQ(m[0]->GetState(), TGVFXHumanOfCrowd::kStanding);

  // Strength 0 (no combo of 1 is read): nobody claps.
  crowd->StartComboApplause(1);
  for (TGVFXHumanOfCrowd* h : m) EXPECT_EQ(h->GetState(), TGVFXHumanOfCrowd::kStanding);
}

TEST_F(GVFXCrowdTest, AMiddlingApplauseReachesSomeOfALargeAudience)
{
  Level(9);
  TGVFXCrowd* crowd = Crowd();
  unsigned seed = 3;
  for (TGVFXHumanOfCrowd* h : Members()) h->Seed(seed++);
  crowd->StartComboApplause(3);
  int clapping = 0;
  for (TGVFXHumanOfCrowd* h : Members()) clapping += h->GetState() == TGVFXHumanOfCrowd::kPreApplause;
  // 0.3 x 1.1 each: some, not all of six.
  EXPECT_GT(clapping, 0);
  EXPECT_LT(clapping, 6);
}

TEST_F(GVFXCrowdTest, HatsAreThrownByClappersFlyAndLand)
{
  TGVFXCrowd* crowd = Crowd();
  // Nobody claps: one pass throws nothing and the budget is left.
  crowd->AddHat(3);
  EXPECT_TRUE(THats::mHolder.empty());
  EXPECT_EQ(crowd->GetHatBudget(), 3);

  // Each clapper throws in a pass with even odds, and the passes stop at the first that
  // throws none; every hat thrown comes off the budget.
  Level(5);
  crowd = Crowd();
  unsigned seed = 21;
  for (TGVFXHumanOfCrowd* h : Members()) h->Seed(seed++);
  crowd->StartExpertApplause();
  crowd->AddHat(4);
  ASSERT_GE(THats::mHolder.size(), 1u);
  EXPECT_EQ(int(THats::mHolder.size()) + crowd->GetHatBudget(), 4);
  EXPECT_EQ(crowd->GetHatsInAir(), int(THats::mHolder.size()));
  for (TGVFXHat* hat : THats::mHolder)
  {
    EXPECT_GE(hat->GetDelay(), 0.0f);
    EXPECT_LT(hat->GetDelay(), 1.0f);
    EXPECT_GE(hat->GetSide(), -1);
    EXPECT_LE(hat->GetSide(), 1);
    EXPECT_FLOAT_EQ(hat->GetOrigin().y, 20.0f);
    EXPECT_TRUE(OnPlayField(hat->GetSprite()));
  }
  // The budget is set, not added to.
  crowd->AddHat(0);
  EXPECT_EQ(crowd->GetHatBudget(), 0);
  // A hat holds its pose through its delay, then spins as it flies; all land within the
  // longest curve and its delay.
  TGVFXHat* first = *THats::mHolder.begin();
  const TMat3 start = first->GetSprite()->mDrawSpec.mMatrix;
  int frames = 0;
  bool turned = false;
  while (!THats::mHolder.empty() && frames < 500)
  {
    Frame();
    if (THats::mHolder.count(first) && first->GetDelay() < 0.0f)
      turned |= first->GetSprite()->mDrawSpec.mMatrix.row[0].y != start.row[0].y;
    ++frames;
  }
  EXPECT_TRUE(THats::mHolder.empty());
  EXPECT_LT(frames, 200);
  EXPECT_TRUE(turned);
  EXPECT_EQ(crowd->GetHatsInAir(), 0);
}

TEST_F(GVFXCrowdTest, NoMoreThanSevenHatsFlyAtOnce)
{
  Level(9);
  TGVFXCrowd* crowd = Crowd();
  crowd->StartExpertApplause();
  for (int i = 0; i < 6; ++i) crowd->HatSpawned();
  crowd->AddHat(0);
  EXPECT_EQ(crowd->GetHatsInAir(), 6);
  crowd->AddHat(5);
  // With six in the air a seventh may go; with seven none.
  EXPECT_EQ(crowd->GetHatsInAir(), 7);
  EXPECT_FALSE(crowd->HatSpawnNeed());
  EXPECT_EQ(THats::mHolder.size(), 1u);
}

TEST_F(GVFXCrowdTest, HatsLandingAtTheZoneEdgesTurnBackOrGoStraight)
{
  TGVFXCrowd* crowd = Crowd();
  crowd->Seed(11);
  std::set<int> left, right;
  for (int i = 0; i < 40; ++i)
  {
    left.insert(crowd->AdjustSide(100.0f, -1));
    right.insert(crowd->AdjustSide(300.0f, 1));
  }
  EXPECT_EQ(left, (std::set<int>{0, 1}));
  EXPECT_EQ(right, (std::set<int>{-1, 0}));
  EXPECT_EQ(crowd->AdjustSide(200.0f, -1), -1);
}

TEST_F(GVFXCrowdTest, OutsideTheStudioTheReactionsDoNothing)
{
  TGVFXCrowd* crowd = Crowd();
  User()->SetCurrLevelNum(11);
  ClearSounds();
  crowd->StartExpertApplause();
  crowd->StartGoalApplause();
  crowd->StartComboApplause(4);
  crowd->AddHat(5);
  crowd->ComboSound(4);
  crowd->GoalSound();
  EXPECT_FLOAT_EQ(crowd->GetStrength(), 0.0f);
  EXPECT_EQ(crowd->GetHatBudget(), 0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(THats::mHolder.empty());
  for (TGVFXHumanOfCrowd* h : Members()) EXPECT_EQ(h->GetState(), TGVFXHumanOfCrowd::kStanding);
}

// Asking for the crowd never makes one outside the studio, and a second crowd replaces
// the first, members and all, instead of standing beside it.
TEST_F(GVFXCrowdTest, OneCrowdAtATimeAndNoneMadeByAskingElsewhere)
{
  Crowd();
  Crowd();
  EXPECT_EQ(TMembers::mHolder.size(), 3u);
  TGVFXCrowd::Destroy();
  TGVFXCrowd::Destroy();
  TMembers::DestroyAll();
  User()->SetCurrLevelNum(1);
  EXPECT_EQ(TGVFXCrowd::GetInstance(), nullptr);
  TGVRoomContract::GetInstance()->CrowdExpertApplause();
  TGVRoomContract::GetInstance()->CrowdAddHat(3);
  EXPECT_EQ(TGVFXCrowd::Current(), nullptr);
  EXPECT_TRUE(TMembers::mHolder.empty());
  Level(2);
  EXPECT_NE(TGVFXCrowd::GetInstance(), nullptr);
}

// The level's success calls reach a studio level's crowd even without its room; such a
// crowd, its members and hats go when the level's effects are cleared.
TEST_F(GVFXCrowdTest, ACrowdMadeByAskingGoesWithTheLevelsEffects)
{
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  contract->CrowdExpertApplause();
  contract->CrowdAddHat(3);
  ASSERT_NE(TGVFXCrowd::Current(), nullptr);
  EXPECT_FALSE(TMembers::mHolder.empty());
  const size_t sprites = TSpriteHolder::GetInstance()->mSprites.size();
  contract->DestroyEffects();
  EXPECT_EQ(TGVFXCrowd::Current(), nullptr);
  EXPECT_TRUE(TMembers::mHolder.empty());
  EXPECT_TRUE(THats::mHolder.empty());
  EXPECT_LT(TSpriteHolder::GetInstance()->mSprites.size(), sprites);
}

// In a running studio level, reaching the expert score brings the whole audience in the
// hat zone to its feet with the band's goal applause, and hats fly.
TEST_F(GVFXCrowdTest, AStudioLevelsExpertScoreReachesTheAudience)
{
  MakeLevel();
  ASSERT_NE(TGVFXCrowd::Current(), nullptr);
  ASSERT_EQ(TMembers::mHolder.size(), 3u);
  ClearSounds();
  Record().levelscore = int(User()->GetLevelExpert());
  Step();
  EXPECT_EQ(CountSound("audio/sfx/game/applause13.ogg"), 1);
  std::vector<TGVFXHumanOfCrowd*> m = Members();
  EXPECT_NE(m[0]->GetState(), TGVFXHumanOfCrowd::kStanding);
  EXPECT_NE(m[1]->GetState(), TGVFXHumanOfCrowd::kStanding);
  DropLevel();
  EXPECT_EQ(TGVFXCrowd::Current(), nullptr);
  EXPECT_TRUE(TMembers::mHolder.empty());
  EXPECT_TRUE(THats::mHolder.empty());
}

TEST_F(GVFXCrowdTest, AMissingFileIsAnEmptyAudience)
{
  TGVObjectConfig::SetDocument(TGVFXCrowd::kConfigFile, nullptr);
  Place(TGVFXCrowd::kConfigFile, "<other/>");
  TGVFXCrowd* crowd = nullptr;
  const std::string log = Logged([&] { crowd = Crowd(); });
  EXPECT_EQ(Count(log, "element crowd is missing"), 1);
  EXPECT_TRUE(TMembers::mHolder.empty());
  crowd->StartExpertApplause();
  crowd->AddHat(7);
  EXPECT_FLOAT_EQ(crowd->GetStrength(), 0.0f);
  EXPECT_TRUE(THats::mHolder.empty());
}

TEST_F(GVFXCrowdTest, TheStudioRoomShowsItsTvBadgeAndAudienceAndTakesThemAway)
{
  const size_t before = TSpriteHolder::GetInstance()->mSprites.size();
  mRoom.reset(new TGVRoom05);
  EXPECT_EQ(mRoom->GetObjectID(), kObjRoom);
  EXPECT_EQ(mRoom->GetTv()->mLayer, 3);
  EXPECT_AT(Translation(mRoom->GetTv()), 400.0f, 40.0f);
  const std::list<boost::shared_ptr<TSprite>>& field = TSpriteHolder::GetInstance()->mSprites;
  // The two markers, the tv and the sixteen of the common room, then the audience.
  ASSERT_EQ(field.size(), (before + 2 + 17 + 3));
  std::list<boost::shared_ptr<TSprite>>::const_iterator it = std::next(field.begin(), long(before + 2));
  EXPECT_EQ(*it++, mRoom->GetTv());
  EXPECT_EQ(*it, mRoom->GetParts().mFloor);
  EXPECT_FALSE(OnPlayField(mRoom->GetBadgeText()));
  EXPECT_EQ(mRoom->GetBadgeText()->mLayer, 13);
  TGVFXCrowd* crowd = TGVFXCrowd::Current();
  ASSERT_NE(crowd, nullptr);

  // The contract reaches this room's crowd; the room walks members and hats.
  TGVRoomContract::GetInstance()->CrowdExpertApplause();
  TGVRoomContract::GetInstance()->CrowdAddHat(2);
  EXPECT_EQ(THats::mHolder.size(), 2u);
  for (int i = 0; i < 200; ++i)
  {
    Tick();
    mRoom->Update(0.02f);
  }
  EXPECT_TRUE(THats::mHolder.empty());
  for (TGVFXHumanOfCrowd* h : Members()) EXPECT_EQ(h->GetState(), TGVFXHumanOfCrowd::kStanding);
  User()->mTimeLeft = 0.0f;
  mRoom->Update(0.02f);
  EXPECT_TRUE(mRoom->GetParts().mClosedSign->mVisible);

  TGVRoomContract::GetInstance()->CrowdAddHat(2);
  mRoom.reset();
  EXPECT_EQ(field.size(), before);
  EXPECT_TRUE(TMembers::mHolder.empty());
  EXPECT_TRUE(THats::mHolder.empty());
  EXPECT_EQ(TGVFXCrowd::Current(), nullptr);

  // With the applause sign bought, its badge is shown and on the field.
  Record().upginterior01 = 1;
  mRoom.reset(new TGVRoom05);
  boost::shared_ptr<TSpriteText> badge = mRoom->GetBadgeText();
  EXPECT_TRUE(OnPlayField(badge));
  EXPECT_TRUE(badge->mVisible);
  EXPECT_NE(badge->mTextGraphic, nullptr);
  EXPECT_EQ(badge->mTextRect.left, 440);
  EXPECT_EQ(badge->mTextRect.top, 20);
  EXPECT_EQ(badge->mTextRect.bottom, 60);
  mRoom.reset();
  EXPECT_EQ(field.size(), before);
}

}  // namespace
