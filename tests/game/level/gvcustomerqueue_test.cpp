// The entrance queue: when the arrivals of a spawn list come, in which order, how a full
// line holds them, how parties move through the slots, what a party takes from the list,
// locks and forced arrivals, and the endless restrictions.
#include "level/gvcustomerqueue.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "seatingfixture.h"

namespace {

using seatingtest::Entry;
using seatingtest::Line;
using seatingtest::sEntry;
using seatingtest::TSeatingTest;

const float kStep = 0.25f;
const char kOneAppears[] = "audio/sfx/game/person_appears.ogg";
const char kTwoAppear[] = "audio/sfx/game/2person_appear.ogg";

class GVCustomerQueueTest : public TSeatingTest
{
protected:
  struct sArrival
  {
    float time;
    int color;
    TGVCustomerGroup* party;
  };

  // Steps the queue for the given seconds and notes every party that enters slot 0.
  std::vector<sArrival> Run(float seconds)
  {
    std::vector<sArrival> arrivals;
    std::set<TGVCustomerGroup*> seen;
    for (auto* party : mQueue->GetSlots()) seen.insert(party);
    for (int frame = 1; frame * kStep <= seconds; ++frame)
    {
      Frame(kStep);
      TGVCustomerGroup* first = Slot(0);
      if (first && !seen.count(first))
      {
        seen.insert(first);
        arrivals.push_back(sArrival{frame * kStep, first->GetCustomers()[0]->GetColor(), first});
      }
    }
    return arrivals;
  }

  void UseSlots(int slots)
  {
    Put(TGVCustomerQueue::kQueueXml, seatingtest::QueueXml(slots));
    Reload();
  }

  // A party of one whose waits are long enough never to matter.
  static sEntry One(int color, float abs, float time = 0)
  {
    return sEntry{0, color, 1, time, abs, 1, 0, 0, 0, 0};
  }
};

struct sArrivalCase
{
  const char* name;
  std::string lines;
  std::vector<float> times;
  // Colours as the customers got them (the file's + 1).
  std::vector<int> colors;
};

TEST_F(GVCustomerQueueTest, ArrivalTimesAndOrder)
{
  const std::vector<sArrivalCase> cases = {
    {"the first arrival comes after 1 s whatever its time", Line(1, {One(0, 7, 7)}), {1.0f}, {1}},
    {"each wait counts only while its entry is next",
     Line(1, {One(0, 2, 2), One(1, 5, 3), One(2, 5.5f, 0.5f)}),
     {1.0f, 4.0f, 4.5f},
     {1, 2, 3}},
    {"equal abs_time keeps the reading order", Line(1, {One(0, 5), One(1, 5), One(2, 1)}), {1.0f, 1.25f, 1.5f},
     {3, 1, 2}},
    {"lines merge by abs_time", Line(1, {One(0, 10)}) + Line(2, {One(1, 5)}), {1.0f, 1.25f}, {2, 1}},
    {"a list without line1 brings nobody", Line(2, {One(0, 1)}), {}, {}},
    {"a line ends at its first missing customer",
     "<line1>" + Entry(1, One(0, 1)) + Entry(3, One(1, 2)) + "</line1>",
     {1.0f},
     {1}},
  };
  for (const sArrivalCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SetSpawnList(c.lines);
    MakeQueue();
    std::vector<float> times;
    std::vector<int> colors;
    for (const sArrival& a : Run(8))
    {
      times.push_back(a.time);
      colors.push_back(a.color);
    }
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(colors, c.colors);
    delete mQueue;
    mQueue = nullptr;
  }
}

TEST_F(GVCustomerQueueTest, NobodyArrivesOnceTheTimeIsUp)
{
  SetSpawnList(Line(1, {One(0, 1)}));
  User()->mTimeLeft = 0;
  MakeQueue();
  EXPECT_TRUE(Run(5).empty());
  EXPECT_TRUE(mQueue->EmptyQueue());
}

TEST_F(GVCustomerQueueTest, ADueArrivalWaitsForTheLastSlot)
{
  UseSlots(2);
  MakeSeats(1);
  SetSpawnList(Line(1, {One(0, 1), One(1, 2), One(2, 3)}));
  MakeQueue();
  std::vector<sArrival> first = Run(3);
  ASSERT_EQ(first.size(), 2u);
  TGVCustomerGroup* a = first[0].party;
  TGVCustomerGroup* b = first[1].party;
  EXPECT_EQ(SlotLabels({a, b}, "AB"), "BA");
  // The third is due but the line is full.
  EXPECT_NE(mQueue->GetCurrentEntry(), nullptr);
  EXPECT_LE(mQueue->GetCurrentEntry()->time, 0.0f);

  Seat(a->GetCustomers()[0], 1);
  ASSERT_EQ(mSeats[0]->GetCustomer() != nullptr, true);
  Frame(kStep);
  // A is gone; B moved back one slot and the new party entered in the same frame.
  ASSERT_NE(Slot(0), nullptr);
  EXPECT_EQ(Slot(1), b);
  EXPECT_EQ(Slot(0)->GetCustomers()[0]->GetColor(), 3);
  EXPECT_EQ(mQueue->GetCurrentEntry(), nullptr);
}

TEST_F(GVCustomerQueueTest, PartiesMoveBackOverFreeSlotsAndCloseGapsOneSlotAFrame)
{
  MakeSeats(2);
  SetSpawnList(Line(1, {One(0, 1), One(1, 2), One(2, 3), One(3, 4), One(4, 5)}));
  MakeQueue();
  std::vector<sArrival> arrivals = Run(2.5f);
  ASSERT_EQ(arrivals.size(), 4u);
  std::vector<TGVCustomerGroup*> p;
  for (const sArrival& a : arrivals) p.push_back(a.party);
  EXPECT_EQ(SlotLabels(p, "1234"), "4321");

  // Parties 3 and 2 sit down between two frames: [4, -, -, 1] before the gaps close.
  Seat(p[2]->GetCustomers()[0], 1);
  Seat(p[1]->GetCustomers()[0], 2);
  Frame(kStep);
  ASSERT_NE(Slot(0), nullptr);
  p.push_back(Slot(0));
  // The gap pass moved 1 to slot 2; the new party's entry moved 4 and 1 back over one
  // free slot each: [new, 4, -, 1].
  EXPECT_EQ(SlotLabels(p, "12345"), "54-1");
  Frame(kStep);
  EXPECT_EQ(SlotLabels(p, "12345"), "541-");
  Frame(kStep);
  EXPECT_EQ(SlotLabels(p, "12345"), "541-");
  // Each party was told its new slot.
  EXPECT_EQ(Slot(2)->GetQueuePosition().x, seatingtest::kSlotX0 + 2 * seatingtest::kSlotDX);
}

TEST_F(GVCustomerQueueTest, APartyTakesConsecutiveEntries)
{
  SetSpawnList(Line(1, {sEntry{1, 2, 3, 0, 1, 1, 0, 0, 0, 0}, sEntry{2, 4, 1, 0, 2, 2, 0, 0, 0, 0},
                        sEntry{0, 0, 9, 0, 3, 0, 3, 5, 7, 0}, sEntry{0, 5, 1, 0, 4, 1, 0, 0, 0, 0}}));
  MakeQueue();
  Run(1);
  ASSERT_NE(Slot(0), nullptr);
  const std::vector<TGVCustomer*>& party = Slot(0)->GetCustomers();
  ASSERT_EQ(party.size(), 3u);
  // Kind and size from the first entry, colour and order from each member's own.
  std::vector<int> kinds, colors;
  std::vector<bool> leaders;
  for (TGVCustomer* c : party)
  {
    kinds.push_back(c->mKind);
    colors.push_back(c->GetColor());
    leaders.push_back(c->mLeader);
  }
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(colors, (std::vector<int>{3, 5, 1}));
  EXPECT_EQ(leaders, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(party[0]->mOrder[0], 10);
  EXPECT_EQ(party[1]->mOrder[0], 11);
  EXPECT_EQ(std::vector<int>(party[2]->mOrder, party[2]->mOrder + 4), (std::vector<int>{100, 1000, 10000, 100000}));
  // The cursor stands on the fourth entry.
  ASSERT_NE(mQueue->GetCurrentEntry(), nullptr);
  EXPECT_EQ(mQueue->GetCurrentEntry()->abs_time, 4.0f);
  EXPECT_EQ(CountSound(kTwoAppear), 1);
  EXPECT_EQ(CountSound(kOneAppears), 0);
  // The party waits at its slot, members side by side.
  EXPECT_EQ(party[2]->GetPosition().x, seatingtest::kSlotX0 + 2 * seatingtest::kMemberDX);
}

TEST_F(GVCustomerQueueTest, StoryPartyCutShortByTheEndOfTheList)
{
  SetSpawnList(Line(1, {sEntry{0, 1, 3, 0, 1, 1, 0, 0, 0, 0}, sEntry{0, 2, 1, 0, 2, 1, 0, 0, 0, 0}}));
  MakeQueue();
  Run(1);
  ASSERT_NE(Slot(0), nullptr);
  EXPECT_EQ(Slot(0)->GetCustomers().size(), 2u);
  EXPECT_EQ(mQueue->GetCurrentEntry(), nullptr);
}

struct sOrderCase
{
  int o1, o2, o3, o4, o5;
  std::vector<int> order;
  bool dessert;
};

TEST_F(GVCustomerQueueTest, OrdersFromTheOrderNumbers)
{
  const std::vector<sOrderCase> cases = {
    {0, 0, 0, 0, 1, {10, 0, 0, 0}, false},
    {2, 0, 0, 0, 17, {8, 0, 0, 0}, false},
    {15, 3, 0, 0, 0, {4, 0, 0, 0}, false},
    {3, 0, 0, 0, 0, {1000, 0, 0, 0}, false},
    {9, 0, 0, 0, 0, {9, 0, 0, 0}, false},
    {10, 0, 0, 0, 9, {3, 0, 0, 0}, false},
    {11, 3, 6, 8, 0, {100, 1000, 20000, 200000}, false},
    {0, 13, 14, 0, 9, {100, 5000, 50000, 0}, true},
    {18, 4, 0, 0, 0, {100, 2000, 0, 0}, false},
    {0, 0, 0, 0, 0, {100, 0, 0, 0}, false},
  };
  for (const sOrderCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "orders " << c.o1 << " " << c.o2 << " " << c.o3 << " " << c.o4 << " " << c.o5);
    SetSpawnList(Line(1, {sEntry{0, 0, 1, 0, 1, c.o1, c.o2, c.o3, c.o4, c.o5}}));
    MakeQueue();
    mQueue->ForceCustomer(1);
    ASSERT_NE(Slot(0), nullptr);
    TGVCustomer* customer = Slot(0)->GetCustomers()[0];
    EXPECT_EQ(std::vector<int>(customer->mOrder, customer->mOrder + 4), c.order);
    EXPECT_EQ(customer->mWantsDessert, c.dessert);
    delete mQueue;
    mQueue = nullptr;
  }
}

TEST_F(GVCustomerQueueTest, KindAndItemTables)
{
  const int kinds[5][7] = {
    {0, 1, 2, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 0}, {0, 6, 7, 8, 4, 5, 0}, {0, 6, 7, 8, 9, 2, 0}, {0, 1, 9, 3, 4, 5, 0},
  };
  for (int world = 1; world <= 5; ++world)
    for (int type = 0; type <= 6; ++type)
      EXPECT_EQ(TGVCustomerQueue::GetType(type, world), kinds[world - 1][type]) << world << " " << type;
  EXPECT_EQ(TGVCustomerQueue::GetType(-1, 2), 0);
  EXPECT_EQ(TGVCustomerQueue::GetType(3, 7), 3);

  const int items[] = {0, 10, 11, 1000, 2000, 10000, 20000, 100000, 200000, 9, 3, 0, 7, 5000, 50000, 4, 5, 8, 0};
  for (int n = 0; n < int(sizeof items / sizeof items[0]); ++n) EXPECT_EQ(TGVCustomerQueue::GetItem(n), items[n]) << n;
  EXPECT_EQ(TGVCustomerQueue::GetItem(-2), 0);
}

TEST_F(GVCustomerQueueTest, AnEntryWithoutCustomersIsSkippedNotWaitedFor)
{
  SetSpawnList(Line(1, {sEntry{0, 1, 0, 0, 1, 1, 0, 0, 0, 0}, One(2, 2)}));
  MakeQueue();
  mLog.clear();
  std::vector<sArrival> arrivals = Run(4);
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].color, 3);
  EXPECT_EQ(arrivals[0].time, 1.25f);
  EXPECT_EQ(Slot(0)->GetCustomers().size(), 1u);
  const size_t at = mLog.find("count 0");
  ASSERT_NE(at, std::string::npos) << mLog;
  EXPECT_EQ(mLog.find("count 0", at + 1), std::string::npos) << mLog;
  EXPECT_EQ(mQueue->GetCurrentEntry(), nullptr);
}

TEST_F(GVCustomerQueueTest, LocksAndForcedArrivals)
{
  SetSpawnList(Line(1, {One(0, 1, 30), One(1, 2, 30), One(2, 3, 30), One(3, 4, 30), One(4, 5, 30)}));
  MakeQueue();
  mQueue->ForceCustomer(3);
  EXPECT_NE(Slot(0), nullptr);
  EXPECT_NE(Slot(1), nullptr);
  EXPECT_NE(Slot(2), nullptr);
  EXPECT_EQ(Slot(3), nullptr);
  // Faded in, the parties can be hovered.
  Frames(2, kStep);
  EXPECT_TRUE(mQueue->HitTest(On(Slot(0)->GetCustomers()[0]), TDrawSpec()));

  mQueue->SetLockCustomers(true, 2);
  EXPECT_TRUE(Slot(0)->mLocked);
  EXPECT_TRUE(Slot(1)->mLocked);
  EXPECT_FALSE(Slot(2)->mLocked);
  mQueue->SetLockCustomers(false, -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(i)->mLocked);
  mQueue->SetLockCustomers(true, -1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->mLocked);
  // A locked party is not hovered.
  EXPECT_FALSE(mQueue->HitTest(On(Slot(0)->GetCustomers()[0]), TDrawSpec()));
  mQueue->SetLockCustomers(false, -1);

  // The queue's own lock holds every arrival back; forcing gives up instead of looping.
  mQueue->mLocked = true;
  mQueue->ForceCustomer(1);
  EXPECT_EQ(Slot(3), nullptr);
  EXPECT_TRUE(Run(40).empty());
  mQueue->mLocked = false;
  // Forcing more than the line holds fills it and stops.
  mQueue->ForceCustomer(5);
  EXPECT_NE(Slot(3), nullptr);
  ASSERT_NE(mQueue->GetCurrentEntry(), nullptr);
  EXPECT_EQ(mQueue->GetCurrentEntry()->abs_time, 5.0f);
}

TEST_F(GVCustomerQueueTest, EndlessArrivalsAreSinglesOfEasierKindsAndSimplerDishes)
{
  User()->mGameMode = TUserData::kEndlessEasy;
  User()->mEndlessSpeed = 1.0f;
  Record().customerscanlose = 5;
  SetSpawnList(Line(1, {sEntry{2, 1, 3, 0, 1, 0, 3, 5, 7, 0}, sEntry{2, 2, 3, 0, 2, 0, 3, 5, 7, 0}}));
  MakeQueue();
  EXPECT_EQ(mQueue->GetRestriction(), &TGVCustomerQueue::RestrictCustomerAfterGoal0);
  mQueue->ForceCustomer(3);
  for (int i = 0; i < 3; ++i)
  {
    ASSERT_NE(Slot(i), nullptr);
    ASSERT_EQ(Slot(i)->GetCustomers().size(), 1u);
    TGVCustomer* c = Slot(i)->GetCustomers()[0];
    EXPECT_LE(c->mKind, 1);
    EXPECT_EQ(c->mOrder[0], 100);
    // One of the two products is dropped and the sauce always.
    EXPECT_EQ((c->mOrder[1] != 0) + (c->mOrder[2] != 0), 1);
    EXPECT_EQ(c->mOrder[3], 0);
    EXPECT_GE(c->GetColor(), 1);
    EXPECT_LE(c->GetColor(), 6);
  }
  // The list wraps: the cursor never reaches the end in endless mode.
  EXPECT_NE(mQueue->GetCurrentEntry(), nullptr);

  mQueue->AdvanceEndlessDifficulty();
  EXPECT_EQ(mQueue->GetRestriction(), &TGVCustomerQueue::RestrictCustomerAfterGoal1);
  mQueue->AdvanceEndlessDifficulty();
  EXPECT_EQ(mQueue->GetRestriction(), &TGVCustomerQueue::RestrictCustomerAfterGoal2);
  mQueue->AdvanceEndlessDifficulty();
  EXPECT_EQ(mQueue->GetRestriction(), nullptr);
  mQueue->AdvanceEndlessDifficulty();
  EXPECT_EQ(mQueue->GetRestriction(), nullptr);
  // Without a restriction a party comes whole again.
  mQueue->ForceCustomer(1);
  EXPECT_EQ(Slot(0)->GetCustomers().size(), 3u);
}

TEST_F(GVCustomerQueueTest, EndlessArrivalsStopWithTheLastLife)
{
  User()->mGameMode = TUserData::kEndlessHard;
  User()->mEndlessSpeed = 1.0f;
  Record().customerscanlose = 0;
  SetSpawnList(Line(1, {One(0, 1)}));
  MakeQueue();
  EXPECT_TRUE(Run(4).empty());
  Record().customerscanlose = 1;
  // An entry that has spawned once is due at once when the cursor comes back to it: the
  // one entry fills the line, one party a frame.
  std::vector<sArrival> arrivals = Run(4);
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(arrivals[0].time, 1.0f);
  EXPECT_EQ(arrivals[3].time, 1.75f);
}

}  // namespace
