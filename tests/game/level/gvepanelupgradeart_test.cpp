// The endless upgrade offer drawn with the game's art over an endless game on the
// off-screen display: the card, the three offers in their frames with their icons, and the
// description of the one under the pointer. Set GASTROVA_SCREENSHOTS to a folder to keep
// the frame as a PNG picture.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ui/text.h"
#include "level/gvepanelupgrade.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

class TGVEPanelUpgradeArtTest : public TPanelTest
{
protected:
  void SetUp() override
  {
    TPanelTest::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "no generated resources";
    StartPanels(leveltest::sLevelOptions::Drawn());
    Windows()->AddWindowType("GVEPanelUpgrade", TGVEPanelUpgrade::ClassId());
    Lua("function EndlessUpgrade( id ) end");
    User()->mGameMode = TUserData::kEndlessEasy;
    User()->SetCurrLevelNum(1);
    MakeLevel();
    for (int i = 0; i < 50; ++i) Step();
  }
};

TEST_F(TGVEPanelUpgradeArtTest, OffersShowTheirIconsInTheirFramesOnTheCard)
{
  TGVEPanelUpgrade::mShuffleNeed = true;
  Open("scripts/gve_panel_upgrade.lua");
  TGVEPanelUpgrade* panel = Panel<TGVEPanelUpgrade>();
  ASSERT_NE(panel, nullptr) << mLog;
  FramesUntil([&] { return !panel->IsEntering(); });
  ASSERT_EQ(panel->GetButtonCount(), 3);
  TRect r;
  panel->GetOfferButton(0)->GetWindowRect(&r);
  Send(TEvent::kEvMouseMove, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Frame();
  std::vector<TColor32> frame = Draw();
  Keep(frame, "panel-endless-upgrade.png");

  // Each offer's frame holds a picture of several colours: its icon over the frame.
  for (int j = 0; j < 3; ++j)
  {
    TRect b;
    panel->GetOfferButton(j)->GetWindowRect(&b);
    EXPECT_GT(b.right - b.left, 40) << j;
    std::vector<unsigned> colours;
    for (int y = b.top + 4; y < b.bottom - 4; y += 3)
      for (int x = b.left + 4; x < b.right - 4; x += 3)
      {
        const TColor32 c = frame[size_t(y) * 800 + size_t(x)];
        unsigned key = (unsigned(c.Red()) >> 5) << 6 | (unsigned(c.Green()) >> 5) << 3 | (unsigned(c.Blue()) >> 5);
        if (std::find(colours.begin(), colours.end(), key) == colours.end()) colours.push_back(key);
      }
    EXPECT_GE(colours.size(), 4u) << "offer " << j;
  }
  EXPECT_GT(panel->GetDescription()->GetText().length(), 0u);
  Lua("HideEndlessUpgradePanel( false )");
  FramesUntil([&] { return panel->HasLeft(); });
}

}  // namespace
