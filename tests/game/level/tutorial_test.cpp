// The tutorial step machines over a level of stand-in stations: every step of the first
// level's walk-through with its fall-backs and the once-only rescue near the end, the
// yoghurt, blender, dessert and flame tutorials with the stopped clock, the shop tutorial
// over a list of the test's own; what OnStart locks and OnEnd releases; the collection and
// the frames read from the tutorial file.
#include "level/tutorial.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "tutorialfixture.h"
#include "core/io/stringtable.h"
#include "foundation/utils.h"
#include "level/gvcustomergroup.h"
#include "level/shupgradeslistbase.h"
#include "level/tutorial_blender.h"
#include "level/tutorial_dessert.h"
#include "level/tutorial_flameleft.h"
#include "level/tutorial_flameright.h"
#include "level/tutorial_flames.h"
#include "level/tutorial_general.h"
#include "level/tutorial_shop.h"
#include "level/tutorial_yoghurt.h"
#include "level/tutorialcollection.h"

namespace {

using seatingtest::Line;
using seatingtest::sEntry;
using tutorialtest::TStation;

const unsigned kPassMs = 20;

class TUpgradesList : public TSHUpgradesListBase
{
public:
  void SetEnableUpgrades(bool enable) override { mCalls.push_back(enable); }
  std::vector<bool> mCalls;
};

class TutorialTest : public tutorialtest::TTutorialLevelTest
{
protected:
  void SetUp() override
  {
    tutorialtest::TTutorialLevelTest::SetUp();
    std::string body;
    for (const char* name : TTutorialCollection::kNames) body += std::string("<") + name + " framescount=\"40\"/>";
    Tutorials(body);
  }

  void Tutorials(const std::string& body)
  {
    Put(TTutorial::kTutorialXml, "<tutorials>" + body + "</tutorials>");
    Reload();
  }

  // Every station the tutorials name.
  void Equip()
  {
    TLevelData& r = Record();
    r.upgvegetprod1 = 1;
    r.upggarnishst1 = r.upgmeatst1 = 1;
    r.upggarnishprod1 = r.upgmeatprod1 = 1;
    r.upgsmoothie1 = r.upgyoghurt1 = r.upgfruit1 = 1;
    r.upgflamesleft = r.upgflamesright = 1;
  }

  TTutorial* Start(const char* name)
  {
    mTutorial = mCollection.GetTutorial(name);
    EXPECT_NE(mTutorial, nullptr) << name;
    mTutorial->SetLevel(mLevel);
    mTutorial->OnStart();
    return mTutorial;
  }

  // One pass of the program: 20 ms on the clock, the timers, the level with the game
  // world's tick, then one step of the tutorial.
  void Pass(int n = 1)
  {
    testing::internal::CaptureStderr();
    for (int i = 0; i < n; ++i)
    {
      Time().Advance(kPassMs);
      TUtils::GetInstance()->UpdateTimers();
      mLevel->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
      if (mTutorial) mTutorial->Process();
    }
    mLog += testing::internal::GetCapturedStderr();
  }
  // Passes until done holds, at most seconds of them; the seconds it took.
  template <class F>
  float PassUntil(F done, float seconds)
  {
    float t = 0;
    while (t < seconds && !done())
    {
      Pass();
      t += kPassMs / 1000.0f;
    }
    return t;
  }
  float UntilStep(int step, float seconds)
  {
    return PassUntil([&] { return mTutorial->GetCurrentFrame() == step; }, seconds);
  }
  int Step() const { return mTutorial->GetCurrentFrame(); }

  // The mouse on the first party of the queue; true once it is held.
  bool GrabParty()
  {
    TGVCustomerGroup* party = mLevel->GetQueue()->GetSlots()[0];
    if (!party) return false;
    TPoint grab;
    auto onParty = [&](const TPoint& q) {
      MoveTo(q.x, q.y);
      return party->IsHovered();
    };
    if (!FindPoint(party->GetCustomers().front()->GetPosition(), 150, onParty, &grab)) return false;
    mLevel->OnMouseDown(grab);
    return mLevel->IsCustomerGrabbed();
  }
  void DropAt(const TPoint& at)
  {
    MoveTo(at.x, at.y);
    mLevel->OnMouseUp(at);
  }
  // The party in the first slot once all of it stands waiting.
  bool PartyWaits()
  {
    TGVCustomerGroup* party = mLevel->GetQueue()->GetSlots()[0];
    if (!party) return false;
    for (TGVCustomer* c : party->GetCustomers())
      if (c->GetState() != kCustomerWaitInQueue) return false;
    return true;
  }

  bool Locked(TGVGameObject* object) { return object && object->IsLocked(); }
  TGVCustomer* Guest(int k) { return Seat(k)->GetCustomer(); }
  using tutorialtest::TTutorialLevelTest::Guest;

  TTutorialCollection mCollection;
  TTutorial* mTutorial = nullptr;
};

TEST_F(TutorialTest, TheCollectionHandsOutOneOfEachByName)
{
  struct sCase
  {
    const char* name;
    const std::type_info& type;
    int lastStep;
  };
  const sCase cases[] = {
    {"general", typeid(TTutorial_General), 30},       {"yoghurt", typeid(TTutorial_Yoghurt), 6},
    {"blender", typeid(TTutorial_Blender), 7},        {"shop", typeid(TTutorial_Shop), 10},
    {"super_flame_both", typeid(TTutorial_Flames), 4}, {"super_flame_left", typeid(TTutorial_FlameLeft), 4},
    {"super_flame_right", typeid(TTutorial_FlameRight), 4}, {"dessert", typeid(TTutorial_Dessert), 5},
  };
  for (const sCase& c : cases)
  {
    TTutorial* t = mCollection.GetTutorial(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(typeid(*t), c.type) << c.name;
    EXPECT_EQ(t->GetLastStep(), c.lastStep) << c.name;
    EXPECT_NE(t->GetElement(), nullptr) << c.name;
    EXPECT_EQ(t->GetFrameCount(), 40) << c.name;
    EXPECT_EQ(t->GetCurrentFrame(), 0) << c.name;
    EXPECT_EQ(mCollection.GetTutorial(c.name), t) << "one object per name";
  }
  for (const char* unknown : {"", "General", "super_flame", "generalx"})
    EXPECT_EQ(mCollection.GetTutorial(unknown), nullptr) << unknown;
}

TEST_F(TutorialTest, EveryLookUpStartsAgainAtStepZero)
{
  Build(1);
  TTutorial* t = Start("super_flame_both");
  Pass(100);
  ASSERT_GT(t->GetCurrentFrame(), 0);
  t->DataRetrieved();
  EXPECT_EQ(mCollection.GetTutorial("super_flame_both"), t);
  EXPECT_EQ(t->GetCurrentFrame(), 0);
  EXPECT_EQ(t->GetFrameShown(), 0);
}

TEST_F(TutorialTest, AMissingElementOrCountHasNoFrames)
{
  Tutorials("<general/><yoghurt framescount=\"x\"/>");
  TTutorial* general = mCollection.GetTutorial("general");
  ASSERT_NE(general, nullptr);
  EXPECT_NE(general->GetElement(), nullptr);
  EXPECT_EQ(general->GetFrameCount(), 0);
  EXPECT_EQ(mCollection.GetTutorial("yoghurt")->GetFrameCount(), 0);
  TTutorial* blender = mCollection.GetTutorial("blender");
  ASSERT_NE(blender, nullptr);
  EXPECT_EQ(blender->GetElement(), nullptr);
  EXPECT_EQ(blender->GetFrameCount(), 0);
  EXPECT_EQ(blender->GetFrameText(), str());
  EXPECT_EQ(blender->GetX(), 0);
}

TEST_F(TutorialTest, FramesGiveTextBoxAndArrows)
{
  Tutorials(
    "<dessert framescount=\"3\">"
    "<frame1 text=\"windowtitle\" panel_x=\"120\" panel_y=\"-40\">"
    "<arrow1 end_x=\"310.5\" end_y=\"200\" direction=\"LEFT\"/><arrow2 end_x=\"5\" end_y=\"6\" direction=\"up\"/>"
    "</frame1>"
    "<frame2 panel_x=\"7\"><arrow2 end_x=\"50\" end_y=\"60\" direction=\"RIGHT\"/></frame2>"
    "</dessert>");
  TTutorial* t = mCollection.GetTutorial("dessert");
  // Frame 0 has no element: it reads as empty.
  EXPECT_EQ(t->GetFrameText(), str());
  EXPECT_FALSE(t->GetArrows().mArrow1 || t->GetArrows().mArrow2);

  Build(1, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  t->SetLevel(mLevel);
  mLevel->ForceNextCustomer(1);
  EXPECT_TRUE(t->FrameChanged());
  ASSERT_EQ(t->GetCurrentFrame(), 1);
  EXPECT_EQ(t->GetFrameText(), mPlatform->GetStringTable()->GetString("windowtitle", "", "", "", "", ""));
  EXPECT_EQ(t->GetX(), 120);
  EXPECT_EQ(t->GetY(), -40);
  TTutorial::sArrows a = t->GetArrows();
  EXPECT_TRUE(a.mArrow1);
  EXPECT_FLOAT_EQ(a.mEnd1.x, 310.5f);
  EXPECT_FLOAT_EQ(a.mEnd1.y, 200.0f);
  EXPECT_EQ(a.mDirection1, TTutorial::kLeft);
  // Direction words are exact; any other points down.
  EXPECT_TRUE(a.mArrow2);
  EXPECT_EQ(a.mDirection2, TTutorial::kDown);
  t->DataRetrieved();
  EXPECT_FALSE(t->FrameChanged());

  for (int i = 0; i < 400 && t->GetCurrentFrame() < 2; ++i) Pass(), t->Process();
  ASSERT_EQ(t->GetCurrentFrame(), 2);
  EXPECT_EQ(t->GetFrameText(), str());
  EXPECT_EQ(t->GetX(), 7);
  EXPECT_EQ(t->GetY(), 0);
  a = t->GetArrows();
  EXPECT_FALSE(a.mArrow1);
  EXPECT_TRUE(a.mArrow2);
  EXPECT_EQ(a.mDirection2, TTutorial::kRight);
  EXPECT_EQ(TTutorial::ParseDirection("UP"), TTutorial::kUp);
  EXPECT_EQ(TTutorial::ParseDirection("DOWN"), TTutorial::kDown);
}

TEST_F(TutorialTest, TheGeneralTutorialLocksTheRoomAndReleasesItAtTheEnd)
{
  Equip();
  Build(3, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}, sEntry{0, 1, 1, 50, 52, 1, 0, 0, 0, 0},
                    sEntry{0, 1, 1, 50, 102, 1, 0, 0, 0, 0}}));
  Start("general");
  for (TGVGameObject* object : mLevel->GetObjects())
    EXPECT_EQ(object->IsLocked(), object != mLevel->GetQueue()) << object->GetObjectID();
  EXPECT_TRUE(RightSt()->mDenyOverBurn);
  EXPECT_TRUE(LeftSt()->mDenyOverCook);
  EXPECT_FALSE(LeftSt()->mDenyOverBurn || RightSt()->mDenyOverCook);

  mLevel->ForceNextCustomer(2);
  Pass();
  EXPECT_EQ(Step(), 1);
  mLevel->GetQueue()->SetLockCustomers(true, -1);
  Guest(1, kCustomerOrder);
  mTutorial->OnEnd();
  for (TGVGameObject* object : mLevel->GetObjects()) EXPECT_FALSE(object->IsLocked()) << object->GetObjectID();
  EXPECT_FALSE(RightSt()->mDenyOverBurn || LeftSt()->mDenyOverCook);
  EXPECT_FALSE(Guest(1)->mMoodLock);
  const std::vector<TGVCustomerGroup*>& slots = mLevel->GetQueue()->GetSlots();
  EXPECT_FALSE(slots[0]->IsLocked() || slots[1]->IsLocked());
  for (TGVCustomer* c : slots[0]->GetCustomers()) EXPECT_FALSE(c->mMoodLock);
}

// The whole walk-through, each step waiting for its condition and acting on the next.
TEST_F(TutorialTest, TheGeneralTutorialStepByStep)
{
  Equip();
  // A party of one for the chef's dish, then a party of two for the stations' dishes.
  Build(3, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}, sEntry{0, 2, 2, 200, 202, 0, 0, 5, 0, 0},
                    sEntry{0, 2, 2, 0, 202, 0, 3, 0, 0, 0}}));
  Start("general");
  TGVStation* centre = Dispenser(TGVItemCodes::kItemCentre1);
  TGVStation* meat = Dispenser(TGVItemCodes::kItemRightRaw1);
  TGVStation* rice = Dispenser(TGVItemCodes::kItemLeftRaw1);
  TGVStation* place = mLevel->GetItemPlace1();
  TGVStation* trash = mLevel->GetTrashSt();

  // 0: the first party comes in; then nobody else, and the guests keep their patience.
  EXPECT_LT(UntilStep(1, 10), 10.0f);
  EXPECT_TRUE(Locked(mLevel->GetQueue()));
  EXPECT_LT(PassUntil([&] { return PartyWaits(); }, 2), 2.0f);
  EXPECT_TRUE(mLevel->GetQueue()->GetSlots()[0]->GetCustomers()[0]->mMoodLock);

  // 1, 2: picked up, the first seat opens; let go elsewhere, it closes and step 1 is back.
  EXPECT_EQ(SeatLocks(), "LLL");
  ASSERT_TRUE(GrabParty());
  Pass();
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(SeatLocks(), "ULL");
  DropAt(TPoint{700, 100});
  Pass();
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(SeatLocks(), "LLL");
  ASSERT_TRUE(GrabParty());
  Pass();
  EXPECT_EQ(Step(), 2);
  // The second seat stays shut: dropped there, the party goes back to the line.
  DropAt(OnSeat(2));
  EXPECT_FALSE(mLevel->IsCustomerSitting());
  Pass();
  EXPECT_EQ(Step(), 1);
  ASSERT_TRUE(GrabParty());
  Pass();
  DropAt(OnSeat(1));
  Pass();
  EXPECT_EQ(Step(), 3);
  ASSERT_NE(Guest(1), nullptr);
  EXPECT_EQ(SeatLocks(), "LLL");

  // 3 to 7: the chef's dish, from the order to the delivery.
  EXPECT_TRUE(Locked(centre));
  EXPECT_LT(UntilStep(4, 10), 10.0f);
  EXPECT_FALSE(Locked(centre));
  Cook()->SetState(TGVCookBase::kCookCooking);
  Pass();
  EXPECT_EQ(Step(), 5);
  EXPECT_TRUE(Locked(centre));
  Pass(5);
  EXPECT_EQ(Step(), 5);
  Place1()->mOffer = sItemInfo::Make(TGVItemCodes::kItemCentre1);
  Pass();
  EXPECT_EQ(Step(), 6);
  EXPECT_FALSE(Locked(place));
  Hands(TGVItemCodes::kItemCentre1, 0);
  Pass();
  EXPECT_EQ(Step(), 7);
  EXPECT_TRUE(Locked(place));
  EXPECT_EQ(SeatLocks(), "ULL");
  Hands(0, 0);
  Pass();
  EXPECT_EQ(Step(), 8);
  EXPECT_EQ(SeatLocks(), "LLL");

  // 8 to 10: eating, paying, and a pause once everyone has gone.
  Guest(1)->SetState(kCustomerEatDish);
  Pass(3);
  EXPECT_EQ(Step(), 8);
  Guest(1)->SetState(kCustomerReadyToPay);
  Pass();
  EXPECT_EQ(Step(), 9);
  EXPECT_EQ(SeatLocks(), "ULL");
  Guest(1)->SetState(kCustomerLeaveHappy);
  Pass();
  EXPECT_EQ(Step(), 10);
  EXPECT_EQ(SeatLocks(), "LLL");
  EXPECT_NEAR(UntilStep(11, 5), 2.2f, 0.05f);

  // 11, 12: the plates go into the bin; then the next party is let in at once.
  Hands(TGVItemCodes::kItemDirtyPlate, 0);
  Pass();
  EXPECT_EQ(Step(), 12);
  for (TGVGameObject* object : mLevel->GetObjects())
    EXPECT_EQ(object->IsLocked(), object != trash) << object->GetObjectID();
  EXPECT_TRUE(mLevel->IsCustomerQueueEmpty());
  Hands(0, 0);
  Pass();
  EXPECT_EQ(Step(), 13);
  EXPECT_TRUE(Locked(trash));
  EXPECT_FALSE(mLevel->IsCustomerQueueEmpty());
  EXPECT_TRUE(Locked(mLevel->GetQueue()));
  EXPECT_TRUE(static_cast<TTutorial_General*>(mTutorial)->GetTenSeconds());

  // 13, 14: the party of two, onto the first two seats; let go elsewhere, step 13 again.
  EXPECT_LT(PassUntil([&] { return PartyWaits(); }, 2), 2.0f);
  ASSERT_TRUE(GrabParty());
  Pass();
  EXPECT_EQ(Step(), 14);
  EXPECT_EQ(SeatLocks(), "UUL");
  DropAt(TPoint{700, 100});
  Pass();
  EXPECT_EQ(Step(), 13);
  EXPECT_EQ(SeatLocks(), "LLL");
  ASSERT_TRUE(GrabParty());
  Pass();
  DropAt(OnSeat(1));
  Pass();
  EXPECT_EQ(Step(), 15);
  EXPECT_EQ(SeatLocks(), "LLL");
  ASSERT_TRUE(Guest(1) && Guest(2));

  // 15 to 19: raw meat onto the right station, rice onto the left.
  EXPECT_LT(UntilStep(16, 10), 10.0f);
  EXPECT_FALSE(Locked(meat));
  Hands(TGVItemCodes::kItemRightRaw1, 0);
  Pass();
  EXPECT_EQ(Step(), 17);
  EXPECT_TRUE(Locked(meat));
  EXPECT_FALSE(Locked(RightSt()));
  Hands(0, 0);
  Pass();
  EXPECT_EQ(Step(), 18);
  EXPECT_TRUE(Locked(RightSt()));
  EXPECT_FALSE(Locked(rice));
  Hands(TGVItemCodes::kItemLeftRaw1, 0);
  Pass();
  EXPECT_EQ(Step(), 19);
  EXPECT_TRUE(Locked(rice));
  EXPECT_FALSE(Locked(LeftSt()));
  Hands(0, 0);
  Pass();
  EXPECT_EQ(Step(), 20);
  EXPECT_TRUE(Locked(LeftSt()));

  // 20 to 23: the meat once it overcooks, then the rice once ready, one in each hand.
  RightSt()->SetState(TGVMainStBase::kMainReady);
  Pass(3);
  EXPECT_EQ(Step(), 20);
  RightSt()->SetState(TGVMainStBase::kMainOverCooking);
  Pass();
  EXPECT_EQ(Step(), 21);
  EXPECT_FALSE(Locked(RightSt()));
  Hands(10100, 0);
  Pass();
  EXPECT_EQ(Step(), 22);
  EXPECT_TRUE(Locked(RightSt()));
  LeftSt()->SetState(TGVMainStBase::kMainReady);
  Pass();
  EXPECT_EQ(Step(), 23);
  EXPECT_FALSE(Locked(LeftSt()));
  Hands(10100, 1100);
  Pass();
  EXPECT_EQ(Step(), 24);
  EXPECT_TRUE(Locked(LeftSt()));

  // 24 to 27: six seconds, then serving; whoever eats is held while the second plate goes.
  EXPECT_NEAR(UntilStep(25, 10), 6.0f, 0.05f);
  EXPECT_EQ(SeatLocks(), "UUL");
  Guest(1)->SetState(kCustomerEatDish);
  Hands(1100, 0);
  Pass();
  EXPECT_EQ(Step(), 25);
  EXPECT_EQ(SeatLocks(), "LUL");
  Guest(2)->SetState(kCustomerEatDish);
  Hands(0, 0);
  Pass();
  EXPECT_EQ(Step(), 26);
  EXPECT_EQ(SeatLocks(), "LLL");
  Guest(1)->SetState(kCustomerReadyToPay);
  Pass();
  EXPECT_EQ(Step(), 26);
  Guest(2)->SetState(kCustomerReadyToPay);
  Pass();
  EXPECT_EQ(Step(), 27);
  Pass();
  EXPECT_EQ(SeatLocks(), "UUL");
  Guest(1)->SetState(kCustomerLeaveHappy);
  Guest(2)->SetState(kCustomerLeaveHappy);
  Pass();
  EXPECT_EQ(Step(), 28);

  // 28, 29: both plates to the bin, four seconds, and the machine stops at 30.
  Hands(TGVItemCodes::kItemDirtyPlate, TGVItemCodes::kItemDirtyPlate);
  Pass();
  EXPECT_EQ(Step(), 29);
  for (TGVGameObject* object : mLevel->GetObjects())
    EXPECT_EQ(object->IsLocked(), object != trash) << object->GetObjectID();
  EXPECT_NEAR(UntilStep(30, 10), 4.0f, 0.05f);
  Pass(200);
  EXPECT_EQ(Step(), 30);
}

// The first level's machine put at a step, for the tests of its later steps.
class TGeneralAt : public TTutorial_General
{
public:
  void JumpTo(int step) { mCurrentFrame = step; }
};

// The rescue near the end lets one more party in, held in the line, once per run, whether
// the clock or step 12 calls it first.
TEST_F(TutorialTest, TheGeneralRescueHappensOnce)
{
  for (bool clockFirst : {true, false})
  {
    Equip();
    Build(3, Line(1, {sEntry{0, 1, 1, 200, 202, 1, 0, 0, 0, 0}, sEntry{0, 1, 1, 200, 402, 1, 0, 0, 0, 0}}));
    TGeneralAt general;
    general.Init(mCollection.GetTutorial("general")->GetElement());
    general.SetLevel(mLevel);
    general.OnStart();
    mTutorial = &general;
    general.JumpTo(5);
    const std::vector<TGVCustomerGroup*>& slots = mLevel->GetQueue()->GetSlots();
    if (clockFirst)
    {
      User()->mTimeLeft = 9.5f;
      Pass();
      ASSERT_TRUE(slots[0]);
      EXPECT_TRUE(slots[0]->IsLocked()) << "held in the line";
      EXPECT_TRUE(Locked(mLevel->GetQueue()));
      EXPECT_TRUE(slots[0]->GetCustomers()[0]->mMoodLock);
      EXPECT_TRUE(general.GetTenSeconds());
    }
    general.JumpTo(12);
    Pass();
    ASSERT_EQ(Step(), 13);
    ASSERT_TRUE(slots[0]);
    EXPECT_FALSE(slots[1]) << (clockFirst ? "the clock's party only" : "step 12's party only");
    EXPECT_TRUE(general.GetTenSeconds());
    User()->mTimeLeft = 5.0f;
    Pass(5);
    EXPECT_FALSE(slots[1]) << "no second rescue";
    // Step 13 lets the party in the entry go, every pass.
    EXPECT_FALSE(slots[0]->IsLocked());
    mTutorial = nullptr;
    general.SetLevel(nullptr);
  }
}

// The two station tutorials share their shape: a party, a seated guest, the order that
// opens the station, then the station's states; the clock stands still meanwhile.
TEST_F(TutorialTest, TheYoghurtTutorial)
{
  Equip();
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 0, 0, 0, 0, 15}, sEntry{0, 1, 1, 2, 4, 1, 0, 0, 0, 0}}));
  Start("yoghurt");
  EXPECT_TRUE(Locked(Yoghurt()));
  EXPECT_TRUE(mLevel->mStopClock);
  const float time = User()->mTimeLeft;

  EXPECT_LT(UntilStep(1, 10), 10.0f);
  EXPECT_TRUE(Locked(mLevel->GetQueue()));
  EXPECT_TRUE(mLevel->GetQueue()->GetSlots()[0]->GetCustomers()[0]->mMoodLock);
  TGVCustomer* other = Guest(2, kCustomerOrder);
  Pass();
  EXPECT_EQ(Step(), 2);
  EXPECT_TRUE(Locked(Yoghurt()));
  // The yoghurt order opens the station; only its guest keeps the patience.
  other->mMoodLock = true;
  TGVCustomer* guest = Guest(1, kCustomerOrder, {TGVItemCodes::kItemSnackTop1, 0, 0, 0});
  Pass();
  EXPECT_EQ(Step(), 3);
  EXPECT_FALSE(Locked(Yoghurt()));
  EXPECT_TRUE(guest->mMoodLock);
  EXPECT_FALSE(other->mMoodLock);
  for (int state : {1, 2, 0})
  {
    Pass(3);
    const int step = Step();
    Yoghurt()->SetState(state);
    Pass();
    EXPECT_EQ(Step(), step + 1) << state;
  }
  EXPECT_EQ(Step(), 6);
  Pass(50);
  EXPECT_EQ(Step(), 6);
  EXPECT_FLOAT_EQ(User()->mTimeLeft, time);

  mTutorial->OnEnd();
  EXPECT_FALSE(mLevel->mStopClock);
  EXPECT_FALSE(Locked(Yoghurt()) || Locked(mLevel->GetQueue()));
  // The general switch releases every seated guest, the yoghurt guest too.
  EXPECT_FALSE(guest->mMoodLock || other->mMoodLock);
}

TEST_F(TutorialTest, TheBlenderTutorial)
{
  Equip();
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 0, 0, 0, 0, 12}}));
  Start("blender");
  TGVStation* fruit = Dispenser(TGVItemCodes::kItemFruit1);
  EXPECT_TRUE(Locked(Blender()));
  EXPECT_TRUE(Locked(fruit));
  EXPECT_TRUE(mLevel->mStopClock);
  EXPECT_LT(UntilStep(1, 10), 10.0f);
  Guest(2, kCustomerEatDish);
  Pass();
  EXPECT_EQ(Step(), 2);
  TGVCustomer* guest = Guest(1, kCustomerOrder, {TGVItemCodes::kItemSmoothie1, 0, 0, 0});
  Pass();
  EXPECT_EQ(Step(), 3);
  EXPECT_FALSE(Locked(fruit));
  EXPECT_TRUE(Locked(Blender()));
  EXPECT_TRUE(guest->mMoodLock);
  Hands(TGVItemCodes::kItemFruit1, 0);
  Pass();
  EXPECT_EQ(Step(), 4);
  EXPECT_FALSE(Locked(Blender()));
  Blender()->SetState(1);
  Pass();
  EXPECT_EQ(Step(), 5);
  Blender()->SetState(2);
  Pass();
  EXPECT_EQ(Step(), 6);
  Pass(3);
  EXPECT_EQ(Step(), 6);
  Blender()->SetState(0);
  Pass();
  EXPECT_EQ(Step(), 7);
  Pass(50);
  EXPECT_EQ(Step(), 7);
  mTutorial->OnEnd();
  EXPECT_FALSE(mLevel->mStopClock || Locked(Blender()) || Locked(fruit) || Locked(mLevel->GetQueue()));
  EXPECT_FALSE(guest->mMoodLock);
}

TEST_F(TutorialTest, TheDessertTutorial)
{
  Equip();
  Build(1, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  Start("dessert");
  EXPECT_TRUE(mLevel->mStopClock);
  EXPECT_LT(UntilStep(1, 10), 10.0f);
  EXPECT_TRUE(Locked(mLevel->GetQueue()));
  // Seven seconds of the shop timer, strictly past.
  EXPECT_NEAR(UntilStep(2, 10), 7.0f, 0.05f);
  TGVCustomer* guest = Guest(1, kCustomerWantDessert);
  Pass();
  EXPECT_EQ(Step(), 3);
  EXPECT_TRUE(guest->mDessertHold);
  Pass(10);
  EXPECT_EQ(Step(), 3);
  EXPECT_TRUE(mLevel->mStopClock);
  guest->SetState(kCustomerEatDessert);
  Pass();
  EXPECT_EQ(Step(), 4);
  EXPECT_FALSE(mLevel->mStopClock);
  EXPECT_FALSE(Locked(mLevel->GetQueue()));
  EXPECT_NEAR(UntilStep(5, 10), 5.0f, 0.05f);
  Pass(50);
  EXPECT_EQ(Step(), 5);
  mLevel->mStopClock = true;
  mTutorial->OnEnd();
  EXPECT_FALSE(mLevel->mStopClock);
}

// The dessert's last step ends at a countdown of exactly 0; the others only below it.
TEST_F(TutorialTest, CountdownsCompareStrictlyButTheDessertsLast)
{
  Build(1);
  TUtils::GetInstance()->UpdateTimers();
  TTutorial* dessert = Start("dessert");
  class TAt : public TTutorial_Dessert
  {
  public:
    void Put(int step, float countdown)
    {
      mCurrentFrame = step;
      mCountdown = countdown;
    }
  };
  TAt at;
  at.Init(dessert->GetElement());
  at.SetLevel(mLevel);
  // With every timer paused the ticks are 0, so each countdown stays as put.
  for (TTimer& timer : TUtils::GetInstance()->mTimers) timer.SetPause(true);
  at.Put(4, 0.0f);
  at.Process();
  EXPECT_EQ(at.GetCurrentFrame(), 5);
  at.Put(1, 0.0f);
  at.Process();
  EXPECT_EQ(at.GetCurrentFrame(), 1);
  at.SetLevel(nullptr);
  mTutorial = nullptr;
}

TEST_F(TutorialTest, TheFlameTutorials)
{
  struct sCase
  {
    const char* name;
    bool left, right;
  };
  for (const sCase& c : {sCase{"super_flame_both", true, true}, sCase{"super_flame_left", true, false},
                         sCase{"super_flame_right", false, true}})
  {
    Equip();
    Build(1, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
    auto* left = dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameLeft());
    auto* right = dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameRight());
    User()->mFlamesTutorialShown = 0;
    Start(c.name);
    EXPECT_TRUE(mLevel->mStopClock) << c.name;
    EXPECT_TRUE(Locked(mLevel->GetQueue())) << c.name;
    EXPECT_NEAR(UntilStep(1, 5), 1.0f, 0.05f) << c.name;
    EXPECT_NEAR(UntilStep(2, 10), 7.0f, 0.05f) << c.name;
    // Waits for the button or buttons it is about.
    left->mReady = c.right && !c.left;
    right->mReady = c.left && !c.right;
    Pass(10);
    EXPECT_EQ(Step(), 2) << c.name;
    left->mReady = right->mReady = true;
    Pass();
    EXPECT_EQ(Step(), 3) << c.name;
    // Fired: the hint goes; the other button does not count.
    Pass(10);
    EXPECT_EQ(Step(), 3) << c.name;
    (c.left ? left : right)->mReady = false;
    Pass();
    EXPECT_EQ(Step(), 4) << c.name;
    mTutorial->OnEnd();
    EXPECT_EQ(User()->mFlamesTutorialShown, 1) << c.name;
    EXPECT_FALSE(mLevel->mStopClock || Locked(mLevel->GetQueue())) << c.name;

    // Never fired: the hint stays 15 seconds.
    Start(c.name);
    mTutorial->Process();
    left->mReady = right->mReady = true;
    EXPECT_LT(UntilStep(3, 20), 20.0f) << c.name;
    EXPECT_NEAR(UntilStep(4, 20), 15.0f, 0.05f) << c.name;
    Pass(50);
    EXPECT_EQ(Step(), 4) << c.name;
  }
}

TEST_F(TutorialTest, TheShopTutorial)
{
  TUpgradesList list;
  mTutorial = mCollection.GetTutorial("shop");
  mTutorial->SetUpgradesList(&list);
  mTutorial->OnStart();
  EXPECT_EQ(list.mCalls, std::vector<bool>{false});
  auto pass = [&](int n) {
    for (int i = 0; i < n; ++i)
    {
      Time().Advance(kPassMs);
      TUtils::GetInstance()->UpdateTimers();
      mTutorial->Process();
    }
  };
  // The first hint at once, then one every five seconds; the offers open after 25.
  pass(1);
  EXPECT_EQ(Step(), 1);
  std::vector<float> at;
  float t = 0;
  while (t < 40 && Step() < 6)
  {
    const int step = Step();
    pass(1);
    t += kPassMs / 1000.0f;
    if (Step() != step) at.push_back(t);
  }
  ASSERT_EQ(at.size(), 5u);
  // Each countdown ends on the pass after it reaches 0.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 5.02f * float(i + 1), 0.05f) << i;
  EXPECT_EQ(list.mCalls, (std::vector<bool>{false, true}));
  // Waits for a purchase however long; then one pass of frame 7.
  pass(2000);
  EXPECT_EQ(Step(), 6);
  list.mPurchased = true;
  pass(1);
  EXPECT_EQ(Step(), 7);
  pass(1);
  EXPECT_EQ(Step(), 8);
  pass(260);
  EXPECT_EQ(Step(), 9);
  pass(260);
  EXPECT_EQ(Step(), 10);
  pass(500);
  EXPECT_EQ(Step(), 10);
  mTutorial->OnEnd();
  EXPECT_EQ(list.mCalls, (std::vector<bool>{false, true, true}));
  mTutorial->SetUpgradesList(nullptr);
  mTutorial = nullptr;
}

// A machine handed no level (or no list) waits and touches nothing.
TEST_F(TutorialTest, WithoutALevelNothingRuns)
{
  for (const char* name : TTutorialCollection::kNames)
  {
    TTutorial* t = mCollection.GetTutorial(name);
    t->OnStart();
    for (int i = 0; i < 10; ++i) t->Process();
    EXPECT_LE(t->GetCurrentFrame(), std::string(name) == "shop" ? 1 : 0) << name;
    t->OnEnd();
  }
}

}  // namespace
