// The level's hint window as the game's script makes it (scripts/gv_panel_tutorial.lua),
// over restaurant 1's first level drawn off-screen with the game's art: the box, its text
// and skip button, the arrow on the play field. The frame is written to
// screenshots/level-tutorial-hint.png beside the test for a look.
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "../levelfixture.h"
#include "core/gfx/renderer.h"
#include "core/io/xmlnode.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "level/gvpaneltutorial.h"
#include "level/tutorial.h"

namespace {

using leveltest::TLevelFixture;

// Relative to the working directory; the test creates the folder just before it writes there.
const char kShot[] = "screenshots/level-tutorial-hint.png";

// The level window's drawing: the play field under its children.
class TPlayField : public TWindow
{
public:
  // Opens a 2D pass only when none is running and closes only what it opened, so a caller already
  // in 2D keeps its pass.
  void Draw() override
  {
    TRenderer* renderer = TRenderer::GetInstance();
    const bool opened = !renderer->In2d() && renderer->Begin2d();
    TSpriteHolder::GetInstance()->Draw();
    if (opened) renderer->End2d();
  }
};

// The largest difference over the three colour channels, alpha left out. A pixel of 240, 180, 60
// against 242, 177, 52 differs by 2, 3 and 8, so the distance is 8.
int Distance(TColor32 a, int r, int g, int b)
{
  return std::max({std::abs(a.Red() - r), std::abs(a.Green() - g), std::abs(a.Blue() - b)});
}

class TutorialHintTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    // Skipping returns from here with mManager still null, yet gtest runs TearDown all the same.
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    Start(leveltest::sLevelOptions::Drawn());
    if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant 1's seats are not in the sample configuration yet";
    MakeLevel();

    mManager = mPlatform->GetWindowManager();
    mModal = new TModalWindow;
    mModal->SetName("gameloop");
    mModal->SetWindowSize(glrun::kWidth, glrun::kHeight);
    mManager->PushModal(mModal);
    TPlayField* field = new TPlayField;
    field->SetWindowSize(glrun::kWidth, glrun::kHeight);
    mModal->AdoptChild(field, true);
    mScript = new TWindowScript(nullptr);
    mManager->AttachWindowScript(mScript);
    // As the program does once its string table is read.
    mManager->EnableStringTable(true);
    // Has to come before the test runs any Lua: the panel the script makes is expected to be a
    // TGVPanelTutorial.
    RegisterTutorialWindowTypes(mManager);
  }

  void TearDown() override
  {
    // Null when SetUp skipped before making any windows.
    if (mManager)
    {
      testing::internal::CaptureStderr();
      mManager->PopModal(mModal->GetIdText());
      // The windows go while the script is still attached, since a tutorial window removes its Lua
      // global as it is destroyed. Only then is the script detached, taken off the platform's
      // tasks and deleted.
      mManager->ClearDestroyedWindows();
      mManager->AttachWindowScript(nullptr);
      TPlatform::GetInstance()->OrphanTask(mScript);
      delete mScript;
      testing::internal::GetCapturedStderr();
    }
    TLevelFixture::TearDown();
  }

  // Clears the frame to black in a 2D pass of its own, then lets the windows draw over it. The
  // pixels are read before EndDraw closes the frame. The checks are EXPECT because gtest's ASSERT
  // can't be used in a function that returns a value.
  std::vector<TColor32> DrawScreen()
  {
    TRenderer* renderer = TRenderer::GetInstance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->Begin2d());
    renderer->FillRect(TRect{0, 0, glrun::kWidth, glrun::kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    renderer->End2d();
    mManager->DrawLayer(TWindow::kDrawNormal);
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    return frame;
  }
  // Pixels lie row by row, so x 2, y 1 is element kWidth + 2. Neither coordinate is checked
  // against the frame.
  static TColor32 At(const std::vector<TColor32>& frame, int x, int y) { return frame[size_t(y) * glrun::kWidth + x]; }

  TWindowManager* mManager = nullptr;
  TModalWindow* mModal = nullptr;
  TWindowScript* mScript = nullptr;
};

TEST_F(TutorialHintTest, TheScriptsHintWindowShowsTheFirstHintOverTheLevel)
{
  testing::internal::CaptureStderr();
  mScript->DoLuaString("ReadFile( 'scripts/gv_panel_tutorial.lua' ); MakeDialog{ GVTutorialPanel() }", -1, 0);
  // Kept so that the next assertion can print what the script reported if no panel was made.
  mLog += testing::internal::GetCapturedStderr();
  TWindow* made = mModal->GetChildWindow("gvpaneltutorial", -1);
  ASSERT_NE(made, nullptr) << mLog;
  TGVPanelTutorial* panel = made->GetCast<TGVPanelTutorial>();
  ASSERT_NE(panel, nullptr);
  TWindow* box = panel->GetChildWindow(TGVPanelTutorial::kHintChild, -1);
  ASSERT_NE(box, nullptr);
  TWindow* text = box->GetChildWindow(TTutorialPanel::kTextChild, -1);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetCast<TText>(), nullptr);
  TWindow* skip = box->GetChildWindow("skip", -1);
  ASSERT_NE(skip, nullptr);
  EXPECT_NE(skip->GetCast<TButton>(), nullptr);
  // Parked aside until a hint shows.
  EXPECT_EQ(panel->GetRect().left, TTutorialPanel::kParked.x);

  panel->Setup("general", mLevel);
  // Puts the arrows among the holder's sprites, which TPlayField draws.
  panel->SetSpriteHolder();
  // The condition does work too: each evaluation gives the panel the animation pass that moves its
  // tutorial on.
  ASSERT_TRUE(StepUntil(
      [&] {
        panel->OnTaskAnimate();
        return panel->IsShown() && WaitingParty() != nullptr;
      },
      10));
  EXPECT_EQ(panel->GetRect().left, 0);
  const TTutorial::sArrows arrows = panel->GetTutorial()->GetArrows();
  ASSERT_TRUE(arrows.mArrow1);
  // Compared with the string table's own entry, so rewording the hint doesn't break the test.
  EXPECT_EQ(text->GetCast<TText>()->GetText(),
            mPlatform->GetStringTable()->GetString("tut_general_1", "", "", "", "", ""));

  const std::vector<TColor32> frame = DrawScreen();
  // The result is ignored because the folder may already exist; if it can't be made, the write
  // below fails the test. Writing comes before the pixel checks, so the picture is there when they
  // fail.
  mkdir("screenshots", 0755);
  EXPECT_TRUE(glrun::WritePng(kShot, frame, glrun::kWidth, glrun::kHeight));
  // The box's bulb, the text's ink on the card, and the arrow's red beside the guest.
  const int bx = panel->GetHintX(), by = panel->GetHintY();
  EXPECT_LE(Distance(At(frame, bx + 52, by + 76), 0xf2, 0xb1, 0x34), 40) << "the light bulb of the box";
  // Counts near-ink pixels in an area of 302 by 128, or 38656; over 200 is about half a percent,
  // enough to tell text from an empty card.
  int ink = 0;
  for (int y = by + 22; y < by + 150; ++y)
    for (int x = bx + 96; x < bx + 398; ++x) ink += Distance(At(frame, x, y), 0x3b, 0x2a, 0x20) < 60;
  EXPECT_GT(ink, 200) << "the hint's text";
  // The area starts at the tip and runs 70 pixels right, 12 rows above and 12 from the tip's row
  // down: 1680 pixels, of which over 100 must be red.
  int red = 0;
  for (int y = int(arrows.mEnd1.y) - 12; y < int(arrows.mEnd1.y) + 12; ++y)
    for (int x = int(arrows.mEnd1.x); x < int(arrows.mEnd1.x) + 70; ++x) red += Distance(At(frame, x, y), 0xe0, 0x57, 0x3c) < 40;
  EXPECT_GT(red, 100) << "the arrow, its shaft to the right of its tip";
}

}  // namespace
