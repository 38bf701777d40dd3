// Seats: the colour bonus of a run of same-coloured guests and the number it shows, the
// hand-overs between the waitress's hands and the seated customer (in a test and for
// real), the polygons that are hit, and the chair that slides in and out.
#include "level/gvcustomerplace.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/gvplate.h"
#include "seatingfixture.h"

// Found by the comparisons of the test framework, which look in the item's own namespace.
static bool operator==(const sItemInfo& a, const sItemInfo& b)
{
  // All three fields count, so a dish that keeps its code but loses its spice or its cooking flag
  // on the way to a hand fails the comparison.
  return a.code == b.code && a.spice == b.spice && a.goodCooking == b.goodCooking;
}

static std::ostream& operator<<(std::ostream& out, const sItemInfo& i)
{
  // The code is printed last, while the calls of Make in these tests put it first; keep this in
  // mind when reading a failure message.
  return out << "{" << i.spice << "," << i.goodCooking << "," << i.code << "}";
}

namespace {

using seatingtest::Logged;
using seatingtest::TSeatingTest;

const char kBonusSound[] = "audio/sfx/game/color_match_bonus.ogg";
const char kSitSound[] = "audio/sfx/game/people_sit.ogg";
const char kHappySound[] = "audio/sfx/game/people_happy.ogg";
// Points for one step of the colour match, so 75 points read as match 3. The division by it is an
// integer one: a rest below 25 would vanish without a failure.
const int kColorPoints = 25;

class GVCustomerPlaceTest : public TSeatingTest
{
protected:
  // Valid only after MakeSeats. Seats are numbered from 1 in SeatLoose and from 0 in the vector.
  TGVCustomerPlace* Seat1() { return mSeats[0]; }

  // Seats a customer of that colour on seat 1 and lets it go again; returns the points
  // the seating earned.
  int SeatAndLeave(int color)
  {
    // The score keeps growing over the guests of a run, so only the difference tells what this one
    // seating earned.
    const int before = Record().levelscore;
    SeatLoose(Loose(color), 1);
    const int earned = Record().levelscore - before;
    Seat1()->GetCustomer()->SetState(kCustomerGone);
    // The guest leaves the seat during this frame. Without it the next guest of a run would find
    // the seat still occupied.
    Frame(0.02f);
    return earned;
  }
};

struct sColourCase
{
  const char* name;
  int seat;
  // Colours of the guests who sit down one after the other on the same seat; matches needs one
  // entry for each of them.
  std::vector<int> guests;
  // The colour match counted for each guest; 0 for none.
  std::vector<int> matches;
  int colorAfter;
  // In these cases the counter is the match the next guest of the same colour would get, gray
  // apart, and it stops at 4. The number shown is the counter minus 2: counter 4 shows 2, counter
  // 2 shows 0, and counter 1 gives -1, which hides it.
  int counterAfter;
  // The number shown on the free seat afterwards; -1 hidden.
  int numberAfter;
};

TEST_F(GVCustomerPlaceTest, ColourBonusRuns)
{
  // Colour 0 is gray. The five reds earn 25, 50, 75, 100 and 100 points, which gives the matches
  // 1, 2, 3, 4, 4. A guest of another colour earns nothing but recolours the seat, so the one
  // after it can match again.
  const std::vector<sColourCase> cases = {
    {"a red guest on a red seat", 1, {1}, {1}, 1, 2, 0},
    {"a blue guest on a red seat", 1, {3}, {0}, 3, 1, -1},
    {"five reds in a row", 1, {1, 1, 1, 1, 1}, {1, 2, 3, 4, 4}, 1, 4, 2},
    {"another colour starts the run again", 1, {1, 2, 2}, {1, 0, 1}, 2, 2, 0},
    {"a gray seat takes the first colour", 0, {2, 2}, {0, 1}, 2, 2, 0},
    {"gray on gray earns nothing", 0, {0, 0}, {0, 0}, 0, 1, -1},
    {"a gray guest takes the seat's colour", 4, {0}, {1}, 4, 2, 0},
  };
  for (const sColourCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new seat for each case, since colour and counter live in the seat and would carry over.
    MakeSeats(1, {c.seat});
    ClearSounds();
    std::vector<int> matches;
    for (int guest : c.guests) matches.push_back(SeatAndLeave(guest) / kColorPoints);
    EXPECT_EQ(matches, c.matches);
    EXPECT_EQ(Seat1()->GetColor(), c.colorAfter);
    EXPECT_EQ(Seat1()->GetColorCounter(), c.counterAfter);
    EXPECT_EQ(Seat1()->GetNumsFrame(), c.numberAfter);
    int bonuses = 0;
    // One sound for each guest with a match, however high it is: the five reds give five sounds,
    // not fourteen.
    for (int m : c.matches) bonuses += m > 0;
    EXPECT_EQ(CountSound(kBonusSound), bonuses);
    EXPECT_EQ(CountSound(kSitSound), int(c.guests.size()));
    // The bonus sound stands in for the happy one.
    EXPECT_EQ(CountSound(kHappySound), 0);
    TPlaceHolder::Delete();
    delete mSeats[0];
    // The seat was deleted by hand, so its pointer must not stay in the list.
    mSeats.clear();
  }
}

TEST_F(GVCustomerPlaceTest, SeatingReadsTheMenuAndHidesTheNumber)
{
  MakeSeats(1, {1});
  SeatAndLeave(1);
  // A number has to be visible first, or the check for -1 further down would prove nothing.
  ASSERT_EQ(Seat1()->GetNumsFrame(), 0);
  TGVCustomer* guest = Loose(1);
  // Cleared on purpose, so that finding it set afterwards shows that taking the seat makes the
  // guest a leader.
  guest->mLeader = false;
  SeatLoose(guest, 1);
  EXPECT_TRUE(guest->mLeader);
  EXPECT_EQ(guest->GetState(), kCustomerReadMenu);
  EXPECT_EQ(guest->GetPosition().x, seatingtest::kSeatDX);
  EXPECT_EQ(guest->GetPosition().y, seatingtest::kSeatY);
  EXPECT_EQ(Seat1()->GetNumsFrame(), -1);
  EXPECT_EQ(Seat1()->GetChairState(), 0);
  // The bonus raised the mood by the fast-service points; it was full already.
  EXPECT_EQ(guest->GetMood(), int(TGVCustomer::kMaxMood));
  // Gone for good, the guest is deleted and the chair comes out again.
  guest->SetState(kCustomerGone);
  Frame(0.02f);
  EXPECT_EQ(Seat1()->GetCustomer(), nullptr);
  EXPECT_EQ(Seat1()->GetChairState(), 1);
  // The second red guest raised the counter from 2 to 3, so the number that was hidden during the
  // visit comes back as 1 instead of 0.
  EXPECT_EQ(Seat1()->GetNumsFrame(), 1);
}

// Hand values of the waitress: right (first) and left (second).
struct sHands
{
  sItemInfo right;
  sItemInfo left;
};

const sItemInfo kNone = sItemInfo::Empty();
const sItemInfo kCoffee = sItemInfo::Make(6);

struct sHandOverCase
{
  const char* name;
  // Puts the seated customer into the state the case needs; null leaves the seat free.
  std::function<void(TGVCustomer*, TGVCustomerPlace*)> setup;
  sHands before;
  // True means the customer accepted the visit, not that a hand was emptied: paying the bill
  // returns true and leaves both hands as they were.
  bool result;
  sHands after;
  // The customer's state after the real hand-over.
  int state;
};

// Writes only the slots it is given; later ones keep their old codes. At most four codes are
// passed, and nothing here checks the number. A dish made of parts is served as their sum: 100,
// 1000 and 10000 are met by the single item 11100.
void Ordered(TGVCustomer* c, TGVCustomerPlace* seat, std::initializer_list<int> order)
{
  int i = 0;
  for (int code : order) c->mOrder[i++] = code;
  c->SetState(kCustomerOrder);
  // The bubble offers the order once it has faded in.
  seat->Update(0.5f);
}

TEST_F(GVCustomerPlaceTest, HandOvers)
{
  using C = TGVCustomer;
  using S = TGVCustomerPlace;
  // When a coffee and the ordered dish are both at hand, one call takes only the coffee: with 10
  // on the right and 6 on the left, the 10 stays and the customer turns happy instead of eating.
  const std::vector<sHandOverCase> cases = {
    {"a coffee in the left hand for a customer waiting for its food",
     [](C* c, S* s) { Ordered(c, s, {10}); }, {kNone, kCoffee}, true, {kNone, kNone}, kCustomerSeatedHappy},
    {"a coffee while reading the menu", [](C*, S*) {}, {kCoffee, kNone}, true, {kNone, kNone}, kCustomerSeatedHappy},
    {"the coffee goes before the order", [](C* c, S* s) { Ordered(c, s, {10}); },
     {sItemInfo::Make(10), kCoffee}, true, {sItemInfo::Make(10), kNone}, kCustomerSeatedHappy},
    {"the order from the left hand", [](C* c, S* s) { Ordered(c, s, {11}); }, {kNone, sItemInfo::Make(11)}, true,
     {kNone, kNone}, kCustomerEatDish},
    {"a dish with chili keeps its spice", [](C* c, S* s) { Ordered(c, s, {100, 1000, 10000, 0}); },
     {sItemInfo::Make(11100, 1, true), kNone}, true, {kNone, kNone}, kCustomerEatChili},
    {"a wrong item stays in the hand", [](C* c, S* s) { Ordered(c, s, {10}); }, {sItemInfo::Make(11), kNone}, false,
     {sItemInfo::Make(11), kNone}, kCustomerOrder},
    {"waiting to pay, the coffee stays and the bill is paid",
     [](C* c, S*) { c->SetState(kCustomerReadyToPay); }, {kCoffee, kNone}, true, {kCoffee, kNone},
     kCustomerLeaveHappy},
    {"wanting a dessert but none comes: it pays, the coffee stays",
     [](C* c, S* s) {
       c->SetState(kCustomerWantDessert);
       s->Update(0.5f);
     },
     {kNone, kCoffee}, true, {kNone, kCoffee}, kCustomerLeaveHappy},
    {"the dessert from the left hand",
     [](C* c, S* s) {
       // Here the coffee has no precedence: the dessert, item 9, is taken from the left hand
       // although the right one offers a coffee.
       c->SetState(kCustomerWantDessert);
       s->Update(0.5f);
     },
     {kCoffee, sItemInfo::Make(9)}, true, {kCoffee, kNone}, kCustomerEatDessert},
    {"disturbed while waiting to pay: a coffee is not the bill",
     [](C* c, S*) {
       c->SetState(kCustomerReadyToPay);
       // The order of the two calls matters: a disturbed customer is still served according to the
       // state it was in before, here waiting to pay.
       c->SetState(kCustomerDisturbed);
     },
     {kCoffee, kNone}, true, {kCoffee, kNone}, kCustomerLeaveHappy},
    {"disturbed while waiting for its food, it takes a coffee",
     [](C* c, S* s) {
       Ordered(c, s, {10});
       c->SetState(kCustomerDisturbed);
     },
     {kCoffee, kNone}, true, {kNone, kNone}, kCustomerSeatedHappy},
    {"leaving, it refuses a coffee: the hand keeps it", [](C* c, S*) { c->SetState(kCustomerLeaveHappy); },
     {kCoffee, kNone}, false, {kCoffee, kNone}, kCustomerLeaveHappy},
    {"the dirty plate left on the table is not taken by the seat",
     [](C* c, S*) {
       // The right hand of this case holds item 2 as well, so the refusal does not come from a
       // mismatch between hand and plate.
       c->GetPlate()->SetItem(2, false);
       c->SetState(kCustomerGoneDirtyPlate);
     },
     {sItemInfo::Make(2), kCoffee}, false, {sItemInfo::Make(2), kCoffee}, kCustomerGoneDirtyPlate},
    {"eating, it wants nothing", [](C* c, S* s) {
       Ordered(c, s, {10});
       sItemInfo right = sItemInfo::Make(10), left = kNone;
       // A real hand-over inside the setup gets the customer eating. It needs variables of its own
       // because AquireItem changes the hands it is passed. The case then offers a second 10,
       // which is refused although it was the order.
       s->AquireItem(right, left, false);
     },
     {sItemInfo::Make(10), kNone}, false, {sItemInfo::Make(10), kNone}, kCustomerEatDish},
    {"a free seat takes nothing", nullptr, {kCoffee, kNone}, false, {kCoffee, kNone}, -1},
  };
  for (const sHandOverCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    MakeSeats(1);
    TGVCustomer* guest = nullptr;
    // An empty function counts as false. The guest then stays null, both state checks are skipped,
    // and the -1 in the case is never compared.
    if (c.setup)
    {
      guest = Loose(1);
      // Gives each guest a known order before it sits down, also in the cases that never call
      // Ordered; the others overwrite this slot.
      guest->mOrder[0] = 10;
      SeatLoose(guest, 1);
      c.setup(guest, Seat1());
    }
    const int stateBefore = guest ? guest->GetState() : -1;

    // A test hand-over tells the same outcome on copies and changes nothing else.
    sHands test = c.before;
    ClearSounds();
    EXPECT_EQ(Seat1()->AquireItem(test.right, test.left, true), c.result) << "test";
    EXPECT_EQ(test.right, c.after.right) << "test";
    EXPECT_EQ(test.left, c.after.left) << "test";
    if (guest)
    {
      EXPECT_EQ(guest->GetState(), stateBefore);
    }
    EXPECT_TRUE(Sounds().empty());

    // The test run has already changed its own copies, so the real one starts again from the hands
    // of the case.
    sHands hands = c.before;
    EXPECT_EQ(Seat1()->AquireItem(hands.right, hands.left, false), c.result);
    EXPECT_EQ(hands.right, c.after.right);
    EXPECT_EQ(hands.left, c.after.left);
    if (guest)
    {
      EXPECT_EQ(guest->GetState(), c.state);
    }

    TPlaceHolder::Delete();
    delete mSeats[0];
    mSeats.clear();
  }
}

TEST_F(GVCustomerPlaceTest, WhatTheSeatOffers)
{
  MakeSeats(1);
  EXPECT_EQ(Seat1()->GetItem(), kNone);
  EXPECT_FALSE(Seat1()->SetItem(kCoffee));
  TGVCustomer* guest = Loose(1);
  SeatLoose(guest, 1);
  Ordered(guest, Seat1(), {11});
  EXPECT_EQ(Seat1()->GetItem().code, 11);
  // A passing reaction offers what the state it returns to offers.
  guest->SetState(kCustomerMakeNoise);
  EXPECT_EQ(Seat1()->GetItem().code, 11);
  guest->SetState(kCustomerReadyToPay);
  EXPECT_EQ(Seat1()->GetItem(), sItemInfo::Make(1));
  guest->SetState(kCustomerDisturbed);
  EXPECT_EQ(Seat1()->GetItem(), sItemInfo::Make(1));
  // Taking the dirty plate goes through SetItem with the empty item.
  guest->SetState(kCustomerLeaveHappy);
  guest->GetPlate()->SetItem(2, false);
  guest->SetState(kCustomerGoneDirtyPlate);
  EXPECT_EQ(Seat1()->GetItem().code, 2);
  EXPECT_TRUE(Seat1()->SetItem(kNone));
  Frame(0.02f);
  // Two frames are allowed here before the seat must be free, while a guest set straight to
  // kCustomerGone gets one.
  Frame(0.02f);
  EXPECT_EQ(Seat1()->GetCustomer(), nullptr);
  EXPECT_EQ(Seat1()->GetItem(), kNone);
}

TEST_F(GVCustomerPlaceTest, PolygonsByState)
{
  MakeSeats(1);
  const TDrawSpec spec;
  const int x = int(seatingtest::kSeatDX), y = int(seatingtest::kSeatY);
  // Offsets from the seat's position: 30 to the right hits the free table, 55 to the right hits
  // only while a customer is there, and 20 to the left lies on the sitting area, which the table
  // point misses.
  const TPoint table{x + 30, y}, wideTable{x + 55, y}, seat{x - 20, y};
  EXPECT_TRUE(Seat1()->HitTest(table, spec));
  EXPECT_FALSE(Seat1()->HitTest(wideTable, spec));
  EXPECT_TRUE(Seat1()->HitTestBBoxSitting(seat));
  EXPECT_FALSE(Seat1()->HitTestBBoxSitting(table));

  TGVCustomer* guest = Loose(1);
  SeatLoose(guest, 1);
  EXPECT_TRUE(Seat1()->HitTest(wideTable, spec));
  // A table with only a dirty plate is clicked like a free one.
  guest->SetState(kCustomerLeaveHappy);
  guest->GetPlate()->SetItem(2, false);
  guest->SetState(kCustomerGoneDirtyPlate);
  EXPECT_FALSE(Seat1()->HitTest(wideTable, spec));
  EXPECT_TRUE(Seat1()->HitTest(table, spec));

  // The lock turns off both hit tests, at points that were hit before.
  Seat1()->mLocked = true;
  EXPECT_FALSE(Seat1()->HitTest(table, spec));
  EXPECT_FALSE(Seat1()->HitTestBBoxSitting(seat));
}

TEST_F(GVCustomerPlaceTest, TheChairSlidesAtItsSpeed)
{
  MakeSeats(1);
  EXPECT_EQ(Seat1()->GetChairOffset().x, seatingtest::kChairFreeX);
  Seat1()->SetChairState(0);
  std::vector<float> offsets;
  for (int i = 0; i < 4; ++i)
  {
    // Each step of 0.05 s moves the chair by 5, which is 100 a second, so it arrives at 0 with the
    // fourth step.
    Seat1()->Update(0.05f);
    offsets.push_back(Seat1()->GetChairOffset().x);
  }
  EXPECT_FLOAT_EQ(offsets[0], -15.0f);
  EXPECT_FLOAT_EQ(offsets[1], -10.0f);
  EXPECT_FLOAT_EQ(offsets[3], 0.0f);
  Seat1()->SetChairState(1);
  // A whole second is far more than the way back needs; the exact match below shows that the chair
  // stops at its end position and does not overshoot.
  Seat1()->Update(1.0f);
  EXPECT_EQ(Seat1()->GetChairOffset().x, seatingtest::kChairFreeX);
  EXPECT_EQ(Seat1()->GetChairOffset().y, 6.0f);
}

TEST_F(GVCustomerPlaceTest, APointedSeatFreezesTheMoodOfABlinkingOrder)
{
  MakeSeats(1);
  TGVCustomer* guest = Loose(1);
  SeatLoose(guest, 1);
  Ordered(guest, Seat1(), {10});
  Seat1()->SetOrderBlink(true);
  EXPECT_TRUE(guest->IsOrderBlinking());
  // The freeze flag is read after an Update each time. It takes both conditions, and blinking
  // alone is not enough.
  Seat1()->Update(0.02f);
  EXPECT_FALSE(guest->mPointerFreeze);
  Seat1()->SetPointer(true);
  Seat1()->Update(0.02f);
  EXPECT_TRUE(guest->mPointerFreeze);
  // The pointer stays on the seat, so the mood is released by the end of the blinking alone.
  Seat1()->SetOrderBlink(false);
  Seat1()->Update(0.02f);
  EXPECT_FALSE(guest->mPointerFreeze);
}

TEST_F(GVCustomerPlaceTest, AMissingLayoutLeavesTheSeatWithoutOne)
{
  MakeSeats(1);
  TGVCustomerPlace* stray = nullptr;
  std::string log = Logged([&] {
    // Created inside the captured call, so that messages from the constructor would land in the
    // log too.
    stray = new TGVCustomerPlace;
    stray->Init(7, 1);
  });
  EXPECT_NE(log.find("set7/place1"), std::string::npos) << log;
  EXPECT_FALSE(stray->HitTest(TPoint{400, 300}, TDrawSpec()));
  EXPECT_FALSE(stray->HitTestBBoxSitting(TPoint{400, 300}));
  // The log is replaced, so the search for 9 sees only what SetColor wrote. The refused colour
  // leaves the seat at 0.
  log = Logged([&] { stray->SetColor(9); });
  EXPECT_EQ(stray->GetColor(), 0);
  EXPECT_NE(log.find("9"), std::string::npos);
  // This seat was never put into mSeats, so the test has to delete it itself.
  delete stray;
}

}  // namespace
