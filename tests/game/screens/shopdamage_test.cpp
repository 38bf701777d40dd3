// A shop file placing a button's cost far off: the cost's text box stays far off rather
// than overflowing, and a usual place gives the box around it as before.
#include <gtest/gtest.h>

#include "screens/shshopbutton.h"

namespace {

TEST(ShopDamage, AFarOffCostPlaceGivesAFarOffBox)
{
  const TRect usual = TSHShopButton::TextBox(TVec2(400, 300));
  EXPECT_LT(usual.left, 400);
  EXPECT_GT(usual.right, 400);
  EXPECT_LT(usual.top, 300);
  EXPECT_GT(usual.bottom, 300);

  const TRect far = TSHShopButton::TextBox(TVec2(4.4e9f, -4.4e9f));
  EXPECT_GE(far.left, 1000000);
  EXPECT_EQ(far.left, far.right);
  EXPECT_LE(far.top, -1000000);
  EXPECT_EQ(far.top, far.bottom);
}

}  // namespace
