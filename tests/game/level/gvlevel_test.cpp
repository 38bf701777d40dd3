// The level: the scene it builds from the record and the level element (through a room
// contract of stand-in stations), the upgrades a level brings, seats, the frame's clock,
// notices, cough and jukebox, the end of a story level, and the mouse road.
#include "level/gvlevel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "foundation/bezierfunctionset.h"
#include "foundation/bezierfunctionunion.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvvessa.h"
#include "level/placeholder.h"

namespace {

using leveltest::TLevelFixture;

// What the stand-in contract made and deleted, in order.
std::vector<std::string> gMade;
int gDeleted = 0;

// Gives the one text form shared by the construction log and the scene list, so both can be
// compared as plain strings: kind 20, id 101 and code 0 become "20:101:0".
std::string Describe(int kind, int id, int code)
{
  return std::to_string(kind) + ":" + std::to_string(id) + ":" + std::to_string(code);
}

// A station of any kind: hit inside a 20-pixel square around its position, offering a
// set item, acting on a hand-over when told to.
template <class TBase>
class TStandIn : public TBase
{
public:
  TStandIn(int kind, int id, int code) : mKind(kind), mId(id), mCode(code)
  {
    // Logged in the constructor, so gMade keeps the order in which the level asked for its
    // stations, whatever place they later take in the scene.
    gMade.push_back(Describe(kind, id, code));
  }
  ~TStandIn() override { ++gDeleted; }
  int GetObjectID() const override { return mKind; }
  int GetState() const override { return mState; }
  void SetState(int state) override { mState = state; }
  bool HitTest(const TPoint& p, const TDrawSpec&) override
  {
    // mHittable starts false, so the pointer passes through a station until a test switches it on.
    // The bounds are inclusive: at position (600, 100) an x from 590 to 610 hits. The this-> is
    // needed because mPosition belongs to a base that depends on the template argument.
    return mHittable && std::abs(p.x - this->mPosition.x) <= 10 && std::abs(p.y - this->mPosition.y) <= 10;
  }
  // A trial call, with test true, leaves the counter alone, so mAquired counts real hand-overs
  // only. The answer is mActs either way, and neither item is changed.
  bool AquireItem(sItemInfo&, sItemInfo&, bool test) override
  {
    if (!test) ++mAquired;
    return mActs;
  }
  // Hands out the offer without giving it up: the station keeps it until SetItem receives an empty
  // item.
  sItemInfo GetItem() override { return mOffer; }
  // An empty item clears the offer, as when a taker has emptied the station. A filled item is
  // accepted but not stored, so GetItem goes on returning the old offer.
  bool SetItem(sItemInfo item) override
  {
    if (item.IsEmpty()) mOffer = sItemInfo::Empty();
    return true;
  }

  int mKind, mId, mCode;
  int mState = 0;
  bool mHittable = false;
  bool mActs = false;
  int mAquired = 0;
  sItemInfo mOffer = sItemInfo::Empty();
};

class TStandInCook : public TStandIn<TGVCookBase>
{
public:
  TStandInCook() : TStandIn<TGVCookBase>(kObjCook, 0, 0) {}
  void StartCough() override { mCoughing = true; }
  void StopCough() override { mCoughing = false; }
  void Upgrade() override {}
  bool mCoughing = false;
};

class TStandInMainSt : public TStandIn<TGVMainStBase>
{
public:
  // The side travels in the code field, 1 for left and 0 for right, so the first of two left
  // stations prints as 19:201:1.
  TStandInMainSt(int id, bool left) : TStandIn<TGVMainStBase>(kObjMainSt, id, left ? 1 : 0) {}
  void SetDenyOverCook(bool) override {}
  void SetDenyOverBurn(bool) override {}
};

class TStandInFlame : public TStandIn<TGVSuperFlameBase>
{
public:
  TStandInFlame(const str& file, TGVMainStBase* first, TGVMainStBase* second)
    : TStandIn<TGVSuperFlameBase>(kObjSuperFlame, 0, 0), mFile(file.c_str()), mFirst(first), mSecond(second)
  {
  }
  bool IsReady() const override { return true; }
  std::string mFile;
  TGVMainStBase* mFirst;
  TGVMainStBase* mSecond;
};

// Not a TStandIn, so it logs itself, with the world in the id field, and counts its own deletion.
// Scene() lists it by its bare kind.
class TStandInRoom : public TGVGameObject
{
public:
  explicit TStandInRoom(int world) { gMade.push_back(Describe(kObjRoom, world, 0)); }
  ~TStandInRoom() override { ++gDeleted; }
  int GetObjectID() const override { return kObjRoom; }
};

class TStandInContract : public TGVRoomContract
{
public:
  TGVGameObject* CreateRoom(int world) override { return new TStandInRoom(world); }
  TGVCookBase* CreateCook() override { return new TStandInCook; }
  TGVStation* CreateTrashSt() override { return new TStandIn<TGVStation>(kObjTrashSt, 0, 0); }
  TGVStation* CreateJukeBox() override { return new TStandIn<TGVStation>(kObjJukeBox, 0, 0); }
  TGVStation* CreateCoffeeSt() override { return new TStandIn<TGVStation>(kObjCoffeeSt, 0, 0); }
  // The upgrade level goes into the id field, so a chili station at level 2 prints as 21:2:0.
  TGVStation* CreateChiliSt(int level) override { return new TStandIn<TGVStation>(kObjChiliSt, level, 0); }
  TGVStation* CreateItemSt(int id, int code) override { return new TStandIn<TGVStation>(kObjItemSt, id, code); }
  TGVStation* CreateYoghurtSt(int id, int code) override
  {
    return new TStandIn<TGVStation>(kObjYoghurtSt, id, code);
  }
  TGVStation* CreateSmoothiesSt(int id) override { return new TStandIn<TGVStation>(kObjSmoothiesSt, id, 0); }
  TGVMainStBase* CreateMainSt(int id, bool left) override { return new TStandInMainSt(id, left); }
  TGVSuperFlameBase* CreateSuperFlame(const str& file, TGVMainStBase* first, TGVMainStBase* second) override
  {
    return new TStandInFlame(file, first, second);
  }
  TGVStation* CreateItemPlace(int id) override { return new TStandIn<TGVStation>(kObjItemPlace, id, 0); }
  // Makes no object; it notes layer, text and curve, joined by spaces, and drops the positions. A
  // test that needs an effect to be still running sets mBlocking instead.
  void CreateFlyText(int layer, const str& text, const TVec2&, const str& curve, const TVec2&) override
  {
    mFlies.push_back(std::to_string(layer) + " " + text.c_str() + " " + curve.c_str());
  }
  int CountBlockingEffects() const override { return mBlocking; }
  void DestroyEffects() override { ++mDestroyed; }

  std::vector<std::string> mFlies;
  int mBlocking = 0;
  int mDestroyed = 0;
};

class GVLevelTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    // Cleared after Start, so that log and counter hold only what the test's own level makes and
    // deletes.
    gMade.clear();
    gDeleted = 0;
    mContract = new TStandInContract;
    // Ownership passes to the installed contract. mContract remains as a plain pointer for reading
    // its records and is good only while this contract stays installed.
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(mContract));
    // A bare record: no equipment until a test gives some.
    for (int i = 0; i < TLevelData::kUpgradeCount; ++i) Record().*TLevelData::kFields[i].mField = 0;
    Element("<level1/>");
  }

  // The level element the next level is built from.
  void Element(const char* text)
  {
    // The user receives a pointer into this document, so mDoc has to live as long as a level may
    // read the element. The level element is the document's first child, and the rewind makes
    // GetNextChild start there.
    mDoc.reset(new TXmlNode);
    mDoc->ParseString(text);
    mDoc->ResetChildren();
    str name;
    TXmlNode* node = nullptr;
    mDoc->GetNextChild(&name, &node);
    User()->mLevelNode = node;
  }

  // The scene as kind:id:code, or the kind alone for the level's own objects.
  std::vector<std::string> Scene()
  {
    std::vector<std::string> out;
    for (TGVGameObject* object : mLevel->GetObjects())
    {
      // The two casts do not overlap: a main station derives from TStandIn<TGVMainStBase>, which
      // is a different class from TStandIn<TGVStation>. Room, chef and flames match neither and
      // fall through to the bare kind.
      if (auto* st = dynamic_cast<TStandIn<TGVStation>*>(object))
        out.push_back(Describe(st->mKind, st->mId, st->mCode));
      else if (auto* main = dynamic_cast<TStandInMainSt*>(object))
        out.push_back(Describe(main->mKind, main->mId, main->mCode));
      else
        out.push_back(std::to_string(object->GetObjectID()));
    }
    return out;
  }

  template <class T>
  T* Find(int kind, int n = 0)
  {
    // Returns the n-th object of the kind, counted from 0 in scene order. The decrement runs only
    // for a matching kind: with n = 1 the first flame lowers n to 0 and the second is returned.
    // The result is null when there are too few, or when the object is not a T.
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kind && n-- == 0) return dynamic_cast<T*>(object);
    return nullptr;
  }

  TStandInContract* mContract = nullptr;
  std::unique_ptr<TXmlNode> mDoc;
};

TEST_F(GVLevelTest, BareSceneInOrder)
{
  MakeLevel();
  // With no equipment there remain the room, the waitress, the chef, the trash station (17), the
  // single counter place (20) and the queue, which comes last.
  EXPECT_EQ(Scene(), (std::vector<std::string>{"5", "9", "10", "17:0:0", "20:101:0", "1"}));
  EXPECT_EQ(gMade.front(), Describe(kObjRoom, 1, 0));
  EXPECT_NE(mLevel->GetVessa(), nullptr);
  EXPECT_NE(mLevel->GetQueue(), nullptr);
  EXPECT_EQ(mLevel->GetQueue(), mLevel->GetObjects().back());
  // The chef fills the one counter place.
  ASSERT_EQ(mLevel->GetCook()->mLinkedObjects.size(), 1u);
  EXPECT_EQ(mLevel->GetCook()->mLinkedObjects.front(), mLevel->GetItemPlace1());
  EXPECT_EQ(Record().levelscore, 0);
}

TEST_F(GVLevelTest, FullEquipmentInOrderWithStationIds)
{
  // Some pairs are half filled here: smoothie, right main station and meat product have only their
  // second slot, which shows the id a lone second station gets.
  TLevelData& r = Record();
  r.upgjukebox = r.upgcoffee = 1;
  r.upgchili = 2;
  r.upgdonut = r.upgdessert = 1;
  r.upgyoghurt1 = r.upgyoghurt2 = 1;
  r.upgsmoothie2 = 1;
  r.upggarnishst1 = r.upggarnishst2 = 1;
  r.upgmeatst2 = 1;
  r.upgflamesleft = r.upgflamesright = 1;
  r.upgvegetplace = 1;
  r.upgfruit1 = r.upgfruit2 = 1;
  r.upgvegetprod1 = r.upgvegetprod2 = 1;
  r.upggarnishprod1 = r.upggarnishprod2 = r.upggarnishprod3 = 1;
  r.upgmeatprod2 = 1;
  r.upgsouse1 = r.upgsouse2 = 1;
  MakeLevel();
  // The hundreds of an id tell how many of the group are present and the units tell the slot. Two
  // yoghurt stations are 201 and 202, three garnish products are 301 to 303, and a smoothie
  // station alone in the second slot is 102. Kinds without slots print id 0.
  const std::vector<std::string> expected = {
    "5",        "9",          "10",         "17:0:0",    "22:0:0",    "14:0:0",    "21:2:0",     "18:0:3",
    "18:0:9",   "16:201:4",   "16:202:5",   "15:102:0",  "19:201:1",  "19:202:1",  "23",         "19:102:0",
    "23",       "20:201:0",   "20:202:0",   "18:201:24", "18:202:25", "18:201:10", "18:202:11",  "18:301:12",
    "18:302:13", "18:303:14", "18:102:16",  "18:201:100000", "18:202:200000", "1"};
  EXPECT_EQ(Scene(), expected);

  // The flames are given their side's stations and the restaurant's file.
  auto* left = Find<TStandInFlame>(kObjSuperFlame, 0);
  auto* right = Find<TStandInFlame>(kObjSuperFlame, 1);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->mFile, "config/1/o_super_flame_left.xml");
  EXPECT_EQ(left->mFirst, mLevel->GetLeftSt1());
  EXPECT_EQ(left->mSecond, mLevel->GetLeftSt2());
  EXPECT_EQ(right->mFile, "config/1/o_super_flame_right.xml");
  // Only the second right station was bought, so the flame's first slot is empty.
  EXPECT_EQ(right->mFirst, nullptr);
  EXPECT_EQ(right->mSecond, mLevel->GetRightSt2());
  // The chef works both places; each centre dispenser knows the chef.
  EXPECT_EQ(mLevel->GetCook()->mLinkedObjects,
            (std::list<TGVGameObject*>{mLevel->GetItemPlace1(), mLevel->GetItemPlace2()}));
  for (int n = 0; n < 2; ++n)
  {
    // Indices 4 and 5 among the item stations are the entries 18:201:10 and 18:202:11 of the list
    // above; four other item stations stand before them.
    TGVGameObject* centre = Find<TGVGameObject>(kObjItemSt, 4 + n);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->mLinkedObjects, (std::list<TGVGameObject*>{mLevel->GetCook()}));
  }
}

TEST_F(GVLevelTest, ALevelAddsEquipmentButNeverTakesAny)
{
  Record().upgcoffee = 2;
  Record().upgjukebox = 1;
  // A counter that is already set keeps its value, whether the element asks for less (coffee 2
  // against 1) or more (jukebox 1 against 3). The -1 leaves chili at 0. The attribute names differ
  // from the fields: is_mr_prod1 sets upgmeatprod1 and is_main_left_st1 sets upggarnishst1.
  Element("<level1 is_coffee=\"1\" is_jukebox=\"3\" is_chili=\"-1\" is_dessert=\"1\" is_mr_prod1=\"1\" "
          "is_snack_top2=\"1\" is_main_left_st1=\"2\"/>");
  MakeLevel();
  EXPECT_EQ(Record().upgcoffee, 2);
  EXPECT_EQ(Record().upgjukebox, 1);
  EXPECT_EQ(Record().upgchili, 0);
  EXPECT_EQ(Record().upgdessert, 1);
  EXPECT_EQ(Record().upgmeatprod1, 1);
  EXPECT_EQ(Record().upggarnishst1, 2);
  // Only the second of the pair: id 102 with its own item.
  EXPECT_EQ(Find<TStandIn<TGVStation>>(kObjYoghurtSt)->mId, 102);
  EXPECT_EQ(Find<TStandIn<TGVStation>>(kObjYoghurtSt)->mCode, 5);
}

TEST_F(GVLevelTest, SeatsComeFirstLastOfTheFileFirst)
{
  Element("<level1><places><p x=\"10\" y=\"20\" type=\"1\"/><p x=\"11\" y=\"21\" type=\"2\"/>"
          "<p x=\"12\" y=\"22\" type=\"8\"/><p x=\"13\" y=\"23\" type=\"7\"/></places></level1>");
  MakeLevel();
  ASSERT_EQ(mLevel->GetPlaces().size(), 4u);
  std::vector<int> colours, xs;
  for (TGVCustomerPlace* seat : mLevel->GetPlaces())
  {
    colours.push_back(seat->GetColor());
    xs.push_back(seat->GetControlPoint().x);
  }
  // The colour is the type less one for types 1, 2 and 7, giving 0, 1 and 6. Type 8 gives 0, not
  // 7.
  EXPECT_EQ(colours, (std::vector<int>{0, 1, 0, 6}));
  EXPECT_EQ(xs, (std::vector<int>{10, 11, 12, 13}));
  auto it = mLevel->GetObjects().begin();
  // The seat list keeps file order while the scene holds the seats reversed, so the front of the
  // scene is the back of the list.
  EXPECT_EQ(*it, mLevel->GetPlaces().back());
  // Four seats on top of the six objects of the bare scene.
  EXPECT_EQ(mLevel->GetObjects().size(), 4u + 6u);
  // Known to the waitress, the queue and the seat order, in file order.
  EXPECT_EQ(mLevel->GetVessa()->GetPlaces(), mLevel->GetPlaces());
  ASSERT_NE(TPlaceHolder::mInstance, nullptr);
  EXPECT_EQ(TPlaceHolder::mInstance->GetPlaces(),
            std::vector<TGVCustomerPlace*>(mLevel->GetPlaces().begin(), mLevel->GetPlaces().end()));
}

TEST_F(GVLevelTest, ALevelWithoutAnElementIsStillPlayable)
{
  // Takes back the element that SetUp supplied, so the level is built from a null node. It has to
  // log this and still run its frames.
  User()->mLevelNode = nullptr;
  MakeLevel();
  EXPECT_TRUE(mLevel->GetPlaces().empty());
  EXPECT_NE(mLog.find("has no element"), std::string::npos) << mLog;
  Steps(3);
}

TEST_F(GVLevelTest, WithoutAContractTheLevelHasNoStations)
{
  TGVRoomContract::Install(nullptr);
  MakeLevel();
  // What is left is what the level makes itself: the waitress and the queue. Chef, counter place
  // and trash station come from the contract, so the frames that follow run without them.
  EXPECT_EQ(Scene(), (std::vector<std::string>{"9", "1"}));
  EXPECT_NE(mLog.find("no room contract"), std::string::npos) << mLog;
  Steps(3);
}

TEST_F(GVLevelTest, TheClockRunsDownToZeroUnlessHeld)
{
  User()->mTimeLeft = 0.05f;
  MakeLevel();
  mLevel->Update(0.02f);
  EXPECT_FLOAT_EQ(User()->mTimeLeft, 0.03f);
  mLevel->mStopClock = true;
  mLevel->Update(0.02f);
  EXPECT_FLOAT_EQ(User()->mTimeLeft, 0.03f);
  mLevel->mStopClock = false;
  // From 0.03 the first frame leaves 0.01 and the second would leave -0.01. The check after them
  // is exact, so the clock has to stop at zero itself.
  mLevel->Update(0.02f);
  mLevel->Update(0.02f);
  EXPECT_EQ(User()->mTimeLeft, 0.0f);
}

TEST_F(GVLevelTest, ScoringPastBothShowsOnlyTheExpertNotice)
{
  User()->mGoal = 100;
  User()->mExpert = 200;
  MakeLevel();
  ClearSounds();
  Record().levelscore = 250;
  mLevel->Update(0.02f);
  EXPECT_TRUE(mLevel->GoalReached());
  EXPECT_TRUE(mLevel->ExpertReached());
  // A score of 250 passes both 100 and 200 in one frame. One text, on layer 1000, has to stand for
  // both although both flags are set.
  ASSERT_EQ(mContract->mFlies.size(), 1u);
  EXPECT_NE(mContract->mFlies[0].find("1000 "), std::string::npos);
  EXPECT_NE(mContract->mFlies[0].find("config/curves/fx_message.xml"), std::string::npos);
  EXPECT_EQ(CountSound("audio/sfx/game_interface/expert.ogg"), 1);
  EXPECT_EQ(CountSound("audio/sfx/game_interface/goal.ogg"), 0);
  // The score is still past both marks, so this frame shows that the notice is given once and not
  // on every frame.
  mLevel->Update(0.02f);
  EXPECT_EQ(mContract->mFlies.size(), 1u);
}

TEST_F(GVLevelTest, GoalThenExpertEachOnce)
{
  User()->mGoal = 100;
  User()->mExpert = 200;
  MakeLevel();
  ClearSounds();
  Record().levelscore = 150;
  mLevel->Update(0.02f);
  mLevel->Update(0.02f);
  EXPECT_TRUE(mLevel->GoalReached());
  EXPECT_FALSE(mLevel->ExpertReached());
  // Exactly the expert mark: a score equal to it counts as reached.
  Record().levelscore = 200;
  mLevel->Update(0.02f);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio/sfx/game_interface/goal.ogg",
                                                "audio/sfx/game_interface/expert.ogg"}));
}

TEST_F(GVLevelTest, TheChefCoughsWhileAStationIsBurnt)
{
  Record().upgmeatst1 = Record().upgmeatst2 = 1;
  MakeLevel();
  auto* cook = dynamic_cast<TStandInCook*>(mLevel->GetCook());
  auto* second = dynamic_cast<TStandInMainSt*>(mLevel->GetRightSt2());
  ASSERT_TRUE(cook && second);
  mLevel->Update(0.02f);
  EXPECT_FALSE(cook->mCoughing);
  // Only the second right station burns while the first is intact and the left side has none, so
  // one burnt station is enough and empty slots have to be tolerated.
  second->mState = TGVMainStBase::kMainBurnt;
  mLevel->Update(0.02f);
  EXPECT_TRUE(cook->mCoughing);
  second->mState = TGVMainStBase::kMainEmpty;
  mLevel->Update(0.02f);
  EXPECT_FALSE(cook->mCoughing);
}

TEST_F(GVLevelTest, ATunedJukeboxPlaysAndAnAbandonedTuningStops)
{
  Record().upgjukebox = 1;
  MakeLevel();
  auto* jukebox = dynamic_cast<TStandIn<TGVStation>*>(mLevel->GetJukeBox());
  ASSERT_NE(jukebox, nullptr);
  ClearSounds();
  // A finished tuning needs both sides: the jukebox reports tuned while the waitress is still in
  // her tuning state. One frame then starts the music and sets her back to standing.
  jukebox->mState = kJukeBoxTuned;
  mLevel->GetVessa()->SetState(kVessaTune);
  mLevel->Update(0.02f);
  EXPECT_EQ(jukebox->mState, kJukeBoxPlaying);
  EXPECT_EQ(mLevel->GetVessa()->GetState(), kVessaStand);
  EXPECT_EQ(CountSound("audio/sfx/game/peoples_mood_up.ogg"), 1);
  // She is standing by now, so nobody works on this tuning and the next frame returns the jukebox
  // to ready.
  jukebox->mState = kJukeBoxTuning;
  mLevel->Update(0.02f);
  EXPECT_EQ(jukebox->mState, kJukeBoxReady);
}

TEST_F(GVLevelTest, ClicksReachTheWaitressUnlessLockedAndFlamesFireAlways)
{
  Record().upgcoffee = 1;
  Record().upgflamesleft = 1;
  MakeLevel();
  auto* coffee = dynamic_cast<TStandIn<TGVStation>*>(mLevel->GetCoffeeSt());
  auto* flame = dynamic_cast<TStandInFlame*>(mLevel->GetSuperFlameLeft());
  ASSERT_TRUE(coffee && flame);
  coffee->mHittable = flame->mHittable = true;
  // The hit squares cover x 590 to 610 and 640 to 660, so a click meets exactly one of the two.
  coffee->SetPosition(TVec2(600, 100));
  flame->SetPosition(TVec2(650, 100));

  MoveTo(600, 100);
  EXPECT_EQ(mLevel->GetHoverObject(), coffee);
  EXPECT_STREQ(mLevel->GetCursorName().c_str(), "cursor/click");
  Click(600, 100);
  EXPECT_EQ(mLevel->GetVessa()->GetQueue().size(), 1u);
  EXPECT_TRUE(coffee->GetPointer());
  // The earlier click is still queued, so a size of 1 after the next one means that the locked
  // station added nothing.
  coffee->mLocked = true;
  Click(600, 100);
  EXPECT_EQ(mLevel->GetVessa()->GetQueue().size(), 1u);

  flame->mLocked = true;
  Click(650, 100);
  // The flame acts on the click itself although it is locked: one real hand-over is counted and
  // the waitress gets no errand.
  EXPECT_EQ(flame->mAquired, 1);
  EXPECT_EQ(mLevel->GetVessa()->GetQueue().size(), 1u);

  MoveTo(10, 590);
  EXPECT_EQ(mLevel->GetHoverObject(), nullptr);
  EXPECT_STREQ(mLevel->GetCursorName().c_str(), "cursor/arrow");
}

TEST_F(GVLevelTest, AStoryLevelEndsWhenEmptyAndNoDirtyPlateIsCarried)
{
  MakeLevel();
  // With time on the clock the level is not finished. The 0.02 s frame then uses up the 0.01 s
  // that is left.
  User()->mTimeLeft = 0.01f;
  EXPECT_FALSE(mLevel->Finished());
  mLevel->Update(0.02f);
  // A running effect holds back the closing as well as the end. With the effects gone and no plate
  // in her hands, both come at once.
  mContract->mBlocking = 1;
  EXPECT_FALSE(mLevel->Finished());
  EXPECT_FALSE(mLevel->IsClosing());
  mContract->mBlocking = 0;
  EXPECT_TRUE(mLevel->Finished());
  EXPECT_TRUE(mLevel->IsClosing());
}

TEST_F(GVLevelTest, ACarriedDirtyPlateHoldsTheEndForTheGrace)
{
  Record().upgcoffee = 1;
  MakeLevel();
  // A counter that hands her a dirty plate where she stands.
  auto* plate = dynamic_cast<TStandIn<TGVStation>*>(mLevel->GetCoffeeSt());
  ASSERT_NE(plate, nullptr);
  plate->mHittable = true;
  plate->SetPosition(TVec2(600, 100));
  // The control point is the cell she starts on, so she has no way to walk before taking the
  // plate.
  plate->SetControlPoint(TGVVessa::kStartCell);
  plate->mOffer = sItemInfo::Make(TGVItemCodes::kItemDirtyPlate);
  Click(600, 100);
  ASSERT_TRUE(StepUntil([&] { return mLevel->GetVessa()->GetItem(TGVVessa::kRightHand).code == 2; }, 2));

  User()->mTimeLeft = 0;
  // Out of time with a plate in hand, the level is closing but not finished, and the grace runs
  // from here.
  EXPECT_FALSE(mLevel->Finished());
  EXPECT_TRUE(mLevel->IsClosing());
  int frames = 0;
  // The bound of 1000 frames keeps a level that does not end from hanging the test. The tolerance
  // of one frame below allows for rounding in the summed frame times.
  while (!mLevel->Finished() && frames < 1000)
  {
    Step();
    ++frames;
  }
  // Ten seconds of 20 ms frames.
  EXPECT_NEAR(frames, 500, 1);
}

TEST_F(GVLevelTest, AnEndlessGameStartsWithItsLivesAndEndsWithTheLast)
{
  User()->mGameMode = TUserData::kEndlessMedium;
  Element("<level1><places><p x=\"10\" y=\"20\" type=\"2\"/></places></level1>");
  MakeLevel();
  // The medium game starts with four lives. Running out of time does not end it; losing the last
  // life does.
  EXPECT_EQ(Record().customerscanlose, 4);
  User()->mTimeLeft = 0;
  EXPECT_FALSE(mLevel->Finished());
  Record().customerscanlose = 0;
  EXPECT_TRUE(mLevel->Finished());
}

TEST_F(GVLevelTest, DestructionDeletesTheSceneAndTheEffects)
{
  Record().upgcoffee = 1;
  MakeLevel();
  const int stations = int(gMade.size());
  DropLevel();
  EXPECT_EQ(gDeleted, stations);
  EXPECT_EQ(mContract->mDestroyed, 1);
  EXPECT_EQ(TPlaceHolder::mInstance, nullptr);
}

}  // namespace

namespace {

using leveltest::TLevelFixture;

class GVLevelEndTest : public TLevelFixture
{
};

// A story level waits for every fly text, heart and note to end: each of their curve sets
// must end, and soon, as a one-shot cursor walks it.
TEST_F(GVLevelEndTest, TheCurvesOfTheEffectsALevelWaitsForEnd)
{
  Start();
  const char* const kBlocking[] = {
    "config/curves/fx_message.xml",        "config/curves/fx_message_left.xml",
    "config/curves/fx_message_center.xml", "config/curves/fx_message_right.xml",
    "config/curves/fx_hippie_heart1.xml",  "config/curves/fx_hippie_heart2.xml",
    "config/curves/fx_hippie_heart3.xml",  "config/curves/fx_note.xml",
  };
  for (const char* path : kBlocking)
  {
    TBezierFunctionSet* set = TResourceManager::GetInstance()->GetBSet(path);
    // Stops the test at the first missing file, because the lines below use the set.
    ASSERT_NE(set, nullptr) << path;
    EXPECT_GT(set->GetCurveCount(), 0u) << path;
    EXPECT_LT(set->GetMinArgument(), set->GetMaxArgument()) << path;
    // The cursor belongs to the test and is freed after each path, unlike the set above, which is
    // only borrowed.
    std::unique_ptr<TBezierFunctionUnion> cursor(TResourceManager::GetInstance()->GetBezierUnion(path));
    cursor->Start(false);
    int frames = 0;
    // Gives up after 500 frames of 0.02 s, which is ten seconds. The limit of 250 below is five
    // seconds, half the level's grace.
    while (!cursor->IsComplete() && frames < 500)
    {
      cursor->Advance(0.02f);
      ++frames;
    }
    // Well inside the level's grace of ten seconds.
    EXPECT_LT(frames, 250) << path;
  }
}

}  // namespace
