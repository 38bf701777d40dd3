// Parties: grabbing, the preview of a dragged party on runs of free seats, how moving
// along the preview rearranges it, dropping it onto the seats or back into the queue, and
// the neighbour links the seat list keeps.
#include "level/gvcustomergroup.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "seatingfixture.h"

namespace {

using seatingtest::Line;
using seatingtest::sEntry;
using seatingtest::TSeatingTest;

// Party runs two frames of this length, half a second in all, before it hands the party to a test.
const float kStep = 0.25f;
// Far from every seat and every slot.
const TPoint kNowhere{760, 60};

// Tests call MakeSeats before Party, because Party also makes the queue and lets its first
// customers arrive. Grab, Point and Drop then act on that party through the queue.
class GVCustomerGroupTest : public TSeatingTest
{
protected:
  // A party of n waiting in slot 0, faded in, colours 1 to n in arrival order; nobody
  // else comes for a long while.
  TGVCustomerGroup* Party(int n)
  {
    SetSpawnList(Line(1, {sEntry{0, 0, n, 0, 1, 1, 0, 0, 0, 0}, sEntry{0, 1, 1, 500, 2, 1, 0, 0, 0, 0},
                          sEntry{0, 2, 1, 500, 3, 1, 0, 0, 0, 0}, sEntry{0, 3, 1, 500, 4, 1, 0, 0, 0, 0}}));
    MakeQueue();
    // What ForceCustomer writes to stderr goes into mLog instead of the test output. Google Test
    // allows one stderr capture at a time, so this one has to be read back before another can
    // begin.
    testing::internal::CaptureStderr();
    mQueue->ForceCustomer(1);
    mLog += testing::internal::GetCapturedStderr();
    Frames(2, kStep);
    return Slot(0);
  }

  // The seats of the preview by number (from 1).
  std::vector<int> Preview(TGVCustomerGroup* party)
  {
    // The order of the preview is kept, so a test compares the sequence of seats and not just
    // which seats are in it.
    std::vector<int> seats;
    for (TGVCustomerPlace* seat : party->GetPreview()) seats.push_back(SeatNumber(seat));
    return seats;
  }
  // Numbers follow the order of mSeats, not the screen. A seat that is not in the list, or a null
  // one, gives 0, which can't be mistaken for a real seat.
  int SeatNumber(TGVCustomerPlace* seat)
  {
    for (size_t i = 0; i < mSeats.size(); ++i)
      if (mSeats[i] == seat) return int(i) + 1;
    return 0;
  }
  // The arrangement as arrival indices.
  static std::vector<int> Arrangement(TGVCustomerGroup* party)
  {
    // With arrival order A, B and the party now standing B, A, the result is {1, 0}. A customer
    // missing from the arrival order adds nothing, so the result comes out shorter and the
    // comparison fails.
    std::vector<int> order;
    for (TGVCustomer* c : party->GetCustomers())
      for (size_t i = 0; i < party->GetArrivalOrder().size(); ++i)
        if (party->GetArrivalOrder()[i] == c) order.push_back(int(i));
    return order;
  }
  static std::set<int> States(TGVCustomerGroup* party)
  {
    // Equal states collapse into one entry, so comparing with a set of one state checks that the
    // whole party shares it.
    std::set<int> states;
    for (TGVCustomer* c : party->GetCustomers()) states.insert(c->GetState());
    return states;
  }
  // Only moves the mouse, so a grabbed party stays grabbed. Seat 0 stands for a point off the
  // seats.
  void Point(int seat) { mQueue->OnMouseMove(seat ? OnSeat(seat) : kNowhere); }
};

struct sPreviewCase
{
  const char* name;
  int size;
  // The member grabbed, by arrival index.
  int grabbed;
  std::set<int> taken;
  // Seats pointed at in turn; 0 is off the seats.
  std::vector<int> path;
  // Seats in the order of the arrangement. Empty means that no preview is expected, and the
  // members are then expected in the queue's waiting state.
  std::vector<int> preview;
  std::vector<int> arrangement;
};

TEST_F(GVCustomerGroupTest, PreviewsOnRunsOfFreeSeats)
{
  // In the two cases of a held middle member, grabbing gives {1, 0, 2}, seat 2 puts the run on 2,
  // 3, 4, and seat 3 moves the held member to the middle. From there seat 1 would need a seat 0,
  // so the preview goes, while seat 5 starts the run one seat earlier, at 4.
  const std::vector<sPreviewCase> cases = {
    {"a pair held by its second member", 2, 1, {}, {3}, {3, 4}, {1, 0}},
    {"moving along the preview moves the held member", 2, 1, {}, {3, 4}, {3, 4}, {0, 1}},
    {"and back", 2, 1, {}, {3, 4, 3}, {3, 4}, {1, 0}},
    {"a pair may start a run anywhere free", 2, 0, {}, {5}, {5, 6}, {0, 1}},
    {"a run may not pass the last seat", 2, 0, {}, {6}, {}, {0, 1}},
    {"a single on a free seat", 1, 0, {}, {5}, {5}, {0}},
    {"a single on a taken seat", 1, 0, {5}, {5}, {}, {0}},
    {"a run broken by a taken seat", 3, 0, {4}, {2}, {}, {0, 1, 2}},
    {"a run of three around a taken seat elsewhere", 3, 0, {1}, {2}, {2, 3, 4}, {0, 1, 2}},
    {"a held middle member has no seat before the first", 3, 0, {}, {2, 3, 1}, {}, {0, 1, 2}},
    {"a held middle member rebuilds the run around it", 3, 0, {}, {2, 3, 5}, {4, 5, 6}, {1, 0, 2}},
    {"off the seats the preview goes", 2, 1, {}, {3, 0}, {}, {1, 0}},
  };
  for (const sPreviewCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    MakeSeats(6);
    for (int k : c.taken) SeatLoose(Loose(1), k);
    TGVCustomerGroup* party = Party(c.size);
    ASSERT_NE(party, nullptr);
    ASSERT_EQ(party->Size(), c.size);
    // The member is picked by arrival index because grabbing rearranges GetCustomers.
    Grab(party->GetArrivalOrder()[size_t(c.grabbed)]);
    EXPECT_TRUE(party->IsGrabbed());
    EXPECT_TRUE(mQueue->CustomerGrabbed());
    // Each step starts from the preview and arrangement left by the one before; only the final
    // result is checked.
    for (int seat : c.path) Point(seat);
    EXPECT_EQ(Preview(party), c.preview);
    EXPECT_EQ(Arrangement(party), c.arrangement);
    EXPECT_EQ(States(party), std::set<int>{c.preview.empty() ? kCustomerWaitInQueue : kCustomerSeatPreview});
    // Previewed chairs are pulled in, every other free chair stands out.
    std::set<int> previewed(c.preview.begin(), c.preview.end());
    for (int k = 1; k <= 6; ++k)
      if (!c.taken.count(k))
      {
        EXPECT_EQ(mSeats[size_t(k - 1)]->GetChairState(), previewed.count(k) ? 0 : 1) << "seat " << k;
      }
    // A previewed party shows each member on its seat.
    for (size_t i = 0; i < c.preview.size(); ++i)
      EXPECT_EQ(party->GetCustomers()[i]->GetPosition().x, seatingtest::kSeatDX * float(c.preview[i]));

    // Each case builds its own seats and queue, so everything is taken down here, the queue before
    // the seats. The pointer and the list are reset so that neither keeps deleted objects for the
    // next case.
    delete mQueue;
    mQueue = nullptr;
    TPlaceHolder::Delete();
    for (TGVCustomerPlace* seat : mSeats) delete seat;
    mSeats.clear();
  }
}

TEST_F(GVCustomerGroupTest, GrabbingPutsTheHeldMemberFirstAndFollowsTheMouse)
{
  MakeSeats(6);
  TGVCustomerGroup* party = Party(3);
  // A copy, so these pointers keep their order whatever the grab does to the party.
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  MoveMouse(On(arrival[2]));
  EXPECT_TRUE(mQueue->CustomerOver());
  EXPECT_EQ(party->GetHoverIndex(), 2);
  EXPECT_EQ(arrival[2]->GetState(), kCustomerHover);
  mQueue->OnMouseDown();
  // The held member moves to the front and the others keep their order behind it.
  EXPECT_EQ(Arrangement(party), (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(mQueue->CustomerOver());
  Point(0);
  EXPECT_EQ(arrival[2]->GetPosition().x, float(kNowhere.x));
  EXPECT_EQ(arrival[2]->GetPosition().y, float(kNowhere.y));
  EXPECT_EQ(arrival[0]->GetPosition().y, float(kNowhere.y) + seatingtest::kDragDY);
  // The first arrival now stands second, hence one layer step above the drag layer.
  EXPECT_EQ(arrival[0]->GetBody()->mLayer, TGVCustomerGroup::kDragLayer + TGVCustomerGroup::kLayerStep + 3);
}

TEST_F(GVCustomerGroupTest, SeatsFollowTheLevelsOrderNotTheScreen)
{
  MakeSeats(3);
  // The level lists seat 3 before seat 2.
  std::swap(mSeats[1], mSeats[2]);
  TGVCustomerGroup* party = Party(2);
  Grab(party->GetArrivalOrder()[0]);
  // The swap changed the list but not the positions, so the run from seat 1 continues on the seat
  // drawn third.
  Point(1);
  ASSERT_EQ(party->GetPreview().size(), 2u);
  EXPECT_EQ(party->GetPreview().back(), mSeats[1]);
  EXPECT_EQ(party->GetCustomers()[1]->GetPosition().x, seatingtest::kSeatDX * 3);
}

TEST_F(GVCustomerGroupTest, ADropSeatsThePartyOnItsPreview)
{
  MakeSeats(6);
  TGVCustomerGroup* party = Party(2);
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  Grab(arrival[1]);
  Drop(OnSeat(3));
  EXPECT_EQ(mSeats[2]->GetCustomer(), arrival[1]);
  EXPECT_EQ(mSeats[3]->GetCustomer(), arrival[0]);
  for (TGVCustomer* c : arrival)
  {
    EXPECT_EQ(c->GetState(), kCustomerReadMenu);
    EXPECT_TRUE(c->mLeader);
  }
  EXPECT_EQ(arrival[1]->GetPosition().x, seatingtest::kSeatDX * 3);
  EXPECT_EQ(mSeats[2]->GetChairState(), 0);
  EXPECT_EQ(mSeats[3]->GetChairState(), 0);
  EXPECT_FALSE(mQueue->CustomerGrabbed());
  // The seats hold the customers now; the emptied party only waits to be removed, and is not used
  // after the next frame.
  EXPECT_TRUE(party->NeedDelete());
  EXPECT_TRUE(party->GetCustomers().empty());
  // The party's seat mates know each other.
  EXPECT_EQ(arrival[1]->mRight, arrival[0]);
  EXPECT_EQ(arrival[0]->mLeft, arrival[1]);
  EXPECT_EQ(arrival[1]->mLeft, nullptr);
  Frame(kStep);
  EXPECT_TRUE(mQueue->EmptyQueue());
  EXPECT_EQ(mSeats[2]->GetCustomer(), arrival[1]);
}

TEST_F(GVCustomerGroupTest, ADropWithoutPreviewSendsThePartyBack)
{
  MakeSeats(6);
  SeatLoose(Loose(1), 4);
  TGVCustomerGroup* party = Party(3);
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  // The second round grabs the same party again, so the first return must leave it fit for another
  // drag. Seat 3 fails because a run of three from there needs the taken seat 4.
  for (const TPoint& at : {kNowhere, OnSeat(3)})
  {
    Grab(arrival[2]);
    Drop(at);
    EXPECT_FALSE(party->IsGrabbed());
    EXPECT_TRUE(party->GetPreview().empty());
    EXPECT_EQ(Arrangement(party), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(arrival[2]->GetPosition().x, seatingtest::kSlotX0 + 2 * seatingtest::kMemberDX);
    EXPECT_EQ(arrival[2]->GetPosition().y, seatingtest::kSlotY);
    EXPECT_FALSE(party->NeedDelete());
    for (int k : {1, 2, 3, 5, 6}) EXPECT_EQ(mSeats[size_t(k - 1)]->GetCustomer(), nullptr);
  }
}

TEST_F(GVCustomerGroupTest, APartyLeavingWhileDraggedLosesItsPreview)
{
  MakeSeats(6);
  TGVCustomerGroup* party = Party(2);
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  Grab(arrival[0]);
  Point(2);
  ASSERT_EQ(Preview(party), (std::vector<int>{2, 3}));
  // Takes the whole mood of one member, not the held one, which is enough to end the drag's
  // preview for both.
  arrival[1]->DecreaseMood(TGVCustomer::kMaxMood);
  ASSERT_EQ(arrival[1]->GetState(), kCustomerLeaveQueueAngry);
  Frame(0.02f);
  EXPECT_TRUE(party->GetPreview().empty());
  EXPECT_EQ(mSeats[1]->GetChairState(), 1);
  // Pointing at free seats again must not bring the preview back once a member is leaving.
  Point(2);
  EXPECT_TRUE(party->GetPreview().empty());
  Drop(OnSeat(2));
  EXPECT_EQ(mSeats[1]->GetCustomer(), nullptr);
  EXPECT_FALSE(party->IsGrabbed());
}

TEST_F(GVCustomerGroupTest, NeighbourLinksFollowTheSeating)
{
  MakeSeats(6);
  TGVCustomer* four = Loose(1);
  SeatLoose(four, 4);
  TGVCustomer* six = Loose(2);
  SeatLoose(six, 6);
  // A free seat between them: no neighbours.
  EXPECT_EQ(four->mRight, nullptr);
  EXPECT_EQ(six->mLeft, nullptr);
  TGVCustomerGroup* party = Party(2);
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  Grab(arrival[0]);
  // The pair lands on seats 2 and 3, which closes the gap to the guest on seat 4.
  Drop(OnSeat(2));
  TGVCustomer* two = arrival[0];
  TGVCustomer* three = arrival[1];
  EXPECT_EQ(three->mLeft, two);
  EXPECT_EQ(three->mRight, four);
  EXPECT_EQ(four->mLeft, three);
  EXPECT_EQ(two->mRight, three);
  // A neighbour that starts to leave is no neighbour any more.
  four->SetState(kCustomerLeaveAngry);
  // Leaving cuts the links on both sides, while the pair on seats 2 and 3 stays linked.
  EXPECT_EQ(three->mRight, nullptr);
  EXPECT_EQ(four->mLeft, nullptr);
  EXPECT_EQ(four->mRight, nullptr);
  EXPECT_EQ(three->mLeft, two);
}

TEST_F(GVCustomerGroupTest, MoodChangesReachThoseStillWaiting)
{
  MakeSeats(1);
  TGVCustomerGroup* party = Party(2);
  const std::vector<TGVCustomer*> arrival = party->GetArrivalOrder();
  mQueue->ChangeCustomersMood(-3);
  EXPECT_EQ(arrival[0]->GetMood(), 7);
  EXPECT_EQ(arrival[1]->GetMood(), 7);
  // While denied, the second loss of 3 leaves the mood at 7; once allowed again, a gain of 2 makes
  // it 9.
  mQueue->SetCustomersDenyDecreaseMood(true);
  mQueue->ChangeCustomersMood(-3);
  EXPECT_EQ(arrival[0]->GetMood(), 7);
  mQueue->SetCustomersDenyDecreaseMood(false);
  mQueue->ChangeCustomersMood(2);
  EXPECT_EQ(arrival[1]->GetMood(), 9);
  EXPECT_EQ(arrival[1]->GetState(), kCustomerHappyInQueue);
}

}  // namespace
