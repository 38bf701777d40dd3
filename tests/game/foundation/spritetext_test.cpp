// Text sprites drawn on the off-screen display.

#include "foundation/spritetext.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "core/text/textgraphic.h"

namespace {

using glrun::kHeight;
using glrun::kWidth;

// Summary of the lit pixels of a frame: their number, bounds, greatest brightness, and how many
// lean to red or to green.
struct TLit
{
  int count = 0;
  // The bounds start inside out, so the first lit pixel sets all four. A frame with none keeps
  // right and bottom at -1.
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  int brightest = 0;
  int red = 0, green = 0;
};

TLit Lit(const std::vector<TColor32>& frame)
{
  TLit lit;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
    {
      const TColor32& c = frame[size_t(y) * kWidth + size_t(x)];
      int v = std::max(c.Red(), c.Green());
      // Faint pixels are left out of the count and the bounds. Blue is not looked at, so only red
      // and green text can be measured here.
      if (v < 40) continue;
      ++lit.count;
      lit.left = std::min(lit.left, x);
      lit.top = std::min(lit.top, y);
      lit.right = std::max(lit.right, x);
      lit.bottom = std::max(lit.bottom, y);
      lit.brightest = std::max(lit.brightest, v);
      // The comparison adds 0 or 1, so a pixel with equal red and green counts for neither colour.
      lit.red += c.Red() > c.Green();
      lit.green += c.Green() > c.Red();
    }
  return lit;
}

boost::shared_ptr<TSpriteText> TextSprite(TRect rect)
{
  boost::shared_ptr<TSpriteText> text = TSpriteText::Create(3);
  // The graphic gets the width and height of the rectangle, which has to be set on the sprite
  // separately as well. The text starts red, which the colour test relies on.
  text->mTextGraphic = TTextGraphic::Create("Gastrova", unsigned(rect.right - rect.left),
                                            unsigned(rect.bottom - rect.top), 0, nullptr, 24, TColor{1, 0, 0, 1});
  text->mTextRect = rect;
  return text;
}

}  // namespace

TEST(TSpriteText, IsAVisibleSpriteWithoutTextAtFirst)
{
  glrun::Run();
  boost::shared_ptr<TSpriteText> text = TSpriteText::Create(7);
  EXPECT_EQ(text->mLayer, 7);
  EXPECT_TRUE(text->mVisible);
  EXPECT_EQ(text->mTextGraphic, nullptr);
  // The OR of the four is 0 only if each of them is 0.
  EXPECT_EQ(text->mTextRect.left | text->mTextRect.top | text->mTextRect.right | text->mTextRect.bottom, 0);
  // A text sprite reports the type name of its base, so the name cannot tell the two apart.
  EXPECT_STREQ(text->GetTypeName(), "TSprite");
  EXPECT_TRUE(text->IsKindOf(TSprite::ClassId()));
  EXPECT_EQ(text->GetCast<TSprite>(), text);
  // Without a graphic there is nothing to colour or draw.
  TColor blue{0, 0, 1, 1};
  text->SetColor(blue);
  EXPECT_EQ(Lit(glrun::DrawFrame([&] { text->Draw(TDrawSpec(), -1); })).count, 0);
}

TEST(TSpriteText, TextStaysAtItsRectangleAndTakesTheTreesAlpha)
{
  glrun::Run();
  const TRect rect{100, 50, 300, 80};
  boost::shared_ptr<TSpriteText> text = TextSprite(rect);
  TLit alone = Lit(glrun::DrawFrame([&] { text->Draw(TDrawSpec(), -1); }));
  // Stops the test here if too little was drawn, as the bounds compared below would then mean
  // nothing.
  ASSERT_GT(alone.count, 50);
  EXPECT_GE(alone.left, rect.left);
  EXPECT_LT(alone.left, rect.left + 10);
  EXPECT_GE(alone.top, rect.top);
  EXPECT_LE(alone.bottom, rect.bottom);

  // A parent moved by (40, 40) at half alpha: same place, dimmer.
  boost::shared_ptr<TSprite> parent = TSprite::Create(0, boost::shared_ptr<TTexture>());
  // If the rectangle followed the parent, the bounds would shift by 40 both ways. Half alpha
  // leaves the brightest pixels well above Lit's threshold of 40, so they still count.
  parent->mDrawSpec = TDrawSpec(TVec2(40, 40), 0.5f, 1.0f, 0);
  parent->AddChild(text);
  TLit inside = Lit(glrun::DrawFrame([&] { parent->Draw(TDrawSpec(), -1); }));
  EXPECT_EQ(inside.left, alone.left);
  EXPECT_EQ(inside.top, alone.top);
  EXPECT_EQ(inside.right, alone.right);
  EXPECT_EQ(inside.bottom, alone.bottom);
  // Halving goes through blending and rounding, hence a tolerance instead of an exact value.
  EXPECT_NEAR(inside.brightest, alone.brightest / 2, 12);

  // Hiding the child is enough even though its parent is still visible and drawn.
  text->mVisible = false;
  EXPECT_EQ(Lit(glrun::DrawFrame([&] { parent->Draw(TDrawSpec(), -1); })).count, 0);
  text->mVisible = true;
  parent->RemoveChild(text);
}

TEST(TSpriteText, SetColorRecoloursTheText)
{
  glrun::Run();
  boost::shared_ptr<TSpriteText> text = TextSprite(TRect{20, 20, 300, 60});
  TLit red = Lit(glrun::DrawFrame([&] { text->Draw(TDrawSpec(), -1); }));
  EXPECT_GT(red.red, 0);
  EXPECT_EQ(red.green, 0);
  TColor green{0, 1, 0, 1};
  // The graphic already exists and has been drawn in red, so the new colour must replace the old
  // one entirely.
  text->SetColor(green);
  TLit after = Lit(glrun::DrawFrame([&] { text->Draw(TDrawSpec(), -1); }));
  EXPECT_EQ(after.red, 0);
  EXPECT_GT(after.green, 0);
}
