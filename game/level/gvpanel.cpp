/*
 * Moves a child panel along one of two curves, fades a backdrop with it and acts when the curve
 * ends. PostChildrenInit calls Show, which picks the enter curve; Hide picks the exit curve;
 * OnTaskAnimate advances the picked one and calls Arrived or Left on completion. mCurve points at
 * the curve in play and is null at rest, while mLeft marks a finished exit. Init has to run before
 * Show, since it makes the curves and sprites.
 */
#include "level/gvpanel.h"

#include "core/base/mat.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/utils.h"
#include "level/gvsound.h"

const char* const TGVPanel::kChannelX = "x_coord";
const char* const TGVPanel::kChannelY = "y_coord";
const char* const TGVPanel::kChannelAlpha = "alpha";
const char* const TGVPanel::kPanelChild = "panel";
const char* const TGVPanel::kBackdropTexture = "ui/surfaces/black";
const char* const TGVPanel::kWinkAnimation = "ui/levelintro/vessa_wink";
const char* const TGVPanel::kAppearSound = "audio/sfx/game_interface/panel_appear.ogg";
const char* const TGVPanel::kDisappearSound = "audio/sfx/game_interface/panel_disappear.ogg";

namespace {

// The backdrop texture is 2 x 2 pixels: centred and scaled by 400 it covers 800 x 600.
const TVec2 kBackdropCentre(400.0f, 300.0f);
const float kBackdropScale = 400.0f;
const TPoint kCursorHotSpot = {1, 1};

// Touches just the kEnabled bit, so the window's other flags survive. A null window, as from a
// name with no child, is skipped.
void SetEnabled(TWindow* w, bool enabled)
{
  if (!w) return;
  unsigned flags = w->GetFlags();
  w->SetFlags(enabled ? flags | TWindow::kEnabled : flags & ~unsigned(TWindow::kEnabled));
}

void Translate(TSprite& sprite, float x, float y)
{
  sprite.mDrawSpec.mMatrix.row[2].x = x;
  sprite.mDrawSpec.mMatrix.row[2].y = y;
}

void DrawNeutral(TSprite& sprite)
{
  sprite.Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

}  // namespace

TGVPanel::TGVPanel(std::vector<const char*> buttons, EWink wink, bool appearSound)
  : mBinder(this),
    mButtons(std::move(buttons)),
    mWinkKind(wink),
    mAppearSound(appearSound),
    mCurve(nullptr),
    mEnterCurve(nullptr),
    mExitCurve(nullptr),
    mWinkX(0),
    mWinkY(0),
    mLeft(false)
{
}

TGVPanel::~TGVPanel()
{
  // The script's globals go first, so that Lua cannot reach Hide while the curves below are being
  // deleted.
  mBinder.UnbindAll();
  // Borrowed from one of the two curves below, so it is cleared and not deleted.
  mCurve = nullptr;
  delete mEnterCurve;
  delete mExitCurve;
  // GetWink hands out shared pointers, so the sprite may outlive the panel; it is stopped before
  // the reference is dropped.
  if (mWink) mWink->Stop();
  mWink.reset();
  mBackdrop.reset();
}

void TGVPanel::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  TResourceManager* resources = TResourceManager::GetInstance();
  if (mWinkKind != kNoWink)
  {
    mWink = TAnimatedSprite::Create(kWinkLayer);
    if (resources) mWink->SetTexture(resources->GetAnimTexture(kWinkAnimation));
    // Stays hidden until Arrived places and plays it.
    mWink->SetVisible(false);
    TUtils* utils = TUtils::GetInstance();
    if (mWinkKind == kWinkOnPanelClock && utils)
      mWink->SetClock(utils->mTimers[TUtils::kPanelSpriteTimer].GetClock());
    mWinkX = style.GetString("wink_x", str()).to_float();
    mWinkY = style.GetString("wink_y", str()).to_float();
  }

  // A curve name that no loaded set answers gives a cursor that is complete at once, so
  // the panel still arrives with its buttons enabled and still runs its exit.
  str enter = style.GetString("enter_curve", str());
  str exit = style.GetString("exit_curve", str());
  // Either way the panel owns the result, and the destructor deletes it.
  mEnterCurve = resources ? resources->GetBezierUnion(enter) : new TBezierFunctionUnion(enter);
  mExitCurve = resources ? resources->GetBezierUnion(exit) : new TBezierFunctionUnion(exit);

  mBackdrop = TSprite::Create(kBackdropLayer, resources ? resources->GetTexture(kBackdropTexture)
                                                        : boost::shared_ptr<TTexture>());
  Translate(*mBackdrop, kBackdropCentre.x, kBackdropCentre.y);
  TMat3 scale;
  scale.Scale(kBackdropScale);
  // Just the two scale rows are copied, so row 2 keeps the centre set above.
  mBackdrop->mDrawSpec.mMatrix.row[0] = scale.row[0];
  mBackdrop->mDrawSpec.mMatrix.row[1] = scale.row[1];
  mBackdrop->mDrawSpec.mAlpha = 0.0f;

  StartWindowAnimation(0, true, true, false);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && resources)
    platform->SetCursor(resources->GetCursor(TResourceManager::kCursorArrow), kCursorHotSpot, false);
}

void TGVPanel::PostChildrenInit(TWindowStyle&)
{
  Show();
}

void TGVPanel::Show()
{
  mCurve = mEnterCurve;
  if (mCurve) mCurve->Start(false);
  SetButtonsEnabled(false);
  if (mAppearSound) TGVSound::Play(kAppearSound);
}

void TGVPanel::Hide()
{
  // Before that point a call during the entrance swaps curves at once: the panel goes to the start
  // of the exit curve and Arrived is not reached.
  if (mLeft) return;
  if (mWink) mWink->SetVisible(false);
  mCurve = mExitCurve;
  if (mCurve) mCurve->Start(false);
  SetButtonsEnabled(false);
  TGVSound::Play(kDisappearSound);
}

bool TGVPanel::OnTaskAnimate()
{
  float dt = 0;
  if (TUtils* utils = TUtils::GetInstance())
  {
    utils->UpdateTimers();
    dt = utils->mTimers[TUtils::kPanelTimer].GetTickTime();
  }
  if (mCurve)
  {
    Place(dt);
    if (mCurve->IsComplete())
    {
      // mCurve is cleared before the handler runs, so a Show or Hide made from inside it is not
      // overwritten afterwards. Nothing below Left touches the panel's members, which matters
      // because the exit's Lua asks for the window to close.
      TBezierFunctionUnion* ended = mCurve;
      mCurve = nullptr;
      if (ended == mEnterCurve)
        Arrived();
      else
        Left();
    }
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}

void TGVPanel::Place(float dt)
{
  mCurve->Advance(dt);
  int x = int(mCurve->getValue(kChannelX, 0.0f));
  int y = int(mCurve->getValue(kChannelY, 0.0f));
  // The curve gives the centre, the window wants its corner: centre (400, 300) with a 500 x 301
  // panel gives (150, 150), as the shift drops the odd pixel.
  if (TWindow* panel = GetChildWindow(kPanelChild, -1))
    panel->SetWindowPos(x - int(panel->GetWindowWidth() >> 1), y - int(panel->GetWindowHeight() >> 1));
  if (mBackdrop) mBackdrop->mDrawSpec.mAlpha = mCurve->getValue(kChannelAlpha, 0.0f);
}

void TGVPanel::Arrived()
{
  SetButtonsEnabled(true);
  if (!mWink) return;
  Translate(*mWink, mWinkX, mWinkY);
  mWink->SetVisible(true);
  mWink->Play("DoAnim");
}

void TGVPanel::Left()
{
  // Set before Leave, so a Hide called by the exit's own Lua returns at once and cannot start the
  // exit again.
  mLeft = true;
  Leave();
}

void TGVPanel::SetButtonsEnabled(bool enabled)
{
  for (const char* name : mButtons) SetEnabled(GetChildWindow(name, -1), enabled);
}

void TGVPanel::RunLua(std::initializer_list<const char*> texts)
{
  // With no manager or no script the texts are dropped silently.
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  for (const char* text : texts) script->DoLuaString(text, -1, 0);
}

void TGVPanel::Draw()
{
  // Written as a negated comparison so that a NaN alpha skips the drawing too.
  if (!mBackdrop || !(mBackdrop->mDrawSpec.mAlpha > 0.0f)) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  // Opens a 2D pass only if none is running and ends only the one it opened, leaving a caller's
  // pass intact.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  DrawNeutral(*mBackdrop);
  if (opened) renderer->End2d();
}

void TGVPanel::PostDraw()
{
  if (!mWink) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  DrawNeutral(*mWink);
  if (opened) renderer->End2d();
}
