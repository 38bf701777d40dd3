// The shop's buttons and their panel: the four looks and their frames, the hover preview
// with its sound, pressing only an enabled button, the click that opens the purchase
// panel once, the upgrade the panel publishes (only an enabled one, or the pressed one),
// and what leaving the panel keeps.
#include "screens/shshopbutton.h"

#include <gtest/gtest.h>

#include "core/gfx/sprite.h"
#include "foundation/resourcemanager.h"
#include "foundation/spritetext.h"
#include "screens/shbuttonspanel.h"
#include "shopfixture.h"

namespace {

using shoptest::Price;
using shoptest::U;

const char kActivate[] = "audio/sfx/shop/activate_upg_button.ogg";
const char kClick[] = "audio/sfx/shop/click_upg_button.ogg";

class ShopButtonTest : public shoptest::TShopFixture
{
protected:
  // A visit before level 5 with cash for the cheaper half of the row.
  void SetUp() override
  {
    shoptest::TShopFixture::SetUp();
    Open(5);
    if (!HasFrames()) GTEST_SKIP() << "No generated resources folder; build the content first";
    // Room for the whole row, so every button can be pointed at.
    ShopDocument({{U::kUpgWall, 5000}}, 1, 30);
    Stored(1).levelhighscore = 2000;
    Reenter();
    Visit();
    Lua("function DoModal( file ) gOpened = ( gOpened or '' ) .. file .. ';' end");
    mWall = mList->FindButton(U::kUpgWall);
    mFloor = mList->FindButton(U::kUpgFloor);
    ASSERT_NE(mWall, nullptr);
    ASSERT_NE(mFloor, nullptr);
    ClearSounds();
  }
  boost::shared_ptr<TTexture> Frame(const char* name) { return TResourceManager::GetInstance()->GetTexture(name); }
  void Press(TSHShopButton* button)
  {
    Hover(button);
    Panel()->OnMouseDown(TPoint{int(button->mPosition.x), int(button->mPosition.y)});
    mList->Update(0.02f);
  }
  void Release(const TPoint& at)
  {
    Panel()->OnMouseMove(at);
    Panel()->OnMouseUp(at);
    mList->Update(0.02f);
  }

  TSHShopButton* mWall = nullptr;
  TSHShopButton* mFloor = nullptr;
};

TEST_F(ShopButtonTest, FourLooksWithTheirFramesIconsAndPriceColours)
{
  // The floor is a decoration; a station upgrade has the plain frames.
  EXPECT_EQ(mFloor->mState, TSHShopButton::kNormal);
  EXPECT_EQ(mFloor->mFrame->mTexture, Frame("ui/buttons/shop_frame_dec"));
  TSHShopButton* vessa = mList->FindButton(U::kUpgVessaSpeedUp);
  ASSERT_NE(vessa, nullptr);
  EXPECT_EQ(vessa->mFrame->mTexture, Frame("ui/buttons/shop_frame"));
  EXPECT_EQ(vessa->mIconName, "shop/common/icons/vessa/upg02");
  EXPECT_EQ(mFloor->mIconName, "shop/1/icons/interior/floor");
  EXPECT_EQ(std::string(mFloor->CostMarkup().c_str()), "<b><outline color='000000' size='1'>" + std::to_string(Price(U::kUpgFloor)) + "</b>");

  Hover(mFloor);
  EXPECT_EQ(mFloor->mState, TSHShopButton::kHover);
  EXPECT_EQ(mFloor->mFrame->mTexture, Frame("ui/buttons/shop_frame_dec_a"));
  Press(mFloor);
  EXPECT_EQ(mFloor->mState, TSHShopButton::kPressed);
  EXPECT_EQ(mFloor->mFrame->mTexture, Frame("ui/buttons/shop_frame_dec_p"));
  // Every id shows the one disabled frame, in grey.
  EXPECT_TRUE(mWall->IsDisabled());
  EXPECT_EQ(mWall->mState, TSHShopButton::kDisabled);
  EXPECT_EQ(mWall->mFrame->mTexture, Frame("ui/buttons/shop_frame_dis"));
  EXPECT_FLOAT_EQ(mWall->mTextColors[TSHShopButton::kDisabled].r, 0.5f);
  EXPECT_FLOAT_EQ(mWall->mTextColors[TSHShopButton::kNormal].b, 0.0f);
  // Layers: frame, icon and price above it, the new mark on top.
  EXPECT_EQ(mWall->mFrame->mLayer, 10);
  EXPECT_EQ(mWall->mIcon->mLayer, 11);
  EXPECT_EQ(mWall->mCostText->mLayer, 11);
  EXPECT_EQ(mWall->mNewMark->mLayer, 12);
  EXPECT_FALSE(mWall->mNewMark->mVisible);
}

TEST_F(ShopButtonTest, PointingPreviewsTheUpgradeAndPlaysTheActivateSoundOnce)
{
  TSHShopObject* floor = mList->GetObject(U::kUpgFloor);
  Hover(mFloor);
  EXPECT_EQ(floor->GetState(), TSHShopObject::kPreview);
  Hover(mFloor);
  EXPECT_EQ(CountSound(kActivate), 1);
  Away();
  EXPECT_EQ(mFloor->mState, TSHShopButton::kNormal);
  EXPECT_EQ(floor->GetState(), TSHShopObject::kNotOwned);
  // A disabled offer previews too and shows the hover look, but stays disabled.
  Hover(mWall);
  EXPECT_EQ(CountSound(kActivate), 2);
  EXPECT_EQ(mWall->mState, TSHShopButton::kHover);
  EXPECT_TRUE(mWall->IsDisabled());
  EXPECT_EQ(mList->GetObject(U::kUpgWall)->GetState(), TSHShopObject::kPreview);
  Away();
  EXPECT_EQ(mWall->mState, TSHShopButton::kDisabled);
}

TEST_F(ShopButtonTest, AClickOnAnEnabledButtonOpensThePurchasePanelOnce)
{
  Press(mFloor);
  EXPECT_EQ(CountSound(kClick), 1);
  mList->Update(0.02f);
  EXPECT_EQ(CountSound(kClick), 1);
  // Back from pressed to hover plays no activate sound.
  const int activate = CountSound(kActivate);
  const TPoint on{int(mFloor->mPosition.x), int(mFloor->mPosition.y)};
  Release(on);
  EXPECT_EQ(Global("gOpened"), "scripts/sh_panel_buy.lua;");
  EXPECT_EQ(CountSound(kActivate), activate);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgFloor);
  // Pressing, moving off and releasing elsewhere opens nothing.
  Press(mFloor);
  Release(TPoint{790, 10});
  EXPECT_EQ(Global("gOpened"), "scripts/sh_panel_buy.lua;");
  // A disabled button cannot be pressed.
  Press(mWall);
  EXPECT_FALSE(mWall->mPressed);
  Release(TPoint{int(mWall->mPosition.x), int(mWall->mPosition.y)});
  EXPECT_EQ(Global("gOpened"), "scripts/sh_panel_buy.lua;");
}

TEST_F(ShopButtonTest, ThePanelPublishesOnlyAnEnabledButtonUnderThePointer)
{
  Hover(mFloor);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgFloor);
  EXPECT_EQ(TSHButtonsPanel::msDescription, mFloor->mDescription);
  EXPECT_EQ(TSHButtonsPanel::msUpgImage, "shop/1/icons/interior/floor");
  // A disabled one shows what it is but cannot be the one bought.
  Hover(mWall);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgNone);
  EXPECT_EQ(TSHButtonsPanel::msDescription, mWall->mDescription);
  TSHButtonsPanel::msUpgradeId = U::kUpgWall;
  mList->Upgrade();
  EXPECT_EQ(Record().upgwall, 0);
  // Leaving keeps all but the description; the next move clears them first.
  Hover(mFloor);
  Panel()->OnMouseLeave();
  EXPECT_EQ(TSHButtonsPanel::msDescription, "");
  EXPECT_EQ(TSHButtonsPanel::msLastSelectedDescription, mFloor->mDescription);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgFloor);
  EXPECT_FALSE(mFloor->mHovered);
  Panel()->OnMouseMove(TPoint{790, 10});
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, U::kUpgNone);
  EXPECT_EQ(TSHButtonsPanel::msCost, "");
  EXPECT_EQ(TSHButtonsPanel::msLastSelectedDescription, mFloor->mDescription);
}

TEST_F(ShopButtonTest, OverlappingButtonsPublishTheLaterOneButAPressNamesItsOwn)
{
  TSHShopButton* vessa = mList->FindButton(U::kUpgVessaSpeedUp);
  ASSERT_NE(vessa, nullptr);
  vessa->SetPosition(mFloor->mPosition);
  const bool vessaLater = [&] {
    for (TSHShopButton* b : Panel()->GetButtons())
    {
      if (b == vessa) return false;
      if (b == mFloor) return true;
    }
    return false;
  }();
  TSHShopButton* later = vessaLater ? vessa : mFloor;
  Hover(mFloor);
  EXPECT_EQ(TSHButtonsPanel::msUpgradeId, later->mId);
  // Both are pressed together; the release opens the panel for the first clicked.
  Panel()->OnMouseDown(TPoint{int(mFloor->mPosition.x), int(mFloor->mPosition.y)});
  Panel()->OnMouseUp(TPoint{int(mFloor->mPosition.x), int(mFloor->mPosition.y)});
  EXPECT_EQ(Global("gOpened"), "scripts/sh_panel_buy.lua;");
  EXPECT_NE(TSHButtonsPanel::msUpgradeId, U::kUpgNone);
}

TEST_F(ShopButtonTest, StateOneOrTwoKeepsADisabledButtonDisabled)
{
  mWall->SetState(TSHShopButton::kHover);
  EXPECT_TRUE(mWall->IsDisabled());
  mWall->SetState(TSHShopButton::kPressed);
  EXPECT_TRUE(mWall->IsDisabled());
  mWall->SetState(TSHShopButton::kNormal);
  EXPECT_FALSE(mWall->IsDisabled());
  // The text boxes are centred on their offsets, truncated toward zero.
  const TRect box = TSHShopButton::TextBox(TVec2(100.7f, -0.5f));
  EXPECT_EQ(box.left, 70);
  EXPECT_EQ(box.top, -15);
  EXPECT_EQ(box.right, 130);
  EXPECT_EQ(box.bottom, 14);
}

}  // namespace
