// The waitress's hands: what each object's hand-over does with them, how offered parts are
// stacked on plates, which orders a part counts for, and which order clouds blink.

#include "vessafixture.h"

namespace {

using namespace vessatest;
using C = TGVItemCodes;

TEST(VessaRules, WhatMayBeStackedOntoAHand)
{
  // Each decimal place of a code holds one kind of part, so adding a part is plain addition that
  // works only while that place is still 0. 1100 plus 10000 gives 11100, but 1100 plus 2000 fails
  // because both use the thousands. The second argument of Item is the spice: Item(0, 1) is chili
  // alone, and a plate with only sauce, such as 100100, gives it no product to go on.
  struct
  {
    sItemInfo hand, added;
    bool stackable;
  } cases[] = {
    {Item(0), Item(1000), true},
    {Item(0), Item(9), true},
    {Item(6), Item(1000), false},
    {Item(9), Item(100000), false},
    // One part of each place on a dish.
    {Item(1100), Item(2000), false},
    {Item(1100), Item(10000), true},
    {Item(11100), Item(20000), false},
    {Item(11100), Item(100000), true},
    {Item(111100), Item(200000), false},
    {Item(100100), Item(5000), true},
    {Item(150100), Item(50000), false},
    // Chili goes onto a centre product or a dish with a product, once.
    {Item(10), Item(0, 1), true},
    {Item(11), Item(0, 2), true},
    {Item(10, 1), Item(0, 2), false},
    {Item(1100), Item(0, 1), true},
    {Item(100100), Item(0, 1), false},
    {Item(200100), Item(0, 1), false},
    {Item(0), Item(0, 1), false},
    {Item(6), Item(0, 1), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TGVVessa::Stackable(c.hand, c.added), c.stackable) << Text(c.hand) << " + " << Text(c.added);
}

TEST(VessaRules, RawItemsOfEachProduct)
{
  // One raw item can serve two products, a part of a dish and a product with a small code of its
  // own: 12 matches both 1000 and 20, 13 both 2000 and 18, and 17 both 50000 and 23. The false
  // rows pair a product with another's raw item, or use codes such as 9 and the bare plate 100.
  struct
  {
    int product, raw;
    bool same;
  } cases[] = {
    {1000, 12, true},  {2000, 13, true},  {5000, 14, true},  {1000, 13, false}, {10000, 15, true},
    {20000, 16, true}, {50000, 17, true}, {50000, 14, false}, {7, 24, true},    {7, 25, false},
    {8, 25, true},     {18, 13, true},    {20, 12, true},    {21, 12, false},   {23, 17, true},
    {9, 24, false},    {100, 12, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TGVVessa::ExactSameRawMaterials(c.product, c.raw), c.same) << c.product << " from " << c.raw;
}

class VessaHands : public TVessaTest
{
};

TEST_F(VessaHands, WhichCodesTheSeatsOrder)
{
  Make();
  // Nothing counts as ordered while there are no seats.
  EXPECT_FALSE(mVessa->ItemIsOrdered(6));
  EXPECT_FALSE(mVessa->OrdersContainRawItem(12));
  Seat(11100);
  Seat(7);
  Seat(2);
  // A code matches a seat when every product place it fills agrees with the order, so a half-built
  // dish counts too. Against 11100, the codes 1100, 10100 and 11000 each fit. 2100 differs in the
  // thousands, and 111100 adds a sauce that nobody ordered.
  struct
  {
    int code;
    bool ordered;
  } ordered[] = {
    {11100, true}, {1100, true}, {10100, true}, {11000, true}, {2100, false}, {111100, false},
    // A code naming no product place matches any seat, the bare plate none.
    {6, true}, {0, true}, {100, false}, {7, true},
  };
  for (const auto& c : ordered) EXPECT_EQ(mVessa->ItemIsOrdered(c.code), c.ordered) << c.code;
  // The needed raw items follow from the products in the orders: 11100 splits into 1000 and 10000,
  // which need 12 and 15, and the order for 7 needs 24. The seat with code 2 adds no raw item to
  // this list.
  struct
  {
    int raw;
    bool needed;
  } raws[] = {{12, true}, {15, true}, {13, false}, {16, false}, {24, true}, {25, false}, {6, false}};
  for (const auto& c : raws) EXPECT_EQ(mVessa->OrdersContainRawItem(c.raw), c.needed) << c.raw;
}

struct sTakeCase
{
  const char* name;
  std::vector<int> orders;
  // The right hand comes before the left here and in the expected values below, while TakeItem
  // takes the left hand first. Swapping them in a new row would test the wrong hand, since an
  // empty right hand is filled before the left.
  sItemInfo right, left, offered;
  bool taken;
  // When the offer is refused, these repeat the starting hands, because a refusal must not leave a
  // half-made change behind.
  sItemInfo rightAfter, leftAfter;
};

// The parameter interface is added to the fixture instead of using TestWithParam, which would
// bring in a second testing::Test base.
class VessaTakeItem : public TVessaTest, public ::testing::WithParamInterface<sTakeCase>
{
};

TEST_P(VessaTakeItem, PutsTheOfferedItemIntoAHand)
{
  const sTakeCase& c = GetParam();
  Make();
  // The seats must exist before the call, because the orders decide which hand gets a part and
  // whether a dish is kept or extended.
  for (int order : c.orders) Seat(order);
  // TakeItem changes its arguments in place, so it works on copies and the const case stays intact
  // for comparison.
  sItemInfo left = c.left, right = c.right;
  EXPECT_EQ(mVessa->TakeItem(left, right, c.offered), c.taken);
  EXPECT_TRUE(Same(right, c.rightAfter)) << Text(right);
  EXPECT_TRUE(Same(left, c.leftAfter)) << Text(left);
}

// This must stay above the table: objects at namespace scope in one source file are initialised in
// order of definition, and the table copies this value.
const sItemInfo E = sItemInfo::Empty();

// Columns are name, orders, right hand, left hand, offered item, whether it is taken, then the
// right and left hands afterwards. In PartAdvancesTheLeftHandsOrder, 1000 cannot join 2100, whose
// thousands are filled, but 10100 plus 1000 makes the ordered 11100. In
// SecondLeftProductGoesOnANewPlate, 2000 clashes with 1100, so it gets a plate of its own, 2000
// plus 100, in the free left hand. The third value of Item is good cooking, and one underdone
// product clears it for the whole dish.
const sTakeCase kTakeCases[] = {
  {"PaymentNeedsNoHand", {1}, Item(6), Item(9), Item(1), true, Item(6), Item(9)},
  {"SimpleIntoRightFirst", {}, E, E, Item(6, 0, true), true, Item(6), E},
  {"SimpleIntoLeftNext", {}, Item(6), E, Item(9), true, Item(6), Item(9)},
  {"SimpleKeepsItsSpice", {}, E, E, Item(10, 2), true, Item(10, 2), E},
  {"SimpleWithBothHandsFull", {}, Item(6), Item(9), Item(3), false, Item(6), Item(9)},
  {"BarePlateRefused", {}, E, E, Item(100), false, E, E},
  {"NothingRefused", {}, E, E, E, false, E, E},
  {"BeyondTheSaucesRefused", {}, E, E, Item(300000), false, E, E},
  // A product arrives on a new plate, well cooked when it was.
  {"ProductOnANewPlate", {}, E, E, Item(1000, 0, true), true, Item(1100, 0, true), E},
  {"UnderdoneProductOnANewPlate", {}, E, E, Item(1000), true, Item(1100), E},
  {"PartGoesWhereItCompletesAnOrder", {11100}, Item(1100), E, Item(10000), true, Item(11100), E},
  {"PartAdvancesTheLeftHandsOrder", {11100}, Item(2100), Item(10100), Item(1000), true, Item(2100), Item(11100)},
  {"SauceOntoAnUnorderedDish", {20100}, Item(1100, 0, true), E, Item(100000), true, Item(101100, 0, true), E},
  {"SecondLeftProductGoesOnANewPlate", {}, Item(1100), E, Item(2000), true, Item(1100), Item(2100)},
  // A dish that is itself an order is kept; the part starts a new one.
  {"OrderedDishIsKept", {1100}, Item(1100), E, Item(10000), true, Item(1100), Item(10100)},
  {"GoodProductOntoASaucePlate", {}, Item(100100), E, Item(10000, 0, true), true, Item(110100, 0, true), E},
  {"GoodProductOntoAGoodDish", {}, Item(1100, 0, true), E, Item(10000, 0, true), true, Item(11100, 0, true), E},
  {"UnderdoneProductSpoilsAGoodDish", {}, Item(1100, 0, true), E, Item(10000), true, Item(11100), E},
  {"ChiliOntoACentreProduct", {6}, Item(10), E, Item(0, 1), true, Item(10, 1), E},
  {"ChiliOntoADish", {}, Item(6), Item(1100), Item(0, 2), true, Item(6), Item(1100, 2)},
  {"ChiliWithEmptyHands", {6}, E, E, Item(0, 1), false, E, E},
  {"ChiliOntoASpicedDish", {}, Item(10, 1), E, Item(0, 2), false, Item(10, 1), E},
};

// The case name becomes part of the test name, so every name in the table must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VessaTakeItem, ::testing::ValuesIn(kTakeCases),
                         [](const ::testing::TestParamInfo<sTakeCase>& info) { return info.param.name; });

TEST_F(VessaHands, ADispensersItemGoesIntoTheRightHandWithOneSound)
{
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert);
  sItemInfo left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(dessert, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(9)));
  EXPECT_TRUE(Same(Left(), E));
  ASSERT_EQ(dessert->mGiven.size(), 1u);
  EXPECT_TRUE(dessert->mGiven[0].IsEmpty());
  EXPECT_EQ(mSounds, std::vector<std::string>{TGVVessa::kTakeSound});
  // The graphic is cleared before it is given the new item.
  EXPECT_EQ(mHandLog, (std::vector<std::string>{"set {0}", "set {9}"}));
  EXPECT_EQ(mVessa->ItemCount(), 1);
}

TEST_F(VessaHands, ATestHandOverChangesNothingAnywhere)
{
  Make();
  Hold(Item(6), E);
  TFakeObject* dessert = Dispenser(C::kItemDessert);
  sItemInfo left = Left(), right = Right();
  // With the last argument true, the outcome shows only in the two variables passed in. The
  // waitress's own hands, read again below through Right and Left, must stay as Hold set them.
  EXPECT_TRUE(mVessa->ProcessObject(dessert, left, right, true));
  EXPECT_TRUE(Same(right, Item(6)));
  EXPECT_TRUE(Same(left, Item(9)));
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), E));
  EXPECT_TRUE(dessert->mGiven.empty());
  EXPECT_EQ(dessert->mTests, 1);
  EXPECT_EQ(dessert->mCalls, 0);
  EXPECT_TRUE(mSounds.empty());
  EXPECT_TRUE(mHandLog.empty());
}

TEST_F(VessaHands, AFailedHandOverLeavesBothHandsAsTheyWere)
{
  Make();
  // The raw item an order needs would be swapped into the right hand for the hand-over.
  Seat(1100);
  // Hold takes the right hand first, so the raw item 12 that the order for 1100 needs starts in
  // the left hand.
  Hold(Item(6), Item(12));
  TFakeObject* cook = Object(kObjCook);
  sItemInfo left = Left(), right = Right();
  EXPECT_FALSE(mVessa->ProcessObject(cook, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(12)));
  EXPECT_TRUE(mHandLog.empty());
  // A test hand-over that fails shows the hands unchanged as well.
  EXPECT_FALSE(mVessa->ProcessObject(cook, left, right, true));
  EXPECT_TRUE(Same(right, Item(6)));
  EXPECT_TRUE(Same(left, Item(12)));

  // Both hands full and a simple item offered.
  TFakeObject* coffee = Dispenser(C::kItemCoffee);
  EXPECT_FALSE(mVessa->ProcessObject(coffee, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(12)));
  EXPECT_TRUE(coffee->mGiven.empty());
  EXPECT_TRUE(mSounds.empty());
}

TEST_F(VessaHands, AFailedHandOverDropsTheClickQueue)
{
  Make();
  Hold(Item(6), Item(9));
  TFakeObject* coffee = Dispenser(C::kItemCoffee);
  TFakeObject* next = Dispenser(C::kItemDessert);
  mVessa->AddObject(coffee);
  mVessa->AddObject(next);
  mVessa->AddObject(next);
  EXPECT_TRUE(next->GetPointer());
  EXPECT_FALSE(next->mPointerSprite2->mVisible == false);
  // The coffee comes up first and fails, as 6 and 9 fill both hands. That must also discard both
  // entries of the dessert dispenser and hide its two pointer sprites, without any hand-over to
  // it.
  Step(3);
  EXPECT_EQ(mVessa->GetTarget(), nullptr);
  EXPECT_TRUE(mVessa->GetQueue().empty());
  EXPECT_FALSE(coffee->GetPointer());
  EXPECT_FALSE(next->GetPointer());
  EXPECT_FALSE(next->mPointerSprite1->mVisible);
  EXPECT_FALSE(next->mPointerSprite2->mVisible);
  EXPECT_EQ(next->mCalls, 0);
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(9)));
}

TEST_F(VessaHands, ACookingStationTakesTheRawItemForItsProduct)
{
  Make();
  Hold(Item(13), E);
  TFakeObject* station = Object(kObjMainSt, Item(2000, 0, true));
  sItemInfo left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(station, left, right, false));
  // Two hand-overs are recorded: an empty item while she takes the product, then the raw item 13
  // that goes back in. That frees the right hand, where 2000 ends up on a plate as 2100 and is
  // still well cooked.
  ASSERT_EQ(station->mGiven.size(), 2u);
  EXPECT_TRUE(station->mGiven[0].IsEmpty());
  EXPECT_TRUE(Same(station->mGiven[1], Item(13)));
  EXPECT_TRUE(Same(Right(), Item(2100, 0, true)));
  EXPECT_TRUE(Same(Left(), E));

  // A burnt product is no product: the raw item stays in the hand.
  Hold(Item(13), E);
  TFakeObject* burnt = Object(kObjMainSt, Item(19));
  // The copies still hold the result of the previous hand-over, so they are read again after Hold
  // changes the hands.
  left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(burnt, left, right, false));
  ASSERT_EQ(burnt->mGiven.size(), 1u);
  EXPECT_TRUE(Same(Right(), Item(13)));
  EXPECT_TRUE(Same(Left(), Item(19)));
}

TEST_F(VessaHands, ABlenderSwapsAFruitForItsSmoothie)
{
  Make();
  Hold(Item(6), Item(25));
  // 25 is not the exact raw item of 7, as the rules table above shows, yet the blender takes it.
  // The smoothie lands in the hand that held the fruit, without a plate.
  TFakeObject* blender = Object(kObjSmoothiesSt, Item(7));
  sItemInfo left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(blender, left, right, false));
  ASSERT_EQ(blender->mGiven.size(), 2u);
  EXPECT_TRUE(Same(blender->mGiven[1], Item(25)));
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(7)));
}

TEST_F(VessaHands, SeatsGiveOnlyThePaymentAndTheDirtyPlate)
{
  Make();
  Hold(Item(6), Item(9));
  TFakeSeat* paying = Seat(C::kItemPayment);
  sItemInfo left = Left(), right = Right();
  // Both hands are full here, which shows that a payment needs no free hand.
  EXPECT_TRUE(mVessa->ProcessObject(paying, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(9)));
  ASSERT_EQ(paying->mGiven.size(), 1u);
  EXPECT_TRUE(paying->mGiven[0].IsEmpty());
  EXPECT_EQ(mSounds.size(), 1u);

  // A customer who wants what she does not carry.
  TFakeSeat* hungry = Seat(1100);
  EXPECT_FALSE(mVessa->ProcessObject(hungry, left, right, false));
  EXPECT_TRUE(hungry->mGiven.empty());

  // The one item left after serving moves into the right hand.
  TFakeSeat* thirsty = Seat(C::kItemCoffee);
  left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(thirsty, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(9)));
  EXPECT_TRUE(Same(Left(), E));

  // The dirty plate does need a hand: it fits only because serving the coffee emptied one, and it
  // goes to the left since 9 now fills the right.
  TFakeSeat* table = Seat(C::kItemDirtyPlate);
  left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(table, left, right, false));
  EXPECT_TRUE(Same(Right(), Item(9)));
  EXPECT_TRUE(Same(Left(), Item(2)));
}

TEST_F(VessaHands, TheJukeboxStartsTuningAndAnyOtherHandOverEndsIt)
{
  Make();
  Hold(Item(6), E);
  mHandLog.clear();
  bool ready = true;
  // The fake jukebox leaves both items alone and agrees only while at least one hand is empty, so
  // the same object accepts her with 6 alone and refuses her once 9 has joined it.
  TFakeObject* jukebox = Object(kObjJukeBox, E, [&](sItemInfo& first, sItemInfo& second, bool) {
    return ready && (first.code == 0 || second.code == 0);
  });
  sItemInfo left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(jukebox, left, right, false));
  EXPECT_EQ(mVessa->GetState(), kVessaTune);
  EXPECT_STREQ(mVessa->GetAnimationName(), "vessa/tune");
  EXPECT_FALSE(mHands[0]->mVisible);
  EXPECT_FALSE(mHands[1]->mVisible);
  // Hidden, the hands still hold their items.
  EXPECT_TRUE(Same(Right(), Item(6)));
  EXPECT_EQ(mVessa->ItemCount(), 1);
  EXPECT_TRUE(mSounds.empty());

  TFakeObject* dessert = Dispenser(C::kItemDessert);
  left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(dessert, left, right, false));
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  EXPECT_TRUE(mHands[0]->mVisible);
  EXPECT_TRUE(Same(mHands[0]->GetItem(), Item(6)));
  EXPECT_TRUE(Same(Left(), Item(9)));

  // With both hands full the jukebox refuses, and the queue goes.
  ready = true;
  left = Left(), right = Right();
  EXPECT_FALSE(mVessa->ProcessObject(jukebox, left, right, false));
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
}

TEST_F(VessaHands, TheTrashBinEmptiesHandsItTakes)
{
  Make();
  Hold(Item(2), Item(6));
  // The items arrive by reference, so clearing them is how the bin takes them. With both hands
  // already empty it refuses, which the second call below relies on.
  TFakeObject* trash = Object(kObjTrashSt, E, [](sItemInfo& first, sItemInfo& second, bool) {
    if (first.code == 0 && second.code == 0) return false;
    first = sItemInfo::Empty();
    second = sItemInfo::Empty();
    return true;
  });
  sItemInfo left = Left(), right = Right();
  EXPECT_TRUE(mVessa->ProcessObject(trash, left, right, false));
  EXPECT_EQ(mVessa->ItemCount(), 0);
  EXPECT_FALSE(mVessa->ProcessObject(trash, left, right, false));
}

TEST_F(VessaHands, GetItemOutsideTheTwoHandsIsEmpty)
{
  Make();
  Hold(Item(6), Item(9));
  EXPECT_TRUE(Same(mVessa->GetItem(0), Item(6)));
  EXPECT_TRUE(Same(mVessa->GetItem(1), Item(9)));
  EXPECT_TRUE(mVessa->GetItem(2).IsEmpty());
  EXPECT_TRUE(mVessa->GetItem(-1).IsEmpty());
  EXPECT_EQ(mVessa->ItemCount(), 2);
}

class VessaBlink : public TVessaTest
{
};

TEST_F(VessaBlink, ASeatBlinksWhileSheCarriesItsOrder)
{
  Make();
  TFakeSeat* coffee = Seat(C::kItemCoffee);
  TFakeSeat* dish = Seat(1100);
  TFakeSeat* empty = Seat(0);
  TFakeSeat* table = Seat(C::kItemDirtyPlate);
  Step();
  EXPECT_FALSE(mVessa->mBlink[coffee]);
  EXPECT_FALSE(mVessa->mBlink[dish]);
  Hold(Item(6), E);
  // Old entries are removed so that the checks below see only what this step writes. Looking up a
  // missing seat with brackets adds it as false, which is why the seats that must be left alone
  // are checked with count instead.
  mVessa->mBlink.clear();
  Step();
  EXPECT_TRUE(mVessa->mBlink[coffee]);
  EXPECT_FALSE(mVessa->mBlink[dish]);
  // Seats with nothing ordered are left alone.
  EXPECT_EQ(mVessa->mBlink.count(empty), 0u);
  EXPECT_EQ(mVessa->mBlink.count(table), 0u);
}

TEST_F(VessaBlink, AQueuedDispenserMakesTheOrderBlinkAhead)
{
  Make();
  TFakeSeat* dessert = Seat(C::kItemDessert);
  TFakeObject* dispenser = Dispenser(C::kItemDessert, TPoint{30, 14});
  mVessa->AddObject(dispenser);
  // Calling this directly, without a step, keeps her from reaching the dispenser. The blink must
  // come from trying out the queue on copies of her hands: they are empty now, but would hold the
  // dessert by the time she is done.
  mVessa->SetOrdersBlink();
  EXPECT_TRUE(mVessa->mBlink[dessert]);
  EXPECT_TRUE(dispenser->mGiven.empty());
  EXPECT_EQ(dispenser->mCalls, 0);
}

TEST_F(VessaBlink, TheTrashBinQueuedBeforeTheSeatStopsTheBlink)
{
  Make();
  TFakeSeat* seat = Seat(1100, TPoint{25, 14});
  TFakeObject* trash = Object(kObjTrashSt, E, [](sItemInfo& first, sItemInfo& second, bool) {
    first = sItemInfo::Empty();
    second = sItemInfo::Empty();
    return true;
  });
  trash->SetControlPoint(TPoint{30, 14});
  Hold(Item(1100), E);
  mVessa->AddObject(seat);
  mVessa->SetOrdersBlink();
  EXPECT_TRUE(mVessa->mBlink[seat]);

  // The queue has to start over here: with the seat still ahead of the bin, the dish would reach
  // its customer first. The blink map is not cleared, so the second call must itself turn the
  // earlier true into false.
  mVessa->FalseCheckpoint();
  mVessa->AddObject(trash);
  mVessa->AddObject(seat);
  mVessa->SetOrdersBlink();
  EXPECT_FALSE(mVessa->mBlink[seat]);
}

TEST_F(VessaBlink, ADishThatGrowsIntoAnotherOrderMovesTheBlink)
{
  Make();
  TFakeSeat* plain = Seat(1100);
  TFakeSeat* full = Seat(11100);
  Hold(Item(1100), E);
  TFakeObject* right = Dispenser(C::kItemRight1, TPoint{30, 14});
  mVessa->AddObject(right);
  // 1100 is an order in its own right and would normally be kept, with the new part going on a
  // fresh plate. Here the part completes the other order, 11100, and that takes precedence, so the
  // seat wanting 1100 stops blinking before she has even fetched the part.
  mVessa->SetOrdersBlink();
  EXPECT_FALSE(mVessa->mBlink[plain]);
  EXPECT_TRUE(mVessa->mBlink[full]);
}

}  // namespace
