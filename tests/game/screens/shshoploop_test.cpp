// The shop screen as its script makes it: black first, the picture fading in within half
// a second of shop time and only then the new-upgrades message; the shop tutorial before
// level 3 holding the menu and continue buttons; leaving for the next level with the
// purchases committed (the next level is built with them, and they are saved) or for the
// main menu without them; the developer key; a script that lacks children. And the frame
// of restaurant 1's shop with the purchase panel open, against the picture in docs/.
#include "screens/shshoploop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "../keptpicture.h"
#include "core/gfx/renderer.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "foundation/settings.h"
#include "level/gvlevel.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvitemplace.h"
#include "restaurant/storage.h"
#include "screens/shpanelbuy.h"
#include "shopfixture.h"
#include "windowtypes.h"

namespace {

using shoptest::U;

const char kPicture[] = "shop-restaurant1.png";

class ShopLoopTest : public shoptest::TShopFixture
{
protected:
  void TearDown() override
  {
    if (mManager)
    {
      testing::internal::CaptureStderr();
      while (mManager->GetTopModalWindow() && mManager->GetTopModalWindow() != mModal)
        mManager->PopModal(mManager->GetTopModalWindow()->GetIdText());
      mManager->PopModal(mModal->GetIdText());
      mManager->ClearDestroyedWindows();
      testing::internal::GetCapturedStderr();
    }
    TStorage<TGVFlyText, 0>::DestroyAll();
    shoptest::TShopFixture::TearDown();
  }

  // Story level `level` current with the shop's modal, the game's window types and a
  // player whose records the test lays out.
  void OpenShop(unsigned level, bool display = false)
  {
    leveltest::sLevelOptions options;
    options.level = level;
    options.display = display;
    options.textures = display;
    Start(options);
    TSettings::GetInstance()->CreateNewUser("Ann");
    // A new player starts from the first level; the test's level is current again.
    User()->mGameMode = TUserData::kStory;
    User()->SetCurrLevelNum(level);
    mManager = mPlatform->GetWindowManager();
    mModal = new TModalWindow;
    mModal->SetName("shop");
    mModal->SetWindowSize(800, 600);
    mManager->PushModal(mModal);
    mScript = new TWindowScript(nullptr);
    mManager->AttachWindowScript(mScript);
    mManager->EnableStringTable(true);
    RegisterGameWindowTypes(mManager);
    Lua("ReadFile( 'scripts/gamestyle.lua' )");
  }
  // The shop as "scripts/sh_shop_loop.lua" makes it; stand-ins record what it swaps to.
  TSHShopLoop* MakeShop(bool stubs = true)
  {
    if (stubs) Lua("function SwapToModal( file ) gSwapped = ( gSwapped or '' ) .. file .. ';' end");
    testing::internal::CaptureStderr();
    Lua("ReadFile( 'scripts/sh_shop_loop.lua' )");
    mLog += testing::internal::GetCapturedStderr();
    TWindow* w = mModal->GetChildWindow("shshoploop", -1);
    mShop = w ? w->GetCast<TSHShopLoop>() : nullptr;
    return mShop;
  }
  // One shop frame of ms milliseconds.
  void Frame(unsigned ms = leveltest::kFrameMs)
  {
    Time().Advance(ms);
    testing::internal::CaptureStderr();
    // The hint window's own pass, as its animation task runs it.
    if (TWindow* hint = mModal->GetChildWindow("gvpaneltutorialsh", -1)) hint->OnTaskAnimate();
    mShop->OnTaskAnimate();
    mLog += testing::internal::GetCapturedStderr();
  }
  // Frames until the shop stands open.
  void OpenUp()
  {
    for (int i = 0; i < 100 && (!mShop->GetScene() || mShop->IsFadingIn()); ++i) Frame();
  }
  bool Shown(const char* name)
  {
    TWindow* w = mModal->GetChildWindow(name, -1);
    return w && (w->GetFlags() & TWindow::kEnabled);
  }
  size_t Messages() const { return TStorage<TGVFlyText, 0>::mHolder.size(); }

  TWindowManager* mManager = nullptr;
  TModalWindow* mModal = nullptr;
  TSHShopLoop* mShop = nullptr;
};

TEST_F(ShopLoopTest, FadesInFromBlackThenAnnouncesTheNewUpgrades)
{
  OpenShop(5);
  Stored(1).levelhighscore = 3000;
  Stored(4).upgchili = 1;
  Reenter();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  EXPECT_FLOAT_EQ(mShop->GetFadeAlpha(), 1.0f);
  EXPECT_EQ(mShop->GetScene(), nullptr);
  Frame();
  ASSERT_NE(mShop->GetScene(), nullptr);
  EXPECT_TRUE(mShop->IsFadingIn());
  ASSERT_TRUE(mShop->GetList()->mHasNewButtons);
  int frames = 0;
  while (mShop->IsFadingIn() && frames < 100)
  {
    EXPECT_EQ(Messages(), 0u);
    Frame();
    ++frames;
  }
  // Half a second of 20 ms frames, give or take the first.
  EXPECT_LE(frames, 27);
  EXPECT_GE(frames, 24);
  EXPECT_FLOAT_EQ(mShop->GetOverlay()->mDrawSpec.mAlpha, 0.0f);
  EXPECT_EQ(Messages(), 1u);
  // Open: the cash, the buttons, no description while nothing is pointed at.
  Frame();
  TText* cash = mModal->GetChildWindow("cash", -1)->GetCast<TText>();
  EXPECT_EQ(std::string(cash->GetText().c_str()), "Cash: " + std::to_string(mShop->GetList()->mCash));
  EXPECT_EQ(std::string(mModal->GetChildWindow("description", -1)->GetCast<TText>()->GetText().c_str()), "");
  EXPECT_TRUE(Shown("tomainmenu"));
  EXPECT_TRUE(Shown("continue"));
  EXPECT_EQ(User()->mTutorialState, -1);
  // More buttons than the row has room for: the arrows show.
  EXPECT_EQ(Shown("left_arrow"), int(mShop->GetList()->mButtons.size()) > mShop->GetList()->mMaxButtonsInList);
}

TEST_F(ShopLoopTest, AllBoughtShowsItsOwnMessage)
{
  OpenShop(5);
  std::map<int, int> unsold;
  for (int id = 0; id < U::kUpgCount; ++id) unsold[id] = 99999;
  ShopDocument(unsold);
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  EXPECT_TRUE(mShop->GetList()->mButtons.empty());
  EXPECT_EQ(Messages(), 1u);
}

TEST_F(ShopLoopTest, TheTutorialBeforeLevelThreeHoldsTheWayOut)
{
  OpenShop(3);
  Stored(1).levelhighscore = 3000;
  Reenter();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  EXPECT_EQ(User()->mTutorialState, 0);
  Frame();
  EXPECT_FALSE(Shown("tomainmenu"));
  EXPECT_FALSE(Shown("continue"));
  // Every offer is disabled until the tutorial lets the player buy.
  for (TSHShopButton* button : mShop->GetList()->mButtons) EXPECT_TRUE(button->IsDisabled());
  Lua("SkipSHTutorial()");
  Frame();
  EXPECT_TRUE(Shown("tomainmenu"));
  EXPECT_TRUE(Shown("continue"));
}

TEST_F(ShopLoopTest, ToGameCommitsThePurchasesAndTheNextLevelHasThem)
{
  OpenShop(5);
  ShopDocument();
  Stored(1).levelhighscore = 5000;
  Reenter();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  Frame();
  TSHButtonsPanel::msUpgradeId = U::kUpgMCTwoPlaces;
  Lua("Upgrade()");
  TSHButtonsPanel::msUpgradeId = U::kUpgWall;
  Lua("Upgrade()");
  ASSERT_TRUE(mShop->GetList()->mPurchased);
  Lua("ToGame()");
  EXPECT_TRUE(mShop->IsFadingOut());
  EXPECT_FALSE(Shown("continue"));
  for (int i = 0; i < 40 && mShop->IsFadingOut(); ++i) Frame();
  EXPECT_EQ(mShop->GetScene(), nullptr);
  EXPECT_EQ(Global("gSwapped"), "scripts/gv_game_loop.lua;");
  // The next level is built with the two counter places and the new wall's counter.
  EXPECT_EQ(Stored(5).upgvegetplace, 1);
  EXPECT_EQ(Stored(5).upgwall, 1);
  TGVLevel* level = MakeLevel();
  ASSERT_NE(level->GetItemPlace2(), nullptr);
  EXPECT_EQ(static_cast<TGVItemPlace*>(level->GetItemPlace1())->GetStationId(), 201);
  EXPECT_EQ(Record().upgwall, 1);
  // And they were saved: a fresh load of the player has them.
  DropLevel();
  User()->Load();
  EXPECT_EQ(User()->mLevels[5].upgvegetplace, 1);
  EXPECT_EQ(User()->mLevels[5].upgwall, 1);
}

TEST_F(ShopLoopTest, ToMenuSavesThePlayerWithoutThePurchases)
{
  OpenShop(5);
  ShopDocument();
  Stored(1).levelhighscore = 5000;
  Reenter();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  TSHButtonsPanel::msUpgradeId = U::kUpgWall;
  Lua("Upgrade()");
  EXPECT_EQ(Record().upgwall, 1);
  Lua("ToMenu()");
  for (int i = 0; i < 40 && mShop->IsFadingOut(); ++i) Frame();
  EXPECT_EQ(Global("gSwapped"), "scripts/loader.lua;");
  EXPECT_EQ(Stored(5).upgwall, 0);
  User()->Load();
  EXPECT_EQ(User()->mLevels[5].upgwall, 0);
}

TEST_F(ShopLoopTest, TheDeveloperKeyRebuildsTheVisitOnlyInCheatMode)
{
  OpenShop(5);
  ShopDocument();
  Stored(1).levelhighscore = 5000;
  Reenter();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  TSHButtonsPanel::msUpgradeId = U::kUpgWall;
  Lua("Upgrade()");
  const int64_t spent = mShop->GetList()->mCash;
  EXPECT_TRUE(mShop->OnKeyDown('R', 0));
  EXPECT_FALSE(mShop->IsFadingOut());
  TPlatform::SetConfig(TPlatform::kCheatMode, "1");
  ClearSounds();
  EXPECT_TRUE(mShop->OnKeyDown('R', 0));
  TPlatform::SetConfig(TPlatform::kCheatMode, "0");
  EXPECT_TRUE(mShop->IsFadingOut());
  EXPECT_EQ(CountSound("audio/sfx/game_interface/cheat.ogg"), 1);
  for (int i = 0; i < 40 && mShop->IsFadingOut(); ++i) Frame();
  // Built again: the purchase is dropped and the cash starts over.
  ASSERT_NE(mShop->GetList(), nullptr);
  EXPECT_EQ(mShop->GetList()->mCash, spent + shoptest::Price(U::kUpgWall));
  EXPECT_EQ(Record().upgwall, 0);
}

TEST_F(ShopLoopTest, ThePointerReachesTheStripButtonsAndTheRowThroughTheScriptsLayout)
{
  OpenShop(5);
  ShopDocument();
  ASSERT_NE(MakeShop(), nullptr) << mLog;
  OpenUp();
  Frame();
  // The window under a point, and whether it is the named child or lies inside it.
  auto under = [&](int x, int y, const char* name) {
    TWindow* target = mModal->GetChildWindow(name, -1);
    for (TWindow* w = mModal->ChildWindowFromPoint(TPoint{x, y}, -1); w; w = w->GetParent())
      if (w == target) return true;
    return false;
  };
  for (const char* name : {"tomainmenu", "continue"})
  {
    const TRect& r = mModal->GetChildWindow(name, -1)->GetRect();
    EXPECT_TRUE(under((r.left + r.right) / 2, (r.top + r.bottom) / 2, name)) << name;
  }
  TSHShopButton* first = mShop->GetList()->mButtons.front();
  EXPECT_TRUE(under(int(first->mPosition.x), int(first->mPosition.y), "shbuttonspanel"));
}

TEST_F(ShopLoopTest, AScriptWithoutSomeChildrenStillRunsTheShop)
{
  OpenShop(5);
  testing::internal::CaptureStderr();
  Lua("MakeDialog{ SHShopLoop{ name = 'shshoploop', x = 0, y = 0, w = 800, h = 600,"
      "  SHButtonsPanel{ name = 'shbuttonspanel', x = 0, y = 0, w = 800, h = 600 } } }");
  mLog += testing::internal::GetCapturedStderr();
  mShop = mModal->GetChildWindow("shshoploop", -1)->GetCast<TSHShopLoop>();
  ASSERT_NE(mShop, nullptr);
  EXPECT_NE(mLog.find("makes no text \"cash\""), std::string::npos) << mLog;
  EXPECT_NE(mLog.find("makes no button \"continue\""), std::string::npos) << mLog;
  OpenUp();
  Frame();
  Lua("ToGame()");
  for (int i = 0; i < 40 && mShop->IsFadingOut(); ++i) Frame();
  EXPECT_EQ(mShop->GetScene(), nullptr);
}

TEST_F(ShopLoopTest, TheShopOfRestaurantOneWithThePurchasePanelOpenLooksAsKept)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
  OpenShop(6, true);
  // A player who bought the floor and the wall and whose chili is new.
  Stored(1).levelhighscore = 1000;
  Stored(2).levelhighscore = 1050;
  Stored(3).levelhighscore = 1450;
  Stored(4).levelhighscore = 1450;
  Stored(5).levelhighscore = 1800;
  for (unsigned level = 2; level <= 5; ++level)
  {
    Stored(level).upgfloor = 1;
    Stored(level).upgwall = 1;
    Stored(level).upgvegetprod1 = Stored(level).upgvegetprod2 = 1;
    Stored(level).upggarnishprod1 = Stored(level).upggarnishprod2 = 1;
    Stored(level).upgmeatprod1 = 1;
    Stored(level).upgdonut = 1;
  }
  // Level 5 hands out the coffee machine; the chili was bought before it.
  Stored(5).upgcoffee = 1;
  Stored(5).upgchili = 1;
  Reenter();
  ASSERT_NE(MakeShop(false), nullptr) << mLog;
  OpenUp();
  Frame();
  // The pointer on the first button, then a click opens the purchase panel.
  TSHShopButton* first = mShop->GetList()->mButtons.front();
  const TPoint at{int(first->mPosition.x), int(first->mPosition.y)};
  TSHButtonsPanel* panel = mModal->GetChildWindow("shbuttonspanel", -1)->GetCast<TSHButtonsPanel>();
  panel->OnMouseMove(at);
  Frame();
  panel->OnMouseDown(at);
  Frame();
  testing::internal::CaptureStderr();
  panel->OnMouseUp(at);
  mLog += testing::internal::GetCapturedStderr();
  TModalWindow* top = mManager->GetTopModalWindow();
  ASSERT_NE(top, mModal) << mLog;
  TWindow* w = top->GetChildWindow("shpanelbuy", -1);
  ASSERT_NE(w, nullptr) << mLog;
  TSHPanelBuy* buy = w->GetCast<TSHPanelBuy>();
  ASSERT_NE(buy, nullptr);
  for (int i = 0; i < 60; ++i)
  {
    Time().Advance(leveltest::kFrameMs);
    buy->OnTaskAnimate();
    mShop->OnTaskAnimate();
  }
  EXPECT_EQ(buy->GetRunning(), nullptr);
  TWindow* card = buy->GetChildWindow("panel", -1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetRect().left + (card->GetRect().right - card->GetRect().left) / 2, 400);

  TRenderer* renderer = TRenderer::GetInstance();
  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 0, glrun::kWidth, glrun::kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  renderer->End2d();
  mManager->DrawLayer(TWindow::kDrawNormal);
  std::vector<TColor32> frame = glrun::ReadFrame();
  renderer->EndDraw(false);

  EXPECT_TRUE(keptpicture::LooksAsKept(frame, kPicture));
}

}  // namespace
