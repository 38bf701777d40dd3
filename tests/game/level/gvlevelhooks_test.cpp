// The level's tutorial hooks: what each query answers from the seats, stations, queue,
// waitress and clock; which objects each lock and switch reaches, and that they reach only
// what matches at the call; and a level without the named stations.
#include "level/gvlevel.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tutorialfixture.h"
#include "level/gvcustomergroup.h"

namespace {

using tutorialtest::TStation;
using seatingtest::Line;
using seatingtest::sEntry;

class GVLevelHooksTest : public tutorialtest::TTutorialLevelTest
{
protected:
  // Every station a hook names.
  void Equip()
  {
    // Equip has to run before Build: the tests that need these stations call it first, so the
    // record already holds the upgrades when the level is made. A test that skips it gets a level
    // without them.
    TLevelData& r = Record();
    r.upgvegetprod1 = 1;
    r.upggarnishst1 = r.upgmeatst1 = 1;
    r.upggarnishprod1 = r.upgmeatprod1 = 1;
    r.upgsmoothie1 = r.upgyoghurt1 = r.upgfruit1 = 1;
    r.upgflamesleft = r.upgflamesright = 1;
  }
};

// With no guests there is nothing to wait for, so all three waits answer true at once. A tutorial
// step that must see a guest first has to ask IsCustomerSitting as well, which is the one that
// answers false here.
TEST_F(GVLevelHooksTest, WithNobodySeatedTheWaitsAreOver)
{
  Build(3);
  EXPECT_TRUE(mLevel->CustomersFinishedEating());
  EXPECT_TRUE(mLevel->CustomersPayed());
  EXPECT_TRUE(mLevel->CustomersGone());
  EXPECT_FALSE(mLevel->IsCustomerSitting());
  // Code 0 is tried too, since it is what fills the unused places of an order and must not pass
  // for an ordered item.
  for (int code : {0, 1, 2, 10, 10100}) EXPECT_FALSE(mLevel->IsItemOrdered(code)) << code;
}

// One seated guest in each state: what the three waits and the order make of it.
TEST_F(GVLevelHooksTest, SeatedGuestsByState)
{
  struct sCase
  {
    int state;
    bool eaten, payed, gone;
    // The code IsItemOrdered must accept for this guest. A 0 means that the row makes no positive
    // check, not that the order is known to be empty.
    int offered;
  };
  // Eating the dish holds all three waits, and being ready to pay holds the last two. A guest
  // eating dessert holds only CustomersGone, because the dish is by then both eaten and paid for.
  const sCase cases[] = {
    {kCustomerReadMenu, true, true, false, 0},
    {kCustomerOrder, true, true, false, 10},
    {kCustomerEatDish, false, false, false, 0},
    {kCustomerReadyToPay, true, false, false, TGVItemCodes::kItemPayment},
    {kCustomerEatDessert, true, true, false, 0},
    {kCustomerGoneDirtyPlate, true, true, true, 0},
  };
  for (const sCase& c : cases)
  {
    // The level is built again for each row, so a row sees its own guest alone. The guest takes
    // seat 2 and seat 1 stays empty, which must not affect the answers.
    Build(2);
    Guest(2, c.state, {10, 0, 0, 0});
    EXPECT_TRUE(mLevel->IsCustomerSitting()) << c.state;
    EXPECT_EQ(mLevel->CustomersFinishedEating(), c.eaten) << c.state;
    EXPECT_EQ(mLevel->CustomersPayed(), c.payed) << c.state;
    EXPECT_EQ(mLevel->CustomersGone(), c.gone) << c.state;
    if (c.offered)
    {
      EXPECT_TRUE(mLevel->IsItemOrdered(c.offered)) << c.state;
    }
    // The order given is {10, 0, 0, 0}, so 11 must be refused in every state, even while 10 is
    // being asked for.
    EXPECT_FALSE(mLevel->IsItemOrdered(11)) << c.state;
  }
}

TEST_F(GVLevelHooksTest, EveryGuestMustBeGoneForCustomersGone)
{
  Build(3);
  Guest(1, kCustomerGoneDirtyPlate);
  Guest(3, kCustomerGoneDirtyPlate);
  // Seat 2 is still empty here and does not count against the two dirty plates.
  EXPECT_TRUE(mLevel->CustomersGone());
  // One guest who has yet to pay, sitting between the two who have gone, is enough to turn both
  // waits false.
  Guest(2, kCustomerReadyToPay);
  EXPECT_FALSE(mLevel->CustomersGone());
  EXPECT_FALSE(mLevel->CustomersPayed());
}

TEST_F(GVLevelHooksTest, StationQueriesFollowTheFirstStations)
{
  Equip();
  Build(1);
  struct sCase
  {
    const char* what;
    TGVStation* station;
    std::function<bool()> query;
    // The states, out of 0 to 4, in which the query must answer true. In the others it must answer
    // false, so a query that is too generous fails as surely as one that is too strict.
    std::vector<int> trueIn;
  };
  TGVLevel* l = mLevel;
  // The two "taken" queries differ. Juice counts as taken in every state but 2, so in state 1 it
  // is both preparing and taken, while yoghurt counts as taken in state 0 alone. A tutorial step
  // can't treat them as the same question.
  const sCase cases[] = {
    {"chef cooking", Cook(), [l] { return l->IsQuenbyCooking(); }, {2}},
    {"rice ready", LeftSt(), [l] { return l->IsRiceReady(); }, {2}},
    // Only an overcooking product counts as the meat being ready.
    {"meat ready", RightSt(), [l] { return l->IsMeatReady(); }, {3}},
    {"juice preparing", Blender(), [l] { return l->IsJuicePreparing(); }, {1}},
    {"juice ready", Blender(), [l] { return l->IsJuiceReady(); }, {2}},
    {"juice taken", Blender(), [l] { return l->IsJuiceTaken(); }, {0, 1, 3, 4}},
    {"yoghurt preparing", Yoghurt(), [l] { return l->IsYoghurtPreparing(); }, {1}},
    {"yoghurt ready", Yoghurt(), [l] { return l->IsYoghurtReady(); }, {2}},
    {"yoghurt taken", Yoghurt(), [l] { return l->IsYoghurtTaken(); }, {0}},
  };
  for (const sCase& c : cases)
  {
    ASSERT_NE(c.station, nullptr) << c.what;
    for (int state = 0; state <= 4; ++state)
    {
      // The state is set by hand, so no cooking time has to pass and each query is judged on the
      // state alone.
      c.station->SetState(state);
      const bool expected = std::find(c.trueIn.begin(), c.trueIn.end(), state) != c.trueIn.end();
      EXPECT_EQ(c.query(), expected) << c.what << " in state " << state;
    }
    // Several rows share the blender or the yoghurt station, so each row hands its station back in
    // state 0.
    c.station->SetState(0);
  }

  // The chef has been through every state above and this is still false: the answer comes from
  // what lies on the first counter place, not from the cooking.
  EXPECT_FALSE(mLevel->IsPizzaReady());
  Place1()->mOffer = sItemInfo::Make(TGVItemCodes::kItemCentre1);
  EXPECT_TRUE(mLevel->IsPizzaReady());

  auto* left = dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameLeft());
  auto* right = dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameRight());
  // The casts give null if a flame is missing or is not the test's own class, whose mReady is set
  // below.
  ASSERT_TRUE(left && right);
  EXPECT_FALSE(mLevel->IsLeftSuperFlameButtonReady());
  left->mReady = true;
  EXPECT_TRUE(mLevel->IsLeftSuperFlameButtonReady());
  // The left flame is ready and the right one is not, which shows that each query reads its own
  // side.
  EXPECT_FALSE(mLevel->IsRightSuperFlameButtonReady());
  right->mReady = true;
  EXPECT_TRUE(mLevel->IsRightSuperFlameButtonReady());
}

// A hook that names a station the level lacks answers false and changes nothing.
TEST_F(GVLevelHooksTest, ALevelWithoutTheStationsAnswersFalse)
{
  // Equip is left out on purpose, so the record asks for none of the stations named below.
  Build(1);
  EXPECT_FALSE(mLevel->IsRiceReady());
  EXPECT_FALSE(mLevel->IsMeatReady());
  EXPECT_FALSE(mLevel->IsJuicePreparing());
  EXPECT_FALSE(mLevel->IsJuiceReady());
  // A blender in state 0 answers true to this query, so a missing blender is not the same as an
  // idle one.
  EXPECT_FALSE(mLevel->IsJuiceTaken());
  EXPECT_FALSE(mLevel->IsYoghurtPreparing());
  EXPECT_FALSE(mLevel->IsYoghurtReady());
  EXPECT_FALSE(mLevel->IsYoghurtTaken());
  EXPECT_FALSE(mLevel->IsLeftSuperFlameButtonReady());
  EXPECT_FALSE(mLevel->IsRightSuperFlameButtonReady());
  for (bool on : {true, false})
  {
    mLevel->SetLockCookPizza(on);
    mLevel->SetLockRawMeat(on);
    mLevel->SetLockRawRice(on);
    mLevel->SetLockLeftSt(on);
    mLevel->SetLockRightSt(on);
    mLevel->SetLockBlender(on);
    mLevel->SetLockYoghurt1(on);
    mLevel->SetLockFruit01(on);
    mLevel->SetLeftStDenyOverCook(on);
    mLevel->SetRightStDenyOverBurn(on);
  }
  for (TGVGameObject* object : mLevel->GetObjects()) EXPECT_FALSE(object->IsLocked()) << object->GetObjectID();
}

// The limit itself is excluded: 10.0 is not yet the end and 9.99 is. Zero still counts, so the
// hook stays true once the time has run out.
TEST_F(GVLevelHooksTest, TheLastTenSecondsStartBelowTen)
{
  Build(1);
  User()->mTimeLeft = 10.0f;
  EXPECT_FALSE(mLevel->TenSecondsToEnd());
  User()->mTimeLeft = 9.99f;
  EXPECT_TRUE(mLevel->TenSecondsToEnd());
  User()->mTimeLeft = 0.0f;
  EXPECT_TRUE(mLevel->TenSecondsToEnd());
}

// A hand holding 0 is empty. Whatever else it holds counts as one, a dirty plate as much as a
// dish.
TEST_F(GVLevelHooksTest, TheWaitressHandsCount)
{
  Build(1);
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 0);
  Hands(TGVItemCodes::kItemCentre1, 0);
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 1);
  Hands(TGVItemCodes::kItemCentre1, TGVItemCodes::kItemDirtyPlate);
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 2);
}

// Each station lock reaches its one object and no other.
TEST_F(GVLevelHooksTest, StationLocksReachTheirObjects)
{
  Equip();
  Build(1);
  struct sCase
  {
    const char* what;
    // A pointer to the lock method, so that one loop can put every lock through the same checks.
    void (TGVLevel::*lock)(bool);
    TGVGameObject* object;
  };
  const sCase cases[] = {
    {"waitress", &TGVLevel::SetLockVessa, mLevel->GetVessa()},
    {"queue", &TGVLevel::SetLockCustomerQueue, mLevel->GetQueue()},
    {"counter place", &TGVLevel::SetLockTakePizza, mLevel->GetItemPlace1()},
    {"centre dispenser", &TGVLevel::SetLockCookPizza, Dispenser(TGVItemCodes::kItemCentre1)},
    {"trash bin", &TGVLevel::SetLockTrashbin, mLevel->GetTrashSt()},
    {"raw meat", &TGVLevel::SetLockRawMeat, Dispenser(TGVItemCodes::kItemRightRaw1)},
    {"raw rice", &TGVLevel::SetLockRawRice, Dispenser(TGVItemCodes::kItemLeftRaw1)},
    {"left station", &TGVLevel::SetLockLeftSt, mLevel->GetLeftSt1()},
    {"right station", &TGVLevel::SetLockRightSt, mLevel->GetRightSt1()},
    {"blender", &TGVLevel::SetLockBlender, Blender()},
    {"yoghurt", &TGVLevel::SetLockYoghurt1, Yoghurt()},
    {"fruit", &TGVLevel::SetLockFruit01, Dispenser(TGVItemCodes::kItemFruit1)},
  };
  for (const sCase& c : cases)
  {
    // A null object would equal nothing in the level, and the sweep below would then expect no
    // lock at all.
    ASSERT_NE(c.object, nullptr) << c.what;
    (mLevel->*c.lock)(true);
    // Objects are compared by address, so a second object of the same kind that got locked by
    // mistake would show up. The lock is taken off again before the next row, whose sweep expects
    // a single locked object.
    for (TGVGameObject* object : mLevel->GetObjects())
      EXPECT_EQ(object->IsLocked(), object == c.object) << c.what << " reached kind " << object->GetObjectID();
    (mLevel->*c.lock)(false);
    EXPECT_FALSE(c.object->IsLocked()) << c.what;
  }

  mLevel->SetLockAll(true);
  for (TGVGameObject* object : mLevel->GetObjects()) EXPECT_TRUE(object->IsLocked()) << object->GetObjectID();
  mLevel->SetLockAll(false);
  for (TGVGameObject* object : mLevel->GetObjects()) EXPECT_FALSE(object->IsLocked()) << object->GetObjectID();
}

TEST_F(GVLevelHooksTest, SeatLocksCountFromTheFirstSeatTakenOrFree)
{
  Build(5);
  Guest(2, kCustomerOrder);
  // SeatLocks gives one letter per seat from seat 1 on, L for locked and U for unlocked. A count
  // of 2 covers the empty seat 1 and the taken seat 2.
  mLevel->SetLockCustomerPlaces(true, 2);
  EXPECT_EQ(SeatLocks(), "LLUUU");
  // A count of zero or below changes nothing; it neither locks more nor lifts what is locked.
  mLevel->SetLockCustomerPlaces(true, 0);
  mLevel->SetLockCustomerPlaces(true, -3);
  EXPECT_EQ(SeatLocks(), "LLUUU");
  // Unlocking counts from seat 1 as well, so with LLUUU a count of 1 frees seat 1 and leaves seat
  // 2 locked.
  mLevel->SetLockCustomerPlaces(false, 1);
  EXPECT_EQ(SeatLocks(), "ULUUU");
  // A count beyond the five seats stops at the last one.
  mLevel->SetLockCustomerPlaces(true, 9);
  EXPECT_EQ(SeatLocks(), "LLLLL");
  // A locked seat takes no party.
  EXPECT_FALSE(Seat(3)->HitTestBBoxSitting(seatingtest::TSeatingTest::OnSeat(3)));
}

TEST_F(GVLevelHooksTest, GuestLocksReachWhoMatchesAtTheCall)
{
  Build(5);
  Guest(1, kCustomerEatDish);
  Guest(2, kCustomerReadyToPay);
  Guest(4, kCustomerGoneDirtyPlate);
  // Each of these locks adds to the ones before it: seat 1 for eating, then seat 2 for paying,
  // then seat 4 for the dirty plate.
  mLevel->SetLockEatingCustomers(true);
  EXPECT_EQ(SeatLocks(), "LUUUU");
  mLevel->SetLockPayingCustomers(true);
  EXPECT_EQ(SeatLocks(), "LLUUU");
  mLevel->SetLockDirtyPlates(true);
  EXPECT_EQ(SeatLocks(), "LLULU");
  mLevel->SetLockCustomers(false);
  EXPECT_EQ(SeatLocks(), "UUUUU");
  // This reaches guests in all three states but passes over seats 3 and 5, where nobody sits.
  mLevel->SetLockCustomers(true);
  EXPECT_EQ(SeatLocks(), "LLULU");
  // Who sits down later is not locked by it.
  Guest(3, kCustomerOrder);
  EXPECT_EQ(SeatLocks(), "LLULU");
}

TEST_F(GVLevelHooksTest, DenySwitches)
{
  Equip();
  // The one queue entry is there so that ForceNextCustomer below can bring in a guest who waits
  // without a seat.
  Build(4, Line(1, {sEntry{0, 1, 1, 0, 0, 1, 0, 0, 0, 0}}));
  mLevel->SetLeftStDenyOverCook(true);
  mLevel->SetRightStDenyOverBurn(true);
  EXPECT_TRUE(LeftSt()->mDenyOverCook);
  EXPECT_FALSE(LeftSt()->mDenyOverBurn);
  EXPECT_TRUE(RightSt()->mDenyOverBurn);
  EXPECT_FALSE(RightSt()->mDenyOverCook);
  mLevel->SetLeftStDenyOverCook(false);
  mLevel->SetRightStDenyOverBurn(false);
  EXPECT_FALSE(LeftSt()->mDenyOverCook || RightSt()->mDenyOverBurn);

  // Four seated guests who differ in order or state, so that each switch below has one that it
  // should reach and others that it should leave alone.
  TGVCustomer* smoothie = Guest(1, kCustomerOrder, {TGVItemCodes::kItemSmoothie1, 0, 0, 0});
  TGVCustomer* yoghurt = Guest(2, kCustomerOrder, {TGVItemCodes::kItemSnackTop1, 0, 0, 0});
  TGVCustomer* dessert = Guest(3, kCustomerWantDessert);
  TGVCustomer* dish = Guest(4, kCustomerOrder);
  mLevel->ForceNextCustomer(1);
  ASSERT_FALSE(mLevel->IsCustomerQueueEmpty());
  TGVCustomer* waiting = mLevel->GetQueue()->GetSlots()[0]->GetCustomers()[0];

  mLevel->SetBlenderCustomersDenyDecreaseMood(true);
  EXPECT_TRUE(smoothie->mMoodLock);
  EXPECT_FALSE(yoghurt->mMoodLock || dessert->mMoodLock || dish->mMoodLock || waiting->mMoodLock);
  mLevel->SetYoghurtCustomersDenyDecreaseMood(true);
  EXPECT_TRUE(yoghurt->mMoodLock);
  // The smoothie guest is not checked here, as the blender switch has already locked that mood and
  // this call does not undo it.
  EXPECT_FALSE(dessert->mMoodLock || dish->mMoodLock);
  mLevel->SetDessertCustomerWantDessert(true);
  EXPECT_TRUE(dessert->mDessertHold);
  EXPECT_FALSE(smoothie->mDessertHold || dish->mDessertHold);

  // The general switch also lifts the locks that the blender and yoghurt switches set, so calling
  // it with false ends those too.
  mLevel->SetCustomersDenyDecreaseMood(false);
  EXPECT_FALSE(smoothie->mMoodLock || yoghurt->mMoodLock);
  // Unlike the two narrower switches, this one reaches the guest still waiting in the queue.
  mLevel->SetCustomersDenyDecreaseMood(true);
  for (TGVCustomer* c : {smoothie, yoghurt, dessert, dish, waiting}) EXPECT_TRUE(c->mMoodLock);
  // The flag has to have an effect: taking 3 from a locked mood leaves it where it was.
  const int mood = dish->GetMood();
  dish->DecreaseMood(3);
  EXPECT_EQ(dish->GetMood(), mood);
}

TEST_F(GVLevelHooksTest, TheQueueHooks)
{
  Build(2, Line(1, {sEntry{0, 1, 1, 50, 50, 1, 0, 0, 0, 0}, sEntry{0, 2, 1, 50, 100, 1, 0, 0, 0, 0}}));
  EXPECT_TRUE(mLevel->IsCustomerQueueEmpty());
  EXPECT_FALSE(mLevel->IsCustomerGrabbed());
  mLevel->ForceNextCustomer(2);
  EXPECT_FALSE(mLevel->IsCustomerQueueEmpty());
  const std::vector<TGVCustomerGroup*>& slots = mLevel->GetQueue()->GetSlots();
  ASSERT_TRUE(slots[0] && slots[1]);
  // The count runs from the front of the queue, so 1 locks the first party alone and 2 takes in
  // both.
  mLevel->SetLockCustomersInQueue(true, 1);
  EXPECT_TRUE(slots[0]->IsLocked());
  EXPECT_FALSE(slots[1]->IsLocked());
  mLevel->SetLockCustomersInQueue(true, 2);
  EXPECT_TRUE(slots[1]->IsLocked());
  mLevel->SetLockCustomersInQueue(false, 2);
  EXPECT_FALSE(slots[0]->IsLocked() || slots[1]->IsLocked());

  // Grabbed while held by the mouse, seated once let go over a seat.
  LevelFrames(20);
  TGVCustomerGroup* party = slots[0];
  TPoint grab;
  // Moves the mouse to a point and asks whether the party is hovered there. FindPoint tries points
  // around the first guest until one answers true, so the test needs no fixed coordinates for
  // where the party stands.
  auto onParty = [&](const TPoint& q) {
    MoveTo(q.x, q.y);
    return party->IsHovered();
  };
  ASSERT_TRUE(FindPoint(party->GetCustomers().front()->GetPosition(), 150, onParty, &grab));
  mLevel->OnMouseDown(grab);
  EXPECT_TRUE(mLevel->IsCustomerGrabbed());
  const TPoint seat = OnSeat(1);
  // The mouse is moved over the seat before the button is let go, so the party is already held
  // there at the release.
  MoveTo(seat.x, seat.y);
  mLevel->OnMouseUp(seat);
  EXPECT_FALSE(mLevel->IsCustomerGrabbed());
  EXPECT_TRUE(mLevel->IsCustomerSitting());
}

}  // namespace
