// Customers: the timers and state changes of a visit, mood and its limits, orders with
// their prices and eating states, every hand-over through the seat, what the customer
// offers, and what a departure counts.
#include "level/gvcustomer.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "customerfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/io/xmlnode.h"
#include "level/gvcloud.h"
#include "level/gvcustomeritem.h"
#include "level/gvplate.h"
#include "level/placeholder.h"

namespace {

using leveltest::TLevelFixture;
using leveltest::Configure;
using leveltest::Element;
using leveltest::sPoints;

// Takes customers through whole visits and checks what each step does to state, mood, timers,
// score, sounds and the level record. The fixture writes round-number configuration, then its
// helpers build on one another: Queued feeds Seated, and Seated feeds Ordered, so a test begins at
// the point of the visit it needs. Time moves only when a test calls Update, directly or through
// Run and RunUntil, in frames of 0.02 s. Hand-overs go through SetItem, where an empty item stands
// for a waitress with empty hands, who collects the payment or the dirty plate. Configuration has
// to be written before a customer's Init, which reads it.
const float kFrame = 0.02f;

const char* const kSoundBring = "audio/sfx/game/vessa_bring.ogg";
const char* const kSoundEat = "audio/sfx/game/people_eat.ogg";
const char* const kSoundEatFast = "audio/sfx/game/people_eat_fast.ogg";
const char* const kSoundDrink = "audio/sfx/game/people_drink.ogg";
const char* const kSoundExitAngry = "audio/sfx/game/people_exit_angry.ogg";
const char* const kSoundHappy = "audio/sfx/game/people_happy.ogg";
const char* const kSoundAngry = "audio/sfx/game/people_angry.ogg";

// Owns the customers the tests create and supplies the helpers that bring them to a known state. A
// test that makes a customer with new must add it to mCustomers itself, or it is not deleted.
class GVCustomerTest : public TLevelFixture
{
protected:
  // The base fixture is set up and started before anything here is configured. Each kind gets the
  // same numbers, so a test may pick any kind and needs to write only the attributes it wants
  // changed.
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    leveltest::InstallItemStandIn();
    for (int kind = 0; kind < TGVCustomer::kKindCount; ++kind) Configure(kind, {});
    // The tips expected from these values are 5 points per mood point below full mood: mood 1
    // gives 5, mood 7 gives 35 and mood 9 gives 45. Full mood pays max_mood, 60, instead.
    SetScores({{"donut", 8}, {"yoghurt", 9}, {"smoothie", 10}, {"dish", 20}, {"deliver", 10}, {"dessert", 15},
               {"clear", 5}, {"penalty", -50}, {"tips_min", 5}, {"tips_max", 55}, {"max_mood", 60},
               {"good_cooking", 7}});
  }

  // The customers are deleted first, while the placeholder and the level fixture are still in
  // place for their destructors. The base TearDown comes last.
  void TearDown() override
  {
    for (TGVCustomer* c : mCustomers) delete c;
    mCustomers.clear();
    TPlaceHolder::Delete();
    TLevelFixture::TearDown();
  }

  // Replaces the score table and makes the score system read it again. Scores that values does not
  // name become 0, so a total in a test comes only from the amounts it lists.
  void SetScores(std::initializer_list<std::pair<const char*, int>> values)
  {
    TXmlNode* root = TResourceManager::GetInstance()->GetXml("config/1/scores.xml");
    TXmlNode* element = root->GetChild("scores");
    if (!element) element = root->CreateChild("scores");
    // Zeroing first matters for scores such as color, extra_tips and star, which SetUp does not
    // list: they can't slip into an expected total.
    for (const char* name : {"donut", "yoghurt", "coffee", "smoothie", "dish", "dessert", "deliver", "clear",
                             "penalty", "color", "extra_tips", "star", "tips_min", "tips_max", "max_mood",
                             "good_cooking", "food_loss"})
      element->SetAttribute(name, 0);
    for (const auto& v : values) element->SetAttribute(v.first, v.second);
    // Init has to follow the writes so that the score system works with the new values.
    TGVScoreSys::GetInstance()->Init();
  }

  // A customer as the queue starts it, faded in and waiting in the queue.
  TGVCustomer* Queued(std::initializer_list<int> order = {100, 1000, 10000, 0}, int kind = 0)
  {
    // The customer goes into the owning list at once, so TearDown deletes it even if a later check
    // ends the test early. Kind and order are set before Init because Init reads the configuration
    // of that kind.
    TGVCustomer* c = new TGVCustomer;
    mCustomers.push_back(c);
    c->mKind = kind;
    int i = 0;
    // A shorter list fills only the first slots and leaves the rest as the constructor set them:
    // {10} writes slot 0 alone.
    for (int code : order) c->mOrder[i++] = code;
    c->Init();
    c->SetState(kCustomerAppear);
    // 0.3 s is 15 frames. The fade-in takes about 0.2 s, so the returned customer has already
    // waited for roughly 0.1 s.
    Run(c, 0.3f);
    return c;
  }
  // Dropped on a seat: reading the menu.
  TGVCustomer* Seated(std::initializer_list<int> order = {100, 1000, 10000, 0}, int kind = 0)
  {
    TGVCustomer* c = Queued(order, kind);
    // No time passes between the two state changes or after them, so a test starts with the full 3
    // s of reading left.
    c->SetState(kCustomerSeatPreview);
    c->SetState(kCustomerReadMenu);
    return c;
  }
  // Ordered, with the bubble faded in.
  TGVCustomer* Ordered(std::initializer_list<int> order = {100, 1000, 10000, 0}, int kind = 0)
  {
    TGVCustomer* c = Seated(order, kind);
    // Jumps over the reading time. The 0.3 s that follow cover the bubble's fade, without which
    // GetItem would still give 0, and use up part of the one-second window for a fast delivery.
    c->SetState(kCustomerOrder);
    Run(c, 0.3f);
    return c;
  }

  // Updates in whole frames. The small margin stops rounding in the summed float from adding a
  // frame: 0.3 s gives 15 updates even if the sum of 15 steps falls just short of 0.3.
  static void Run(TGVCustomer* c, float seconds)
  {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) c->Update(kFrame);
  }
  // Returns the simulated time until done holds. The condition is tested before each update, so
  // the result is 0 if it holds already. Reaching the limit is not reported as a failure, which is
  // why callers check the state or the time afterwards.
  template <class F>
  static float RunUntil(TGVCustomer* c, F done, float limit)
  {
    float t = 0;
    for (; t < limit && !done(); t += kFrame) c->Update(kFrame);
    return t;
  }

  // Returns a reference into the level record, so a test can set a starting score as well as read
  // the result.
  int& Score() { return Record().levelscore; }

  std::vector<TGVCustomer*> mCustomers;
};

// The total goes up in the constructor, before Init is called. An Update in the end marker changes
// no state and starts no timer, so a customer may exist before the queue starts it.
TEST_F(GVCustomerTest, ConstructionCountsTheCustomerAndStartsInTheEndMarker)
{
  const int before = Record().customerstotal;
  TGVCustomer* c = new TGVCustomer;
  mCustomers.push_back(c);
  EXPECT_EQ(Record().customerstotal, before + 1);
  EXPECT_EQ(c->GetState(), kCustomerEnd);
  EXPECT_EQ(c->GetMood(), 10);
  EXPECT_TRUE(c->mLeader);
  EXPECT_EQ(c->GetObjectID(), kObjCustomer);
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerEnd);
  EXPECT_EQ(c->GetTimerKind(), TGVCustomer::kTimerNone);
}

// Kinds count from 0 but names count from 1 and are padded to two digits: kind 8 gives 09 and kind
// 9 gives 10.
TEST_F(GVCustomerTest, KindNamesAndFolders)
{
  EXPECT_STREQ(TGVCustomer::ElementName(0).c_str(), "customer01");
  EXPECT_STREQ(TGVCustomer::ElementName(8).c_str(), "customer09");
  EXPECT_STREQ(TGVCustomer::ElementName(9).c_str(), "customer10");
  EXPECT_STREQ(TGVCustomer::AnimationFolder(0).c_str(), "customers/01/");
  EXPECT_STREQ(TGVCustomer::AnimationFolder(9).c_str(), "customers/10/");
}

// The two waiting times are divided by 11 to get the time per mood point: 11 / 11 = 1 s standing
// and 22 / 11 = 2 s sitting. The reading time and the two windows are used as configured.
TEST_F(GVCustomerTest, WaitingTimesAreElevenMoodPoints)
{
  TGVCustomer* c = Queued();
  EXPECT_FLOAT_EQ(c->GetDuration(TGVCustomer::kTimerStandWait), 1.0f);
  EXPECT_FLOAT_EQ(c->GetDuration(TGVCustomer::kTimerSitWait), 2.0f);
  EXPECT_FLOAT_EQ(c->GetDuration(TGVCustomer::kTimerReadMenu), 3.0f);
  EXPECT_FLOAT_EQ(c->GetDeliverWindow(), 1.0f);
  EXPECT_FLOAT_EQ(c->GetPayWindow(), 1.0f);
}

// After 0.18 s, or 9 frames, the fade is still running. The next two frames leave room for it to
// end on either one. The body is visible from the start, but with alpha 0.
TEST_F(GVCustomerTest, AppearsInAFifthOfASecondThenWaits)
{
  TGVCustomer* c = new TGVCustomer;
  mCustomers.push_back(c);
  c->Init();
  c->SetState(kCustomerAppear);
  EXPECT_TRUE(c->GetBody()->mVisible);
  EXPECT_FLOAT_EQ(c->GetBody()->mDrawSpec.mAlpha, 0.0f);
  Run(c, 0.18f);
  EXPECT_EQ(c->GetState(), kCustomerAppear);
  Run(c, 0.04f);
  EXPECT_EQ(c->GetState(), kCustomerWaitInQueue);
  EXPECT_FLOAT_EQ(c->GetBody()->mDrawSpec.mAlpha, 1.0f);
  EXPECT_EQ(c->GetTimerKind(), TGVCustomer::kTimerStandWait);
}

// With stand_wait_time 11 a waiting customer loses a point a second and is gone after 10 s.
TEST_F(GVCustomerTest, LeavesTheQueueAngryAfterTenSeconds)
{
  // Queued has already used about 0.1 s of waiting. After 4 s more, four points are gone and the
  // mood is 6; after another 2 s it is 4, which is the next mood case.
  TGVCustomer* c = Queued();
  Run(c, 4.0f);
  EXPECT_EQ(c->GetMood(), 6);
  EXPECT_EQ(c->GetMoodCase(), 0);
  Run(c, 2.0f);
  EXPECT_EQ(c->GetMood(), 4);
  EXPECT_EQ(c->GetMoodCase(), 1);
  ClearSounds();
  // Ten seconds after it began to wait, of which 6.12 s have passed; a frame-stepped
  // timer may end each point up to one frame late.
  const float left = RunUntil(c, [c] { return c->GetState() == kCustomerLeaveQueueAngry; }, 10.0f);
  EXPECT_GE(6.12f + left, 10.0f - 0.01f);
  // The upper bound allows ten late frames, one for each of the ten mood points, or 0.2 s in all.
  EXPECT_LE(6.12f + left, 10.0f + 10 * kFrame + 0.01f);
  EXPECT_EQ(c->GetMood(), 0);
  EXPECT_EQ(CountSound(kSoundExitAngry), 1);
  EXPECT_FALSE(c->GetMoodMeter()->mVisible);
  RunUntil(c, [c] { return c->GetState() == kCustomerGone; }, 1.0f);
  EXPECT_EQ(c->GetState(), kCustomerGone);
  EXPECT_FALSE(c->GetBody()->mVisible);
}

// Who counts a customer lost in the queue: the leader always, with the penalty; the
// others of its party only in story mode and without a penalty.
TEST_F(GVCustomerTest, LostInTheQueueCountsByLeaderAndMode)
{
  struct sCase
  {
    bool leader;
    int mode;
    int lost;
    int score;
  } cases[] = {
    {true, TUserData::kStory, 1, 50},
    {false, TUserData::kStory, 1, 100},
    {true, TUserData::kEndlessEasy, 1, 50},
    {false, TUserData::kEndlessEasy, 0, 100},
  };
  for (const sCase& k : cases)
  {
    User()->mGameMode = k.mode;
    TLevelData& record = Record();
    record.customerslostonqueue = 0;
    record.levelscore = 100;
    TGVCustomer* c = Queued();
    c->mLeader = k.leader;
    // Taking all ten points makes the customer leave within this call, with no Update needed. For
    // a leader the penalty turns the score of 100 into 50. mLeader is set after Queued because a
    // new customer starts as a leader.
    c->DecreaseMood(10);
    EXPECT_EQ(c->GetState(), kCustomerLeaveQueueAngry);
    EXPECT_EQ(record.customerslostonqueue, k.lost) << k.leader << " " << k.mode;
    EXPECT_EQ(record.levelscore, k.score) << k.leader << " " << k.mode;
  }
}

// A leader lost at the table pays the same penalty as in the queue, 70 - 50 = 20, but is counted
// in customerslostontable and in the statistics.
TEST_F(GVCustomerTest, LostAtTheTableCountsTheLeader)
{
  TGVCustomer* c = Ordered();
  Record().customerslostontable = 0;
  Score() = 70;
  c->DecreaseMood(10);
  EXPECT_EQ(c->GetState(), kCustomerLeaveAngry);
  EXPECT_EQ(Record().customerslostontable, 1);
  EXPECT_EQ(Score(), 20);
  EXPECT_EQ(TStatistics::GetInstance()->GetCustomersLeft(), 1);
}

// A leader leaving with mood 0 costs an endless life once it has faded out; a follower none.
TEST_F(GVCustomerTest, EndlessLivesGoWithLeadersThatLeaveAngry)
{
  User()->mGameMode = TUserData::kEndlessEasy;
  for (bool leader : {true, false})
  {
    // Set again for each case, because the leader's case takes one life and the follower's must
    // start from 3 too.
    User()->mEndlessData.customerscanlose = 3;
    TGVCustomer* c = Ordered();
    c->mLeader = leader;
    c->DecreaseMood(10);
    EXPECT_EQ(User()->mEndlessData.customerscanlose, 3);
    RunUntil(c, [c] { return c->GetState() == kCustomerGone; }, 1.0f);
    EXPECT_EQ(c->GetState(), kCustomerGone);
    EXPECT_EQ(User()->mEndlessData.customerscanlose, leader ? 2 : 3);
  }
}

// At speed 2 the 3 s of reading end after 1.5 s. RunUntil counts the unscaled frame time passed to
// Update, so the speed-up shows in its result.
TEST_F(GVCustomerTest, EndlessSpeedRunsOnlyTheTimers)
{
  User()->mGameMode = TUserData::kEndlessEasy;
  User()->mEndlessSpeed = 2.0f;
  TGVCustomer* c = Seated();
  const float ordered = RunUntil(c, [c] { return c->GetState() == kCustomerOrder; }, 5.0f);
  EXPECT_NEAR(ordered, 1.5f, 0.05f);
}

TEST_F(GVCustomerTest, ReadsTheMenuThenOrders)
{
  TGVCustomer* c = Seated();
  EXPECT_EQ(c->GetTimerKind(), TGVCustomer::kTimerReadMenu);
  ClearSounds();
  const float t = RunUntil(c, [c] { return c->GetState() == kCustomerOrder; }, 5.0f);
  EXPECT_NEAR(t, 3.0f, 0.05f);
  EXPECT_EQ(CountSound("audio/sfx/game/people_menu_down.ogg"), 1);
  EXPECT_EQ(c->GetTimerKind(), TGVCustomer::kTimerSitWait);
  // The bubble offers the order only once it has faded in.
  EXPECT_EQ(c->GetItem().code, 0);
  // 11 frames, one more than the bubble's fade needs. The code then offered is the sum of the
  // order's slots: 100 + 1000 + 10000 + 0 = 11100.
  Run(c, 0.22f);
  EXPECT_EQ(c->GetItem().code, 11100);
}

// A happy reaction pauses the reading: a reading time that runs out meanwhile does
// nothing, and the reading goes on afterwards with the time left when it began.
TEST_F(GVCustomerTest, HappyReactionPausesTheReading)
{
  TGVCustomer* c = Seated();
  Run(c, 1.0f);
  const float left = c->GetTimer();
  // An amount of 0 stands for the fast-service increment, and false lets the happy reaction play.
  // The mood is already 10 and can't rise, yet the state still changes.
  c->IncreaseMood(0, false);
  EXPECT_EQ(c->GetState(), kCustomerSeatedHappy);
  EXPECT_EQ(c->mPrevState, kCustomerReadMenu);
  // Without an animation the reaction ends on the next frame.
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerReadMenu);
  // The frame that ends the reaction also counts towards the reading, so one frame is missing from
  // the saved time.
  EXPECT_NEAR(c->GetTimer(), left - kFrame, 1e-4f);
}

TEST_F(GVCustomerTest, QueueReactionsReturnToWaiting)
{
  TGVCustomer* c = Queued();
  c->DecreaseMood(3);
  // 0.5 s on top of the time spent in Queued stays under the one second a point lasts, so the mood
  // is still 7 and the increase below gives 8.
  Run(c, 0.5f);
  const float timer = c->GetTimer();
  c->IncreaseMood(1, false);
  EXPECT_EQ(c->GetState(), kCustomerHappyInQueue);
  EXPECT_EQ(c->GetMood(), 8);
  // The waiting timer ran on through the reaction.
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerWaitInQueue);
  EXPECT_NEAR(c->GetTimer(), timer - kFrame, 1e-4f);
  c->SetOver(true);
  EXPECT_EQ(c->GetState(), kCustomerHover);
  // Being hovered again while already hovered leaves the state as it is.
  c->SetOver(true);
  EXPECT_EQ(c->GetState(), kCustomerHover);
  c->SetOver(false);
  EXPECT_EQ(c->GetState(), kCustomerUnhover);
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerWaitInQueue);
}

TEST_F(GVCustomerTest, MoodLimitsAndLocks)
{
  TGVCustomer* c = Ordered();
  // The mood is capped at 10, so the five points are lost. Passing true suppresses the happy
  // reaction, and the customer stays in kCustomerOrder.
  c->IncreaseMood(5, true);
  EXPECT_EQ(c->GetMood(), 10);
  EXPECT_EQ(c->GetState(), kCustomerOrder);
  // mPointerFreeze and mMoodLock are tested one at a time, since either one alone must stop a
  // decrease.
  c->mPointerFreeze = true;
  c->DecreaseMood(4);
  EXPECT_EQ(c->GetMood(), 10);
  c->mPointerFreeze = false;
  c->mMoodLock = true;
  c->DecreaseMood(4);
  EXPECT_EQ(c->GetMood(), 10);
  c->mMoodLock = false;
  c->DecreaseMood(8);
  EXPECT_EQ(c->GetMood(), 2);
  EXPECT_EQ(c->GetMoodCase(), 2);
  EXPECT_EQ(c->GetMoodMeter()->GetCurrentFrame(), 2);
  // The default increment is the fast-service amount.
  c->IncreaseMood(0, true);
  EXPECT_EQ(c->GetMood(), 4);
  EXPECT_EQ(c->GetMoodCase(), 1);
}

TEST_F(GVCustomerTest, MoodCasesByMood)
{
  TGVCustomer* c = Ordered();
  // Indexed by mood - 1: moods 1 and 2 are case 2, moods 3 and 4 are case 1, and 5 to 9 are case
  // 0. The loop stops at 1 because at mood 0 the customer would leave.
  const int expected[] = {2, 2, 1, 1, 0, 0, 0, 0, 0};
  for (int mood = 9; mood >= 1; --mood)
  {
    c->DecreaseMood(1);
    EXPECT_EQ(c->GetMood(), mood);
    EXPECT_EQ(c->GetMoodCase(), expected[mood - 1]) << mood;
  }
}

TEST_F(GVCustomerTest, AngrySoundRepeatsWhileVeryAngry)
{
  TGVCustomer* c = Ordered();
  c->DecreaseMood(8);
  ClearSounds();
  c->Update(kFrame);
  EXPECT_EQ(CountSound(kSoundAngry), 1);
  // Holds the mood at 2 while more than 2 s pass, in which the sitting wait would otherwise take a
  // point.
  c->mPointerFreeze = true;
  // The repeat delay is 2 s: after 1.9 s there is still one sound, and after 2.1 s there are two.
  Run(c, 1.9f);
  EXPECT_EQ(CountSound(kSoundAngry), 1);
  Run(c, 0.2f);
  EXPECT_EQ(CountSound(kSoundAngry), 2);
}

// One order and what must follow from it. A handItem of 0 means that nothing is put in the hand,
// as with dishes and drinks.
struct sOrderCase
{
  std::vector<int> order;
  int shown;
  int price;
  int eatState;
  int handItem;
};

// What each kind of order shows, costs, and how it is eaten.
TEST_F(GVCustomerTest, OrdersShowPriceAndEatingState)
{
  // A dish is stored as parts that add up to the code shown: {100, 2000, 0, 100000} gives 102100
  // and {100, 0, 50000, 200000} gives 250100. Single items sit in the first slot under their own
  // code.
  const sOrderCase cases[] = {
    {{3}, 3, 8, kCustomerEatDonut, 3},
    {{4}, 4, 9, kCustomerEatYoghurt, 4},
    {{5}, 5, 9, kCustomerEatYoghurt, 5},
    {{7}, 7, 10, kCustomerDrink, 0},
    {{8}, 8, 10, kCustomerDrink, 0},
    {{9}, 9, 0, kCustomerEatDessert, 9},
    {{10}, 10, 20, kCustomerEatDish, 0},
    {{11}, 11, 20, kCustomerEatDish, 0},
    {{100, 1000, 10000, 0}, 11100, 20, kCustomerEatDish, 0},
    {{100, 2000, 0, 100000}, 102100, 20, kCustomerEatDish, 0},
    {{100, 0, 50000, 200000}, 250100, 20, kCustomerEatDish, 0},
  };
  for (const sOrderCase& k : cases)
  {
    TGVCustomer* c = Seated({});
    // The order is written after Init and still takes effect, because the bubble, price and eating
    // state follow from the slots as they are when kCustomerOrder is entered.
    for (size_t i = 0; i < k.order.size(); ++i) c->mOrder[i] = k.order[i];
    c->SetState(kCustomerOrder);
    Run(c, 0.3f);
    EXPECT_EQ(c->GetItem().code, k.shown) << k.shown;
    EXPECT_EQ(c->GetPrice(), k.price) << k.shown;
    EXPECT_EQ(c->GetEatState(), k.eatState) << k.shown;
    EXPECT_EQ(c->GetHandItem()->GetItem().code, k.handItem) << k.shown;
  }
}

// One hand-over and its outcome. A null sound goes with the refused items, for which the test
// requires that no sound is played at all.
struct sDeliveryCase
{
  sItemInfo offered;
  bool taken;
  int state;
  const char* sound;
};

// What a customer waiting for its dish 11100 makes of each hand-over.
TEST_F(GVCustomerTest, DeliveriesToAWaitingCustomer)
{
  // The match is not plain equality: 1011100 is taken for the wish 11100, while 111100 and 1100
  // are refused. The second argument of Make selects the eating state: 1 gives chili and 2 double
  // chili. Code 6 was not ordered but is still taken, and brings a happy reaction instead of a
  // meal.
  const sDeliveryCase cases[] = {
    {sItemInfo::Make(11100), true, kCustomerEatDish, kSoundEat},
    {sItemInfo::Make(1011100), true, kCustomerEatDish, kSoundEat},
    {sItemInfo::Make(11100, 1), true, kCustomerEatChili, kSoundEatFast},
    {sItemInfo::Make(11100, 2), true, kCustomerEatDoubleChili, kSoundEatFast},
    {sItemInfo::Make(1100), false, kCustomerOrder, nullptr},
    {sItemInfo::Make(111100), false, kCustomerOrder, nullptr},
    {sItemInfo::Make(10), false, kCustomerOrder, nullptr},
    {sItemInfo::Empty(), false, kCustomerOrder, nullptr},
    {sItemInfo::Make(6), true, kCustomerSeatedHappy, kSoundHappy},
  };
  for (const sDeliveryCase& k : cases)
  {
    TGVCustomer* c = Ordered();
    ClearSounds();
    const int score = Score();
    // TakesItem is asked first and must agree with SetItem. If the question itself changed the
    // customer, the SetItem check or the state check after it would show it.
    EXPECT_EQ(c->TakesItem(k.offered), k.taken) << k.offered.code;
    EXPECT_EQ(c->SetItem(k.offered), k.taken) << k.offered.code;
    EXPECT_EQ(c->GetState(), k.state) << k.offered.code;
    if (k.sound)
    {
      EXPECT_EQ(CountSound(k.sound), 1) << k.offered.code;
    }
    // A refusal must leave no trace: no sound, the same score and mood, and the order still in the
    // bubble.
    if (!k.taken)
    {
      EXPECT_TRUE(Sounds().empty()) << k.offered.code;
      EXPECT_EQ(Score(), score) << k.offered.code;
      EXPECT_EQ(c->GetItem().code, 11100) << k.offered.code;
      EXPECT_EQ(c->GetMood(), 10) << k.offered.code;
    }
  }
}

// After one frame the bubble's alpha is only about 0.1 and it offers nothing yet, so even the
// right dish is turned down.
TEST_F(GVCustomerTest, DeliveryWhileTheBubbleFadesInIsRefused)
{
  TGVCustomer* c = Seated();
  c->SetState(kCustomerOrder);
  c->Update(kFrame);
  EXPECT_FALSE(c->SetItem(sItemInfo::Make(11100)));
  EXPECT_EQ(c->GetState(), kCustomerOrder);
}

// A fast delivery raises the mood before the delivery is scored; a good dish pays its bonus.
TEST_F(GVCustomerTest, FastDeliveryAndGoodCooking)
{
  TGVCustomer* c = Ordered();
  c->DecreaseMood(3);
  Score() = 0;
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(11100, 0, true)));
  // 10 - 3 = 7, and the fast delivery adds 2. The score is 10 for the delivery plus 7 for the dish
  // marked as good by the third argument of Make.
  EXPECT_EQ(c->GetMood(), 9);
  EXPECT_EQ(Score(), 10 + 7);

  TGVCustomer* late = Ordered();
  late->DecreaseMood(3);
  // With the 0.3 s from Ordered this passes the one-second window, yet stays under the 2 s a
  // sitting mood point lasts. The mood of 7 below therefore shows only that the bonus is missing.
  Run(late, 1.0f);
  EXPECT_FLOAT_EQ(late->GetDeliverWindow(), 0.0f);
  ASSERT_TRUE(late->SetItem(sItemInfo::Make(11100)));
  EXPECT_EQ(late->GetMood(), 7);
}

// The dish goes on the plate without its sauce; a chili dish is eaten with the chili time.
TEST_F(GVCustomerTest, EatingADishLeavesADirtyPlate)
{
  for (int spice : {0, 1, 2})
  {
    TGVCustomer* c = Ordered({100, 2000, 10000, 100000});
    ASSERT_TRUE(c->SetItem(sItemInfo::Make(112100, spice)));
    // 112100 loses its 100000 part on the plate and becomes 12100.
    EXPECT_EQ(c->GetPlate()->GetItem().code, 12100);
    EXPECT_TRUE(c->GetPlate()->IsEating());
    const float eaten = RunUntil(c, [c] { return c->GetState() == kCustomerReadyToPay; }, 10.0f);
    // The configured times are 5, 6 and 7 s for spice 0, 1 and 2, so 5 + spice gives the expected
    // time for each case.
    EXPECT_NEAR(eaten, 5.0f + spice, 0.05f) << spice;
    EXPECT_EQ(c->GetPlate()->GetItem().code, TGVItemCodes::kItemDirtyPlate);
  }
}

// One item eaten from the hand. A null sound means that neither the eating nor the drinking sound
// may be heard.
struct sHandEatCase
{
  int order;
  int state;
  float time;
  const char* sound;
};

// Snacks and drinks are eaten from the hand: the plate stays empty and is left empty.
TEST_F(GVCustomerTest, HandItemsLeaveNoPlate)
{
  const sHandEatCase cases[] = {
    {3, kCustomerEatDonut, 2.0f, kSoundEat},
    {4, kCustomerEatYoghurt, 2.5f, kSoundEat},
    {7, kCustomerDrink, 1.5f, kSoundDrink},
    {9, kCustomerEatDessert, 3.0f, nullptr},
  };
  for (const sHandEatCase& k : cases)
  {
    TGVCustomer* c = Ordered({k.order});
    ClearSounds();
    ASSERT_TRUE(c->SetItem(sItemInfo::Make(k.order)));
    EXPECT_EQ(c->GetState(), k.state);
    if (k.sound)
    {
      EXPECT_EQ(CountSound(k.sound), 1) << k.order;
    }
    // Adding both counts also catches a wrong second sound: a drink that played the eating sound
    // as well would give 2.
    EXPECT_EQ(CountSound(kSoundEat) + CountSound(kSoundDrink), k.sound ? 1 : 0) << k.order;
    const float t = RunUntil(c, [c] { return c->GetState() == kCustomerReadyToPay; }, 10.0f);
    EXPECT_NEAR(t, k.time, 0.05f) << k.order;
    const int plate = c->GetPlate()->GetItem().code;
    // The dessert is the exception: it is eaten from the hand like the others but leaves a dirty
    // plate behind.
    EXPECT_EQ(plate, k.order == 9 ? TGVItemCodes::kItemDirtyPlate : 0) << k.order;
  }
}

// A coffee while eating: happier, the happy reaction, then the rest of the eating time.
TEST_F(GVCustomerTest, CoffeeWhileEatingResumesTheMeal)
{
  TGVCustomer* c = Ordered();
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(11100)));
  // The mood drops from 10 to 5 and the coffee adds 2, giving 7. The two seconds of eating in
  // between cost no mood.
  c->DecreaseMood(5);
  Run(c, 2.0f);
  const float left = c->GetTimer();
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(TGVItemCodes::kItemCoffee)));
  EXPECT_EQ(c->GetMood(), 7);
  EXPECT_EQ(c->GetState(), kCustomerSeatedHappy);
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerEatDish);
  EXPECT_NEAR(c->GetTimer(), left - kFrame, 1e-4f);
  // More coffee machines give more points.
  Record().upgcoffee = 2;
  // 7 - 3 = 4, and with upgcoffee at 2 the coffee is worth 3 points instead of 2, so the mood is 7
  // again.
  c->DecreaseMood(3);
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(TGVItemCodes::kItemCoffee)));
  EXPECT_EQ(c->GetMood(), 7);
}

// A coffee is never taken as the bill or as going without dessert, nor by a customer who
// leaves; a disturbed customer decides by the state it returns to.
TEST_F(GVCustomerTest, CoffeeIsNeverTakenAsTheBill)
{
  const sItemInfo coffee = sItemInfo::Make(TGVItemCodes::kItemCoffee);
  for (int state : {kCustomerReadyToPay, kCustomerWantDessert, kCustomerLeaveHappy, kCustomerLeaveAngry})
  {
    for (bool disturbed : {false, true})
    {
      TGVCustomer* c = Ordered();
      c->SetState(state);
      // While the customer is disturbed, GetState gives kCustomerDisturbed but GetRefState still
      // gives the state underneath. The decision about the coffee must rest on the latter.
      if (disturbed) c->SetState(kCustomerDisturbed);
      EXPECT_EQ(c->GetRefState(), state);
      Score() = 0;
      const int mood = c->GetMood();
      EXPECT_FALSE(c->TakesItem(coffee)) << state << " " << disturbed;
      EXPECT_FALSE(c->SetItem(coffee)) << state << " " << disturbed;
      EXPECT_EQ(c->GetState(), disturbed ? kCustomerDisturbed : state);
      EXPECT_EQ(Score(), 0);
      EXPECT_EQ(c->GetMood(), mood);
    }
  }
}

// Paying: price times the pay combo, then the tip by the mood after a fast payment.
TEST_F(GVCustomerTest, PaymentPaysPriceAndTipByMood)
{
  struct sCase
  {
    int moodLost;
    float wait;
    int mood;
    int score;
  } cases[] = {
    {3, 0.0f, 9, 20 + 45},
    {3, 1.5f, 7, 20 + 35},
    {1, 0.0f, 10, 20 + 60},
    {9, 1.5f, 1, 20 + 5},
  };
  for (const sCase& k : cases)
  {
    TGVCustomer* c = Ordered();
    ASSERT_TRUE(c->SetItem(sItemInfo::Make(11100)));
    RunUntil(c, [c] { return c->GetState() == kCustomerReadyToPay; }, 10.0f);
    c->mPointerFreeze = false;
    // Brings the mood to 10 - moodLost from whatever it is now. The freeze is lifted for this
    // call, because it would block the decrease, and set again so that the wait costs no mood.
    c->DecreaseMood(c->GetMood() - (10 - k.moodLost));
    c->mPointerFreeze = true;
    Run(c, k.wait);
    // The expected scores contain the price once, so the score system is started afresh before
    // each payment and earlier cases can't raise the pay combo.
    TGVScoreSys::GetInstance()->Init();
    Score() = 0;
    const int served = Record().customersserved;
    // Paying within one second adds 2 mood points before the tip is worked out: 7 becomes 9 and
    // tips 45, while 9 is capped at 10 and tips 60. After 1.5 s the window is over, and 7 tips 35.
    ASSERT_TRUE(c->SetItem(sItemInfo::Empty()));
    EXPECT_EQ(c->GetState(), kCustomerLeaveHappy);
    EXPECT_EQ(c->GetMood(), k.mood);
    EXPECT_EQ(Score(), k.score) << k.mood;
    EXPECT_EQ(Record().customersserved, served + 1);
  }
}

// A dessert ordered alone is delivered as an order, without the dessert bonus, and costs
// nothing: the delivery and the tip are all it pays.
TEST_F(GVCustomerTest, DessertAloneCostsNothing)
{
  TGVCustomer* c = Ordered({9});
  Score() = 0;
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(TGVItemCodes::kItemDessert)));
  EXPECT_EQ(Score(), 10);
  EXPECT_EQ(c->GetState(), kCustomerEatDessert);
  RunUntil(c, [c] { return c->GetState() == kCustomerReadyToPay; }, 10.0f);
  c->DecreaseMood(3);
  c->mPointerFreeze = true;
  // Waits past the pay window, so the mood stays 7 and the tip is 35.
  Run(c, 1.5f);
  Score() = 0;
  ASSERT_TRUE(c->SetItem(sItemInfo::Empty()));
  EXPECT_EQ(Score(), 0 + 35);
}

// After a dish, a customer with the wish and enough mood asks for a dessert.
TEST_F(GVCustomerTest, DessertWishAfterTheDish)
{
  struct sCase
  {
    bool wish;
    int moodLost;
    int state;
  } cases[] = {
    {true, 0, kCustomerWantDessert},
    {true, 5, kCustomerWantDessert},
    {true, 6, kCustomerReadyToPay},
    {false, 0, kCustomerReadyToPay},
  };
  // The limit of 5 is inclusive: losing 5 points leaves 5, which is enough for the wish, while
  // losing 6 leaves 4 and leads straight to paying.
  for (const sCase& k : cases)
  {
    TGVCustomer* c = Ordered();
    c->mWantsDessert = k.wish;
    ASSERT_TRUE(c->SetItem(sItemInfo::Make(11100)));
    c->DecreaseMood(k.moodLost);
    c->mPointerFreeze = true;
    // Waits for the end of the meal rather than for a given state, so either outcome stops the run
    // and the check below tells them apart.
    RunUntil(c, [c] { return c->GetState() != kCustomerEatDish; }, 10.0f);
    EXPECT_EQ(c->GetState(), k.state) << k.wish << " " << k.moodLost;
  }
}

TEST_F(GVCustomerTest, DessertServedRefusedOrForgotten)
{
  // Brings a customer to the dessert wish with its bubble faded in. The last 0.3 s already count
  // against the 4 s it waits for a dessert.
  auto wanting = [this] {
    TGVCustomer* c = Ordered();
    c->mWantsDessert = true;
    c->SetItem(sItemInfo::Make(11100));
    RunUntil(c, [c] { return c->GetState() == kCustomerWantDessert; }, 10.0f);
    Run(c, 0.3f);
    return c;
  };
  TGVCustomer* served = wanting();
  EXPECT_EQ(served->GetItem().code, TGVItemCodes::kItemDessert);
  EXPECT_EQ(served->GetHandItem()->GetItem().code, TGVItemCodes::kItemDessert);
  TGVScoreSys::GetInstance()->Init();
  Score() = 0;
  ASSERT_TRUE(served->SetItem(sItemInfo::Make(TGVItemCodes::kItemDessert)));
  EXPECT_EQ(served->GetState(), kCustomerEatDessert);
  // A dessert served after a dish earns the delivery's 10 and the dessert's 15.
  EXPECT_EQ(Score(), 10 + 15);

  // The waitress without a dessert: it pays at once.
  TGVCustomer* payer = wanting();
  ASSERT_TRUE(payer->SetItem(sItemInfo::Empty()));
  EXPECT_EQ(payer->GetState(), kCustomerLeaveHappy);

  TGVCustomer* forgotten = wanting();
  const float t = RunUntil(forgotten, [forgotten] { return forgotten->GetState() == kCustomerReadyToPay; }, 10.0f);
  EXPECT_NEAR(t, 4.0f - 0.3f, 0.05f);

  TGVCustomer* held = wanting();
  // The hold stops the wish from running out: 6 s is well past the 4 s limit, and the customer
  // still wants its dessert.
  held->mDessertHold = true;
  Run(held, 6.0f);
  EXPECT_EQ(held->GetState(), kCustomerWantDessert);
}

// The dirty plate stays after the customer has gone, until the waitress takes it.
TEST_F(GVCustomerTest, DirtyPlateIsClearedAfterLeaving)
{
  TGVCustomer* c = Ordered();
  ASSERT_TRUE(c->SetItem(sItemInfo::Make(11100)));
  RunUntil(c, [c] { return c->GetState() == kCustomerReadyToPay; }, 10.0f);
  ASSERT_TRUE(c->SetItem(sItemInfo::Empty()));
  // The plate is offered as soon as the customer has paid, while it is still fading out.
  EXPECT_EQ(c->GetItem().code, TGVItemCodes::kItemDirtyPlate);
  RunUntil(c, [c] { return c->GetState() == kCustomerGoneDirtyPlate; }, 1.0f);
  ASSERT_EQ(c->GetState(), kCustomerGoneDirtyPlate);
  // With only the plate left, a coffee is refused; it takes an empty hand to clear the table.
  EXPECT_FALSE(c->SetItem(sItemInfo::Make(TGVItemCodes::kItemCoffee)));
  ClearSounds();
  Score() = 0;
  EXPECT_TRUE(c->TakesItem(sItemInfo::Empty()));
  ASSERT_TRUE(c->SetItem(sItemInfo::Empty()));
  EXPECT_EQ(Score(), 5);
  EXPECT_EQ(CountSound("audio/sfx/game/vessa_clear.ogg"), 1);
  EXPECT_EQ(c->GetItem().code, 0);
  // Clearing empties the item at once, but the state moves on to kCustomerGone only in the next
  // Update.
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerGone);
  // A customer that ate from its hand leaves no plate: gone at once.
  TGVCustomer* clean = Ordered({3});
  clean->SetItem(sItemInfo::Make(3));
  RunUntil(clean, [clean] { return clean->GetState() == kCustomerReadyToPay; }, 10.0f);
  clean->SetItem(sItemInfo::Empty());
  // The comparison relies on kCustomerGone coming after kCustomerGoneDirtyPlate in the enum. The
  // run stops at whichever is reached first, so the check shows that the plate state was skipped.
  RunUntil(clean, [clean] { return clean->GetState() >= kCustomerGoneDirtyPlate; }, 1.0f);
  EXPECT_EQ(clean->GetState(), kCustomerGone);
}

TEST_F(GVCustomerTest, JukeboxPointsByItsCounter)
{
  for (int counter : {1, 2})
  {
    Record().upgjukebox = counter;
    TGVCustomer* c = Queued();
    c->DecreaseMood(6);
    ClearSounds();
    c->JukeBoxIncMood();
    // From mood 4, a counter of 1 adds 1 point and gives 5, while a counter of 2 adds the powered
    // amount of 4 and gives 8.
    EXPECT_EQ(c->GetMood(), counter == 1 ? 5 : 8);
    EXPECT_EQ(c->GetState(), kCustomerHappyInQueue);
  }
  // The jukebox plays its own sound, so the next happy reaction at the table is silent.
  TGVCustomer* c = Ordered();
  c->DecreaseMood(4);
  ClearSounds();
  c->JukeBoxIncMood();
  EXPECT_EQ(c->GetState(), kCustomerSeatedHappy);
  EXPECT_EQ(CountSound(kSoundHappy), 0);
}

// Bad configuration costs one log line and reads as 0: a waiting time of 0 takes a mood
// point every frame. A kind that does not exist is read as kind 0.
TEST_F(GVCustomerTest, BadConfigurationReadsAsZero)
{
  Configure(0, {{"stand_wait_time", "nan"}});
  TGVCustomer* c = new TGVCustomer;
  mCustomers.push_back(c);
  c->mKind = 42;
  // Only Init runs while stderr is captured, so both messages must come from reading the kind and
  // its configuration.
  testing::internal::CaptureStderr();
  c->Init();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Customer kind 42"), std::string::npos) << log;
  EXPECT_NE(log.find("stand_wait_time"), std::string::npos) << log;
  EXPECT_EQ(c->GetKind(), 0);
  EXPECT_FLOAT_EQ(c->GetDuration(TGVCustomer::kTimerStandWait), 0.0f);
  c->SetState(kCustomerWaitInQueue);
  // Nine frames take the mood from 10 to 1, one point each, and the tenth takes the last point and
  // sends the customer away.
  for (int i = 0; i < 9; ++i) c->Update(kFrame);
  EXPECT_EQ(c->GetMood(), 1);
  c->Update(kFrame);
  EXPECT_EQ(c->GetState(), kCustomerLeaveQueueAngry);
}

TEST_F(GVCustomerTest, MaskTintsByColour)
{
  struct sCase
  {
    int color;
    TColor tint;
  } cases[] = {
    {0, {0.5f, 0.5f, 0.5f, 1}}, {1, {1, 0, 0, 1}},       {2, {0, 0.8f, 0, 1}},    {3, {0, 0, 1, 1}},
    {4, {0.8f, 0.8f, 0, 1}},    {5, {0.8f, 0, 0.8f, 1}}, {6, {0, 1, 0.8f, 1}},
  };
  TGVCustomer* c = Queued();
  for (const sCase& k : cases)
  {
    c->SetColor(k.color);
    const TColor& m = c->GetMask()->mDrawSpec.mTint;
    const TColor& l = c->GetLegsMask()->mDrawSpec.mTint;
    EXPECT_FLOAT_EQ(m.r, k.tint.r) << k.color;
    EXPECT_FLOAT_EQ(m.g, k.tint.g) << k.color;
    EXPECT_FLOAT_EQ(m.b, k.tint.b) << k.color;
    EXPECT_FLOAT_EQ(l.b, k.tint.b) << k.color;
  }
  // Colour 7 lies past the seven tints above: the green part is 1, and the number is still stored
  // as given.
  c->SetColor(7);
  EXPECT_FLOAT_EQ(c->GetMask()->mDrawSpec.mTint.g, 1.0f);
  EXPECT_EQ(c->GetColor(), 7);
}

TEST_F(GVCustomerTest, LayersAroundTheBody)
{
  for (const char* offset : {"1", "0"})
  {
    // Written before Queued creates the customer, since Init reads the offset.
    Configure(0, {{"donut_layer_off", offset}});
    TGVCustomer* c = Queued();
    c->SetLayer(300);
    EXPECT_EQ(c->GetBody()->mLayer, 303);
    EXPECT_EQ(c->GetMask()->mLayer, 304);
    EXPECT_EQ(c->GetMoodMeter()->mLayer, 305);
    // With an offset of 1 the hand item is drawn in front of the body, 306 against 303; with 0 it
    // goes behind it, at 302. The legs keep layers 20 and 21 whatever base layer is set.
    EXPECT_EQ(c->GetHandItem()->GetSprite()->mLayer, offset[0] == '1' ? 306 : 302);
    EXPECT_EQ(c->GetCloud()->GetCloudSprite()->mLayer, 307);
    EXPECT_EQ(c->GetLegs()->mLayer, 20);
    EXPECT_EQ(c->GetLegsMask()->mLayer, 21);
    EXPECT_EQ(c->GetSteamLeft()->mLayer, 330);
  }
}

// Reads a sprite's position from the third row of its matrix, which holds the translation.
static TVec2 At(const boost::shared_ptr<TAnimatedSprite>& s)
{
  return TVec2(s->mDrawSpec.mMatrix.row[2].x, s->mDrawSpec.mMatrix.row[2].y);
}

// Standing, the body is at the position; sitting, it moves by the chair offset while the
// mood meter takes the sitting offset without it.
TEST_F(GVCustomerTest, PlacementStandingAndSitting)
{
  TGVCustomer* c = Queued();
  c->SetPosition(TVec2(200, 300));
  EXPECT_FLOAT_EQ(At(c->GetBody()).x, 200);
  // Standing, the meter is at 300 - 90 = 210. The steam offset is mirrored, giving 200 - 12 on the
  // left and 200 + 12 on the right.
  EXPECT_FLOAT_EQ(At(c->GetMoodMeter()).y, 210);
  EXPECT_FLOAT_EQ(At(c->GetSteamLeft()).x, 188);
  EXPECT_FLOAT_EQ(At(c->GetSteamRight()).x, 212);
  c->SetState(kCustomerSeatPreview);
  c->SetPosition(TVec2(200, 300));
  EXPECT_FLOAT_EQ(At(c->GetBody()).x, 210);
  EXPECT_FLOAT_EQ(At(c->GetBody()).y, 296);
  EXPECT_FLOAT_EQ(At(c->GetMoodMeter()).x, 202);
  EXPECT_FLOAT_EQ(At(c->GetMoodMeter()).y, 230);
  // The legs add their offset to the moved body: 210 + 3 = 213 and 296 + 30 = 326.
  EXPECT_FLOAT_EQ(At(c->GetLegs()).x, 213);
  EXPECT_FLOAT_EQ(At(c->GetLegs()).y, 326);
  // Sitting steam adds a second offset to the moved body: 210 - 12 + 1 = 199 and 296 - 60 + 5 =
  // 241. The cloud, like the mood meter, leaves out the chair offset: 200 + 40 = 240.
  EXPECT_FLOAT_EQ(At(c->GetSteamLeft()).x, 199);
  EXPECT_FLOAT_EQ(At(c->GetSteamLeft()).y, 241);
  EXPECT_FLOAT_EQ(c->GetCloud()->GetPosition().x, 240);
  EXPECT_FLOAT_EQ(c->GetCloud()->GetPosition().y, 200);
  EXPECT_TRUE(c->GetLegs()->mVisible);
}

// Makes the element's polygon the given corners, whatever it held: existing attributes
// are overwritten in order, and those left over repeat the last corner.
void SetPolygon(TXmlNode* boxes, const char* name, std::initializer_list<float> coords)
{
  TXmlNode* node = boxes->GetChild(name);
  if (!node) node = boxes->CreateChild(name);
  std::vector<std::string> names;
  // Goes back to the first attribute, so that the loop below collects all the names the element
  // already has.
  node->ResetAttributes();
  str n, v;
  while (node->GetNextAttribute(&n, &v)) names.push_back(n.c_str());
  // Each filler repeats the value two places back, which keeps x and y alternating: after a final
  // -20, 0 come -20, 0 again. Repeating a corner leaves the shape unchanged. It needs at least one
  // full pair in coords.
  std::vector<float> values(coords);
  while (names.size() > values.size()) values.push_back(values[values.size() - 2]);
  while (names.size() < values.size()) names.push_back("p" + std::to_string(names.size()));
  for (size_t i = 0; i < names.size(); ++i) node->SetAttribute(names[i].c_str(), std::to_string(values[i]).c_str());
}

TEST_F(GVCustomerTest, HitPolygonsByPoseAndState)
{
  // Kind 1 reads the element customer02, and the polygons are in place before Queued creates the
  // customer.
  TXmlNode* boxes = Element(TGVCustomer::kBoxesXml, "customers_boxes", "customer02");
  SetPolygon(boxes, "bbox_stand", {-20, -100, 20, -100, 20, 0, -20, 0});
  SetPolygon(boxes, "bbox_sit", {0, 0, 30, 0, 30, 30, 0, 30});
  TGVCustomer* c = Queued({10}, 1);
  c->SetPosition(TVec2(100, 200));
  const TDrawSpec spec;
  // Relative to the customer at (100, 200) the point is (0, -50), inside the standing polygon.
  // HitTest also drives the hover: a hit enters kCustomerHover and the miss below leaves it.
  EXPECT_TRUE(c->HitTest(TPoint{100, 150}, spec));
  EXPECT_EQ(c->GetState(), kCustomerHover);
  EXPECT_FALSE(c->HitTest(TPoint{100, 250}, spec));
  EXPECT_EQ(c->GetState(), kCustomerUnhover);
  c->mLocked = true;
  EXPECT_FALSE(c->HitTest(TPoint{100, 150}, spec));
  c->mLocked = false;
  c->SetState(kCustomerReadMenu);
  EXPECT_FALSE(c->HitTest(TPoint{100, 150}, spec));
  // The sitting polygon moves with the chair offset (10, -4).
  EXPECT_TRUE(c->HitTest(TPoint{112, 200}, spec));
  EXPECT_FALSE(c->HitTest(TPoint{105, 200}, spec));
  c->SetState(kCustomerLeaveHappy);
  EXPECT_FALSE(c->HitTest(TPoint{112, 200}, spec));
}

// It takes one customer of each kind, in either order. The same customer twice is no pair, and a
// null partner simply gives false.
TEST_F(GVCustomerTest, FlirtPairsAreKindsSevenAndEight)
{
  TGVCustomer* seven = Queued({10}, 7);
  TGVCustomer* eight = Queued({10}, 8);
  TGVCustomer* other = Queued({10}, 3);
  EXPECT_TRUE(seven->IsFlirtPossible(eight));
  EXPECT_TRUE(eight->IsFlirtPossible(seven));
  EXPECT_FALSE(seven->IsFlirtPossible(seven));
  EXPECT_FALSE(seven->IsFlirtPossible(other));
  EXPECT_FALSE(seven->IsFlirtPossible(nullptr));
}

// The divisor is 2^32 + 128. Dividing the largest value by 2^32 itself would round to 1.0f; the
// extra 128 brings the result just past the halfway point to the next float below 1, so it rounds
// down. The largest value is checked directly, because a thousand random draws are unlikely to hit
// it.
TEST_F(GVCustomerTest, RandomUnitStaysBelowOne)
{
  // The largest 32-bit value still gives a float below 1.
  EXPECT_LT(float(double(0xffffffffu) * (1.0 / 4294967424.0)), 1.0f);
  TRandom random;
  for (int i = 0; i < 1000; ++i)
  {
    const float r = TGVCustomer::RandomUnit(random);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
}

}  // namespace
