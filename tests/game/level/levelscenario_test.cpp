// Whole levels of restaurant 1, played headless from the sample configuration with a fixed
// seed, 20 ms frames and scripted clicks: the first party seated, served, paid and cleared
// up, then a level in which nobody is served and every customer leaves angry.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvvessa.h"

namespace {

using leveltest::TLevelFixture;

// The amounts of the rules as the test expects them, run on their own beside the level.
struct sScoreModel
{
  void Deliver(const sItemInfo& item)
  {
    score += values->GetCost(TGVScoreSys::kDeliver) * deliver;
    if (item.goodCooking) score += values->GetCost(TGVScoreSys::kGoodCooking);
    if (item.code == TGVItemCodes::kItemDessert) score += values->GetCost(TGVScoreSys::kDessert);
    deliver = std::min(deliver + 1, 6);
    pay = clear = 1;
  }
  void Pay(int price, int mood)
  {
    score += price * pay;
    if (mood == 10)
      score += values->GetCost(TGVScoreSys::kMaxMood);
    else
    {
      const int tipsMin = values->GetCost(TGVScoreSys::kTipsMin);
      const int step = (values->GetCost(TGVScoreSys::kTipsMax) - tipsMin) / 10;
      score += std::max(mood * step / 5 * 5, tipsMin);
    }
    pay = std::min(pay + 1, 6);
    deliver = clear = 1;
  }
  void Clear()
  {
    score += values->GetCost(TGVScoreSys::kClear) * clear;
    clear = std::min(clear + 1, 6);
    deliver = pay = 1;
  }
  void Colour(int count) { score += values->GetCost(TGVScoreSys::kColor) * count; }

  TGVScoreSys* values = nullptr;
  int score = 0;
  int deliver = 1, pay = 1, clear = 1;
};

class LevelScenarioTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    TXmlNode* queue = TResourceManager::GetInstance()->GetXml("config/c_customers_queue.xml");
    if (!queue || !queue->GetChild("customers_queue") || !User()->mLevelNode ||
        !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant 1's queue and seats are not in the sample configuration yet";
    MakeLevel();
    mModel.values = TGVScoreSys::GetInstance();
  }

  TGVVessa* Vessa() { return mLevel->GetVessa(); }
  TGVCustomerQueue* Queue() { return mLevel->GetQueue(); }
  bool Idle()
  {
    return !Vessa()->GetTarget() && Vessa()->GetQueue().empty() && Vessa()->GetPath().empty();
  }
  bool WaitIdle() { return StepUntil([&] { return Idle(); }, 30); }

  // The first station of the scene that offers code.
  TGVGameObject* Offering(int code)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
    {
      const int kind = object->GetObjectID();
      if (kind == kObjCustomerPlace || kind == kObjCustomerQueue || kind == kObjVessa || kind == kObjRoom ||
          kind == kObjCook || kind == kObjTrashSt)
        continue;
      if (object->GetItem().code == code) return object;
    }
    return nullptr;
  }

  // Fetches code into a hand: from whatever offers it, or ordered from the chef through
  // its dispenser and then taken from the counter place.
  ::testing::AssertionResult Fetch(int code)
  {
    TGVGameObject* source = Offering(code);
    if (!source) return ::testing::AssertionFailure() << "nothing offers item " << code;
    ::testing::AssertionResult clicked = ClickObject(source);
    if (!clicked) return clicked;
    if (!WaitIdle()) return ::testing::AssertionFailure() << "the waitress never finished at the source";
    if (Holds(code)) return ::testing::AssertionSuccess();
    TGVGameObject* place = nullptr;
    auto ready = [&] {
      for (TGVStation* p : {mLevel->GetItemPlace1(), mLevel->GetItemPlace2()})
        if (p && p->GetItem().code == code) place = p;
      return place != nullptr;
    };
    if (!StepUntil(ready, 60)) return ::testing::AssertionFailure() << "the chef never made item " << code;
    clicked = ClickObject(place);
    if (!clicked) return clicked;
    if (!WaitIdle() || !Holds(code)) return ::testing::AssertionFailure() << "item " << code << " was not taken";
    return ::testing::AssertionSuccess();
  }

  bool Holds(int code)
  {
    return Vessa()->GetItem(TGVVessa::kRightHand).code == code || Vessa()->GetItem(TGVVessa::kLeftHand).code == code;
  }
  sItemInfo Held(int code)
  {
    sItemInfo right = Vessa()->GetItem(TGVVessa::kRightHand);
    return right.code == code ? right : Vessa()->GetItem(TGVVessa::kLeftHand);
  }

  // Clicks the seat and steps until the waitress is done there; the mood its customer had
  // once the score moved comes back (a quick payment raises it just before paying).
  int ClickSeatAndWait(TGVCustomerPlace* seat)
  {
    EXPECT_TRUE(ClickObject(seat));
    int mood = -1;
    const int score = Record().levelscore;
    for (int frame = 0; frame < 2000 && !Idle(); ++frame)
    {
      Step();
      if (mood < 0 && Record().levelscore != score && seat->GetCustomer()) mood = seat->GetCustomer()->GetMood();
    }
    return mood;
  }

  int Score() { return Record().levelscore; }

  sScoreModel mModel;
};

TEST_F(LevelScenarioTest, TheFirstPartyIsSeatedServedPaidAndClearedUp)
{
  // The first party walks into the entry slot and waits there.
  ASSERT_TRUE(StepUntil([&] { return WaitingParty() != nullptr; }, 30)) << "no party arrived";
  TGVCustomerGroup* party = WaitingParty();
  const int size = party->Size();
  ASSERT_LE(size, int(mLevel->GetPlaces().size()));
  std::vector<TGVCustomer*> customers = party->GetCustomers();
  std::map<TGVCustomer*, int> colour;
  for (TGVCustomer* c : customers) colour[c] = c->GetColor();
  std::map<TGVCustomerPlace*, std::pair<int, int>> before;
  for (TGVCustomerPlace* seat : mLevel->GetPlaces()) before[seat] = {seat->GetColor(), seat->GetColorCounter()};

  ClearSounds();
  ASSERT_TRUE(SeatParty(party, mLevel->GetPlaces().front()));
  std::vector<TGVCustomerPlace*> seats;
  for (TGVCustomerPlace* seat : mLevel->GetPlaces())
  {
    TGVCustomer* c = seat->GetCustomer();
    if (!c) continue;
    seats.push_back(seat);
    // A seat of the customer's own colour pays the colour bonus by its run.
    if (before[seat].first != 0 && before[seat].first == colour[c]) mModel.Colour(before[seat].second);
  }
  ASSERT_EQ(int(seats.size()), size) << "the party was not seated whole";
  EXPECT_EQ(CountSound("audio/sfx/game/people_sit.ogg"), size);
  EXPECT_EQ(Score(), mModel.score);

  // Each order as it is given, fetched and brought.
  for (TGVCustomerPlace* seat : seats)
  {
    TGVCustomer* c = seat->GetCustomer();
    ASSERT_TRUE(StepUntil([&] { return c->GetState() == kCustomerOrder && c->GetItem().code != 0; }, 60))
        << "no order came, state " << c->GetState();
    const int code = c->GetItem().code;
    ASSERT_TRUE(Fetch(code));
    const sItemInfo item = Held(code);
    ClickSeatAndWait(seat);
    EXPECT_FALSE(Holds(code)) << "order " << code << " was not handed over";
    mModel.Deliver(item);
    EXPECT_EQ(Score(), mModel.score) << "after delivering " << code;
  }
  EXPECT_GE(CountSound("audio/sfx/game/vessa_bring.ogg"), size);

  // Payments, each with the tip of its payer's mood.
  for (TGVCustomerPlace* seat : seats)
  {
    TGVCustomer* c = seat->GetCustomer();
    ASSERT_TRUE(StepUntil([&] { return c->GetState() == kCustomerReadyToPay; }, 120))
        << "the customer never asked for the bill, state " << c->GetState();
    const int price = c->GetPrice();
    const int mood = ClickSeatAndWait(seat);
    mModel.Pay(price, mood);
    EXPECT_EQ(Score(), mModel.score) << "after a payment of " << price << " at mood " << mood;
  }
  EXPECT_EQ(Record().customersserved, size);

  // The plates they leave, taken two at a time and thrown away.
  std::vector<TGVCustomerPlace*> tables = seats;
  while (!tables.empty())
  {
    for (int hand = 0; hand < 2 && !tables.empty(); ++hand)
    {
      TGVCustomerPlace* seat = tables.front();
      tables.erase(tables.begin());
      ASSERT_TRUE(StepUntil([&] { return seat->GetItem().code == TGVItemCodes::kItemDirtyPlate; }, 60))
          << "no dirty plate was left";
      ClickSeatAndWait(seat);
      mModel.Clear();
      EXPECT_EQ(Score(), mModel.score) << "after clearing a table";
    }
    EXPECT_TRUE(Holds(TGVItemCodes::kItemDirtyPlate));
    ASSERT_NE(mLevel->GetTrashSt(), nullptr);
    ASSERT_TRUE(ClickObject(mLevel->GetTrashSt()));
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Holds(TGVItemCodes::kItemDirtyPlate));
  }
  // Dirty plates cost nothing in the bin.
  EXPECT_EQ(Score(), mModel.score);
  // The effects of the rules, in the order the rules play them.
  std::vector<std::string> chain = {"audio/sfx/game/people_sit.ogg",       "audio/sfx/game/vessa_take.ogg",
                                    "audio/sfx/game/vessa_bring.ogg",      "audio/sfx/game/people_eat.ogg",
                                    "audio/sfx/game/people_exit_happy.ogg", "audio/sfx/game/vessa_clear.ogg",
                                    "audio/sfx/game/vessa_throw_out.ogg"};
  size_t next = 0;
  for (const std::string& sound : Sounds())
    if (next < chain.size() && sound == chain[next]) ++next;
  EXPECT_EQ(next, chain.size()) << "the effects stop matching at " << (next < chain.size() ? chain[next] : "");
  EXPECT_EQ(CountSound("audio/sfx/game/vessa_clear.ogg"), size);
  EXPECT_GE(CountSound("audio/sfx/game/vessa_throw_out.ogg"), 1);
  EXPECT_EQ(CountSound("audio/sfx/game/people_exit_happy.ogg"), size);
  EXPECT_EQ(CountSound("audio/sfx/game/people_exit_angry.ogg"), 0);
  EXPECT_EQ(Record().customerslostontable + Record().customerslostonqueue, 0);
}

TEST_F(LevelScenarioTest, NobodyServedEverybodyLeavesAngryAndTheLevelEnds)
{
  const float levelTime = User()->GetLevelTime();
  ASSERT_GT(levelTime, 0);
  // Well past the level's time: the last arrivals still wait until they give up.
  ASSERT_TRUE(StepUntil([&] { return mLevel->Finished(); }, levelTime + 300)) << "the level never ended";
  EXPECT_EQ(User()->GetTimeLeft(), 0);
  const int arrived = Record().customerstotal;
  EXPECT_GT(arrived, 0);
  EXPECT_EQ(Record().customersserved, 0);
  EXPECT_EQ(Record().customerslostonqueue, arrived);
  EXPECT_EQ(Record().customerslostontable, 0);
  // Only penalties were scored, and the score never falls below 0.
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(CountSound("audio/sfx/game/people_exit_angry.ogg"), arrived);
  EXPECT_EQ(CountSound("audio/sfx/game/people_exit_happy.ogg"), 0);
  EXPECT_EQ(CountSound("audio/sfx/game/people_sit.ogg"), 0);
  EXPECT_EQ(TStatistics::GetInstance()->GetCustomersLeft(), arrived);
  EXPECT_TRUE(Queue()->EmptyQueue());
}

}  // namespace
