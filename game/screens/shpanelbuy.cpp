/*
 * Runs the purchase dialog from its entrance to its closing. PostChildrenInit fills the children
 * from the static fields of TSHButtonsPanel and starts the enter curve; each animation pass then
 * advances mRunning and moves the child "panel" along it. Hide switches to the exit curve, and the
 * end of that curve closes the window. mRunning only borrows mEnter or mExit, which this object
 * deletes.
 */
#include "screens/shpanelbuy.h"

#include "core/ui/image.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/shupgrades.h"
#include "foundation/utils.h"
#include "screens/shbuttonspanel.h"

const char* const TSHPanelBuy::kClose = "CloseWindow()";

namespace {

const char* const kFrame = "ui/buttons/shop_frame";
const char* const kDecorationFrame = "ui/buttons/shop_frame_dec";

TBezierFunctionUnion* Curve(TWindowStyle& style, const char* key)
{
  const str path = style.GetString(key, "");
  TResourceManager* resources = TResourceManager::GetInstance();
  // A style without this key gives a null curve, which callers take as "no movement": the panel
  // stays where it was laid out, and Hide closes at once.
  if (path.length() == 0 || !resources) return nullptr;
  return resources->GetBezierUnion(path);
}

boost::shared_ptr<TTexture> Texture(const str& name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

}  // namespace

TWindow* TSHPanelBuyDynamicCreate()
{
  return new TSHPanelBuy;
}

TSHPanelBuy::TSHPanelBuy()
  : mRunning(nullptr), mEnter(nullptr), mExit(nullptr), mClosing(false), mBinder(this)
{
  mBinder("HideBuyPanel", &TSHPanelBuy::Hide);
}

TSHPanelBuy::~TSHPanelBuy()
{
  mBinder.UnbindAll();
  delete mEnter;
  delete mExit;
}

void TSHPanelBuy::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  mEnter = Curve(style, "enter_curve");
  mExit = Curve(style, "exit_curve");
  StartWindowAnimation(0, true, true, false);
}

void TSHPanelBuy::PostChildrenInit(TWindowStyle&)
{
  TWindow* w = GetChildWindow("icon", -1);
  if (TImage* icon = w ? w->GetCast<TImage>() : nullptr) icon->SetTexture(Texture(TSHButtonsPanel::msUpgImage), 1.0f);
  w = GetChildWindow("shop_frame", -1);
  if (TImage* frame = w ? w->GetCast<TImage>() : nullptr)
  {
    const bool decoration = TSHUpgrades::IsDecoration(TSHButtonsPanel::msUpgradeId);
    frame->SetTexture(Texture(decoration ? kDecorationFrame : kFrame), 1.0f);
  }
  w = GetChildWindow("text_desc", -1);
  if (TText* text = w ? w->GetCast<TText>() : nullptr) text->SetText(TSHButtonsPanel::msLastSelectedDescription);
  w = GetChildWindow("text_cost", -1);
  if (TText* text = w ? w->GetCast<TText>() : nullptr) text->SetText(TSHButtonsPanel::msCost);
  Start(mEnter);
}

void TSHPanelBuy::Start(TBezierFunctionUnion* curve)
{
  mRunning = curve;
  if (mRunning) mRunning->Start(false);
}

bool TSHPanelBuy::OnTaskAnimate()
{
  float dt = 0.0f;
  if (TUtils* utils = TUtils::GetInstance())
  {
    // The timers are updated first so that the tick read next belongs to this pass. Without
    // TUtils, dt stays 0.
    utils->UpdateTimers();
    dt = utils->mTimers[TUtils::kPanelTimer].GetTickTime();
  }
  if (mRunning)
  {
    mRunning->Advance(dt);
    if (TWindow* panel = GetChildWindow("panel", -1))
    {
      const TRect& r = panel->GetRect();
      const int x = int(mRunning->getValue("x_coord", 0.0f));
      const int y = int(mRunning->getValue("y_coord", 0.0f));
      // The curve gives the panel's centre, while SetWindowPos takes its corner: a 400 by 300
      // panel centred on (512, 384) goes to (312, 234).
      panel->SetWindowPos(x - (r.right - r.left) / 2, y - (r.bottom - r.top) / 2);
    }
    if (mRunning->IsComplete())
    {
      // Has to be noted before mRunning is cleared. The end of the enter curve just leaves the
      // panel standing; only the end of the exit curve closes it.
      const bool exited = mRunning == mExit;
      mRunning = nullptr;
      if (exited) Close();
    }
  }
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
  return true;
}

void TSHPanelBuy::Hide()
{
  // This only starts the movement; Close follows from OnTaskAnimate once the curve is complete.
  if (mExit)
    Start(mExit);
  else
    Close();
}

void TSHPanelBuy::Close()
{
  // One close per panel: a second HideBuyPanel must not close the shop below it.
  if (mClosing) return;
  // Set before the script runs, so a Close reached again through that call returns at the check
  // above.
  mClosing = true;
  TWindowManager* windows = TWindowManager::GetInstance();
  if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(kClose, -1, 0);
}
