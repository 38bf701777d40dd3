// The endless game of the level: goal steps and speed-ups with fixed steps and frame
// times, the upgrades bought between rounds applied to a scene of stand-in stations, the
// offer drawn from the upgrades that fit it, the best score per difficulty, and an idle
// game in the real restaurant that runs until its lives are out.
#include "level/gvlevel.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/base/random.h"
#include "core/io/xmlnode.h"
#include "foundation/shupgrades.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvepanelupgrade.h"
#include "level/gvvessa.h"
#include "level/placeholder.h"

namespace {

using leveltest::TLevelFixture;
typedef TSHUpgrades U;

// Counts deleted stations, chef and flames. The room of this file is not counted, so a difference
// of one means one replaced station.
int gDeleted = 0;
// Kept outside the room because the contract hands the room to the level and the tests hold no
// pointer to it.
int gCentreUpgrades = 0;

// A station of any kind: hit inside a 20-pixel square around its position; hands its
// state to a replacement of its kind.
template <class TBase>
class TStandIn : public TBase
{
public:
  TStandIn(int kind, int id) : mKind(kind), mId(id) {}
  ~TStandIn() override { ++gDeleted; }
  int GetObjectID() const override { return mKind; }
  int GetState() const override { return mState; }
  void SetState(int state) override { mState = state; }
  bool HitTest(const TPoint& p, const TDrawSpec&) override
  {
    return std::abs(p.x - this->mPosition.x) <= 10 && std::abs(p.y - this->mPosition.y) <= 10;
  }
  void TransferState(TGVStation* replacement) override
  {
    if (auto* other = dynamic_cast<TStandIn*>(replacement)) other->mState = mState;
  }
  int mKind, mId;
  int mState = 0;
};

class TStandInCook : public TStandIn<TGVCookBase>
{
public:
  TStandInCook() : TStandIn<TGVCookBase>(kObjCook, 0) {}
  void StartCough() override {}
  void StopCough() override {}
  void Upgrade() override { ++mUpgrades; }
  int mUpgrades = 0;
};

class TStandInMainSt : public TStandIn<TGVMainStBase>
{
public:
  // The side is kept apart from the id because left and right stations share the ids 201 and 202.
  TStandInMainSt(int id, bool left) : TStandIn<TGVMainStBase>(kObjMainSt, id), mLeft(left) {}
  void SetDenyOverCook(bool) override {}
  void SetDenyOverBurn(bool) override {}
  bool mLeft;
};

class TStandInFlame : public TStandIn<TGVSuperFlameBase>
{
public:
  TStandInFlame(const str& file, TGVMainStBase* first, TGVMainStBase* second)
    : TStandIn<TGVSuperFlameBase>(kObjSuperFlame, 0), mFile(file.c_str()), mFirst(first), mSecond(second)
  {
  }
  bool IsReady() const override { return true; }
  std::string mFile;
  TGVMainStBase* mFirst;
  TGVMainStBase* mSecond;
};

class TStandInRoom : public TGVGameObject
{
public:
  int GetObjectID() const override { return kObjRoom; }
  // Reached through the virtual call on the base object, which is how the level tells the room
  // about the second counter place.
  void UpgradeCenterSt() override { ++gCentreUpgrades; }
};

// Overrides only the creating calls. Fly texts and effects keep the behaviour of the base class,
// since no test here looks at them.
class TStandInContract : public TGVRoomContract
{
public:
  TGVGameObject* CreateRoom(int) override { return new TStandInRoom; }
  TGVCookBase* CreateCook() override { return new TStandInCook; }
  TGVStation* CreateTrashSt() override { return new TStandIn<TGVStation>(kObjTrashSt, 0); }
  TGVStation* CreateJukeBox() override { return new TStandIn<TGVStation>(kObjJukeBox, 0); }
  TGVStation* CreateCoffeeSt() override { return new TStandIn<TGVStation>(kObjCoffeeSt, 0); }
  TGVStation* CreateChiliSt(int level) override { return new TStandIn<TGVStation>(kObjChiliSt, level); }
  // The item code is dropped, since the tests here tell stations apart by kind and id alone.
  TGVStation* CreateItemSt(int id, int) override { return new TStandIn<TGVStation>(kObjItemSt, id); }
  TGVStation* CreateYoghurtSt(int id, int) override { return new TStandIn<TGVStation>(kObjYoghurtSt, id); }
  TGVStation* CreateSmoothiesSt(int id) override { return new TStandIn<TGVStation>(kObjSmoothiesSt, id); }
  TGVMainStBase* CreateMainSt(int id, bool left) override { return new TStandInMainSt(id, left); }
  TGVSuperFlameBase* CreateSuperFlame(const str& file, TGVMainStBase* first, TGVMainStBase* second) override
  {
    return new TStandInFlame(file, first, second);
  }
  TGVStation* CreateItemPlace(int id) override { return new TStandIn<TGVStation>(kObjItemPlace, id); }
};

// The level's endless game in a restaurant of stand-in stations.
class GVLevelEndlessTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    // The mode is set before a test makes its level, since it decides the lives and the goals that
    // the level starts with.
    Endless(TUserData::kEndlessEasy);
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TStandInContract));
    gDeleted = 0;
    gCentreUpgrades = 0;
    // A bare record: no equipment until a test gives some.
    for (int i = 0; i < TLevelData::kUpgradeCount; ++i) Record().*TLevelData::kFields[i].mField = 0;
    Element("<level1><places><place x=\"19\" y=\"24\" type=\"2\"/></places></level1>");
  }

  // An endless game of the mode in restaurant 1, as the map starts one.
  void Endless(int mode, unsigned level = 1)
  {
    // The restaurant follows from the level number: level 1 is in restaurant 1 and level 25 in
    // restaurant 3.
    User()->mGameMode = mode;
    User()->SetCurrLevelNum(level);
  }

  // The level element the next level is built from.
  void Element(const char* text)
  {
    // Replacing the document frees the nodes of an earlier call, so mLevelNode is stale until the
    // last line here sets it again. Call this before MakeLevel.
    mDoc.reset(new TXmlNode);
    mDoc->ParseString(text);
    mDoc->ResetChildren();
    str name;
    TXmlNode* node = nullptr;
    mDoc->GetNextChild(&name, &node);
    User()->mLevelNode = node;
  }

  // Fixed goal steps and speed-up from the goal start of 0.
  void Steps(const char* difficulty)
  {
    // Needs a level, so it runs after MakeLevel and replaces the goals read there. Its name hides
    // the fixture's Steps that takes a frame count, which therefore cannot be called plainly in
    // this class.
    mSteps.reset(new TXmlNode);
    mSteps->ParseString(difficulty);
    mSteps->ResetChildren();
    str name;
    TXmlNode* node = nullptr;
    mSteps->GetNextChild(&name, &node);
    // The goal starts at 0 so that the first step gives the whole first goal: 0 + 500 = 500.
    User()->mGoal = 0;
    User()->mEndlessSpeed = 1.0f;
    testing::internal::CaptureStderr();
    // The steps have to be read before the goal is set, since setting it takes its step from the
    // list just read. What both write to stderr is added to mLog.
    mLevel->ReadEndlessGoals(node);
    mLevel->SetEndlessGoal();
    mLog += testing::internal::GetCapturedStderr();
  }

  // The stations of the scene as kind:id, in scene order.
  std::vector<std::string> Stations(int kind)
  {
    std::vector<std::string> out;
    for (TGVGameObject* object : mLevel->GetObjects())
    {
      // The three casts below exclude one another, so an object adds at most one entry: the bare
      // id such as "201" for a plain station, the side and id such as "L201" for a main station,
      // or "flame".
      if (object->GetObjectID() != kind) continue;
      if (auto* st = dynamic_cast<TStandIn<TGVStation>*>(object)) out.push_back(std::to_string(st->mId));
      if (auto* st = dynamic_cast<TStandInMainSt*>(object))
        out.push_back(std::string(st->mLeft ? "L" : "R") + std::to_string(st->mId));
      if (dynamic_cast<TStandInFlame*>(object)) out.push_back("flame");
    }
    return out;
  }

  int Count(int kind)
  {
    return int(std::count_if(mLevel->GetObjects().begin(), mLevel->GetObjects().end(),
                             [kind](TGVGameObject* o) { return o->GetObjectID() == kind; }));
  }

  void Buy(int id)
  {
    // Captures stderr around the purchase so that its messages go to mLog and not to the test
    // output.
    testing::internal::CaptureStderr();
    mLevel->EndlessUpgrade(id);
    mLog += testing::internal::GetCapturedStderr();
  }

  std::unique_ptr<TXmlNode> mDoc;
  // Owns the node that ReadEndlessGoals was given and keeps it alive until the next Steps or the
  // end of the test.
  std::unique_ptr<TXmlNode> mSteps;
};

TEST_F(GVLevelEndlessTest, GoalsRiseByTheirStepsOnePerFrameAndTheLastRepeats)
{
  MakeLevel();
  Steps("<easy delay_speed_up=\"30\" koef_speed_up=\"0.1\" max_koef_speed=\"1.5\" dgoal_0=\"500\" dgoal_1=\"700\"/>");
  EXPECT_EQ(User()->GetLevelGoal(), 500u);
  EXPECT_EQ(User()->GetLevelExpert(), 1000u);
  // Cleared so that the counts below begin with the goals reached in this test.
  User()->mEndlessGoalsPending = 0;

  // Past two goals at once: counted in two successive frames.
  Record().levelscore = 1250;
  // The score of 1250 passes 500, so the goal becomes 500 + 700 = 1200. Only one goal is counted
  // although 1250 is past that one too.
  mLevel->Update(0.02f);
  EXPECT_EQ(User()->GetLevelGoal(), 1200u);
  EXPECT_EQ(User()->mEndlessGoalsPending, 1);
  // Now 1250 passes 1200 and the goal becomes 1900. The third frame changes nothing, because 1250
  // is below 1900.
  mLevel->Update(0.02f);
  EXPECT_EQ(User()->GetLevelGoal(), 1900u);
  EXPECT_EQ(User()->GetLevelExpert(), 3800u);
  EXPECT_EQ(User()->mEndlessGoalsPending, 2);
  mLevel->Update(0.02f);
  EXPECT_EQ(User()->GetLevelGoal(), 1900u);
  // A score equal to the goal counts as reached. The last step of 700 is used again, giving 2600,
  // and it stays in the list for the goals to come.
  Record().levelscore = 1900;
  mLevel->Update(0.02f);
  EXPECT_EQ(User()->GetLevelGoal(), 2600u);
  EXPECT_EQ(mLevel->GetEndlessGoals(), (std::list<int>{700}));
}

TEST_F(GVLevelEndlessTest, SpeedRisesAtItsIntervalUpToItsTop)
{
  MakeLevel();
  // The goal of 100000 is out of reach, so no new goal comes between the speed-ups.
  Steps("<easy delay_speed_up=\"30\" koef_speed_up=\"0.1\" max_koef_speed=\"1.5\" dgoal_0=\"100000\"/>");
  // At 29 seconds the speed is still 1.0, and the 30th brings 1.1. The timer then starts over,
  // since another 30 seconds give 1.2.
  for (int s = 0; s < 29; ++s) mLevel->Update(1.0f);
  EXPECT_FLOAT_EQ(User()->mEndlessSpeed, 1.0f);
  mLevel->Update(1.0f);
  EXPECT_NEAR(User()->mEndlessSpeed, 1.1f, 1e-5);
  for (int s = 0; s < 30; ++s) mLevel->Update(1.0f);
  EXPECT_NEAR(User()->mEndlessSpeed, 1.2f, 1e-5);
  // Ten minutes hold 20 intervals, which would lead from 1.2 to 3.2 without a top. The check in
  // each frame also rules out passing 1.5 for a moment and falling back.
  for (int s = 0; s < 600; ++s)
  {
    mLevel->Update(1.0f);
    ASSERT_LE(User()->mEndlessSpeed, 1.5f);
  }
  EXPECT_FLOAT_EQ(User()->mEndlessSpeed, 1.5f);
}

TEST_F(GVLevelEndlessTest, WithoutGoalStepsTheGoalStaysAndOneLineIsLogged)
{
  MakeLevel();
  // Drops what building the level logged, so that the count at the end covers only the reading of
  // the steps and the frames.
  mLog.clear();
  Steps("<easy delay_speed_up=\"30\" koef_speed_up=\"0.1\" max_koef_speed=\"1.5\"/>");
  EXPECT_EQ(User()->GetLevelGoal(), 0u);
  User()->mEndlessGoalsPending = 0;
  Record().levelscore = 300;
  for (int i = 0; i < 10; ++i) mLevel->Update(0.02f);
  // A goal of 0 is never "reached" frame after frame.
  EXPECT_EQ(User()->mEndlessGoalsPending, 0);
  EXPECT_EQ(User()->GetLevelGoal(), 0u);
  size_t lines = 0;
  // Each search starts one character after the last hit, so this counts how often the key is
  // named. One mention means that the ten frames did not repeat the message.
  for (size_t at = mLog.find("dgoal_0"); at != std::string::npos; at = mLog.find("dgoal_0", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << mLog;
}

TEST_F(GVLevelEndlessTest, EachDifficultyStartsFromItsFirstStepWithItsLives)
{
  for (int mode : {TUserData::kEndlessEasy, TUserData::kEndlessMedium, TUserData::kEndlessHard})
  {
    Endless(mode);
    Element("<level1/>");
    // Set to false first, so that finding it true afterwards proves that making the level asked
    // for a new offer.
    TGVEPanelUpgrade::mShuffleNeed = false;
    MakeLevel();
    TXmlNode* file = TResourceManager::GetInstance()->GetXml("config/levels/endless.xml");
    // Indexed by the mode itself: easy is 1, medium 2 and hard 3, so the first entry is a filler.
    const char* names[] = {"", "easy", "medium", "hard"};
    TXmlNode* node = file && file->GetChild("endless") ? file->GetChild("endless")->GetChild(names[mode]) : nullptr;
    ASSERT_NE(node, nullptr) << names[mode];
    // The goal equals the first step of the file, so each new game counts from 0 and not from the
    // goal of the game before. The expert mark is twice the goal.
    EXPECT_EQ(User()->GetLevelGoal(), unsigned(atoi(node->GetAttribute("dgoal_0").c_str()))) << names[mode];
    EXPECT_EQ(User()->GetLevelExpert(), 2 * User()->GetLevelGoal());
    EXPECT_GT(mLevel->GetSpeedUpKoef(), 0.0f);
    EXPECT_GT(mLevel->GetSpeedUpMax(), 1.0f);
    // Five lives for easy, four for medium and three for hard.
    EXPECT_EQ(Record().customerscanlose, 6 - mode);
    // A new game never takes over the offer of the one before.
    EXPECT_TRUE(TGVEPanelUpgrade::mShuffleNeed);
    EXPECT_FALSE(mLevel->Finished());
    Record().customerscanlose = 0;
    EXPECT_TRUE(mLevel->Finished());
  }
}

TEST_F(GVLevelEndlessTest, TheBestScoreIsKeptPerRestaurantAndDifficulty)
{
  Endless(TUserData::kEndlessMedium, 25);
  // The table is indexed by restaurant less one and mode less one, so restaurant 3 on medium is
  // [2][1]. Stopping here on a wrong restaurant keeps the checks below from reading another row.
  ASSERT_EQ(User()->mWorld, 3u);
  User()->GetPlayData().levelscore = 900;
  // Works from the user's data alone; no level has been made in this test.
  EXPECT_TRUE(TGVLevel::StoreEndlessBest());
  EXPECT_EQ(User()->mEndlessBest[2][1], 900);
  // Only a strictly greater score replaces it.
  EXPECT_FALSE(TGVLevel::StoreEndlessBest());
  User()->GetPlayData().levelscore = 400;
  EXPECT_FALSE(TGVLevel::StoreEndlessBest());
  EXPECT_EQ(User()->mEndlessBest[2][1], 900);
  // Same restaurant, other difficulty: 500 is stored although it is below the 900 of medium,
  // because each difficulty has its own cell.
  Endless(TUserData::kEndlessHard, 25);
  User()->GetPlayData().levelscore = 500;
  EXPECT_TRUE(TGVLevel::StoreEndlessBest());
  EXPECT_EQ(User()->mEndlessBest[2][2], 500);
  EXPECT_EQ(User()->mEndlessBest[2][1], 900);
  EXPECT_EQ(User()->mEndlessBest[2][0], 0);
  // A story game has no endless best.
  User()->mGameMode = TUserData::kStory;
  EXPECT_FALSE(TGVLevel::StoreEndlessBest());
}

TEST_F(GVLevelEndlessTest, AReplacedStationHandsOverItsStateAndTheWaitressFollows)
{
  Record().upgcoffee = 1;
  MakeLevel();
  auto* old = dynamic_cast<TStandIn<TGVStation>*>(mLevel->GetCoffeeSt());
  ASSERT_NE(old, nullptr);
  old->mState = 7;
  old->SetPosition(TVec2(300, 300));
  // Gives the waitress an errand to the station, so the purchase has to deal with a pointer she
  // holds.
  mLevel->GetVessa()->AddObject(old);
  // Two upgrades are owed, so the purchase shows that it uses up exactly one.
  User()->mEndlessGoalsPending = 2;
  // The pointer rests on the station that is about to go.
  MoveTo(300, 300);
  ASSERT_EQ(mLevel->GetHoverObject(), old);
  const int deleted = gDeleted;

  Buy(U::kUpgCoffeePowerUp);
  TGVStation* fresh = mLevel->GetCoffeeSt();
  ASSERT_NE(fresh, nullptr);
  // Comparing addresses works because the new station is made while the old one still exists to
  // hand over its state. From here on old is used only as an address and must not be followed.
  EXPECT_NE(fresh, static_cast<TGVStation*>(old));
  EXPECT_EQ(fresh->GetState(), 7);
  EXPECT_EQ(gDeleted, deleted + 1);
  EXPECT_EQ(Record().upgcoffee, 2);
  EXPECT_EQ(User()->mEndlessGoalsPending, 1);
  // A replacement is put at the end of the scene and does not take over the place of the old
  // station.
  EXPECT_EQ(mLevel->GetObjects().back(), fresh);
  EXPECT_EQ(Count(kObjCoffeeSt), 1);
  const auto& queue = mLevel->GetVessa()->GetQueue();
  EXPECT_EQ(std::count(queue.begin(), queue.end(), static_cast<TGVGameObject*>(old)), 0);
  // She may already have taken the errand from her queue as her target, so the new station is
  // accepted in either place.
  EXPECT_TRUE(mLevel->GetVessa()->GetTarget() == fresh ||
              std::count(queue.begin(), queue.end(), static_cast<TGVGameObject*>(fresh)) == 1);
  // The hover no longer names the deleted station; a click goes nowhere.
  EXPECT_EQ(mLevel->GetHoverObject(), nullptr);
  // No check follows: press and release at the old spot only have to return, with the hovered
  // station already deleted.
  mLevel->OnMouseDown(TPoint{300, 300});
  mLevel->OnMouseUp(TPoint{300, 300});
}

// One upgrade bought into a scene: the counters it sets up, and what the scene holds of
// the kind it works on afterwards.
struct sUpgradeCase
{
  // before holds the counters set on an otherwise empty record, and counters the values expected
  // after the purchase. after lists the stations of kind in the form that Stations() gives.
  int id;
  std::map<std::string, int> before;
  int kind;
  std::vector<std::string> after;
  std::map<std::string, int> counters;
};

// Finds a counter by its key, so the table can name fields as text. Entries without a key are
// skipped, and a name that matches none gives endlesschairs.
int& Counter(TLevelData& r, const std::string& name)
{
  for (const TLevelData::TField& f : TLevelData::kFields)
    if (f.mKey && name == f.mKey) return r.*f.mField;
  return r.endlesschairs;
}

TEST_F(GVLevelEndlessTest, EachUpgradeAddsOrReplacesItsStations)
{
  const sUpgradeCase cases[] = {
    {U::kUpgCoffee, {}, kObjCoffeeSt, {"0"}, {{"upgcoffee", 1}}},
    {U::kUpgCoffeePowerUp, {{"upgcoffee", 1}}, kObjCoffeeSt, {"0"}, {{"upgcoffee", 2}}},
    {U::kUpgSmoothieDouble, {{"upgsmoothie1", 1}}, kObjSmoothiesSt, {"201", "202"}, {{"upgsmoothie2", 1}}},
    {U::kUpgMCTwoPlaces, {}, kObjItemPlace, {"201", "202"}, {{"upgvegetplace", 1}}},
    {U::kUpgMLDouble, {{"upggarnishst1", 1}}, kObjMainSt, {"L201", "L202"}, {{"upggarnishst2", 1}}},
    {U::kUpgMLSpeedUp, {{"upggarnishst1", 1}, {"upggarnishst2", 1}}, kObjMainSt, {"L201", "L202"},
     {{"upggarnishst1", 2}, {"upggarnishst2", 2}}},
    {U::kUpgMRDouble, {{"upgmeatst1", 1}}, kObjMainSt, {"R201", "R202"}, {{"upgmeatst2", 1}}},
    {U::kUpgMRSpeedUp, {{"upgmeatst1", 1}, {"upgmeatst2", 1}}, kObjMainSt, {"R201", "R202"},
     {{"upgmeatst1", 2}, {"upgmeatst2", 2}}},
    {U::kUpgJukeBox, {}, kObjJukeBox, {"0"}, {{"upgjukebox", 1}}},
    {U::kUpgJukeBoxPowerUp, {{"upgjukebox", 1}}, kObjJukeBox, {"0"}, {{"upgjukebox", 2}}},
    {U::kUpgChili, {}, kObjChiliSt, {"1"}, {{"upgchili", 1}}},
    {U::kUpgChiliPowerUp, {{"upgchili", 1}}, kObjChiliSt, {"2"}, {{"upgchili", 2}}},
    {U::kUpgSuperFlameLeft, {{"upggarnishst1", 2}, {"upggarnishst2", 2}}, kObjSuperFlame, {"flame"},
     {{"upgflamesleft", 1}}},
    {U::kUpgSuperFlameRight, {{"upgmeatst1", 2}, {"upgmeatst2", 2}}, kObjSuperFlame, {"flame"},
     {{"upgflamesright", 1}}},
  };
  for (const sUpgradeCase& c : cases)
  {
    SCOPED_TRACE("upgrade " + std::to_string(c.id));
    // Each case starts from zeroed counters and a fresh level, so none depends on the purchases of
    // the case before.
    for (int i = 0; i < TLevelData::kUpgradeCount; ++i) Record().*TLevelData::kFields[i].mField = 0;
    for (const auto& kv : c.before) Counter(Record(), kv.first) = kv.second;
    MakeLevel();
    // The first of a kind carries work that the replacement keeps.
    for (TGVGameObject* o : mLevel->GetObjects())
      if (o->GetObjectID() == c.kind)
      {
        if (auto* st = dynamic_cast<TGVStation*>(o)) st->SetState(5);
        break;
      }
    // A replacement leaves the number of objects equal and an added station raises it. A lower
    // number would mean that something was lost from the scene.
    const size_t objects = mLevel->GetObjects().size();
    Buy(c.id);
    EXPECT_EQ(Stations(c.kind), c.after);
    for (const auto& kv : c.counters) EXPECT_EQ(Counter(Record(), kv.first), kv.second) << kv.first;
    EXPECT_GE(mLevel->GetObjects().size(), objects);
    // A case without earlier counters is left out, and so are the flames, which are new in both of
    // their cases and have no state to take over.
    if (!c.before.empty() && c.kind != kObjSuperFlame)
    {
      TGVGameObject* first = nullptr;
      // The state was given to the first of the kind, so the replacement also has to come before
      // the added second station in scene order.
      for (TGVGameObject* o : mLevel->GetObjects())
        if (o->GetObjectID() == c.kind && !first) first = o;
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(dynamic_cast<TGVStation*>(first)->GetState(), 5);
    }
  }
}

TEST_F(GVLevelEndlessTest, TwoPlacesFeedTheChefAndUpgradeTheRoom)
{
  MakeLevel();
  Buy(U::kUpgMCTwoPlaces);
  // The whole list is compared, so a link left over from the single place the level started with
  // would fail here.
  EXPECT_EQ(mLevel->GetCook()->mLinkedObjects,
            (std::list<TGVGameObject*>{mLevel->GetItemPlace1(), mLevel->GetItemPlace2()}));
  EXPECT_EQ(gCentreUpgrades, 1);
}

TEST_F(GVLevelEndlessTest, AFlameIsRebuiltOverTheStationsThatReplaceItsOwn)
{
  Record().upggarnishst1 = 1;
  Record().upggarnishst2 = 1;
  Record().upgflamesleft = 1;
  MakeLevel();
  // Speeding up replaces both left stations, while the flame was built with pointers to them. It
  // has to be made anew with the new pair, and the old flame has to leave the scene.
  Buy(U::kUpgMLSpeedUp);
  auto* flame = dynamic_cast<TStandInFlame*>(mLevel->GetSuperFlameLeft());
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->mFirst, mLevel->GetLeftSt1());
  EXPECT_EQ(flame->mSecond, mLevel->GetLeftSt2());
  EXPECT_EQ(flame->mFile, "config/1/o_super_flame_left.xml");
  EXPECT_EQ(Count(kObjSuperFlame), 1);
}

TEST_F(GVLevelEndlessTest, ChairsAddSeatsUpToThree)
{
  Element("<level1><places><place x=\"19\" y=\"24\" type=\"2\"/><place x=\"29\" y=\"24\" type=\"3\"/>"
          "<place x=\"40\" y=\"24\" type=\"4\"/></places>"
          "<extra_places><place1 x=\"40\" y=\"34\"/><place2 x=\"29\" y=\"34\"/></extra_places></level1>");
  MakeLevel();
  // The first two cells are those of place1 and place2 in the element. The third does not appear
  // there, so the level supplies it when the element has no more extra places.
  const std::vector<TPoint> cells = {{40, 34}, {29, 34}, {16, 29}};
  for (int chair = 1; chair <= 3; ++chair)
  {
    Buy(U::kUpgChair);
    EXPECT_EQ(Record().endlesschairs, chair);
    ASSERT_EQ(mLevel->GetPlaces().size(), size_t(3 + chair));
    TGVCustomerPlace* seat = mLevel->GetPlaces().back();
    // An added seat goes to the front of the scene, like the seats of the file, but to the back of
    // the three seat lists.
    EXPECT_EQ(mLevel->GetObjects().front(), seat);
    EXPECT_EQ(seat->GetColor(), 0);
    EXPECT_EQ(seat->GetControlPoint().x, cells[chair - 1].x);
    EXPECT_EQ(seat->GetControlPoint().y, cells[chair - 1].y);
    EXPECT_EQ(mLevel->GetVessa()->GetPlaces().back(), seat);
    EXPECT_EQ(TPlaceHolder::mInstance->GetPlaces().back(), seat);
  }
  // A fourth chair changes neither the counter nor the seats: three from the file and three added
  // stay six.
  Buy(U::kUpgChair);
  EXPECT_EQ(Record().endlesschairs, 3);
  EXPECT_EQ(mLevel->GetPlaces().size(), 6u);
}

TEST_F(GVLevelEndlessTest, UpgradesAtTheirTopAndDecorationsChangeOnlyTheCounts)
{
  Record().upgvessa = 2;
  MakeLevel();
  const size_t objects = mLevel->GetObjects().size();
  // Besides upgrades without stations the list has the empty offer and two ids outside the range,
  // -4 and 99, which have to be taken without harm to the record.
  for (int id : {U::kUpgVessaSpeedUp, U::kUpgCounters, U::kUpgInterior01, U::kUpgFloor, U::kUpgWall,
                 U::kUpgInterior02, U::kUpgInterior03, U::kUpgNone, -4, 99})
  {
    // A copy taken before each purchase, so that all counters can be compared and not only the one
    // the upgrade names.
    TLevelData before = Record();
    User()->mEndlessGoalsPending = 1;
    Buy(id);
    // The owed upgrade is used up even when the purchase changes nothing, so the round can go on.
    EXPECT_EQ(User()->mEndlessGoalsPending, 0) << id;
    for (int i = 0; i < TLevelData::kUpgradeCount; ++i)
      EXPECT_EQ(Record().*TLevelData::kFields[i].mField, before.*TLevelData::kFields[i].mField) << id;
    EXPECT_EQ(mLevel->GetObjects().size(), objects) << id;
  }
  // Never below zero.
  Buy(U::kUpgFloor);
  EXPECT_EQ(User()->mEndlessGoalsPending, 0);
}

TEST_F(GVLevelEndlessTest, TheOfferNamesOnlyUpgradesThatFitTheStationsPresent)
{
  // Left station, no right one, no coffee, no smoothie: nothing of those is offered,
  // whatever the counters say.
  Record().upggarnishst1 = 1;
  // The waitress is one step below her top and is still offered. The counter upgquenby is at 2,
  // and its speed-up is missing from the offer.
  Record().upgvessa = 1;
  Record().upgquenby = 2;
  MakeLevel();
  EXPECT_EQ(TGVEPanelUpgrade::Candidates(Record(), mLevel),
            (std::vector<int>{U::kUpgChair, U::kUpgJukeBox, U::kUpgChili, U::kUpgVessaSpeedUp, U::kUpgCoffee,
                              U::kUpgMCTwoPlaces, U::kUpgMLDouble}));
  // By the counters alone the missing stations would be offered.
  const std::vector<int> loose = TGVEPanelUpgrade::Candidates(Record(), nullptr);
  for (int id : {U::kUpgSmoothieDouble, U::kUpgMRDouble}) EXPECT_NE(std::find(loose.begin(), loose.end(), id), loose.end());
  // The first list has seven entries, and the call without a level in between has not changed this
  // number.
  EXPECT_EQ(User()->mEndlessUpgradesOpen, 7);

  // Two left stations, both sped up, are what the left flame needs. The speed-up itself is then at
  // its top and leaves the list.
  Buy(U::kUpgMLDouble);
  Buy(U::kUpgMLSpeedUp);
  std::vector<int> now = TGVEPanelUpgrade::Candidates(Record(), mLevel);
  EXPECT_NE(std::find(now.begin(), now.end(), U::kUpgSuperFlameLeft), now.end());
  EXPECT_EQ(std::find(now.begin(), now.end(), U::kUpgMLSpeedUp), now.end());
  EXPECT_EQ(User()->mEndlessUpgradesOpen, int(now.size()));
}

TEST_F(GVLevelEndlessTest, EndlessGuestsTakeEverySeatColourAlike)
{
  // Every entry of the file has colour 0 and colour 5; the draw gives the guests all six
  // seat colours about equally, whatever the file said.
  std::string line = "<level1><places><place x=\"19\" y=\"24\" type=\"2\"/></places><line1>";
  for (int i = 1; i <= 8; ++i)
    line += "<customer" + std::to_string(i) + " type=\"0\" color=\"" + std::to_string(i % 2 ? 0 : 5) +
            "\" count=\"1\" time=\"0\" abs_time=\"" + std::to_string(i) + "\" order_1=\"1\"/>";
  line += "</line1></level1>";
  Element(line.c_str());
  // Seven cells so that a colour from 1 to 6 can be used as the index; cell 0 stays empty.
  int counts[7] = {0, 0, 0, 0, 0, 0, 0};
  int guests = 0;
  // One game brings only a few guests, so sixty are added up before the shares are judged.
  for (int game = 0; game < 60; ++game)
  {
    MakeLevel();
    mLevel->ForceNextCustomer(3);
    for (TGVCustomerGroup* party : mLevel->GetQueue()->GetSlots())
      if (party)
        for (TGVCustomer* c : party->GetCustomers())
        {
          ASSERT_GE(c->GetColor(), 1);
          ASSERT_LE(c->GetColor(), 6);
          ++counts[c->GetColor()];
          ++guests;
        }
  }
  ASSERT_GE(guests, 150);
  for (int colour = 1; colour <= 6; ++colour)
  {
    // An even draw gives each colour a sixth of the guests. The limits are half and twice that
    // share: with 150 guests about 25 are expected and 13 to 49 are accepted.
    EXPECT_GT(counts[colour], guests / 12) << "colour " << colour;
    EXPECT_LT(counts[colour], guests / 3) << "colour " << colour;
  }
}

TEST(GVEPanelUpgradeOffer, ChairFirstWhileChairsRemainAndSmallListsInOrder)
{
  typedef TGVEPanelUpgrade P;
  const std::vector<int> many = {U::kUpgChair, U::kUpgJukeBox, U::kUpgChili, U::kUpgVessaSpeedUp, U::kUpgCoffee};
  for (unsigned seed = 1; seed <= 40; ++seed)
  {
    TRandom random;
    random.Seed(seed);
    // With fewer than three chairs bought the chair has to come first, whatever the seed. The
    // other two offers are drawn from the rest and differ from each other.
    for (int chairs = 0; chairs <= 2; ++chairs)
    {
      P::DrawOffer(many, chairs, random);
      EXPECT_EQ(P::mUpgrades[0], U::kUpgChair);
      EXPECT_NE(P::mUpgrades[1], P::mUpgrades[2]);
      EXPECT_NE(P::mUpgrades[1], U::kUpgChair);
    }
  }
  // Without chairs to come the first offer is drawn like the others.
  const std::vector<int> noChair = {U::kUpgJukeBox, U::kUpgChili, U::kUpgVessaSpeedUp, U::kUpgCoffee, U::kUpgMLDouble};
  std::set<int> firsts;
  for (unsigned seed = 1; seed <= 40; ++seed)
  {
    TRandom random;
    random.Seed(seed);
    // Three chairs are bought, so the first offer is drawn too. The three still have to differ for
    // each seed.
    P::DrawOffer(noChair, 3, random);
    firsts.insert(P::mUpgrades[0]);
    std::set<int> distinct(P::mUpgrades, P::mUpgrades + 3);
    EXPECT_EQ(distinct.size(), 3u);
  }
  // More than two different first offers in forty seeds: the first place is really drawn and not
  // taken from the head of the list.
  EXPECT_GT(firsts.size(), 2u);

  // No seed is needed: lists shorter than three are taken over in their order, and the places left
  // are filled with kUpgNone.
  TRandom random;
  P::DrawOffer({U::kUpgChili, U::kUpgCoffee}, 3, random);
  EXPECT_EQ(std::vector<int>(P::mUpgrades, P::mUpgrades + 3), (std::vector<int>{U::kUpgChili, U::kUpgCoffee, U::kUpgNone}));
  P::DrawOffer({}, 0, random);
  EXPECT_EQ(std::vector<int>(P::mUpgrades, P::mUpgrades + 3), (std::vector<int>{U::kUpgNone, U::kUpgNone, U::kUpgNone}));
}

TEST(GVEPanelUpgradeOffer, DescriptionKeysFollowTheRestaurant)
{
  typedef TGVEPanelUpgrade P;
  EXPECT_STREQ(P::DescriptionKey(U::kUpgQuenbySpeedUp, 1).c_str(), "quenby_speed_up");
  EXPECT_STREQ(P::DescriptionKey(U::kUpgQuenbySpeedUp, 5).c_str(), "pello_speed_up");
  // This key takes the restaurant number without an underscore, while ml_double_3 below has one.
  // The keys have to match letter for letter, so the difference must be kept.
  EXPECT_STREQ(P::DescriptionKey(U::kUpgMCTwoPlaces, 5).c_str(), "mc_two_places5");
  EXPECT_STREQ(P::DescriptionKey(U::kUpgMLDouble, 3).c_str(), "ml_double_3");
  EXPECT_STREQ(P::DescriptionKey(U::kUpgSuperFlameRight, 2).c_str(), "mr_super_flame_2");
  // Decorations, the empty offer and unknown ids have no description, which shows as an empty key.
  for (int id : {U::kUpgCounters, U::kUpgFloor, U::kUpgNone, -1}) EXPECT_EQ(P::DescriptionKey(id, 1).length(), 0u);
}

// An idle player: nobody is seated or served, so the line loses its guests until the
// game's lives are out, sooner the harder the game.
class GVLevelEndlessIdleTest : public TLevelFixture
{
};

TEST_F(GVLevelEndlessIdleTest, AnIdleGameEndsWhenItsLivesAreOut)
{
  Start();
  // Holds the length of the game before, so the modes have to run from easy to hard for the
  // comparison below to mean anything.
  float previous = 0;
  for (int mode : {TUserData::kEndlessEasy, TUserData::kEndlessMedium, TUserData::kEndlessHard})
  {
    SCOPED_TRACE(mode);
    User()->mGameMode = mode;
    User()->SetCurrLevelNum(1);
    MakeLevel();
    ASSERT_EQ(Record().customerscanlose, 6 - mode);
    float played = 0;
    // Half an hour of game time. It only keeps a game that does not end from looping for ever, and
    // the check after the loop then fails with the time played.
    const float limit = 1800;
    while (!mLevel->Finished() && played < limit)
    {
      Step(100);
      played += 0.1f;
    }
    ASSERT_TRUE(mLevel->Finished()) << "after " << played << " s";
    EXPECT_GT(User()->mEndlessSpeed, 1.0f);
    EXPECT_EQ(Record().customerscanlose, 0);
    EXPECT_EQ(Record().levelscore, 0);
    // The first game has nothing to be compared with. After it a harder game may last at most one
    // second longer than the easier one before it.
    if (previous > 0)
    {
      EXPECT_LE(played, previous + 1.0f);
    }
    previous = played;
    // The idle score of 0 is not greater than the stored 0, so nothing is recorded.
    EXPECT_FALSE(TGVLevel::StoreEndlessBest());
    EXPECT_EQ(User()->mEndlessBest[0][mode - 1], 0);
  }
}

// A player who earns each goal and takes an upgrade from every offer, in each restaurant's
// real kitchen, until the lives are out: every upgrade lands in the scene it names and the
// scene's named stations stay in its list.
TEST_F(GVLevelEndlessIdleTest, EveryRoundsUpgradeLandsInTheRealKitchen)
{
  Start();
  // The first level of each restaurant, ten levels apart.
  for (unsigned level : {1u, 11u, 21u, 31u, 41u})
  {
    SCOPED_TRACE("level " + std::to_string(level));
    User()->mGameMode = TUserData::kEndlessHard;
    User()->SetCurrLevelNum(level);
    MakeLevel();
    TRandom random;
    // A fixed seed for each restaurant, so that a failing run draws the same offers again.
    random.Seed(level);
    int taken = 0;
    float played = 0;
    // A null pointer passes, since a kitchen may lack a station. Any other pointer has to be found
    // in the scene list, which shows up a named station that was deleted or not added.
    auto inScene = [&](TGVGameObject* o) {
      return !o || std::find(mLevel->GetObjects().begin(), mLevel->GetObjects().end(), o) != mLevel->GetObjects().end();
    };
    while (!mLevel->Finished() && played < 900)
    {
      Step(100);
      played += 0.1f;
      // The player earns a goal every 15 seconds.
      if (int(played * 10) % 150 == 0) Record().levelscore = int(User()->GetLevelGoal());
      if (User()->mEndlessGoalsPending > 0 && User()->mEndlessUpgradesOpen > 0)
      {
        // The offer is drawn anew from the stations and counters of this moment, so what was
        // bought a round ago is taken into account.
        TGVEPanelUpgrade::DrawOffer(TGVEPanelUpgrade::Candidates(Record(), mLevel), Record().endlesschairs, random);
        // Takes the first and the second offer in turn. The first is the chair while chairs
        // remain, so purchases one, three and five are the three chairs, which is why five
        // purchases are enough for the chair check below.
        const int id = TGVEPanelUpgrade::mUpgrades[taken % 2];
        ASSERT_NE(id, U::kUpgNone);
        // The pointer rests where the last station stood.
        MoveTo(int(mLevel->GetObjects().back()->GetPosition().x), int(mLevel->GetObjects().back()->GetPosition().y));
        mLevel->EndlessUpgrade(id);
        ++taken;
        ASSERT_TRUE(inScene(mLevel->GetHoverObject()));
        // The getters return different pointer types, so each is cast to the common base to fit
        // into one list.
        for (TGVGameObject* o : {(TGVGameObject*)mLevel->GetCoffeeSt(), (TGVGameObject*)mLevel->GetJukeBox(),
                                 (TGVGameObject*)mLevel->GetChiliSt(), (TGVGameObject*)mLevel->GetItemPlace1(),
                                 (TGVGameObject*)mLevel->GetItemPlace2(), (TGVGameObject*)mLevel->GetLeftSt1(),
                                 (TGVGameObject*)mLevel->GetLeftSt2(), (TGVGameObject*)mLevel->GetRightSt1(),
                                 (TGVGameObject*)mLevel->GetRightSt2(), (TGVGameObject*)mLevel->GetSuperFlameLeft(),
                                 (TGVGameObject*)mLevel->GetSuperFlameRight(), (TGVGameObject*)mLevel->GetSmoothiesSt1(),
                                 (TGVGameObject*)mLevel->GetSmoothiesSt2()})
          ASSERT_TRUE(inScene(o)) << "after upgrade " << id;
      }
    }
    EXPECT_TRUE(mLevel->Finished()) << "after " << played << " s";
    EXPECT_GE(taken, 5);
    EXPECT_EQ(Record().endlesschairs, 3);
    // The three chairs bought bring the restaurant to six seats.
    EXPECT_EQ(mLevel->GetPlaces().size(), 6u);
  }
}

}  // namespace
