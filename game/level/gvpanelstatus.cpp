/*
 * Runs a sliding status bar with a clock, two stacked progress bars, score texts and an upgrade
 * button. Init builds the sprites and PostChildrenInit finds the button; after that OnTaskAnimate
 * moves the window and copies the user data into the widgets on each pass. ClockFrame, GoalRatio
 * and ExpertRatio are pure calculations that turn times and scores into a frame or a fraction.
 * Story mode decides which widgets show: the clock and the open and closed signs belong to it, the
 * upgrade button to the other modes.
 */
#include "level/gvpanelstatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "core/io/stringtable.h"
#include "core/ui/image.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"

const char* const TGVPanelStatus::kClockTexture = "ui/surfaces/timer";
const char* const TGVPanelStatus::kBarTexture = "ui/surfaces/progress_score";
const char* const TGVPanelStatus::kExpertBarTexture = "ui/surfaces/progress_score_expert";
const char* const TGVPanelStatus::kBarBackTexture = "ui/surfaces/progress_score_back";
const char* const TGVPanelStatus::kUpgradeSound = "audio/sfx/game_interface/upgrade.ogg";

namespace {

const char* const kLevelLabel = "level";

// Shown here means the kEnabled bit. The flags are written only when they change, since
// OnTaskAnimate calls this for several children on each pass.
void SetShown(TWindow* w, bool shown)
{
  if (!w) return;
  unsigned flags = w->GetFlags();
  unsigned wanted = shown ? flags | TWindow::kEnabled : flags & ~unsigned(TWindow::kEnabled);
  if (wanted != flags) w->SetFlags(wanted);
}

bool IsShown(const TWindow* w)
{
  return w && (w->GetFlags() & TWindow::kEnabled);
}

void Place(TSprite& sprite, float x, float y)
{
  sprite.mDrawSpec.mMatrix.row[2].x = x;
  sprite.mDrawSpec.mMatrix.row[2].y = y;
}

boost::shared_ptr<TAnimatedSprite> MakeSprite(int layer, const char* texture, unsigned flags)
{
  boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(layer);
  if (TResourceManager* resources = TResourceManager::GetInstance())
    sprite->SetTexture(resources->GetAnimTexture(texture));
  sprite->mDrawSpec.mBlendMode = 0;
  sprite->mDrawSpec.mFlags = flags;
  sprite->mDrawSpec.mCenter = TVec2(0, 0);
  return sprite;
}

void DrawNeutral(TSprite* sprite)
{
  if (sprite) sprite->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool StoryMode(const TUserData& user)
{
  return user.GetCurrGameMode() == TUserData::kStory;
}

}  // namespace

TWindow* TGVPanelStatusDynamicCreate()
{
  return new TGVPanelStatus;
}

TGVPanelStatus::TGVPanelStatus()
  : mShowing(false),
    mHiding(false),
    mMoveSpeed(0),
    mGoalFullHeight(0),
    mExpertFullHeight(0),
    mBarWidth(0),
    mBarHeight(0),
    mGoalRows(0),
    mExpertRows(0),
    mUpgradeButton(nullptr)
{
}

TGVPanelStatus::~TGVPanelStatus() {}

void TGVPanelStatus::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  mStartPos = TVec2(float(style.GetNumber("start_pos_x", 0)), float(style.GetNumber("start_pos_y", 0)));
  mEndPos = TVec2(float(style.GetNumber("end_pos_x", 0)), float(style.GetNumber("end_pos_y", 0)));
  mMoveSpeed = float(style.GetNumber("move_speed", 0));
  const int timerX = style.GetInt("timer_pos_x", 0), timerY = style.GetInt("timer_pos_y", 0);
  const int barX = style.GetInt("progress_pos_x", 0), barY = style.GetInt("progress_pos_y", 0);
  mCurrentPos = mStartPos;
  MoveToCurrent();

  mClock = MakeSprite(kClockLayer, kClockTexture, 0);
  Place(*mClock, float(timerX), float(timerY));
  mGoalBar = MakeSprite(kBarLayer, kBarTexture, TDrawSpec::kDrawCenter | TDrawSpec::kDrawSourceRect);
  if (mGoalBar->mTexture)
  {
    // The goal bar's size serves the expert bar too, so both textures need the same dimensions.
    // Without a texture the size stays 0 and both bars stay empty.
    mBarWidth = int(mGoalBar->mTexture->GetWidth());
    mBarHeight = int(mGoalBar->mTexture->GetHeight());
  }
  mGoalFullHeight = mExpertFullHeight = mBarHeight;
  mBarPos = TVec2(float(barX), float(barY));
  mExpertBar = MakeSprite(kExpertBarLayer, kExpertBarTexture, TDrawSpec::kDrawCenter | TDrawSpec::kDrawSourceRect);
  mBarBack = MakeSprite(kBarBackLayer, kBarBackTexture, TDrawSpec::kDrawCenter);
  Place(*mBarBack, mBarPos.x, mBarPos.y);
  // Needs mBarPos and the bar size, so it comes after both are set.
  SetBarRows(*mGoalBar, 0);
  SetBarRows(*mExpertBar, 0);
  UpdateProgress();
  StartWindowAnimation(0, true, true, false);
}

void TGVPanelStatus::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  mUpgradeButton = GetChildWindow("upgradebutton", -1);
  SetShown(mUpgradeButton, false);
  TUserData* user = TUserData::GetInstance();
  // Missing user data is treated like story mode: no upgrade display.
  if (!user || StoryMode(*user)) SetShown(GetChildWindow("upgrade", -1), false);
}

void TGVPanelStatus::Show()
{
  mShowing = true;
  mHiding = false;
  mCurrentPos = mStartPos;
  MoveToCurrent();
  SetShown(GetChildWindow("pause", -1), false);
  TWindow* under = GetChildWindow("underpause", -1);
  if (TImage* image = under ? under->GetCast<TImage>() : nullptr) image->SetAlpha(1.0f);
  TUserData* user = TUserData::GetInstance();
  TWindow* levelWindow = GetChildWindow("level", -1);
  TText* level = levelWindow ? levelWindow->GetCast<TText>() : nullptr;
  if (level && user)
  {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    if (strings)
      level->SetText(strings->GetString(kLevelLabel, str::getFormatted("%d", int(user->GetCurrLevelNum())), str(),
                                        str(), str(), str()));
  }
  // The level number is for story mode alone; other modes hide its label.
  if (user && !StoryMode(*user)) SetShown(levelWindow, false);
}

// Starts from the current position, so a Hide during the entrance reverses it without a jump.
void TGVPanelStatus::Hide()
{
  mShowing = false;
  mHiding = true;
  SetShown(GetChildWindow("pause", -1), false);
  TWindow* under = GetChildWindow("underpause", -1);
  if (TImage* image = under ? under->GetCast<TImage>() : nullptr) image->SetAlpha(1.0f);
}

// Here showing means moving up, so mStartPos.y must be the larger. From 600 to 540 at speed 300,
// steps of 0.1 give 570, then 540, where it snaps to mEndPos and reports done.
bool TGVPanelStatus::Showing(float dt)
{
  mCurrentPos.y -= dt * mMoveSpeed;
  bool done = mCurrentPos.y <= mEndPos.y;
  if (done) mCurrentPos = mEndPos;
  MoveToCurrent();
  return done;
}

bool TGVPanelStatus::Hiding(float dt)
{
  mCurrentPos.y += dt * mMoveSpeed;
  bool done = mCurrentPos.y >= mStartPos.y;
  if (done) mCurrentPos = mStartPos;
  MoveToCurrent();
  return done;
}

void TGVPanelStatus::MoveToCurrent()
{
  SetWindowPos(int(mCurrentPos.x), int(mCurrentPos.y));
}

bool TGVPanelStatus::OnTaskAnimate()
{
  TUtils* utils = TUtils::GetInstance();
  float dt = utils ? utils->mTimers[TUtils::kStatusBarTimer].GetTickTime() : 0.0f;
  if (mShowing)
  {
    if (Showing(dt)) mShowing = false;
  }
  else if (mHiding)
  {
    if (Hiding(dt)) mHiding = false;
  }
  // The three updates inside use the user data without a null check and rely on this one.
  // UpdateProgress stays outside because it copes with null itself, as Init also calls it.
  if (TUserData* user = TUserData::GetInstance())
  {
    const bool story = StoryMode(*user);
    UpdateClock(story);
    UpdateUpgradeButton(story);
    UpdateTexts(story);
  }
  UpdateProgress();
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}

// Maps elapsed time onto the strip: total 120, left 30 and 9 frames give c = 0.75 and frame 6 of 0
// to 8. More time left than the total makes c negative and returns -1, which UpdateClock takes as
// a sign to hide the clock. A zero total gives frame 0 instead of a division by zero.
int TGVPanelStatus::ClockFrame(float total, float left, int frames)
{
  float c = total == 0.0f ? 0.0f : 1.0f - left / total;
  if (std::isnan(c)) c = 0.0f;
  const unsigned last = frames > 0 ? unsigned(frames - 1) : 0u;
  const float f = float(last) * c;
  if (f < 0.0f) return -1;
  // Time left below zero never happens in a level; a frame past the last would.
  return int(std::min(f, float(last)));
}

void TGVPanelStatus::UpdateClock(bool story)
{
  if (!mClock) return;
  TUserData* user = TUserData::GetInstance();
  const int frame = ClockFrame(user->GetLevelTime(), user->GetTimeLeft(), mClock->GetNumFrames());
  if (frame < 0 || !story)
  {
    if (mClock->mVisible) mClock->SetVisible(false);
    return;
  }
  if (!mClock->mVisible) mClock->SetVisible(true);
  mClock->SetCurrentFrame(frame);
}

void TGVPanelStatus::UpdateUpgradeButton(bool story)
{
  if (!mUpgradeButton) return;
  TUserData* user = TUserData::GetInstance();
  const bool offered = !story && user->mEndlessGoalsPending > 0 && user->mEndlessUpgradesOpen > 0;
  // Tested before SetShown changes the flag, so the sound plays once as the button appears and not
  // on each pass while it stays.
  if (offered && !IsShown(mUpgradeButton)) TGVSound::Play(kUpgradeSound);
  SetShown(mUpgradeButton, offered);
}

void TGVPanelStatus::UpdateTexts(bool story)
{
  TUserData* user = TUserData::GetInstance();
  auto setText = [this](const char* name, int value) {
    TWindow* w = GetChildWindow(name, -1);
    TText* text = w ? w->GetCast<TText>() : nullptr;
    if (!text) return;
    // Laying a text out again every pass would cost for nothing.
    str wanted = str::getFormatted("%d", value);
    if (text->GetText() != wanted) text->SetText(wanted);
  };
  setText("score", int(user->GetLevelScore()));
  // Once the goal is collected in story mode, the caption and the number both switch from the goal
  // to the expert score.
  const bool expert = story && user->GoalCollect();
  SetShown(GetChildWindow("goal", -1), !expert);
  SetShown(GetChildWindow("expert", -1), expert);
  setText("goal_expert_score", int(expert ? user->GetLevelExpert() : user->GetLevelGoal()));

  TWindow* open = GetChildWindow("open", -1);
  TWindow* closed = GetChildWindow("closed", -1);
  // Exactly zero counts as closed. Outside story mode both signs are hidden.
  const bool isClosed = user->GetTimeLeft() == 0.0f;
  SetShown(open, story && !isClosed);
  SetShown(closed, story && isClosed);
}

// The first test also keeps a zero goal away from the division: 0 of 0 is empty, 5 of 0 is full.
// Otherwise it is a plain fraction, 50 of 200 giving 0.25.
float TGVPanelStatus::GoalRatio(unsigned score, unsigned goal)
{
  if (score >= goal) return goal == 0 && score == 0 ? 0.0f : 1.0f;
  return float(score) / float(goal);
}

// Measures only the stretch between goal and expert: with 200 and 300, a score of 250 gives 0.5,
// and 350 is capped at 1. The two early returns leave both differences positive, so the divisor
// cannot be zero.
float TGVPanelStatus::ExpertRatio(unsigned score, unsigned goal, unsigned expert)
{
  if (score <= goal) return 0.0f;
  if (expert <= goal) return 1.0f;
  const double ratio = double(int64_t(score) - int64_t(goal)) / double(int64_t(expert) - int64_t(goal));
  return float(std::min(1.0, ratio));
}

void TGVPanelStatus::UpdateProgress()
{
  TUserData* user = TUserData::GetInstance();
  const unsigned score = user ? user->GetLevelScore() : 0;
  const unsigned goal = user ? user->GetLevelGoal() : 0;
  const unsigned expert = user ? user->GetLevelExpert() : 0;
  const float r = GoalRatio(score, goal);
  mGoalRows = int(float(mGoalFullHeight) * r);
  // The expert bar starts only when the goal bar is full. For a height of 120, goal 200, expert
  // 300 and score 250, the goal bar gets 120 rows and the expert bar 60.
  mExpertRows = r == 1.0f ? int(float(mExpertFullHeight) * ExpertRatio(score, goal, expert)) : 0;
  if (mGoalBar) SetBarRows(*mGoalBar, mGoalRows);
  if (mExpertBar) SetBarRows(*mExpertBar, mExpertRows);
}

// Fills from the bottom up by showing the lowest rows of the texture and moving the sprite down by
// the rows left out. At height 120, 30 rows take the source from 90 to 120 and draw it 90 below
// mBarPos.y.
void TGVPanelStatus::SetBarRows(TSprite& bar, int rows)
{
  // The clamp keeps the unsigned subtraction below from wrapping when rows exceeds the height.
  rows = std::max(0, std::min(rows, mBarHeight));
  const unsigned w = unsigned(mBarWidth), h = unsigned(mBarHeight);
  bar.mDrawSpec.mSourceRect = TURect{0, h - unsigned(rows), w, h};
  Place(bar, mBarPos.x, mBarPos.y + float(mBarHeight - rows));
}

void TGVPanelStatus::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  // The order matters: both bars share mBarPos, so the expert bar has to come last to cover the
  // goal bar.
  DrawNeutral(mBarBack.get());
  DrawNeutral(mGoalBar.get());
  DrawNeutral(mExpertBar.get());
  if (opened) renderer->End2d();
}

void TGVPanelStatus::PostDraw()
{
  TUserData* user = TUserData::GetInstance();
  TRenderer* renderer = TRenderer::GetInstance();
  // Other modes draw no clock; with no user data it is still drawn.
  if (!renderer || !mClock || (user && !StoryMode(*user))) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  DrawNeutral(mClock.get());
  if (opened) renderer->End2d();
}
