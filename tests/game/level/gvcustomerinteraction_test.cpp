// Seated neighbours: the noisy guest and the guests it disturbs, flirts along a row of
// kinds 7 and 8, a flirter without a partner, immune guests, moods that end a reaction
// early or send a disturbed guest away, and the hearts of every mood increase.
#include "level/gvcustomer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tutorialfixture.h"

namespace {

using tutorialtest::kFrame;
using tutorialtest::sNeighbourly;

const int kNoisy = 3;
const int kSeven = 7;
const int kEight = 8;
const int kQuiet = 0;

class GVCustomerInteractionTest : public tutorialtest::TTutorialLevelTest
{
protected:
  // The guests' effects of the given kind ("noise", "heart").
  int Effects(const std::string& prefix) const
  {
    int n = 0;
    for (const tutorialtest::sEffect& e : mContract->mEffects) n += e.what.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  // Frames until the guest reaches state, at most seconds long; the seconds it took.
  float Until(TGVCustomer* c, int state, float seconds)
  {
    return UntilThat([&] { return c->GetState() == state; }, seconds);
  }
  template <class F>
  float UntilThat(F done, float seconds)
  {
    float t = 0;
    for (; t < seconds && !done(); t += kFrame) LevelFrames(1);
    return t;
  }
};

TEST_F(GVCustomerInteractionTest, TheNoisyGuestDisturbsBothNeighbours)
{
  Neighbourly({{kNoisy, 1, 1, 0, 0, 0, 0.9f}, {kQuiet, 500, 500, 0, 2, 0, 0}});
  Build(3);
  TGVCustomer* left = Guest(1, kCustomerOrder);
  TGVCustomer* noisy = Guest(2, kCustomerOrder, {100, 1000, 10000, 0}, kNoisy);
  TGVCustomer* right = Guest(3, kCustomerReadyToPay);
  ASSERT_EQ(noisy->mLeft, left);
  ASSERT_EQ(noisy->mRight, right);
  const int noisyMood = noisy->GetMood();

  // The seats update last of the file first, so the right neighbour is still disturbed
  // when the frame ends; without textures the left one's reaction animation has ended at
  // once. Each comes back to what it did and loses its noise reaction then.
  EXPECT_NEAR(Until(noisy, kCustomerMakeNoise, 2), 1.0f, 0.05f);
  EXPECT_EQ(right->GetState(), kCustomerDisturbed);
  EXPECT_EQ(right->GetRefState(), kCustomerReadyToPay);
  LevelFrames(1);
  EXPECT_EQ(left->GetState(), kCustomerOrder);
  EXPECT_EQ(right->GetState(), kCustomerReadyToPay);
  EXPECT_EQ(left->GetMood(), TGVCustomer::kMaxMood - 2);
  EXPECT_EQ(right->GetMood(), TGVCustomer::kMaxMood - 2);

  // Pairs of puffs every 0.3 s from 0.2 s on, the second 45 below the first, for the noise
  // time; then back to waiting, the noisy guest's own mood unchanged.
  EXPECT_NEAR(Until(noisy, kCustomerOrder, 2), 0.9f, 0.06f);
  EXPECT_EQ(Effects("noise"), 6);
  ASSERT_GE(mContract->mEffects.size(), 2u);
  const tutorialtest::sEffect& first = mContract->mEffects[0];
  const tutorialtest::sEffect& second = mContract->mEffects[1];
  EXPECT_EQ(first.what, "noise right");
  EXPECT_EQ(second.what, "noise left");
  EXPECT_FLOAT_EQ(first.at.x, noisy->GetPosition().x + 5);
  EXPECT_FLOAT_EQ(first.at.y, noisy->GetPosition().y - 60);
  EXPECT_FLOAT_EQ(second.at.y, first.at.y + 45);
  EXPECT_EQ(noisy->GetMood(), noisyMood);
  EXPECT_EQ(noisy->GetTimerKind(), TGVCustomer::kTimerSitWait);
  // And again after a new delay.
  EXPECT_NEAR(Until(noisy, kCustomerMakeNoise, 2), 1.0f, 0.05f);
}

TEST_F(GVCustomerInteractionTest, OnlyWaitingGuestsOfTheThreeKindsInteract)
{
  Neighbourly({{kNoisy, 1, 1, 0, 0, 0, 1}, {kQuiet, 1, 1, 3, 3, 1, 1}});
  Build(3);
  TGVCustomer* eating = Guest(1, kCustomerEatDish, {100, 1000, 10000, 0}, kNoisy);
  TGVCustomer* quiet = Guest(2, kCustomerOrder);
  Guest(3, kCustomerOrder);
  LevelFrames(150);
  EXPECT_EQ(eating->GetState(), kCustomerEatDish);
  EXPECT_EQ(quiet->GetState(), kCustomerOrder);
  EXPECT_EQ(Effects("noise"), 0);
  EXPECT_EQ(quiet->GetMood(), TGVCustomer::kMaxMood);
}

TEST_F(GVCustomerInteractionTest, ImmuneNeighboursAreNotDisturbed)
{
  Neighbourly({{kNoisy, 1, 1, 0, 0, 0, 1}});
  Build(3);
  TGVCustomer* left = Guest(1, kCustomerOrder);
  TGVCustomer* noisy = Guest(2, kCustomerOrder, {100, 1000, 10000, 0}, kNoisy);
  TGVCustomer* right = Guest(3, kCustomerOrder);
  EXPECT_LT(Until(noisy, kCustomerMakeNoise, 2), 2.0f);
  EXPECT_EQ(left->GetState(), kCustomerOrder);
  EXPECT_EQ(right->GetState(), kCustomerOrder);
}

TEST_F(GVCustomerInteractionTest, AFlirtRunsAlongARowAndEachGainsItsOwn)
{
  Neighbourly({{kSeven, 500, 500, 1, 0, 0.5f, 0}, {kEight, 1, 1, 2, 0, 1.0f, 0}});
  Build(3);
  TGVCustomer* a = Guest(1, kCustomerOrder, {100, 1000, 10000, 0}, kSeven);
  TGVCustomer* b = Guest(2, kCustomerReadyToPay, {100, 1000, 10000, 0}, kEight);
  TGVCustomer* c = Guest(3, kCustomerWantDessert, {100, 1000, 10000, 0}, kSeven);
  for (TGVCustomer* g : {a, b, c}) g->DecreaseMood(5);

  EXPECT_NEAR(Until(b, kCustomerFlirted, 2), 1.0f, 0.05f);
  EXPECT_EQ(a->GetState(), kCustomerFlirted);
  EXPECT_EQ(c->GetState(), kCustomerFlirted);
  // Kind 7 ends its shorter flirt first (the two within a frame), happier by its own
  // reaction, and plays glad.
  EXPECT_NEAR(Until(a, kCustomerSeatedHappy, 2), 0.5f, 0.05f);
  LevelFrames(1);
  EXPECT_NE(c->GetState(), kCustomerFlirted);
  EXPECT_EQ(b->GetState(), kCustomerFlirted);
  EXPECT_EQ(a->GetMood(), 6);
  EXPECT_EQ(c->GetMood(), 6);
  EXPECT_NEAR(Until(b, kCustomerSeatedHappy, 2), 0.5f, 0.05f);
  EXPECT_EQ(b->GetMood(), 7);
  // Back to what each waited for.
  LevelFrames(2);
  EXPECT_EQ(a->GetState(), kCustomerOrder);
  EXPECT_EQ(b->GetState(), kCustomerReadyToPay);
  EXPECT_EQ(c->GetState(), kCustomerWantDessert);
}

TEST_F(GVCustomerInteractionTest, AFlirtCountsEvenWhenThePartnerIsImmune)
{
  Neighbourly({{kSeven, 1, 1, 1, 0, 0.5f, 0}, {kEight, 500, 500, 0, 0, 1.0f, 0}});
  Build(2);
  TGVCustomer* seven = Guest(1, kCustomerOrder, {100, 1000, 10000, 0}, kSeven);
  TGVCustomer* eight = Guest(2, kCustomerOrder, {100, 1000, 10000, 0}, kEight);
  EXPECT_LT(Until(seven, kCustomerFlirted, 2), 2.0f);
  EXPECT_EQ(eight->GetState(), kCustomerOrder);
}

// With no partner beside it a flirter makes a scene, and disturbs like a noisy guest.
TEST_F(GVCustomerInteractionTest, AFlirterAloneMakesNoise)
{
  Neighbourly({{kSeven, 1, 1, 1, 0, 0.5f, 0.5f}, {kQuiet, 500, 500, 0, 1, 0, 0}});
  Build(3);
  TGVCustomer* quiet = Guest(1, kCustomerOrder);
  TGVCustomer* seven = Guest(2, kCustomerOrder, {100, 1000, 10000, 0}, kSeven);
  TGVCustomer* other = Guest(3, kCustomerOrder, {100, 1000, 10000, 0}, kSeven);
  EXPECT_LT(Until(seven, kCustomerMakeNoise, 2), 2.0f);
  // Two of kind 7 never pair: the other makes its own noise.
  EXPECT_EQ(other->GetState(), kCustomerMakeNoise);
  LevelFrames(1);
  EXPECT_EQ(quiet->GetState(), kCustomerOrder);
  EXPECT_EQ(quiet->GetMood(), TGVCustomer::kMaxMood - 1);
}

TEST_F(GVCustomerInteractionTest, NoiseThatEmptiesTheMoodSendsTheGuestAway)
{
  Neighbourly({{kNoisy, 1, 1, 0, 0, 0, 1}, {kQuiet, 500, 500, 0, 3, 0, 0}});
  Build(2);
  TGVCustomer* quiet = Guest(1, kCustomerOrder);
  Guest(2, kCustomerOrder, {100, 1000, 10000, 0}, kNoisy);
  quiet->DecreaseMood(8);
  EXPECT_LT(UntilThat([&] { return quiet->GetMood() == 0; }, 2), 2.0f);
  EXPECT_EQ(quiet->GetState(), kCustomerLeaveAngry);
}

// A mood increase during a reaction ends it at once: the glad reaction, then back to
// what the guest did, without the flirt's gain or the disturbance's loss.
TEST_F(GVCustomerInteractionTest, AMoodIncreaseEndsAReactionAtOnce)
{
  for (int reaction : {kCustomerFlirted, kCustomerMakeNoise, kCustomerDisturbed})
  {
    Neighbourly({{kSeven, 500, 500, 3, 3, 5, 5}});
    Build(1);
    TGVCustomer* g = Guest(1, kCustomerOrder, {100, 1000, 10000, 0}, kSeven);
    g->DecreaseMood(5);
    g->SetState(reaction);
    g->IncreaseMood(1, false);
    EXPECT_EQ(g->GetState(), kCustomerSeatedHappy) << reaction;
    LevelFrames(2);
    EXPECT_EQ(g->GetState(), kCustomerOrder) << reaction;
    LevelFrames(400);
    EXPECT_EQ(g->GetMood(), 6) << reaction;
  }
}

TEST_F(GVCustomerInteractionTest, EveryMoodIncreaseSendsThreeHearts)
{
  Neighbourly({{kQuiet, 500, 500, 0, 0, 0, 0}});
  Build(1);
  TGVCustomer* g = Guest(1, kCustomerOrder);
  g->DecreaseMood(4);
  mContract->mEffects.clear();
  g->IncreaseMood(2, true);
  std::vector<float> times;
  float t = 0;
  for (int f = 0; f < 60; ++f)
  {
    const size_t before = mContract->mEffects.size();
    LevelFrames(1);
    t += kFrame;
    if (mContract->mEffects.size() > before) times.push_back(t);
  }
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 0.2f, 0.03f);
  EXPECT_NEAR(times[1] - times[0], 0.2f, 0.03f);
  EXPECT_NEAR(times[2] - times[1], 0.2f, 0.03f);
  for (const tutorialtest::sEffect& e : mContract->mEffects)
  {
    EXPECT_TRUE(e.what == "heart config/curves/fx_hippie_heart1.xml" || e.what == "heart config/curves/fx_hippie_heart2.xml" ||
                e.what == "heart config/curves/fx_hippie_heart3.xml")
        << e.what;
    // Over a seated guest's head, up to 20 to either side.
    EXPECT_FLOAT_EQ(e.at.y, g->GetPosition().y - 80);
    EXPECT_GE(e.at.x, g->GetPosition().x + 1 - 20);
    EXPECT_LT(e.at.x, g->GetPosition().x + 1 + 20);
  }
}

}  // namespace
