/*
 * Drives the status bar and the stars panel built by the game's script, with generated pictures of
 * known size and colour in place of the game's art. Most tests call Begin first, write numbers
 * into the user data, run a pass so the panels take them up, and then read back rows, frames,
 * texts and enabled children. The ratio and dial calculations are also called directly, without
 * any panel. One test goes further and reads the drawn pixels, and the last one uses no panel at
 * all but checks the transparency of the real picture.
 */
#include "level/gvpanelstatus.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../core/animationfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/ui/image.h"
#include "core/ui/text.h"
#include "level/gvpanelstars.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

const char kUpgradeSound[] = "audio/sfx/game_interface/upgrade.ogg";

// Pictures of known sizes and colours for the bar, its background, the dial and the strip.
const int kBarW = 20, kBarH = 50;
// Eleven dial frames are numbered 0 to 10, so each step stands for a tenth of the level's time.
// The strip's six frames are numbered 0 to 5.
const int kDialFrames = 11, kStarFrames = 6;
// The three colours differ clearly, so a single pixel tells which picture was drawn there.
const TColor32 kGoalColour(0xff20c040u), kExpertColour(0xffd02020u), kBackColour(0xff303090u);

// The bar and stars panel as the level screen places them (scripts/gv_status_bar.lua).
const int kBarX = 590, kBarY = 4;
// The two positions are 64 pixels apart, the height of the bar; at 600 it lies just below the 600
// pixel high screen.
const int kShownY = 536, kHiddenY = 600;

// Registers a one-frame animation: a picture of one colour and the XML describing it. The files go
// under the full name, but the XML refers to the picture by the part after the last slash. A name
// without a slash is used whole, since npos + 1 is 0.
void AddStill(const std::string& name, int w, int h, TColor32 colour)
{
  const std::string file = name.substr(name.rfind('/') + 1) + ".png";
  glrun::AddFile(name + ".png", glrun::EncodePng(std::vector<TColor32>(size_t(w) * h, colour), w, h, true));
  glrun::AddFile(name + ".xml", animfix::Text(animfix::StripXml(file, 1, w, h, "")));
}

// The same pair of files for several frames; w and h are the size of one frame, not of the whole
// strip.
void AddStrip(const std::string& name, int frames, int w, int h)
{
  const std::string file = name.substr(name.rfind('/') + 1) + ".png";
  animfix::AddStrip(name + ".png", frames, w, h);
  glrun::AddFile(name + ".xml", animfix::Text(animfix::StripXml(file, frames, w, h, "")));
}

class TGVPanelStatusTest : public TPanelTest
{
protected:
  // The panels' services, their pictures loaded, and the level's numbers: goal 1000,
  // expert 2000, 100 seconds of which all are left.
  void Begin(bool endless = false, bool display = false)
  {
    leveltest::sLevelOptions options;
    options.display = display;
    StartPanels(options);
    // The files must be registered before the set is created and loaded below, as the load looks
    // them up by these names.
    AddStill(TGVPanelStatus::kBarTexture, kBarW, kBarH, kGoalColour);
    AddStill(TGVPanelStatus::kExpertBarTexture, kBarW, kBarH, kExpertColour);
    AddStill(TGVPanelStatus::kBarBackTexture, kBarW, kBarH, kBackColour);
    AddStrip(TGVPanelStatus::kClockTexture, kDialFrames, 30, 10);
    AddStrip(TGVPanelStars::kStarsTexture, kStarFrames, 20, 10);
    // The bar's own picture is left clear: that it lets the bars show through is the
    // game's art's business (below).
    glrun::AddFile("ui/surfaces/panel_score.png",
                   glrun::EncodePng(std::vector<TColor32>(800 * 64, TColor32(0u)), 800, 64, true));
    TResourceManager* resources = TResourceManager::GetInstance();
    resources->CreateSet({{TGVPanelStatus::kBarTexture, TAssetList::kAnimation},
                          {TGVPanelStatus::kExpertBarTexture, TAssetList::kAnimation},
                          {TGVPanelStatus::kBarBackTexture, TAssetList::kAnimation},
                          {TGVPanelStatus::kClockTexture, TAssetList::kAnimation},
                          {TGVPanelStars::kStarsTexture, TAssetList::kAnimation}});
    // Whatever loading writes to stderr is caught and added to mLog, so a failed assertion can
    // print it. The queue is emptied completely, which means the panels find their pictures ready
    // when the script builds them.
    testing::internal::CaptureStderr();
    while (!resources->GetLoadQueue().empty()) resources->LoadData();
    mLog += testing::internal::GetCapturedStderr();

    // The numbers are in place before the dialog is made, so the panels never see values left from
    // elsewhere.
    TUserData* user = User();
    user->mGameMode = endless ? TUserData::kEndlessEasy : TUserData::kStory;
    user->mGoal = 1000;
    user->mExpert = 2000;
    user->mLevelTime = 100;
    user->mTimeLeft = 100;
    Record().levelscore = 0;
    Lua("PushModal( 'level' )\n"
        "ReadFile( 'scripts/gv_status_bar.lua' )\n"
        "MakeDialog{ GVStatusBar{}, GVStarsPanel() }");
    TWindow* top = Windows()->GetTopModalWindow();
    TWindow* bar = top->GetChildWindow("gvpanelstatus", -1);
    TWindow* stars = top->GetChildWindow("gvpanelstars", -1);
    mBar = bar ? bar->GetCast<TGVPanelStatus>() : nullptr;
    mStars = stars ? stars->GetCast<TGVPanelStars>() : nullptr;
    ASSERT_NE(mBar, nullptr) << mLog;
    ASSERT_NE(mStars, nullptr) << mLog;
  }

  // A pass of the level screen: its timers first, as the level window updates them.
  void Pass()
  {
    // The clock moves first, then the timers that drive the slides see the new time. Frame is
    // given 0 because this pass has already advanced the time.
    Time().Advance(paneltest::kFrameMs);
    TUtils::GetInstance()->UpdateTimers();
    Frame(0);
  }

  // The bar takes up a new score during a pass, so one is run before the caller checks anything.
  void Score(int score)
  {
    Record().levelscore = score;
    Pass();
  }

  TWindow* Child(const char* name) { return mBar->GetChildWindow(name, -1); }
  // A missing child or one that is not a text gives \"(none)\", so the comparison fails with a
  // readable value instead of following a null pointer.
  std::string TextOf(const char* name)
  {
    TWindow* w = Child(name);
    TText* text = w ? w->GetCast<TText>() : nullptr;
    return text ? text->GetText().c_str() : "(none)";
  }

  TGVPanelStatus* mBar = nullptr;
  TGVPanelStars* mStars = nullptr;
};

TEST_F(TGVPanelStatusTest, TheBarFillsToTheGoalThenTheExpertBarToTheExpertScore)
{
  Begin();
  ASSERT_EQ(mBar->GetGoalBar()->mTexture->GetHeight(), unsigned(kBarH));
  // Rows are cut down, not rounded: 999 of 1000 gives 49.95 and shows 49, so a full bar means the
  // goal is reached. The expert bar counts from the goal, so 1500 gives (1500 - 1000) / (2000 -
  // 1000) * 50 = 25. A score of 9000 stays at 50 rows, and the final 300 shows that both bars can
  // fall again.
  struct
  {
    int score;
    int goalRows, expertRows;
    const char* target;
  } cases[] = {
    {0, 0, 0, "1000"},     {500, 25, 0, "1000"},   {999, 49, 0, "1000"},    {1000, 50, 0, "2000"},
    {1001, 50, 0, "2000"}, {1500, 50, 25, "2000"}, {2000, 50, 50, "2000"}, {9000, 50, 50, "2000"},
    {300, 15, 0, "1000"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.score);
    Score(c.score);
    EXPECT_EQ(mBar->GetGoalRows(), c.goalRows);
    EXPECT_EQ(mBar->GetExpertRows(), c.expertRows);
    // The bottom rows of each bar's picture, in place.
    const TDrawSpec& goal = mBar->GetGoalBar()->mDrawSpec;
    // The picture is cut from the top and moved down by the same amount, which keeps its lower
    // edge still. At 999 points the source starts at row 1 and is drawn at y = 4 + 50 - 49 = 5.
    EXPECT_EQ(goal.mSourceRect.top, unsigned(kBarH - c.goalRows));
    EXPECT_EQ(goal.mSourceRect.bottom, unsigned(kBarH));
    EXPECT_EQ(goal.mSourceRect.left, 0u);
    EXPECT_EQ(goal.mSourceRect.right, unsigned(kBarW));
    EXPECT_EQ(goal.mMatrix.row[2].x, float(kBarX));
    EXPECT_EQ(goal.mMatrix.row[2].y, float(kBarY + kBarH - c.goalRows));
    EXPECT_EQ(mBar->GetExpertBar()->mDrawSpec.mSourceRect.top, unsigned(kBarH - c.expertRows));
    // The target is the goal until it is reached, then the expert score.
    const bool reached = c.score >= 1000;
    EXPECT_EQ(Enabled(Child("goal")), !reached);
    EXPECT_EQ(Enabled(Child("expert")), reached);
    EXPECT_EQ(TextOf("goal_expert_score"), c.target);
    EXPECT_EQ(TextOf("score"), std::to_string(c.score));
  }
}

TEST_F(TGVPanelStatusTest, TheBarsNeverDivideByZero)
{
  // A goal of 0 is reached by any score above 0; an expert score at or below the goal
  // by any score above the goal.
  struct
  {
    unsigned score, goal, expert;
    float goalRatio, expertRatio;
  } ratios[] = {
    {0, 0, 0, 0, 0},           {10, 0, 0, 1, 1},        {0, 0, 100, 0, 0},     {50, 0, 100, 1, 0.5f},
    {500, 500, 500, 1, 0},     {501, 500, 500, 1, 1},   {600, 500, 400, 1, 1}, {499, 500, 500, 0.998f, 0},
    {4000000000u, 1, 2, 1, 1}, {3, 4000000000u, 4000000001u, 7.5e-10f, 0},
  };
  for (const auto& r : ratios)
  {
    SCOPED_TRACE(std::to_string(r.score) + " " + std::to_string(r.goal) + " " + std::to_string(r.expert));
    // In unsigned arithmetic 499 - 500 would wrap to a huge number, so the row below the goal
    // holds the expert ratio at 0. The scores of 4000000000 do not fit a signed 32-bit int and
    // check that large values keep their sign.
    float g = TGVPanelStatus::GoalRatio(r.score, r.goal);
    float e = TGVPanelStatus::ExpertRatio(r.score, r.goal, r.expert);
    EXPECT_TRUE(std::isfinite(g));
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_NEAR(g, r.goalRatio, 1e-6);
    EXPECT_NEAR(e, r.expertRatio, 1e-6);
  }

  // On the bar: an endless reset leaves the goal at 0.
  Begin(true);
  User()->mGoal = 0;
  User()->mExpert = 0;
  Score(0);
  EXPECT_EQ(mBar->GetGoalRows(), 0);
  EXPECT_EQ(mBar->GetExpertRows(), 0);
  Score(10);
  EXPECT_EQ(mBar->GetGoalRows(), kBarH);
  EXPECT_EQ(mBar->GetExpertRows(), kBarH);
  User()->mGoal = 500;
  User()->mExpert = 500;
  // With goal and expert equal there is no range between them: 500 fills the goal bar alone, and
  // one more point fills the whole expert bar at once.
  Score(500);
  EXPECT_EQ(mBar->GetGoalRows(), kBarH);
  EXPECT_EQ(mBar->GetExpertRows(), 0);
  Score(501);
  EXPECT_EQ(mBar->GetExpertRows(), kBarH);
}

TEST_F(TGVPanelStatusTest, TheDialRunsFromItsFirstFrameToItsLastAsTheTimeRunsOut)
{
  // The frame is the elapsed share times the last frame number, cut down: 1 of 100 left gives 0.99
  // * 10 = 9.9, so frame 9. More time left than the total gives -1, for no dial, while a negative
  // rest stays on the last frame. A total of 0, a strip of one frame or none, and a NaN all give
  // frame 0.
  struct
  {
    float total, left;
    int frames, frame;
  } frames[] = {
    {100, 100, 11, 0}, {100, 50, 11, 5},  {100, 0, 11, 10},    {100, 99, 11, 0}, {100, 1, 11, 9},
    {100, 150, 11, -1}, {0, 0, 11, 0},    {0, 30, 11, 0},      {100, 50, 1, 0},  {100, 50, 0, 0},
    {100, -50, 11, 10}, {100, std::numeric_limits<float>::quiet_NaN(), 11, 0},
  };
  for (const auto& f : frames)
  {
    SCOPED_TRACE(std::to_string(f.total) + " " + std::to_string(f.left) + " " + std::to_string(f.frames));
    EXPECT_EQ(TGVPanelStatus::ClockFrame(f.total, f.left, f.frames), f.frame);
  }

  Begin();
  boost::shared_ptr<TAnimatedSprite> dial = mBar->GetClock();
  ASSERT_EQ(dial->GetNumFrames(), kDialFrames);
  // With 0.01 left the dial is still on frame 9 and the sign says open; only 0 brings frame 10 and
  // the closed sign. At 120 of 100 the dial is hidden, so the -1 in that step is not compared with
  // the sprite.
  struct
  {
    float left;
    bool shown;
    int frame;
    bool closed;
  } steps[] = {{100, true, 0, false}, {40, true, 6, false}, {0.01f, true, 9, false},
               {0, true, 10, true},   {120, false, -1, false}};
  for (const auto& s : steps)
  {
    SCOPED_TRACE(s.left);
    User()->mTimeLeft = s.left;
    Pass();
    EXPECT_EQ(dial->mVisible, s.shown);
    if (s.shown)
    {
      EXPECT_EQ(dial->GetCurrentFrame(), s.frame);
    }
    // Closed only once no time at all is left.
    EXPECT_EQ(Enabled(Child("closed")), s.closed);
    EXPECT_EQ(Enabled(Child("open")), !s.closed);
  }
}

TEST_F(TGVPanelStatusTest, AnEndlessGameHidesTheLevelTheDialAndTheSigns)
{
  Begin(true);
  mBar->Show();
  Pass();
  EXPECT_FALSE(Enabled(Child("level")));
  EXPECT_FALSE(mBar->GetClock()->mVisible);
  EXPECT_FALSE(Enabled(Child("open")));
  EXPECT_FALSE(Enabled(Child("closed")));
  EXPECT_TRUE(Enabled(Child("upgrade")));
  // The target is the endless goal, reached or not.
  User()->mGoal = 700;
  User()->mExpert = 1400;
  // 900 is past the goal of 700, where a story level would switch its target to the expert score.
  Score(900);
  EXPECT_TRUE(Enabled(Child("goal")));
  EXPECT_FALSE(Enabled(Child("expert")));
  EXPECT_EQ(TextOf("goal_expert_score"), "700");
}

TEST_F(TGVPanelStatusTest, TheUpgradeButtonSoundsOnceEachTimeItAppears)
{
  Begin(true);
  TWindow* button = Child("upgradebutton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(Enabled(button));
  TUserData* user = User();
  // A pending goal alone does not bring up the button; an open upgrade is needed too.
  user->mEndlessGoalsPending = 1;
  user->mEndlessUpgradesOpen = 0;
  Pass();
  EXPECT_FALSE(Enabled(button));
  user->mEndlessUpgradesOpen = 3;
  // Four passes with the button up must give one sound, so it is tied to the button appearing and
  // not to its being shown.
  for (int i = 0; i < 4; ++i) Pass();
  EXPECT_TRUE(Enabled(button));
  EXPECT_EQ(CountSound(kUpgradeSound), 1);
  // Taking the pending goals away hides the button, and that makes the next appearance count as
  // new and sound again.
  user->mEndlessGoalsPending = 0;
  Pass();
  EXPECT_FALSE(Enabled(button));
  user->mEndlessGoalsPending = 2;
  Pass();
  Pass();
  EXPECT_TRUE(Enabled(button));
  EXPECT_EQ(CountSound(kUpgradeSound), 2);
}

TEST_F(TGVPanelStatusTest, StoryLevelsNeverOfferTheUpgrade)
{
  Begin();
  EXPECT_FALSE(Enabled(Child("upgrade")));
  // These are the same two conditions that bring up the button in an endless game, so the game
  // mode alone keeps it away here.
  User()->mEndlessGoalsPending = 1;
  User()->mEndlessUpgradesOpen = 1;
  Pass();
  EXPECT_FALSE(Enabled(Child("upgradebutton")));
  EXPECT_EQ(CountSound(kUpgradeSound), 0);
}

TEST_F(TGVPanelStatusTest, TheBarSlidesUpIntoViewAndTheStarsDown)
{
  Begin(true);
  EXPECT_EQ(mBar->GetRect().top, kHiddenY);
  mBar->Show();
  mStars->Show();
  EXPECT_FALSE(Enabled(Child("pause")));
  TWindow* under = Child("underpause");
  ASSERT_NE(under, nullptr);
  ASSERT_NE(under->GetCast<TImage>(), nullptr);
  EXPECT_EQ(under->GetCast<TImage>()->GetAlpha(), 1.0f);

  // 256 pixels a second on the status timer: 64 pixels in 13 frames of 20 ms.
  int frames = 0;
  int last = mBar->GetRect().top;
  // Each pass moves the bar 256 * 0.02 = 5.12 pixels, and 64 / 5.12 = 12.5, so the thirteenth pass
  // ends the slide at its target. The limit of 100 ends the loop if the bar never arrives.
  while (mBar->IsShowing() && frames < 100)
  {
    Pass();
    ++frames;
    EXPECT_LE(mBar->GetRect().top, last);
    EXPECT_EQ(mBar->GetRect().left, 0);
    last = mBar->GetRect().top;
  }
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(mBar->GetRect().top, kShownY);
  EXPECT_FALSE(mStars->IsShowing());
  EXPECT_EQ(mStars->GetRect().top, 0);
  EXPECT_EQ(mStars->GetRect().left, 290);

  mBar->Hide();
  mStars->Hide();
  // Six passes are fewer than the thirteen of a full slide, so both panels are caught on their way
  // out.
  for (int i = 0; i < 6; ++i) Pass();
  EXPECT_GT(mBar->GetRect().top, kShownY);
  EXPECT_LT(mStars->GetRect().top, 0);
  // A show during the hide starts again from the start position.
  mBar->Show();
  EXPECT_EQ(mBar->GetRect().top, kHiddenY);
  EXPECT_FALSE(mBar->IsHiding());
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(mBar->GetRect().top, kShownY);
  for (int i = 0; i < 20; ++i) Pass();
  // Only the bar was shown again, so the stars went on with their hide and have reached the full
  // 64 pixels above the screen.
  EXPECT_EQ(mStars->GetRect().top, -64);
}

TEST_F(TGVPanelStatusTest, ShowWritesTheLevelNumber)
{
  Begin();
  // The number is set before Show and no pass follows, so the text checked below can only have
  // been written by Show itself.
  User()->mCurrLevel = 7;
  mBar->Show();
  EXPECT_EQ(TextOf("level"), "Level 7");
  EXPECT_TRUE(Enabled(Child("level")));
}

TEST_F(TGVPanelStatusTest, TheStarsShowHowManyGuestsMayStillBeLost)
{
  Begin(true);
  boost::shared_ptr<TAnimatedSprite> strip = mStars->GetStars();
  ASSERT_EQ(strip->GetNumFrames(), kStarFrames);
  EXPECT_EQ(strip->mDrawSpec.mMatrix.row[2].x, 100.0f);
  EXPECT_EQ(strip->mDrawSpec.mMatrix.row[2].y, 18.0f);
  // The order matters: frames run from 0 to 5, so 6 and 40 have no frame and leave the strip on
  // the 3 set just before them. The final 0 shows that the strip still follows valid numbers
  // afterwards.
  struct
  {
    int lives, frame;
  } cases[] = {{5, 5}, {3, 3}, {kStarFrames, 3}, {40, 3}, {0, 0}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.lives);
    Record().customerscanlose = c.lives;
    Pass();
    EXPECT_EQ(strip->GetCurrentFrame(), c.frame);
  }
}

TEST_F(TGVPanelStatusTest, TheBarsShowTheirBottomRowsInPlace)
{
  Begin(false, true);
  mBar->Show();
  for (int i = 0; i < 20; ++i) Pass();
  ASSERT_EQ(mBar->GetRect().top, kShownY);
  // The sampled column is x = 600, the middle of the 20 pixel wide bar, and its rows start at y =
  // 540.
  const int left = kBarX + kBarW / 2, top = kShownY + kBarY;
  // Draws one frame for a score and returns the bar's 50 rows from top to bottom. The black fill
  // removes what earlier frames left behind, and the pixels are read before EndDraw. Alpha is
  // forced to opaque so that only the colours are compared.
  auto column = [&](int score) {
    Score(score);
    TRenderer* renderer = TRenderer::GetInstance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->Begin2d());
    renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    renderer->End2d();
    Windows()->DrawLayer(TWindow::kDrawNormal);
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    std::vector<uint32_t> rows;
    for (int y = top; y < top + kBarH; ++y) rows.push_back(frame[size_t(y) * 800 + left].value | 0xff000000u);
    return rows;
  };
  // The expert colour is tested last because that bar covers the goal bar. At 1500 points rows 0
  // to 24 show the goal colour and rows 25 to 49 the expert colour.
  auto expect = [&](const std::vector<uint32_t>& rows, int goal, int expert) {
    for (int i = 0; i < kBarH; ++i)
    {
      SCOPED_TRACE(i);
      uint32_t want = kBackColour.value;
      if (i >= kBarH - goal) want = kGoalColour.value;
      if (i >= kBarH - expert) want = kExpertColour.value;
      EXPECT_EQ(rows[size_t(i)], want | 0xff000000u);
    }
  };
  expect(column(0), 0, 0);
  expect(column(500), 25, 0);
  expect(column(1500), 50, 25);
  expect(column(2600), 50, 50);
}

}  // namespace

// The bars are drawn behind the status bar's pictures, so the game's picture of the bar
// must leave the inside of the progress bar clear where the level screen puts it.
TEST(TGVPanelStatusArt, TheBarsPictureLetsTheProgressBarShowThrough)
{
  const std::string dir = leveltest::ResourcesDir();
  if (dir.empty()) GTEST_SKIP() << "no generated resources";
  png_image image{};
  // libpng's simplified reader needs the version set before the header is read. The format is
  // chosen after that and before the buffer is sized, as PNG_IMAGE_SIZE depends on it: 800 * 64 *
  // 4 bytes for RGBA.
  image.version = PNG_IMAGE_VERSION;
  const std::string file = dir + "/assets/ui/surfaces/panel_score.png";
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 800u);
  ASSERT_EQ(image.height, 64u);
  // Alpha is the fourth byte of each RGBA pixel, and the rows follow each other without padding.
  auto alpha = [&](int x, int y) { return pixels[(size_t(y) * image.width + x) * 4 + 3]; };
  // The progress bar's picture is 24 x 56 at (590, 4); its outline may be covered.
  int covered = 0;
  // Leaves out a border 2 pixels wide, so 20 x 52 pixels must be fully transparent; even an alpha
  // of 1 counts as covered.
  for (int y = 4 + 2; y < 4 + 56 - 2; ++y)
    for (int x = 590 + 2; x < 590 + 24 - 2; ++x) covered += alpha(x, y) != 0;
  EXPECT_EQ(covered, 0);
  // The rest of the strip is solid.
  EXPECT_EQ(alpha(300, 10), 255);
  // This point is 6 pixels left of the progress bar, so the opening may not spread that far.
  EXPECT_EQ(alpha(590 - 6, 30), 255);
}
