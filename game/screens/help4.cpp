/*
 * Draws ten animated customers, each under a tinted overlay, on top of the page's child windows.
 * PostChildrenInit builds the pairs from the style, OnTaskAnimate moves the timers on and copies
 * each customer's frame to its overlay, and PostDraw draws them. The sprite arrays are indexed by
 * kind minus 1 and stay empty until PostChildrenInit has run, so the code that reads them accepts
 * empty entries.
 */
#include "screens/help4.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "foundation/resourcemanager.h"
#include "foundation/utils.h"

namespace {

const int kCustomerLayer = 100;
const int kOverlayLayer = 102;
const char* const kAnimation = "DoAnim";

}  // namespace

// Indexed by kind - 1. Five colours serve two kinds each: kinds 1 and 6 are both red, for example.
const TColor THelp4::mColors[THelp4::kKinds] = {
  {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.8f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.8f, 0.8f, 0.0f, 1.0f},
  {0.8f, 0.0f, 0.8f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.8f, 0.0f, 0.8f, 1.0f}, {0.0f, 0.8f, 0.0f, 1.0f},
  {0.0f, 0.0f, 1.0f, 1.0f}, {0.8f, 0.8f, 0.0f, 1.0f},
};

TWindow* THelp4DynamicCreate()
{
  return new THelp4;
}

THelp4::THelp4() {}

THelp4::~THelp4()
{
  for (int i = 0; i < kKinds; ++i)
  {
    // Only the customers are stopped, because the overlays are never started with Play.
    if (mCustomers[i]) mCustomers[i]->Stop();
    mCustomers[i].reset();
    mOverlays[i].reset();
  }
}

str THelp4::TextureName(int kind, bool mask)
{
  const char* suffix = mask ? "stand_happy_mask" : "stand_happy";
  return kind < 10 ? str::getFormatted("customers/0%d/%s", kind, suffix)
                   : str::getFormatted("customers/%d/%s", kind, suffix);
}

boost::shared_ptr<TAnimatedSprite> THelp4::GetCustomer(int kind) const
{
  return kind >= 1 && kind <= kKinds ? mCustomers[kind - 1] : boost::shared_ptr<TAnimatedSprite>();
}

boost::shared_ptr<TAnimatedSprite> THelp4::GetOverlay(int kind) const
{
  return kind >= 1 && kind <= kKinds ? mOverlays[kind - 1] : boost::shared_ptr<TAnimatedSprite>();
}

void THelp4::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  StartWindowAnimation(0, true, true, false);
}

void THelp4::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  TResourceManager* resources = TResourceManager::GetInstance();
  TUtils* utils = TUtils::GetInstance();
  for (int k = 1; k <= kKinds; ++k)
  {
    // A coordinate missing from the style counts as 0: without "customer3x", kind 3 is placed at x
    // 0.
    TVec2 at(float(style.GetInt(str::getFormatted("customer%dx", k), 0)),
             float(style.GetInt(str::getFormatted("customer%dy", k), 0)));
    boost::shared_ptr<TAnimatedSprite> customer = TAnimatedSprite::Create(kCustomerLayer);
    if (resources) customer->SetTexture(resources->GetAnimTexture(TextureName(k, false)));
    customer->mDrawSpec.mMatrix.row[2].x = at.x;
    customer->mDrawSpec.mMatrix.row[2].y = at.y;
    customer->mDrawSpec.mBlendMode = TRenderer::kBlendAlpha;
    customer->SetVisible(true);
    if (utils) customer->SetClock(utils->mTimers[TUtils::kPanelSpriteTimer].GetClock());
    // The overlay below gets no Play of its own. Its frame is set from the customer's in
    // OnTaskAnimate, so the two cannot drift apart.
    customer->Play(kAnimation);

    boost::shared_ptr<TAnimatedSprite> overlay = TAnimatedSprite::Create(kOverlayLayer);
    if (resources) overlay->SetTexture(resources->GetAnimTexture(TextureName(k, true)));
    overlay->mDrawSpec.mMatrix.row[2].x = at.x;
    overlay->mDrawSpec.mMatrix.row[2].y = at.y;
    overlay->mDrawSpec.mTint = mColors[k - 1];
    overlay->mDrawSpec.mBlendMode = TRenderer::kBlendAdditive;
    overlay->SetVisible(true);
    mCustomers[k - 1] = customer;
    mOverlays[k - 1] = overlay;
  }
}

bool THelp4::OnTaskAnimate()
{
  // The timers go first, since the customers run on the clock of one of them; the overlays then
  // copy the frames.
  if (TUtils* utils = TUtils::GetInstance()) utils->UpdateTimers();
  for (int i = 0; i < kKinds; ++i)
  {
    if (mCustomers[i] && mOverlays[i]) mOverlays[i]->SetCurrentFrame(mCustomers[i]->GetCurrentFrame());
  }
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
  return true;
}

void THelp4::PostDraw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  TDrawSpec placement(TVec2(0, 0), 1.0f, 1.0f, 0);
  for (int i = 0; i < kKinds; ++i)
  {
    // Each overlay comes directly after its own customer, because additive blending adds its
    // colour to what is already drawn there.
    if (mCustomers[i]) mCustomers[i]->Draw(placement, -1);
    if (mOverlays[i]) mOverlays[i]->Draw(placement, -1);
  }
  if (opened) renderer->End2d();
}
