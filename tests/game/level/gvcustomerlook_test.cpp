// A customer drawn with the game's art: the animation of each state and mood case, the
// reaction animations only the kinds that play them hold, the one angry run while it
// waits to pay, and the hand item on the eating animation's anchor. Skipped while the
// generated resources are not built.
#include "level/gvcustomer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "level/gvcustomeritem.h"
#include "level/placeholder.h"
#include "customerfixture.h"

namespace {

using leveltest::TLevelFixture;

class GVCustomerLookTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "the generated resources are not built";
    leveltest::sLevelOptions options;
    options.textures = true;
    Start(options);
    leveltest::InstallItemStandIn();
    for (int kind = 0; kind < TGVCustomer::kKindCount; ++kind) leveltest::Configure(kind, {});
  }
  void TearDown() override
  {
    mCustomers.clear();
    TPlaceHolder::Delete();
    TLevelFixture::TearDown();
  }

  TGVCustomer* Make(int kind, int order)
  {
    mCustomers.emplace_back(new TGVCustomer);
    TGVCustomer* c = mCustomers.back().get();
    c->mKind = kind;
    c->mOrder[0] = order;
    c->Init();
    c->SetState(kCustomerAppear);
    return c;
  }
  // One frame as the level window runs it: the platform's tasks (the animations), the
  // timers, then the customer with the game clock's step.
  void Frame(TGVCustomer* c)
  {
    Time().Advance(leveltest::kFrameMs);
    mPlatform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    mPlatform->GetTaskList()->DoAll(TTask::kDrawPass);
    TUtils::GetInstance()->UpdateTimers();
    c->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
  }

  std::vector<std::unique_ptr<TGVCustomer>> mCustomers;
};

TEST_F(GVCustomerLookTest, AnimationsOfEveryStateAndMoodCase)
{
  TGVCustomer* c = Make(0, 10);
  for (int state = 0; state < kCustomerGoneDirtyPlate; ++state)
  {
    if (state == kCustomerFlirted || state == kCustomerMakeNoise) continue;
    for (int mood = 0; mood < TGVCustomer::kMoodCases; ++mood)
    {
      EXPECT_TRUE(c->GetStateTexture(state, mood)) << state << " " << mood;
      EXPECT_TRUE(c->GetStateMaskTexture(state, mood)) << state << " " << mood;
    }
  }
  EXPECT_FALSE(c->GetStateTexture(kCustomerGoneDirtyPlate, 0));
  EXPECT_FALSE(c->GetStateTexture(kCustomerGone, 0));
  // The waiting states change with the mood; the preview is happy until very angry.
  EXPECT_EQ(c->GetStateTexture(kCustomerOrder, 1), c->GetStateTexture(kCustomerWantDessert, 1));
  EXPECT_NE(c->GetStateTexture(kCustomerOrder, 1), c->GetStateTexture(kCustomerOrder, 0));
  EXPECT_EQ(c->GetStateTexture(kCustomerSeatPreview, 1), c->GetStateTexture(kCustomerOrder, 0));
  EXPECT_EQ(c->GetStateTexture(kCustomerSeatPreview, 2), c->GetStateTexture(kCustomerOrder, 2));
  EXPECT_EQ(c->GetStateTexture(kCustomerEatDessert, 0), c->GetStateTexture(kCustomerEatDonut, 2));
}

// Flirts for kinds 7 and 8, noise for those and kind 3; nobody else holds them.
TEST_F(GVCustomerLookTest, ReactionAnimationsByKind)
{
  struct sCase
  {
    int kind;
    bool flirt;
    bool noise;
  } cases[] = {{0, false, false}, {3, false, true}, {7, true, true}, {8, true, true}};
  for (const sCase& k : cases)
  {
    // Restaurant 1's set holds only its own kinds' folders: the others are loaded here.
    if (k.kind != 0)
    {
      const str folder = TGVCustomer::AnimationFolder(k.kind);
      std::vector<const char*> names = {"noise", "noise_reaction"};
      if (k.flirt) names.push_back("flirt");
      for (const char* name : names)
      {
        TResourceManager::GetInstance()->AddAnimTexture(folder + name, false);
        TResourceManager::GetInstance()->AddAnimTexture(folder + name + "_mask", false);
      }
    }
    TGVCustomer* c = Make(k.kind, 10);
    EXPECT_EQ(bool(c->GetStateTexture(kCustomerFlirted, 0)), k.flirt) << k.kind;
    EXPECT_EQ(bool(c->GetStateTexture(kCustomerMakeNoise, 0)), k.noise) << k.kind;
    EXPECT_TRUE(c->GetStateTexture(kCustomerDisturbed, 0)) << k.kind;
  }
}

TEST_F(GVCustomerLookTest, TheBodyShowsItsStateAndTheMaskItsFrame)
{
  TGVCustomer* c = Make(1, 10);
  while (c->GetState() == kCustomerAppear) Frame(c);
  EXPECT_EQ(c->GetBody()->mTexture, c->GetStateTexture(kCustomerWaitInQueue, 0));
  EXPECT_TRUE(c->GetBody()->IsPlaying(-1));
  c->mPointerFreeze = false;
  c->DecreaseMood(6);
  EXPECT_EQ(c->GetBody()->mTexture, c->GetStateTexture(kCustomerWaitInQueue, 1));
  EXPECT_EQ(c->GetMask()->mTexture, c->GetStateMaskTexture(kCustomerWaitInQueue, 1));
  for (int i = 0; i < 20; ++i) Frame(c);
  EXPECT_EQ(c->GetMask()->GetCurrentFrame(), c->GetBody()->GetCurrentFrame());
  EXPECT_FALSE(c->GetLegs()->mVisible);
  c->SetState(kCustomerSeatPreview);
  EXPECT_TRUE(c->GetLegs()->mVisible);
  EXPECT_EQ(c->GetBody()->mTexture, c->GetStateTexture(kCustomerSeatPreview, 1));
}

// Losing mood while waiting to pay plays the angry exit once, then the waiting again.
TEST_F(GVCustomerLookTest, OneAngryRunWhileWaitingToPay)
{
  TGVCustomer* c = Make(0, 10);
  c->SetState(kCustomerSeatPreview);
  c->SetState(kCustomerReadMenu);
  c->SetState(kCustomerReadyToPay);
  c->DecreaseMood(6);
  EXPECT_EQ(c->GetState(), kCustomerReadyToPay);
  EXPECT_EQ(c->GetBody()->mTexture, c->GetStateTexture(kCustomerLeaveAngry, 2));
  c->mPointerFreeze = true;
  bool back = false;
  for (int i = 0; i < 250 && !back; ++i)
  {
    Frame(c);
    back = c->GetBody()->mTexture == c->GetStateTexture(kCustomerReadyToPay, 1);
  }
  EXPECT_TRUE(back);
  EXPECT_EQ(c->GetState(), kCustomerReadyToPay);
}

// Eating from the hand, the item sits on the eating animation's "donut" anchor.
TEST_F(GVCustomerLookTest, HandItemFollowsTheAnchor)
{
  TGVCustomer* c = Make(0, 3);
  c->SetState(kCustomerSeatPreview);
  c->SetState(kCustomerReadMenu);
  c->SetPosition(TVec2(300, 200));
  c->SetState(kCustomerOrder);
  EXPECT_FALSE(c->GetHandItem()->IsVisible());
  c->SetState(kCustomerEatDonut);
  boost::shared_ptr<TAnimatedTexture> eating = c->GetStateTexture(kCustomerEatDonut, 0);
  ASSERT_TRUE(eating);
  for (int i = 0; i < 30; ++i)
  {
    Frame(c);
    int x = 0, y = 0;
    const bool anchored = eating->GetAnchorPoint(c->GetBody()->GetCurrentFrame(), "donut", &x, &y);
    EXPECT_EQ(c->GetHandItem()->IsVisible(), anchored) << i;
    if (!anchored) continue;
    const TDrawSpec& body = c->GetBody()->mDrawSpec;
    const TDrawSpec& hand = c->GetHandItem()->GetSprite()->mDrawSpec;
    EXPECT_FLOAT_EQ(hand.mMatrix.row[2].x, body.mMatrix.row[2].x + x) << i;
    EXPECT_FLOAT_EQ(hand.mMatrix.row[2].y, body.mMatrix.row[2].y + y) << i;
  }
  c->SetState(kCustomerReadyToPay);
  Frame(c);
  EXPECT_FALSE(c->GetHandItem()->IsVisible());
}

}  // namespace
