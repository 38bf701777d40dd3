/*
 * Tracks which shop button is hovered or pressed and turns a click into the purchase dialog. A
 * mouse move registers the panel as a listener, clears the static fields and lets Publish refill
 * them from the button that was hit; presses and releases go to every button. The purchase panel
 * reads the same static fields while it is set up, so they have to be filled before the script
 * opens it.
 */
#include "screens/shbuttonspanel.h"

#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/shupgrades.h"
#include "screens/shshopbutton.h"

const char* const TSHButtonsPanel::kOpenBuyPanel = "DoModal('scripts/sh_panel_buy.lua')";

int TSHButtonsPanel::msUpgradeId = TSHUpgrades::kUpgNone;
str TSHButtonsPanel::msCost;
str TSHButtonsPanel::msDescription;
str TSHButtonsPanel::msLastSelectedDescription;
str TSHButtonsPanel::msUpgImage;

namespace {

const TDrawSpec kIdentity(TVec2(0, 0), 1.0f, 1.0f, 0);
// Far off every button: a hit test here ends every hover and press.
const TPoint kNowhere{-1000, -1000};

}  // namespace

TWindow* TSHButtonsPanelDynamicCreate()
{
  return new TSHButtonsPanel;
}

TSHButtonsPanel::TSHButtonsPanel()
{
  ClearParams();
}

TSHButtonsPanel::~TSHButtonsPanel()
{
  ClearParams();
  // The window manager was given this pointer in OnMouseMove, so it must drop it before the object
  // is gone.
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
  mButtons.clear();
  mSpriteRoot.reset();
}

void TSHButtonsPanel::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  mSpriteRoot = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mSpriteRoot->mDrawSpec.mBlendMode = 0;
}

void TSHButtonsPanel::Draw()
{
  if (!mSpriteRoot) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  // The 2d pass is closed below only if it was opened here; a pass that the caller already had
  // open stays open for the caller.
  const bool opened = !renderer->In2d() && renderer->Begin2d();
  mSpriteRoot->Draw(kIdentity, -1);
  if (opened) renderer->End2d();
}

void TSHButtonsPanel::ClearParams()
{
  msCost = "";
  msDescription = "";
  msUpgImage = "";
  msUpgradeId = TSHUpgrades::kUpgNone;
}

void TSHButtonsPanel::Publish(const TSHShopButton& button)
{
  msDescription = button.mDescription;
  msLastSelectedDescription = button.mDescription;
  msCost = button.CostMarkup();
  msUpgImage = button.mIconName;
  // A disabled offer shows what it is but cannot be the one bought.
  if (!button.IsDisabled()) msUpgradeId = button.mId;
}

bool TSHButtonsPanel::OnMouseMove(const TPoint& point)
{
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AddMouseListener(this);
  // Publish leaves msUpgradeId alone for a disabled button, so without this reset the id of the
  // button hovered before would stay beside the new texts.
  ClearParams();
  for (TSHShopButton* button : mButtons)
    if (button->HitTest(point, kIdentity)) Publish(*button);
  // A press under way names its button, whatever lies over it.
  for (TSHShopButton* button : mButtons)
    if (button->mPressed) Publish(*button);
  return true;
}

bool TSHButtonsPanel::OnMouseLeave()
{
  for (TSHShopButton* button : mButtons) button->HitTest(kNowhere, kIdentity);
  // Only the description goes here; cost, image and id keep their last values until the next move
  // or ClearParams.
  msDescription = "";
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
  return true;
}

bool TSHButtonsPanel::OnMouseDown(const TPoint&)
{
  for (TSHShopButton* button : mButtons) button->MouseDown();
  return true;
}

bool TSHButtonsPanel::OnMouseUp(const TPoint&)
{
  TSHShopButton* clicked = nullptr;
  // The loop runs on after a click is found, because each button must hear of the release. If
  // several report a click, the first in the list wins.
  for (TSHShopButton* button : mButtons)
    if (button->MouseUp() && !clicked) clicked = button;
  if (!clicked) return true;
  // The panel that opens describes the button that was clicked.
  Publish(*clicked);
  TWindowManager* windows = TWindowManager::GetInstance();
  if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(kOpenBuyPanel, -1, 0);
  return true;
}

void TSHButtonsPanel::AddButton(TSHShopButton* button)
{
  if (button) mButtons.push_back(button);
}

void TSHButtonsPanel::RemoveButton(TSHShopButton* button)
{
  // Matches by address and returns right after the erase, which makes the iterator invalid. A
  // button added twice loses only its first entry.
  for (auto it = mButtons.begin(); it != mButtons.end(); ++it)
    if (*it == button)
    {
      mButtons.erase(it);
      return;
    }
}

void TSHButtonsPanel::RemoveAllButtons()
{
  mButtons.clear();
}
