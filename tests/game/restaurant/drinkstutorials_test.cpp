// The cafe's yoghurt (level 4) and blender (level 6) walk-throughs played on the sample
// configuration with the restaurant library's stations, as a new player follows them:
// the station stays locked until its order comes, then makes the item, the waitress
// carries it to the guest and the walk-through ends.
#include <memory>

#include <gtest/gtest.h>

#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvlevel.h"
#include "level/gvpaneltutorial.h"
#include "level/gvvessa.h"
#include "level/tutorial.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurant/gvyoghurtst.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

// Plays a tutorial panel beside the level. Play sets both up, Frame moves them on together, and
// the waiting helpers run frames until a condition holds or the time is up, so the tests depend on
// steps reached and not on exact frame counts.
class DrinksTutorialTest : public TRestaurantFixture
{
protected:
  // The panel was set up with the level's pointer, so it goes before the base fixture tears down
  // its own things.
  void TearDown() override
  {
    mPanel.reset();
    TRestaurantFixture::TearDown();
  }

  // The level with the tutorial its pack names; false when the sample has neither.
  bool Play(unsigned level, const char* tutorial)
  {
    // The level number is set first, since the node checked next belongs to the current level.
    // Without a node or its places the answer is false and the test is skipped.
    User()->SetCurrLevelNum(level);
    if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places")) return false;
    MakeLevel();
    mPanel.reset(new TGVPanelTutorial);
    mPanel->Setup(tutorial, mLevel);
    return mPanel->GetTutorial() != nullptr;
  }

  // Gives -1 once the tutorial is gone, so waiting for a step from 0 up cannot succeed after the
  // end.
  int StepNow() const { return mPanel->GetTutorial() ? mPanel->GetTutorial()->GetCurrentFrame() : -1; }
  bool Over() const { return !mPanel->GetTutorial(); }

  // The level moves first and the panel after it, so the panel sees the state this frame produced.
  void Frame()
  {
    testing::internal::CaptureStderr();
    Step();
    mPanel->OnTaskAnimate();
    mLog += testing::internal::GetCapturedStderr();
  }
  template <class F>
  bool FramesUntil(F done, float seconds)
  {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. Time is counted in steps of 0.02, about 100 frames for 2 seconds.
    for (float t = 0; t < seconds; t += 0.02f)
    {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool UntilStep(int step, float seconds = 30)
  {
    return FramesUntil([&] { return StepNow() == step; }, seconds);
  }
  // She is idle when she has no target, nothing queued and no path left; one of these alone could
  // be empty while she still has work.
  bool Idle()
  {
    TGVVessa* v = mLevel->GetVessa();
    return !v->GetTarget() && v->GetQueue().empty() && v->GetPath().empty();
  }
  ::testing::AssertionResult ClickAndWait(TGVGameObject* object)
  {
    ::testing::AssertionResult clicked = ClickObject(object);
    if (!clicked) return clicked;
    if (!FramesUntil([&] { return Idle(); }, 30)) return ::testing::AssertionFailure() << "she never got there";
    return ::testing::AssertionSuccess();
  }

  // The first party seated from the first seat on; the seat of the guest ordering code.
  TGVCustomerPlace* SeatFirstParty(int code)
  {
    // A failed wait is recorded but does not stop the helper. It returns null in that case, and
    // the callers' ASSERT ends the test.
    EXPECT_TRUE(FramesUntil([&] { return WaitingParty() != nullptr; }, 20));
    TGVCustomerGroup* party = WaitingParty();
    if (!party) return nullptr;
    EXPECT_TRUE(SeatParty(party, mLevel->GetPlaces().front()));
    for (TGVCustomerPlace* seat : mLevel->GetPlaces())
    {
      TGVCustomer* c = seat->GetCustomer();
      if (!c) continue;
      // An order has four slots, and the code may be in any of them. The first seat whose guest
      // wants it is returned.
      for (int i = 0; i < 4; ++i)
        if (c->GetOrder()[i] == code) return seat;
    }
    return nullptr;
  }

  template <class T>
  T* Find(int kind)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kind) return dynamic_cast<T*>(object);
    return nullptr;
  }

  bool Carries(int code)
  {
    TGVVessa* v = mLevel->GetVessa();
    return v->GetHand(0)->GetItem().code == code || v->GetHand(1)->GetItem().code == code;
  }

  std::unique_ptr<TGVPanelTutorial> mPanel;
};

// The yoghurt is clicked twice: the first visit starts the machine, the second takes the finished
// snack. It is locked until step 3, which comes after the party has been seated.
TEST_F(DrinksTutorialTest, TheYoghurtWalkThroughInLevelFour)
{
  if (!Play(4, "yoghurt")) GTEST_SKIP() << "the sample has no yoghurt level with seats";
  TGVYoghurtSt* yoghurt = Find<TGVYoghurtSt>(kObjYoghurtSt);
  ASSERT_NE(yoghurt, nullptr);
  EXPECT_TRUE(yoghurt->IsLocked());
  ASSERT_TRUE(UntilStep(1));
  TGVCustomerPlace* seat = SeatFirstParty(TGVItemCodes::kItemSnackTop1);
  ASSERT_NE(seat, nullptr);
  ASSERT_TRUE(UntilStep(3));
  EXPECT_FALSE(yoghurt->IsLocked());

  ASSERT_TRUE(ClickAndWait(yoghurt));
  ASSERT_TRUE(UntilStep(4, 2));
  EXPECT_EQ(yoghurt->GetState(), kYoghurtStWork);
  // The limit follows the station's own work time, with a second to spare, so other times in the
  // configuration do not break the test.
  ASSERT_TRUE(UntilStep(5, yoghurt->GetWorkTime() + 1));
  EXPECT_EQ(yoghurt->GetState(), kYoghurtStReady);
  ASSERT_TRUE(ClickAndWait(yoghurt));
  EXPECT_TRUE(Carries(TGVItemCodes::kItemSnackTop1));
  EXPECT_EQ(yoghurt->GetState(), kYoghurtStEmpty);
  ASSERT_TRUE(FramesUntil([&] { return Over(); }, 10));
  EXPECT_FALSE(yoghurt->IsLocked());

  ASSERT_TRUE(ClickAndWait(seat));
  EXPECT_FALSE(Carries(TGVItemCodes::kItemSnackTop1));
  EXPECT_EQ(seat->GetCustomer()->GetState(), kCustomerEatYoghurt);
}

TEST_F(DrinksTutorialTest, TheBlenderWalkThroughInLevelSix)
{
  if (!Play(6, "blender")) GTEST_SKIP() << "the sample has no blender level with seats";
  TGVSmoothiesSt* blender = Find<TGVSmoothiesSt>(kObjSmoothiesSt);
  ASSERT_NE(blender, nullptr);
  TGVGameObject* fruit = nullptr;
  // Several stations can share this kind, so the item on offer tells the fruit apart. The loop
  // does not stop at a match: with two of them the last would be used.
  for (TGVGameObject* object : mLevel->GetObjects())
    if (object->GetObjectID() == kObjItemSt && object->GetItem().code == TGVItemCodes::kItemFruit1) fruit = object;
  ASSERT_NE(fruit, nullptr);
  EXPECT_TRUE(blender->IsLocked());
  ASSERT_TRUE(UntilStep(1));
  TGVCustomerPlace* seat = SeatFirstParty(TGVItemCodes::kItemSmoothie1);
  ASSERT_NE(seat, nullptr);
  ASSERT_TRUE(UntilStep(3));
  // Unlike the yoghurt, the blender is still locked at step 3, because she has to fetch the fruit
  // first. It opens by step 4, once she carries it.
  EXPECT_TRUE(blender->IsLocked());

  ASSERT_TRUE(ClickAndWait(fruit));
  EXPECT_TRUE(Carries(TGVItemCodes::kItemFruit1));
  ASSERT_TRUE(UntilStep(4, 2));
  EXPECT_FALSE(blender->IsLocked());
  ASSERT_TRUE(ClickAndWait(blender));
  EXPECT_FALSE(Carries(TGVItemCodes::kItemFruit1));
  ASSERT_TRUE(UntilStep(5, 2));
  EXPECT_EQ(blender->GetState(), kSmoothiesStWork);
  ASSERT_TRUE(UntilStep(6, blender->GetFillTime() + 1));
  ASSERT_TRUE(ClickAndWait(blender));
  EXPECT_TRUE(Carries(TGVItemCodes::kItemSmoothie1));
  ASSERT_TRUE(FramesUntil([&] { return Over(); }, 10));

  ASSERT_TRUE(ClickAndWait(seat));
  EXPECT_FALSE(Carries(TGVItemCodes::kItemSmoothie1));
  EXPECT_EQ(seat->GetCustomer()->GetState(), kCustomerDrink);
}

}  // namespace
