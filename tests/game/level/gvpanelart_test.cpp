// The panels drawn with the game's own art and fonts on the off-screen display. Set
// GASTROVA_SCREENSHOTS to a folder to keep the frames as PNG pictures.

#include <cstdlib>
#include <string>
#include <vector>

#include "core/gfx/animatedsprite.h"
#include "level/gvpanelstart.h"
#include "level/gvpanelstatus.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

// Runs a level behind the panels, so these tests need the generated resources. GTEST_SKIP leaves
// SetUp at once, so without them neither the panels are started nor a test body runs.
class TGVPanelArtTest : public TPanelTest
{
protected:
  void SetUp() override
  {
    TPanelTest::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "no generated resources";
    StartPanels(leveltest::sLevelOptions::Drawn());
    // A level in play behind the panels, as the level window shows it.
    MakeLevel();
    for (int i = 0; i < 50; ++i) Step();
  }
};

TEST_F(TGVPanelArtTest, TheWinksFirstFrameLiesExactlyOverTheCard)
{
  Open("scripts/gv_panel_start.lua");
  TGVPanelStart* panel = Panel<TGVPanelStart>();
  ASSERT_NE(panel, nullptr) << mLog;
  // The pixel positions below are fixed screen coordinates, so the slide in has to be over before
  // anything is drawn.
  FramesUntil([&] { return !panel->IsEntering(); });
  boost::shared_ptr<TAnimatedSprite> wink = panel->GetWink();
  ASSERT_TRUE(wink->mTexture) << "the wink's animation is not loaded";
  ASSERT_TRUE(wink->mVisible);
  // The animation is stopped before a frame is picked, so that frame 0 is still the current one
  // when the picture is drawn. The two draws then differ only in whether the wink is visible.
  wink->Stop();
  wink->SetCurrentFrame(0);
  std::vector<TColor32> with = Draw();
  wink->SetVisible(false);
  std::vector<TColor32> without = Draw();
  Keep(with, "panel-start.png");

  // The wink's square, centred where the script puts it.
  const int cx = 252, cy = 316, half = 65;
  // Counts pixels in the 130 x 130 square from (187, 251) up to but not including (317, 381). A
  // channel may be off by 2, which allows for rounding in blending; a difference of 3 counts.
  int differing = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x)
    {
      const TColor32 a = with[size_t(y) * 800 + x], b = without[size_t(y) * 800 + x];
      differing += std::abs(a.Red() - b.Red()) > 2 || std::abs(a.Green() - b.Green()) > 2 ||
                   std::abs(a.Blue() - b.Blue()) > 2;
    }
  EXPECT_EQ(differing, 0);

  // Its later frames shut the eye over the same face.
  wink->SetVisible(true);
  wink->SetCurrentFrame(2);
  std::vector<TColor32> shut = Draw();
  differing = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x)
      differing += shut[size_t(y) * 800 + x].value != without[size_t(y) * 800 + x].value;
  EXPECT_GT(differing, 20);
  // The limit is a tenth of the square: 130 * 130 / 10 = 1690 pixels. More than that would mean
  // the frame changes the face around the eye as well.
  EXPECT_LT(differing, 2 * half * 2 * half / 10);
}

TEST_F(TGVPanelArtTest, EveryPanelsButtonsStandOnItsCard)
{
  // The start panel has no picture name because the wink test already keeps its frame.
  struct
  {
    const char* script;
    bool endless;
    const char* picture;
  } cases[] = {
    {"scripts/gv_panel_start.lua", false, nullptr},
    {"scripts/gv_panel_win.lua", false, "panel-win.png"},
    {"scripts/gv_panel_fail.lua", false, "panel-fail.png"},
    {"scripts/gve_panel_start.lua", true, "panel-endless-start.png"},
    {"scripts/gve_panel_finish.lua", true, "panel-endless-finish.png"},
  };
  // A won level with the expert score, so the rosette shows too.
  User()->mWorkData.levelscore = int(User()->mExpert);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.script);
    // The mode is set before the script is opened, so the panel is built and entered in the mode
    // it belongs to.
    User()->mGameMode = c.endless ? TUserData::kEndlessEasy : TUserData::kStory;
    Open(c.script);
    TGVPanel* panel = Panel<TGVPanel>();
    ASSERT_NE(panel, nullptr) << mLog;
    FramesUntil([&] { return !panel->IsEntering(); });
    std::vector<TColor32> frame = Draw();
    if (c.picture) Keep(frame, c.picture);
    TRect card;
    panel->GetChildWindow("panel", -1)->GetWindowRect(&card);
    EXPECT_EQ(card.left, 140);
    EXPECT_EQ(card.top, 110);
    for (const char* name : panel->GetButtonNames())
    {
      TRect button;
      panel->GetChildWindow(name, -1)->GetWindowRect(&button);
      EXPECT_GT(button.right - button.left, 100) << name;
      EXPECT_GE(button.left, card.left) << name;
      EXPECT_LE(button.right, card.right) << name;
      // The top 58 pixels of the card are kept free of buttons; with the card at 110, no button
      // may start above 168.
      EXPECT_GE(button.top, card.top + 58) << name;
      EXPECT_LE(button.bottom, card.bottom) << name;
    }
    // The level behind is darkened.
    const TColor32 corner = frame[size_t(5) * 800 + 5];
    // The pixel at (5, 5) lies outside the card, and its three channels must average below 120.
    EXPECT_LT(corner.Red() + corner.Green() + corner.Blue(), 3 * 120);
    // The lookup above asks only for the base type, so each panel has to be gone before the next
    // script is opened.
    panel->Hide();
    FramesUntil([&] { return panel->HasLeft(); });
    Frame();
    Frame();
  }
}

TEST_F(TGVPanelArtTest, TheStatusBarShowsItsProgressThroughItsPicture)
{
  Lua("PushModal( 'level' )\n"
      "ReadFile( 'scripts/gv_status_bar.lua' )\n"
      "MakeDialog{ GVStatusBar{}, GVStarsPanel() }");
  TWindow* w = Windows()->GetTopModalWindow()->GetChildWindow("gvpanelstatus", -1);
  TGVPanelStatus* bar = w ? w->GetCast<TGVPanelStatus>() : nullptr;
  ASSERT_NE(bar, nullptr) << mLog;
  bar->Show();
  for (int i = 0; i < 30; ++i)
  {
    Time().Advance(paneltest::kFrameMs);
    TUtils::GetInstance()->UpdateTimers();
    Frame(0);
  }
  // Half the goal leaves the goal bar about half full, so one column holds both a filled and an
  // unfilled row to compare. The frame after it lets the bar take up the new numbers.
  User()->mWorkData.levelscore = int(User()->mGoal) / 2;
  User()->mTimeLeft = User()->mLevelTime / 2;
  Frame();
  ASSERT_EQ(bar->GetRect().top, 536);
  ASSERT_GT(bar->GetGoalRows(), 10);
  std::vector<TColor32> frame = Draw();
  Keep(frame, "status-bar.png");
  // The lowest row of the goal bar's inside shows the bar, not the wooden strip.
  const int x = 590 + 12, y = 536 + 4 + 56 - 4;
  const TColor32 filled = frame[size_t(y) * 800 + x];
  const TColor32 empty = frame[size_t(536 + 12) * 800 + x];
  EXPECT_GT(filled.Green(), filled.Red()) << std::hex << filled.value;
  EXPECT_NE(filled.value, empty.value);
}

}  // namespace
