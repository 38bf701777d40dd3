/*
 * Slides a small window between two positions and shows a count as one frame of a sprite strip.
 * Show and Hide only set flags; OnTaskAnimate moves the window by the status-bar timer and clears
 * the flag once Showing or Hiding reports the end. The frame is refreshed from the user data on
 * each pass, whether or not the window is moving.
 */
#include "level/gvpanelstars.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"

const char* const TGVPanelStars::kStarsTexture = "ui/surfaces/stars";
const TVec2 TGVPanelStars::kStarsPosition(100.0f, 18.0f);

TWindow* TGVPanelStarsDynamicCreate()
{
  return new TGVPanelStars;
}

TGVPanelStars::TGVPanelStars() : mShowing(false), mHiding(false), mMoveSpeed(0) {}

TGVPanelStars::~TGVPanelStars() {}

void TGVPanelStars::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  mStartPos = TVec2(float(style.GetNumber("start_pos_x", 0)), float(style.GetNumber("start_pos_y", 0)));
  mEndPos = TVec2(float(style.GetNumber("end_pos_x", 0)), float(style.GetNumber("end_pos_y", 0)));
  mMoveSpeed = float(style.GetNumber("move_speed", 0));
  mCurrentPos = mStartPos;
  MoveToCurrent();

  mRoot = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mRoot->mDrawSpec.mBlendMode = 0;
  mStars = TAnimatedSprite::Create(kStarsLayer);
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mStars->SetTexture(resources->GetAnimTexture(kStarsTexture));
  mStars->mDrawSpec.mBlendMode = 0;
  mStars->mDrawSpec.mMatrix.row[2].x = kStarsPosition.x;
  mStars->mDrawSpec.mMatrix.row[2].y = kStarsPosition.y;
  StartWindowAnimation(0, true, true, false);
}

void TGVPanelStars::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
}

void TGVPanelStars::Show()
{
  mShowing = true;
  mHiding = false;
  mCurrentPos = mStartPos;
  MoveToCurrent();
}

// Keeps mCurrentPos, so a Hide during the entrance turns back from where the window stands,
// whereas Show restarts from mStartPos.
void TGVPanelStars::Hide()
{
  mShowing = false;
  mHiding = true;
}

// Needs mEndPos.y below mStartPos.y on the screen, that is, a larger y. From -60 to 0 at speed
// 200, a dt of 0.1 gives -40; the step that reaches 0 or passes it snaps to mEndPos. Only y is
// stepped, so a different x would take effect at that snap.
bool TGVPanelStars::Showing(float dt)
{
  mCurrentPos.y += dt * mMoveSpeed;
  bool done = mCurrentPos.y >= mEndPos.y;
  if (done) mCurrentPos = mEndPos;
  MoveToCurrent();
  return done;
}

bool TGVPanelStars::Hiding(float dt)
{
  mCurrentPos.y -= dt * mMoveSpeed;
  bool done = mCurrentPos.y <= mStartPos.y;
  if (done) mCurrentPos = mStartPos;
  MoveToCurrent();
  return done;
}

void TGVPanelStars::MoveToCurrent()
{
  SetWindowPos(int(mCurrentPos.x), int(mCurrentPos.y));
}

bool TGVPanelStars::OnTaskAnimate()
{
  TUtils* utils = TUtils::GetInstance();
  // Without TUtils the step is zero and the window holds its place.
  float dt = utils ? utils->mTimers[TUtils::kStatusBarTimer].GetTickTime() : 0.0f;
  if (mShowing)
  {
    if (Showing(dt)) mShowing = false;
  }
  else if (mHiding)
  {
    if (Hiding(dt)) mHiding = false;
  }
  // A count past the strip's last frame leaves the frame as it was.
  if (TUserData* user = TUserData::GetInstance())
  {
    const int count = user->GetPlayData().customerscanlose;
    if (mStars && count < mStars->GetNumFrames()) mStars->SetCurrentFrame(count);
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}

void TGVPanelStars::PostDraw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  TDrawSpec neutral(TVec2(0, 0), 1.0f, 1.0f, 0);
  if (mRoot) mRoot->Draw(neutral, -1);
  if (mStars) mStars->Draw(neutral, -1);
  if (opened) renderer->End2d();
}
