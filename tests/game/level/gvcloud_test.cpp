// The order bubble: what it offers while it fades, its pulsing, and its placement.
#include "level/gvcloud.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/sprite.h"
#include "customerfixture.h"

namespace {

using leveltest::TLevelFixture;

const float kFrame = 0.02f;

class GVCloudTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    leveltest::InstallItemStandIn();
    mCloud.reset(new TGVCloud);
  }
  void TearDown() override
  {
    mCloud.reset();
    TLevelFixture::TearDown();
  }
  // A frame of both clocks: the game world's for the fades, the panels' for the pulse.
  void Frame()
  {
    Time().Advance(20);
    TUtils::GetInstance()->UpdateTimers();
    mCloud->Update(kFrame);
  }
  float Scale() const { return mCloud->GetCloudSprite()->mDrawSpec.mMatrix.row[0].x; }

  std::unique_ptr<TGVCloud> mCloud;
};

TEST_F(GVCloudTest, OffersTheOrderOnlyOnceFadedIn)
{
  EXPECT_EQ(mCloud->GetObjectID(), kObjCloud);
  EXPECT_FLOAT_EQ(mCloud->GetAlpha(), 0.0f);
  ASSERT_TRUE(mCloud->SetItem(sItemInfo::Make(11000), true));
  mCloud->Show();
  for (int i = 0; i < 9; ++i)
  {
    Frame();
    EXPECT_EQ(mCloud->GetItem().code, 0) << i;
  }
  EXPECT_NEAR(mCloud->GetAlpha(), 9 * 5.1f * kFrame, 1e-4f);
  Frame();
  EXPECT_FLOAT_EQ(mCloud->GetAlpha(), 1.0f);
  // The dish carries its plate.
  EXPECT_EQ(mCloud->GetItem().code, 11100);
}

// Hiding in the middle of a fade-in fades out from where it was and empties the item.
TEST_F(GVCloudTest, HideDuringTheFadeIn)
{
  mCloud->SetItem(sItemInfo::Make(7), true);
  mCloud->Show();
  for (int i = 0; i < 4; ++i) Frame();
  const float alpha = mCloud->GetAlpha();
  mCloud->SetOrderBlink(true);
  mCloud->Hide();
  EXPECT_FALSE(mCloud->IsOrderBlinking());
  EXPECT_FALSE(mCloud->GetBlinkSprite()->mVisible);
  Frame();
  EXPECT_NEAR(mCloud->GetAlpha(), alpha - 5.1f * kFrame, 1e-4f);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_FLOAT_EQ(mCloud->GetAlpha(), 0.0f);
  // The highlight keeps its own alpha through the fades.
  EXPECT_FLOAT_EQ(mCloud->GetBlinkSprite()->mDrawSpec.mAlpha, TGVCloud::kBlinkAlpha);
  EXPECT_FALSE(mCloud->IsFadingOut());
  ASSERT_NE(mCloud->GetItemGraphic(), nullptr);
  EXPECT_EQ(mCloud->GetItemGraphic()->GetItem().code, 0);
  EXPECT_EQ(mCloud->GetItem().code, 0);
}

TEST_F(GVCloudTest, RefusedItemLeavesTheBubble)
{
  ASSERT_TRUE(mCloud->SetItem(sItemInfo::Make(7), true));
  EXPECT_FALSE(mCloud->SetItem(sItemInfo::Make(9), false));
  EXPECT_EQ(mCloud->GetItem().code, 7);
  // The customer clears it first when the wish becomes a dessert.
  EXPECT_TRUE(mCloud->SetItem(sItemInfo::Empty(), false));
  EXPECT_TRUE(mCloud->SetItem(sItemInfo::Make(9), false));
  EXPECT_EQ(mCloud->GetItem().code, 9);
}

// The pulse follows the blink curve on the panel timer; stopping leaves the scale.
TEST_F(GVCloudTest, PulsesAlongTheBlinkCurve)
{
  mCloud->SetItem(sItemInfo::Make(7), true);
  mCloud->Show();
  for (int i = 0; i < 10; ++i) Frame();
  mCloud->SetOrderBlink(true);
  EXPECT_TRUE(mCloud->GetBlinkSprite()->mVisible);
  EXPECT_FLOAT_EQ(mCloud->GetBlinkSprite()->mDrawSpec.mAlpha, TGVCloud::kBlinkAlpha);
  float highest = 0.0f;
  for (int i = 0; i < 10; ++i)
  {
    Frame();
    highest = std::max(highest, Scale());
  }
  EXPECT_GT(highest, 1.1f);
  EXPECT_FLOAT_EQ(mCloud->GetBlinkSprite()->mDrawSpec.mMatrix.row[0].x, Scale());
  mCloud->SetOrderBlink(false);
  const float kept = Scale();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(Scale(), kept);
  EXPECT_FALSE(mCloud->GetBlinkSprite()->mVisible);
}

TEST_F(GVCloudTest, LayersAndPlacement)
{
  mCloud->SetLayer(500);
  EXPECT_EQ(mCloud->GetCloudSprite()->mLayer, 500);
  EXPECT_EQ(mCloud->GetBlinkSprite()->mLayer, 501);
  mCloud->SetPosition(TVec2(120, 80));
  EXPECT_FLOAT_EQ(mCloud->GetCloudSprite()->mDrawSpec.mMatrix.row[2].x, 120);
  EXPECT_FLOAT_EQ(mCloud->GetBlinkSprite()->mDrawSpec.mMatrix.row[2].y, 80);
  EXPECT_FLOAT_EQ(mCloud->GetPosition().x, 120);
}

}  // namespace
