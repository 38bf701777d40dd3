// The customer help page: ten customers and their coloured overlays where the style puts
// them, each overlay in its kind's colour.
#include "screens/help4.h"

#include <string>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/renderer.h"
#include "screenfixture.h"

namespace {

class Help4Test : public screentest::TScreenTest
{
protected:
  THelp4* Make(const std::string& style)
  {
    // The style comes last in the table, so it may be empty or end in a comma: Lua accepts a
    // trailing comma there.
    Lua("MakeDialog{ GVPanelHelp4{ name = 'help4', x = 0, y = 0, w = 800, h = 600, " + style + " } }");
    return Find<THelp4>("help4");
  }
  // Exact float comparison is enough here, because the tints are expected to be the table's values
  // unchanged.
  static bool SameColour(const TColor& a, const TColor& b)
  {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  }
};

}  // namespace

TEST(Help4Colours, KindsShareTheirColoursInPairs)
{
  const TColor* c = THelp4::mColors;
  auto same = [](const TColor& a, const TColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  // Kinds count from 1 and the table from 0, hence the - 1. The five pairs cover each of the ten
  // kinds once.
  for (auto pair : {std::make_pair(1, 6), std::make_pair(2, 8), std::make_pair(3, 9), std::make_pair(4, 10),
                    std::make_pair(5, 7)})
    EXPECT_TRUE(same(c[pair.first - 1], c[pair.second - 1])) << pair.first << " " << pair.second;
  EXPECT_TRUE(same(c[4], TColor{0.8f, 0.0f, 0.8f, 1.0f}));
  EXPECT_TRUE(same(c[0], TColor{1, 0, 0, 1}));
  // Guards against a table with one colour throughout, which would pass the pair checks.
  EXPECT_FALSE(same(c[0], c[1]));
  // The folder number is padded to two digits: 3 becomes "03" and 10 stays as it is.
  EXPECT_STREQ(THelp4::TextureName(3, false).c_str(), "customers/03/stand_happy");
  EXPECT_STREQ(THelp4::TextureName(10, true).c_str(), "customers/10/stand_happy_mask");
}

TEST_F(Help4Test, EachCustomerAndItsOverlayStandWhereTheStylePutsThem)
{
  std::string style;
  // Each customer gets a place of its own, for example number 3 at 180, 203, so a mixed-up index
  // or swapped axes would show.
  for (int k = 1; k <= 10; ++k)
    style += "customer" + std::to_string(k) + "x = " + std::to_string(60 * k) + ", customer" + std::to_string(k) +
             "y = " + std::to_string(200 + k) + ", ";
  THelp4* page = Make(style);
  ASSERT_NE(page, nullptr) << mLog;
  for (int k = 1; k <= 10; ++k)
  {
    auto customer = page->GetCustomer(k);
    auto overlay = page->GetOverlay(k);
    ASSERT_TRUE(customer && overlay) << k;
    for (auto sprite : {customer, overlay})
    {
      // The third row of the sprite's matrix holds its translation.
      EXPECT_EQ(sprite->mDrawSpec.mMatrix.row[2].x, float(60 * k)) << k;
      EXPECT_EQ(sprite->mDrawSpec.mMatrix.row[2].y, float(200 + k)) << k;
      EXPECT_TRUE(sprite->mVisible) << k;
    }
    EXPECT_EQ(customer->mLayer, 100);
    EXPECT_EQ(overlay->mLayer, 102);
    EXPECT_EQ(customer->mDrawSpec.mBlendMode, int32_t(TRenderer::kBlendAlpha));
    // Additive blending adds the tinted overlay's light to what is already drawn instead of
    // covering it.
    EXPECT_EQ(overlay->mDrawSpec.mBlendMode, int32_t(TRenderer::kBlendAdditive));
    EXPECT_TRUE(SameColour(overlay->mDrawSpec.mTint, THelp4::mColors[k - 1])) << k;
  }
  // Numbers just outside 1 to 10 give an empty pointer instead of reading past either end.
  EXPECT_FALSE(page->GetCustomer(0));
  EXPECT_FALSE(page->GetOverlay(11));
}

TEST_F(Help4Test, WithoutPlacesEverySpriteStandsAtTheCorner)
{
  // With no place keys in the style, both coordinates fall back to 0.
  THelp4* page = Make("");
  ASSERT_NE(page, nullptr);
  for (int k = 1; k <= 10; ++k)
  {
    EXPECT_EQ(page->GetCustomer(k)->mDrawSpec.mMatrix.row[2].x, 0.0f);
    EXPECT_EQ(page->GetOverlay(k)->mDrawSpec.mMatrix.row[2].y, 0.0f);
  }
}
