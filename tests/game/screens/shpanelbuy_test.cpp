// The shop's purchase panel: the chosen upgrade's icon, frame, description and price
// from what the buttons panel published, the card flown in along the enter curve to the
// centre and out along the exit curve before the panel closes once, a panel without
// curves, children the script leaves out, and its Lua global.
#include "screens/shpanelbuy.h"

#include <gtest/gtest.h>

#include "core/ui/image.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "foundation/resourcemanager.h"
#include "shopfixture.h"

namespace {

using shoptest::U;

// Drives the purchase panel without a running game: SetUp publishes an upgrade through the buttons
// panel's static members, Make() builds the panel from script text, and Frames() moves the clock
// by hand. The script's CloseWindow is replaced by a counter, so the tests can tell when the panel
// closes and how often.
class PanelBuyTest : public shoptest::TShopFixture
{
protected:
  void SetUp() override
  {
    shoptest::TShopFixture::SetUp();
    // Open() creates mScript, which the attaching and the Lua calls below need.
    Open(5);
    mManager = mPlatform->GetWindowManager();
    mModal = new TModalWindow;
    mModal->SetName("buy");
    mModal->SetWindowSize(800, 600);
    mManager->PushModal(mModal);
    mManager->AttachWindowScript(mScript);
    // The type must be known before a script names SHPanelBuy in MakeDialog.
    RegisterShopTypes();
    // gClosed stays nil until the first close, so "nil" means never closed and "1" means closed
    // exactly once.
    Lua("function CloseWindow() gClosed = ( gClosed or 0 ) + 1 end");
    // These are static and outlive a test, so they are set afresh each time, and before Make(),
    // whose panel shows them at once.
    TSHButtonsPanel::msUpgradeId = U::kUpgFloor;
    TSHButtonsPanel::msUpgImage = "shop/1/icons/interior/floor";
    TSHButtonsPanel::msCost = "<b>450</b>";
    TSHButtonsPanel::msLastSelectedDescription = "A new floor.";
  }
  void TearDown() override
  {
    testing::internal::CaptureStderr();
    // The panel goes while mScript still exists, because its going also removes its Lua global;
    // the base TearDown deletes the script.
    mManager->PopModal(mModal->GetIdText());
    mManager->ClearDestroyedWindows();
    testing::internal::GetCapturedStderr();
    shoptest::TShopFixture::TearDown();
  }
  void RegisterShopTypes() { mManager->AddWindowType("SHPanelBuy", TSHPanelBuy::ClassId()); }

  // The curves text is pasted straight before the children, so it must be empty or end with a
  // comma, as kCurves does. Null when the panel was not made.
  TSHPanelBuy* Make(const std::string& curves, const std::string& children)
  {
    testing::internal::CaptureStderr();
    Lua("MakeDialog{ SHPanelBuy{ name = 'shpanelbuy', x = 0, y = 0, w = 800, h = 600, " + curves + children + " } }");
    mLog += testing::internal::GetCapturedStderr();
    TWindow* w = mModal->GetChildWindow("shpanelbuy", -1);
    return w ? w->GetCast<TSHPanelBuy>() : nullptr;
  }
  static std::string Card()
  {
    // The card starts out of sight: at y = -400 with a height of 260 its bottom edge is at -140.
    // The '#' labels are there to be replaced by the published texts.
    return "Window{ name = 'panel', x = 190, y = -400, w = 420, h = 260,"
           "  Bitmap{ name = 'shop_frame', x = 24, y = 62 }, Bitmap{ name = 'icon', x = 32, y = 70 },"
           "  Text{ name = 'text_desc', x = 138, y = 58, w = 258, h = 104, label = '#' },"
           "  Text{ name = 'text_cost', x = 24, y = 160, w = 96, h = 30, label = '#' } }";
  }
  void Frames(TSHPanelBuy* panel, int n)
  {
    for (int i = 0; i < n; ++i)
    {
      // The clock moves before each call, so every animation step sees one frame's time pass.
      Time().Advance(leveltest::kFrameMs);
      panel->OnTaskAnimate();
    }
  }
  std::string TextOf(const char* name)
  {
    TWindow* w = mModal->GetChildWindow(name, -1);
    return w ? w->GetCast<TText>()->GetText().c_str() : "(none)";
  }

  TWindowManager* mManager = nullptr;
  TModalWindow* mModal = nullptr;
};

const char kCurves[] = "enter_curve = 'config/curves/fx_start.xml', exit_curve = 'config/curves/fx_end.xml', ";

TEST_F(PanelBuyTest, ShowsThePublishedUpgradeAndFliesTheCardInAndOut)
{
  TSHPanelBuy* panel = Make(kCurves, Card());
  ASSERT_NE(panel, nullptr) << mLog;
  EXPECT_EQ(TextOf("text_desc"), "A new floor.");
  EXPECT_EQ(TextOf("text_cost"), "<b>450</b>");
  EXPECT_EQ(mModal->GetDefaultFocus(), panel);
  ASSERT_NE(panel->GetRunning(), nullptr);
  TWindow* card = panel->GetChildWindow("panel", -1);
  Frames(panel, 5);
  // After five frames the card is still above its resting place, so it is flying in and did not
  // jump there.
  EXPECT_LT(card->GetRect().top, 170);
  Frames(panel, 40);
  // At rest its centre is on the curves' last point, the middle of the screen.
  EXPECT_EQ(panel->GetRunning(), nullptr);
  // Centred on the 800 by 600 screen: (800 - 420) / 2 = 190 and (600 - 260) / 2 = 170.
  EXPECT_EQ(card->GetRect().left, 190);
  EXPECT_EQ(card->GetRect().top, 170);
  EXPECT_EQ(Global("gClosed"), "nil");
  Lua("HideBuyPanel()");
  // With an exit curve the hide only starts the flight out; the close is looked for after the
  // frames that follow.
  EXPECT_TRUE(panel->IsExiting());
  Frames(panel, 60);
  EXPECT_EQ(panel->GetRunning(), nullptr);
  EXPECT_EQ(Global("gClosed"), "1");
  // Once closed, a second hide closes nothing more.
  Lua("HideBuyPanel()");
  Frames(panel, 60);
  EXPECT_EQ(Global("gClosed"), "1");
}

TEST_F(PanelBuyTest, WithoutCurvesTheCardStaysAndTheHideClosesAtOnce)
{
  TSHPanelBuy* panel = Make("", Card());
  ASSERT_NE(panel, nullptr) << mLog;
  EXPECT_EQ(panel->GetRunning(), nullptr);
  // A copy taken before any frame runs, so the comparison below shows whether animating moved the
  // card.
  const TRect placed = panel->GetChildWindow("panel", -1)->GetRect();
  Frames(panel, 5);
  EXPECT_EQ(panel->GetChildWindow("panel", -1)->GetRect().top, placed.top);
  EXPECT_EQ(panel->GetChildWindow("panel", -1)->GetRect().left, placed.left);
  Lua("HideBuyPanel()");
  // No frame runs between the hide and this check, so the close happened inside the call itself.
  EXPECT_EQ(Global("gClosed"), "1");
}

TEST_F(PanelBuyTest, ChildrenTheScriptLeavesOutAreSkippedAndTheGlobalGoesWithThePanel)
{
  // Curves are given but there is no card to fly, nor icon or texts to fill; the frames must still
  // run through and leave nothing running.
  TSHPanelBuy* panel = Make(kCurves, "");
  ASSERT_NE(panel, nullptr) << mLog;
  Frames(panel, 40);
  EXPECT_EQ(panel->GetRunning(), nullptr);
  EXPECT_NE(Global("HideBuyPanel"), "nil");
  testing::internal::CaptureStderr();
  // Only the children are destroyed, because TearDown still asks mModal for its id.
  mModal->DestroyAllChildren();
  mManager->ClearDestroyedWindows();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Global("HideBuyPanel"), "nil");
}

}  // namespace
