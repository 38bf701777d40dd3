// The first level's walk-through played on restaurant 1's level 1 from the sample
// configuration with scripted clicks, as a new player follows the hints: each hint's
// arrows point at what it asks for, a locked object takes no click, and at its end the
// walk-through leaves the whole cafe to the player.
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
#include "level/gvpaneltutorial.h"
#include "level/gvvessa.h"
#include "level/tutorial.h"

namespace {

using leveltest::TLevelFixture;

class TutorialScenarioTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant 1's seats are not in the sample configuration yet";
    MakeLevel();
    mPanel.reset(new TGVPanelTutorial);
    mPanel->Setup("general", mLevel);
    ASSERT_NE(mPanel->GetTutorial(), nullptr);
  }

  void TearDown() override
  {
    mPanel.reset();
    TLevelFixture::TearDown();
  }

  int StepNow() const { return mPanel->GetTutorial() ? mPanel->GetTutorial()->GetCurrentFrame() : -1; }

  // A frame of the level window: the level, then the hint window's pass; each new hint's
  // arrows are checked against what is under them.
  void Frame()
  {
    testing::internal::CaptureStderr();
    Step();
    mPanel->OnTaskAnimate();
    mLog += testing::internal::GetCapturedStderr();
    if (mPanel->GetTutorial() && mPanel->IsShown() && StepNow() != mChecked) CheckArrows();
  }
  bool FramesUntil(const std::function<bool()>& done, float seconds)
  {
    for (float t = 0; t < seconds; t += 0.02f)
    {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool UntilStep(int step, float seconds = 60)
  {
    return FramesUntil([&] { return StepNow() == step || !mPanel->GetTutorial(); }, seconds) && StepNow() == step;
  }
  bool Idle()
  {
    TGVVessa* v = mLevel->GetVessa();
    return !v->GetTarget() && v->GetQueue().empty() && v->GetPath().empty();
  }

  // The mouse goes down as the level window passes it on: the hint window's pass first.
  void Press(const TPoint& p)
  {
    MoveTo(p.x, p.y);
    mPanel->OnTaskAnimate();
    mLevel->OnMouseDown(p);
  }
  void Release(const TPoint& p)
  {
    MoveTo(p.x, p.y);
    mLevel->OnMouseUp(p);
  }
  // A click on the object where the mouse finds it; false when nothing of it is hit.
  bool ClickOn(TGVGameObject* object)
  {
    TPoint p;
    auto over = [&](const TPoint& q) {
      MoveTo(q.x, q.y);
      return mLevel->GetHoverObject() == object;
    };
    if (!object || !FindPoint(object->GetPosition(), 200, over, &p)) return false;
    Press(p);
    Release(p);
    return true;
  }
  bool ClickAndWait(TGVGameObject* object)
  {
    return ClickOn(object) && FramesUntil([&] { return Idle(); }, 30);
  }
  TGVCustomerGroup* Party() { return mLevel->GetQueue()->GetSlots()[0]; }
  // Picks the waiting party up; true once it is held.
  bool Grab()
  {
    if (!FramesUntil([&] { return WaitingParty() != nullptr; }, 10)) return false;
    TGVCustomerGroup* party = Party();
    TPoint p;
    auto on = [&](const TPoint& q) {
      MoveTo(q.x, q.y);
      return party->IsHovered();
    };
    if (!FindPoint(party->GetCustomers().front()->GetPosition(), 150, on, &p)) return false;
    Press(p);
    return party->IsGrabbed();
  }
  // Lets the held party go over seat; false when the seat takes no party there.
  bool DropOn(TGVCustomerPlace* seat)
  {
    TPoint p;
    auto on = [&](const TPoint& q) { return seat->HitTestBBoxSitting(q); };
    const bool found = FindPoint(seat->GetPosition(), 200, on, &p);
    if (!found) p = TPoint{int(seat->GetPosition().x), int(seat->GetPosition().y)};
    Release(p);
    return found;
  }
  TGVCustomerPlace* Seat(int k)
  {
    auto it = mLevel->GetPlaces().begin();
    std::advance(it, k - 1);
    return *it;
  }
  TGVGameObject* Dispenser(int code)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kObjItemSt && object->GetItem().code == code) return object;
    return nullptr;
  }

  // What lies a little behind each arrow's tip, along the way it points, is what the hint
  // is about; the kinds each frame's arrows may point at.
  void CheckArrows()
  {
    mChecked = StepNow();
    const TTutorial::sArrows a = mPanel->GetTutorial()->GetArrows();
    for (int i = 0; i < 2; ++i)
    {
      const bool present = i == 0 ? a.mArrow1 : a.mArrow2;
      if (!present) continue;
      const TVec2 end = i == 0 ? a.mEnd1 : a.mEnd2;
      const int direction = i == 0 ? a.mDirection1 : a.mDirection2;
      mArrows[mChecked].push_back(AimedAt(end, direction));
    }
  }
  int AimedAt(const TVec2& end, int direction)
  {
    const TVec2 step = direction == TTutorial::kLeft    ? TVec2(-1, 0)
                       : direction == TTutorial::kRight ? TVec2(1, 0)
                       : direction == TTutorial::kUp    ? TVec2(0, -1)
                                                        : TVec2(0, 1);
    // The queue and the seats answer the hover only while unlocked, as the hint wants.
    for (int d = 0; d <= 60; d += 4)
    {
      const TPoint p{int(end.x + step.x * d), int(end.y + step.y * d)};
      for (TGVGameObject* object : mLevel->GetObjects())
      {
        const int kind = object->GetObjectID();
        if (kind == kObjRoom || kind == kObjVessa) continue;
        const bool wasLocked = object->IsLocked();
        object->SetLocked(false);
        bool hit = object->HitTest(p, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0));
        if (!hit && kind == kObjCustomerPlace) hit = static_cast<TGVCustomerPlace*>(object)->HitTestBBoxSitting(p);
        object->SetLocked(wasLocked);
        if (hit) return kind;
      }
      for (TGVCustomerGroup* party : mLevel->GetQueue()->GetSlots())
        if (party)
          for (TGVCustomer* c : party->GetCustomers())
            if (c->GetPosition().x - 30 < p.x && p.x < c->GetPosition().x + 30 && c->GetPosition().y - 120 < p.y &&
                p.y < c->GetPosition().y)
              return kObjCustomerQueue;
    }
    return -1;
  }

  // Steps 1 to 15 as a new player follows them: the first guest from the door to the
  // bin, then the party of two seated.
  void PlayToTheStations()
  {
    // 1, 2: the first guest comes in; while held, only the first seat takes them.
    ASSERT_TRUE(UntilStep(1, 10));
    EXPECT_TRUE(mPanel->IsShown());
    EXPECT_TRUE(mLevel->GetVessa()->IsLocked());
    ASSERT_TRUE(Grab());
    Frame();
    ASSERT_EQ(StepNow(), 2);
    EXPECT_FALSE(Seat(2)->HitTestBBoxSitting(TPoint{int(Seat(2)->GetPosition().x), int(Seat(2)->GetPosition().y)}));
    ASSERT_TRUE(DropOn(Seat(1)));
    TGVCustomer* guest = Seat(1)->GetCustomer();
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(UntilStep(3, 2));

    // 3 to 7: the order, the chef, the counter and the delivery; what is locked takes no click.
    TGVGameObject* board = Dispenser(TGVItemCodes::kItemCentre1);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(ClickOn(mLevel->GetTrashSt()));
    ASSERT_TRUE(UntilStep(4, 20));
    ASSERT_TRUE(ClickAndWait(board));
    ASSERT_TRUE(UntilStep(5, 20));
    ASSERT_TRUE(UntilStep(6, 60));
    ASSERT_TRUE(ClickAndWait(mLevel->GetItemPlace1()));
    ASSERT_TRUE(UntilStep(7, 2));
    ASSERT_TRUE(ClickAndWait(Seat(1)));
    ASSERT_TRUE(UntilStep(8, 2));
    EXPECT_EQ(guest->GetState(), kCustomerEatDish);

    // 8 to 12: eating, the bill, the plate and the bin.
    ASSERT_TRUE(UntilStep(9, 60));
    ASSERT_TRUE(ClickAndWait(Seat(1)));
    ASSERT_TRUE(UntilStep(10, 2));
    ASSERT_TRUE(UntilStep(11, 30));
    ASSERT_TRUE(ClickAndWait(Seat(1)));
    ASSERT_TRUE(UntilStep(12, 2));
    EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 1);
    ASSERT_TRUE(ClickAndWait(mLevel->GetTrashSt()));
    ASSERT_TRUE(UntilStep(13, 2));

    // 13, 14: the party of two, let in at once, onto the first two seats.
    ASSERT_TRUE(Grab());
    Frame();
    ASSERT_EQ(StepNow(), 14);
    EXPECT_EQ(Party()->GetCustomers().size(), 2u);
    ASSERT_TRUE(DropOn(Seat(1)));
    ASSERT_TRUE(UntilStep(15, 2));
    ASSERT_TRUE(Seat(1)->GetCustomer() && Seat(2)->GetCustomer());
  }

  // Each hint up to step last pointed at what it asks for.
  void CheckAimed(int last)
  {
    const std::map<int, std::vector<int>> aimed = {
      {1, {kObjCustomerQueue}},  {2, {kObjCustomerPlace}}, {3, {kObjCustomerPlace}},  {4, {kObjItemSt}},
      {5, {kObjItemPlace}},      {6, {kObjItemPlace}},     {7, {kObjCustomerPlace}},  {9, {kObjCustomerPlace}},
      {11, {kObjCustomerPlace}}, {12, {kObjTrashSt}},      {13, {kObjCustomerQueue}},
      {14, {kObjCustomerPlace, kObjCustomerPlace}}, {16, {kObjItemSt}}, {17, {kObjMainSt}}, {18, {kObjItemSt}},
      {19, {kObjMainSt}}, {20, {kObjMainSt}}, {21, {kObjMainSt}}, {22, {kObjMainSt}}, {23, {kObjMainSt}},
      {25, {kObjCustomerPlace, kObjCustomerPlace}}, {27, {kObjCustomerPlace, kObjCustomerPlace}},
      {28, {kObjCustomerPlace, kObjCustomerPlace}}, {29, {kObjTrashSt}},
    };
    for (const auto& frame : aimed)
      if (frame.first <= last)
      {
        EXPECT_EQ(mArrows[frame.first], frame.second) << "frame " << frame.first;
      }
  }

  std::unique_ptr<TGVPanelTutorial> mPanel;
  int mChecked = -1;
  std::map<int, std::vector<int>> mArrows;
};

TEST_F(TutorialScenarioTest, TheWalkThroughFromTheDoorToTheSecondParty)
{
  PlayToTheStations();
  if (HasFatalFailure()) return;
  CheckAimed(15);
}

// The steps at the fryer and the grill need the restaurant library's main stations.
TEST_F(TutorialScenarioTest, TheWalkThroughAtTheStationsToItsEnd)
{
  if (!mLevel->GetLeftSt1() || !mLevel->GetRightSt1())
    GTEST_SKIP() << "the restaurant library makes no main stations yet";
  PlayToTheStations();
  if (HasFatalFailure()) return;
  // 15 to 19: a patty onto the grill, potatoes into the fryer.
  ASSERT_TRUE(UntilStep(16, 20));
  ASSERT_TRUE(ClickAndWait(Dispenser(TGVItemCodes::kItemRightRaw1)));
  ASSERT_TRUE(UntilStep(17, 2));
  ASSERT_TRUE(ClickAndWait(mLevel->GetRightSt1()));
  ASSERT_TRUE(UntilStep(18, 2));
  ASSERT_TRUE(ClickAndWait(Dispenser(TGVItemCodes::kItemLeftRaw1)));
  ASSERT_TRUE(UntilStep(19, 2));
  ASSERT_TRUE(ClickAndWait(mLevel->GetLeftSt1()));
  ASSERT_TRUE(UntilStep(20, 2));

  // 20 to 23: the burger, held from burning, then the fries, one in each hand.
  ASSERT_TRUE(UntilStep(21, 60));
  ASSERT_TRUE(ClickAndWait(mLevel->GetRightSt1()));
  ASSERT_TRUE(UntilStep(22, 2));
  ASSERT_TRUE(UntilStep(23, 60));
  ASSERT_TRUE(ClickAndWait(mLevel->GetLeftSt1()));
  ASSERT_TRUE(UntilStep(24, 2));
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 2);

  // 24 to 27: serving both tables, eating, paying.
  ASSERT_TRUE(UntilStep(25, 10));
  ASSERT_TRUE(ClickAndWait(Seat(1)));
  ASSERT_TRUE(ClickAndWait(Seat(2)));
  ASSERT_TRUE(UntilStep(26, 2));
  ASSERT_TRUE(UntilStep(27, 60));
  for (int k : {1, 2})
  {
    // The hint's pass unlocks a paying guest after the frame that made them pay.
    ASSERT_TRUE(FramesUntil([&] { return Seat(k)->GetItem().code == TGVItemCodes::kItemPayment && !Seat(k)->IsLocked(); }, 30))
        << k;
    ASSERT_TRUE(ClickAndWait(Seat(k))) << k;
  }
  ASSERT_TRUE(UntilStep(28, 2));

  // 28, 29: both plates, then the bin; four seconds on, the walk-through is over.
  for (int k : {1, 2})
  {
    ASSERT_TRUE(FramesUntil([&] { return Seat(k)->GetItem().code == TGVItemCodes::kItemDirtyPlate; }, 30)) << k;
    ASSERT_TRUE(ClickAndWait(Seat(k))) << k;
  }
  ASSERT_TRUE(UntilStep(29, 2));
  ASSERT_TRUE(ClickAndWait(mLevel->GetTrashSt()));
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 0);
  ASSERT_TRUE(FramesUntil([&] { return !mPanel->GetTutorial(); }, 6));
  EXPECT_FALSE(mPanel->IsShown());
  for (TGVGameObject* object : mLevel->GetObjects()) EXPECT_FALSE(object->IsLocked()) << object->GetObjectID();
  // The line opens again and the level goes on.
  EXPECT_TRUE(FramesUntil([&] { return !mLevel->IsCustomerQueueEmpty(); }, 40));

  CheckAimed(29);
}

}  // namespace
