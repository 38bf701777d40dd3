// The endless upgrade offer as the level screen opens it over a running endless game: its
// buttons in their row, "later" held while the card moves, a purchase reaching the level
// window's global, the offer kept by "later" and redrawn when it no longer fits, and the
// description of the upgrade under the pointer.
#include "level/gvepanelupgrade.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "core/ui/text.h"
#include "foundation/shupgrades.h"
#include "level/gvlevel.h"
#include "panelfixture.h"

namespace {

typedef TSHUpgrades U;
const char kScript[] = "scripts/gve_panel_upgrade.lua";

// The offer sits in the static mUpgrades and mShuffleNeed of TGVEPanelUpgrade, so it outlasts any
// one panel; that is what lets a test reopen the card and compare. Tests set these statics
// directly when they need a given starting state.
class GVEPanelUpgradeTest : public paneltest::TPanelTest
{
protected:
  void SetUp() override
  {
    TPanelTest::SetUp();
    StartPanels();
    // Static, so the picture is encoded once and the pointers handed to AddMemoryFile below stay
    // valid after SetUp returns and through later tests.
    static const std::vector<unsigned char> frame =
      glrun::EncodePng(std::vector<TColor32>(100 * 100, TColor32(0xff88aa33)), 100, 100, false);
    if (leveltest::ResourcesDir().empty())
      for (const char* name : {"ui/buttons/shop_frame.png", "ui/buttons/shop_frame_p.png", "ui/buttons/shop_frame_a.png"})
        TFile::AddMemoryFile(name, const_cast<unsigned char*>(frame.data()), unsigned(frame.size()));
    Windows()->AddWindowType("GVEPanelUpgrade", TGVEPanelUpgrade::ClassId());
    // The level window's global, recording what is bought.
    Lua("gBought = {}\nfunction EndlessUpgrade( id ) table.insert( gBought, id ) end");
    // Mode and level number are set on the user before MakeLevel, so the level is made as an
    // endless one.
    User()->mGameMode = TUserData::kEndlessEasy;
    User()->SetCurrLevelNum(1);
    MakeLevel();
  }

  // Reading also empties the list, so each call gives only the ids bought since the last one: buys
  // of 4 and 7 give "4,7", and the next call gives an empty string.
  std::string Bought()
  {
    Lua("gBoughtText = table.concat( gBought, ',' ); gBought = {}");
    return Global("gBoughtText");
  }

  // A copy, not a view: a saved offer keeps its ids for comparison after a later opening rewrites
  // the static slots.
  std::vector<int> Offer() { return std::vector<int>(TGVEPanelUpgrade::mUpgrades, TGVEPanelUpgrade::mUpgrades + 3); }

  TGVEPanelUpgrade* OpenOffer()
  {
    Open(kScript);
    return Panel<TGVEPanelUpgrade>();
  }

  // Starts nothing itself: the card must already be leaving, or be told to by "later", a buy or
  // HideEndlessUpgradePanel. The two extra frames let the closing that follows the card's exit run
  // through. The tests do not touch the panel pointer after this.
  void Close(TGVEPanelUpgrade* panel)
  {
    FramesUntil([&] { return panel->HasLeft(); });
    Frame();
    Frame();
  }
};

TEST_F(GVEPanelUpgradeTest, OffersStandInARowAndOnlyLaterWaitsForTheCard)
{
  // Marks where the log stood, so that the search for "Lua" sees only what this opening wrote.
  size_t logged = mLog.size();
  TGVEPanelUpgrade* panel = OpenOffer();
  ASSERT_NE(panel, nullptr) << mLog;
  const std::string log = mLog.substr(logged);
  EXPECT_EQ(log.find("Lua"), std::string::npos) << log;
  ASSERT_EQ(panel->GetButtonCount(), 3);
  // The chair comes first while chairs remain.
  EXPECT_EQ(TGVEPanelUpgrade::mUpgrades[0], U::kUpgChair);
  TWindow* card = panel->GetChildWindow("panel", -1);
  ASSERT_NE(card, nullptr);
  for (int j = 0; j < 3; ++j)
  {
    TWindow* button = panel->GetOfferButton(j);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(std::string(button->GetName().c_str()), "upg_button_" + std::to_string(j));
    EXPECT_EQ(button->GetParent(), card);
    TRect r, c;
    button->GetWindowRect(&r);
    card->GetWindowRect(&c);
    // Measured from the card's own edge, so the result does not depend on where the moving card
    // is: 95, 205 and 315.
    EXPECT_EQ(r.left - c.left, 95 + 110 * j);
    EXPECT_TRUE(Enabled(button));
  }
  TWindow* later = panel->GetChildWindow("upgradelater", -1);
  EXPECT_FALSE(Enabled(later));
  EXPECT_EQ(CountSound("audio/sfx/game_interface/panel_appear.ogg"), 1);
  FramesUntil([&] { return !panel->IsEntering(); });
  EXPECT_TRUE(Enabled(later));
  // The test for an empty list comes first because back() on an empty vector is undefined; with no
  // command sent the check fails on an empty string instead.
  EXPECT_EQ(mCommands.empty() ? std::string() : mCommands.back(), "EndlessUpgradeScreenTime=1");
  Lua("HideEndlessUpgradePanel( false )");
  Close(panel);
  // The whole string is compared, so the order counts too: the pause is lifted before the window
  // closes.
  EXPECT_EQ(Calls(), "SetPauseMenuCanShow(true);SetConfirmExitCanShow(true);SetGamePause(false);CloseWindow()");
  EXPECT_EQ(mCommands.empty() ? std::string() : mCommands.back(), "EndlessModePlayTime=1");
  EXPECT_EQ(CountSound("audio/sfx/game_interface/panel_disappear.ogg"), 1);
}

TEST_F(GVEPanelUpgradeTest, LaterKeepsTheOfferAndABuyDrawsANewOne)
{
  TGVEPanelUpgrade* panel = OpenOffer();
  ASSERT_NE(panel, nullptr) << mLog;
  const std::vector<int> first = Offer();
  FramesUntil([&] { return !panel->IsEntering(); });
  ClickOn(panel->GetChildWindow("upgradelater", -1));
  EXPECT_FALSE(TGVEPanelUpgrade::mShuffleNeed);
  Close(panel);

  // These rounds end through the script and not the button, so the offer must survive any closing
  // without a buy.
  for (int again = 0; again < 3; ++again)
  {
    panel = OpenOffer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Offer(), first);
    FramesUntil([&] { return !panel->IsEntering(); });
    Lua("HideEndlessUpgradePanel( false )");
    Close(panel);
  }

  panel = OpenOffer();
  ASSERT_NE(panel, nullptr);
  FramesUntil([&] { return !panel->IsEntering(); });
  ClickOn(panel->GetOfferButton(1));
  // Ties button to slot: the button at index 1 has to buy the id held in slot 1 of the offer.
  EXPECT_EQ(Bought(), std::to_string(first[1]));
  EXPECT_TRUE(TGVEPanelUpgrade::mShuffleNeed);
  // The buy itself sends the card away, so Close needs no script call before it here.
  EXPECT_TRUE(panel->IsLeaving());
  Close(panel);
}

TEST_F(GVEPanelUpgradeTest, AKeptOfferThatNoLongerFitsIsDrawnAnew)
{
  // The smoothie double and the right speed-up need stations this game has not got.
  ASSERT_EQ(mLevel->GetSmoothiesSt1(), nullptr);
  // With no redraw asked for, a new offer can only come from the panel finding that the stored ids
  // do not fit.
  TGVEPanelUpgrade::mShuffleNeed = false;
  TGVEPanelUpgrade::mUpgrades[0] = U::kUpgSmoothieDouble;
  TGVEPanelUpgrade::mUpgrades[1] = U::kUpgMRSpeedUp;
  TGVEPanelUpgrade::mUpgrades[2] = U::kUpgNone;
  TGVEPanelUpgrade* panel = OpenOffer();
  ASSERT_NE(panel, nullptr);
  const std::vector<int> offer = Offer();
  const std::vector<int> fits = TGVEPanelUpgrade::Candidates(Record(), mLevel);
  for (int id : offer)
    if (id != U::kUpgNone)
    {
      EXPECT_NE(std::find(fits.begin(), fits.end(), id), fits.end()) << id;
    }
  // Slot 2 was set to kUpgNone above, so three buttons show that the empty slot was filled anew as
  // well.
  EXPECT_EQ(panel->GetButtonCount(), 3);
  Lua("HideEndlessUpgradePanel( false )");
  Close(panel);
}

TEST_F(GVEPanelUpgradeTest, WithoutOpenUpgradesOnlyLaterIsThere)
{
  TGVEPanelUpgrade::mShuffleNeed = true;
  // Held by reference, so the values reach the record the panel draws from; they must be in place
  // before OpenOffer. Each is the level at which that upgrade is no longer offered, such as three
  // chairs.
  TLevelData& r = Record();
  r.endlesschairs = 3;
  r.upgjukebox = r.upgchili = r.upgvessa = r.upgquenby = r.upgcoffee = 2;
  r.upgvegetplace = r.upgsmoothie2 = r.upgflamesleft = r.upgflamesright = 1;
  r.upggarnishst2 = r.upgmeatst2 = 2;
  TGVEPanelUpgrade* panel = OpenOffer();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetButtonCount(), 0);
  EXPECT_EQ(Offer(), (std::vector<int>{U::kUpgNone, U::kUpgNone, U::kUpgNone}));
  EXPECT_EQ(panel->GetChildWindow("upg_button_0", -1), nullptr);
  Lua("HideEndlessUpgradePanel( false )");
  Close(panel);
}

TEST_F(GVEPanelUpgradeTest, ThePointerOverAnOfferDescribesIt)
{
  TGVEPanelUpgrade* panel = OpenOffer();
  ASSERT_NE(panel, nullptr);
  // The card must stand still before the button's rectangle is read, or the pointer would be sent
  // to a place the button has already left.
  FramesUntil([&] { return !panel->IsEntering(); });
  TText* desc = panel->GetDescription();
  ASSERT_NE(desc, nullptr);
  Frame();
  EXPECT_EQ(std::string(desc->GetText().c_str()), "");
  TRect r;
  panel->GetOfferButton(0)->GetWindowRect(&r);
  Send(TEvent::kEvMouseMove, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Frame();
  const str expected = mPlatform->GetStringTable()->GetString(
    TGVEPanelUpgrade::DescriptionKey(TGVEPanelUpgrade::mUpgrades[0], 1), str(), str(), str(), str(), str());
  EXPECT_EQ(std::string(desc->GetText().c_str()), std::string(expected.c_str()));
  // The comparison above would also pass if both sides gave the same bare word, so the expected
  // text must be more than "chair".
  EXPECT_STRNE(expected.c_str(), "chair");
  Send(TEvent::kEvMouseMove, 5, 5);
  Frame();
  EXPECT_EQ(std::string(desc->GetText().c_str()), "");
  Lua("HideEndlessUpgradePanel( false )");
  Close(panel);
}

}  // namespace
