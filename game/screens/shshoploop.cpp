/*
 * Runs a shop visit as a small state machine stepped by OnTaskAnimate. While there is no scene,
 * mNextStep decides: LevelStart builds the scene and the list behind a black overlay, or a script
 * command leaves the shop. The overlay fades away, the scene and list are updated, and ToGame,
 * ToMenu or Reset sets the next step and starts the closing fade. When that ends, EndVisit deletes
 * the scene and list, which brings the next step into play. mScene and mList are made and deleted
 * together, so a check of one covers both.
 */
#include "screens/shshoploop.h"

#include "core/app/platform.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/io/xmlnode.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/audiomanager.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "level/shpaneltutorial.h"
#include "mac/debug.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/storage.h"
#include "screens/shbuttonspanel.h"
#include "screens/shlevel.h"
#include "screens/shshopconfig.h"
#include "screens/shupgradeslist.h"

const char* const TSHShopLoop::kOverlayTexture = "ui/surfaces/black";
const char* const TSHShopLoop::kToGameText = "SwapToModal('scripts/gv_game_loop.lua')";
const char* const TSHShopLoop::kToLoaderText = "SwapToModal('scripts/loader.lua')";
const char* const TSHShopLoop::kMessageCurve = "config/curves/fx_message_shop.xml";
const char* const TSHShopLoop::kNewUpgradesLabel = "story_new_upgrades";
const char* const TSHShopLoop::kAllBoughtLabel = "all_upgrades_purchased";
const char* const TSHShopLoop::kCheatSound = "audio/sfx/game_interface/cheat.ogg";

namespace {

const char* const kTutorialXml = "config/levels/tutorial.xml";
const unsigned kTutorialLevel = 3;
const TDrawSpec kIdentity(TVec2(0, 0), 1.0f, 1.0f, 0);
const TVec2 kMessageAt(400, 250);
const TVec2 kMessageBox(200, 200);
const TVec2 kScreenCentre(400, 300);
// The overlay's texture is scaled up to cover the screen from its centre.
const float kOverlayScale = 400.0f;
const unsigned kMenuLoadPart = 1;

// Does nothing without a window manager or its script, so callers need no check of their own.
void RunLua(const char* text)
{
  TWindowManager* windows = TWindowManager::GetInstance();
  if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(text, -1, 0);
}

void EmptySpriteRoot()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChildren();
}

// Without TUtils the step is 0, so a running fade stands still.
float ShopTick()
{
  TUtils* utils = TUtils::GetInstance();
  return utils ? utils->mTimers[TUtils::kShopTimer].GetTickTime() : 0.0f;
}

// An element missing on the way gives an empty name, which LevelStart takes as no tutorial.
str ShopTutorialName()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(kTutorialXml) : nullptr;
  TXmlNode* tutorials = root ? root->GetChild("tutorials") : nullptr;
  TXmlNode* levels = tutorials ? tutorials->GetChild("levels") : nullptr;
  return levels ? levels->GetAttribute("shop") : str();
}

}  // namespace

TWindow* TSHShopLoopDynamicCreate()
{
  return new TSHShopLoop;
}

TSHShopLoop::TSHShopLoop()
  : mScene(nullptr), mList(nullptr), mButtonsPanel(nullptr), mTutorialPanel(nullptr), mLeftArrow(nullptr),
    mRightArrow(nullptr), mMenuButton(nullptr), mContinueButton(nullptr), mDescription(nullptr), mCash(nullptr),
    mNextStep(kRebuild), mFadingIn(false), mFadingOut(false), mFadeSpeed(kFadeSpeed), mFadeAlpha(1.0f),
    mBinder(this)
{
  EmptySpriteRoot();
  mBinder("ToMenu", &TSHShopLoop::ToMenu)("ToGame", &TSHShopLoop::ToGame)("RollLeft", &TSHShopLoop::RollLeft)(
    "RollRight", &TSHShopLoop::RollRight)("Upgrade", &TSHShopLoop::Upgrade);
}

TSHShopLoop::~TSHShopLoop()
{
  // Runs in the destructor's body, while the TWindow base is still whole, because it uses the
  // buttons panel. After a finished closing fade both pointers are already null and the deletes do
  // nothing.
  EndVisit();
  TStorage<TGVFlyText, 0>::DestroyAll();
  mBinder.UnbindAll();
  mOverlay.reset();
}

void TSHShopLoop::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  TResourceManager* resources = TResourceManager::GetInstance();
  mOverlay = TSprite::Create(1, resources ? resources->GetTexture(kOverlayTexture) : boost::shared_ptr<TTexture>());
  mOverlay->mDrawSpec.mMatrix.row[2].x = kScreenCentre.x;
  mOverlay->mDrawSpec.mMatrix.row[2].y = kScreenCentre.y;
  mOverlay->mDrawSpec.mMatrix.Scale(kOverlayScale);
  // Opaque from the start, so the screen is black until LevelStart has built the scene and the
  // fade begins.
  mOverlay->mDrawSpec.mAlpha = 1.0f;
  StartWindowAnimation(0, true, true, false);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  // The restaurant number is lowered by one for the music: restaurant 3 passes the eWorld value 2.
  if (TAudioManager* audio = TAudioManager::GetInstance())
    audio->PlayGameMusic(game::eWorld(TGVObjectConfig::CurrentWorld() - 1));
  TMetrics::SwitchToUpgradeScreen();
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && resources) platform->SetCursor(resources->GetCursor(TResourceManager::kCursorArrow), TPoint{1, 1}, false);
}

template <class T>
T* TSHShopLoop::Child(const char* name, const char* kind)
{
  TWindow* w = GetChildWindow(name, -1);
  // A window of another type counts as missing. The null stays in the member, so each later use
  // has to allow for it.
  T* child = w ? w->GetCast<T>() : nullptr;
  if (!child) WriteDbg("Shop: the shop script makes no %s \"%s\"; the shop goes without it", kind, name);
  return child;
}

void TSHShopLoop::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  mButtonsPanel = Child<TSHButtonsPanel>("shbuttonspanel", "buttons panel");
  mTutorialPanel = Child<TSHPanelTutorial>("gvpaneltutorialsh", "tutorial panel");
  mLeftArrow = Child<TButton>("left_arrow", "button");
  mRightArrow = Child<TButton>("right_arrow", "button");
  mMenuButton = Child<TButton>("tomainmenu", "button");
  mContinueButton = Child<TButton>("continue", "button");
  mDescription = Child<TText>("description", "text");
  mCash = Child<TText>("cash", "text");
}

void TSHShopLoop::Enable(TWindow* window, bool enable)
{
  if (!window) return;
  const unsigned flags = window->GetFlags();
  // Only the kEnabled bit changes; the other flags are written back as they were read.
  window->SetFlags(enable ? flags | unsigned(kEnabled) : flags & ~unsigned(kEnabled));
}

void TSHShopLoop::LevelStart()
{
  mNextStep = kRebuild;
  // Emptied before the scene is made, because the shop rooms add their sprites to this root in
  // their constructors.
  EmptySpriteRoot();
  mScene = new TSHLevel;
  mList = new TSHUpgradesList(mButtonsPanel);
  UpdateArrows();
  TUserData* user = TUserData::GetInstance();
  const str tutorial = ShopTutorialName();
  // Stays -1 unless there is a tutorial name, the game is in story mode and the current level is
  // 3.
  if (user) user->mTutorialState = -1;
  if (user && tutorial.length() > 0 && user->GetCurrGameMode() == TUserData::kStory &&
      user->mCurrLevel == kTutorialLevel)
  {
    user->mTutorialState = 0;
    if (mTutorialPanel)
    {
      mTutorialPanel->SetupShopTutorial(tutorial, mList);
      mTutorialPanel->SetSpriteHolder();
    }
    // Both ways out are shut for the tutorial. OnTaskAnimate opens them once the panel is no
    // longer shown, or right after the fade if there is no panel.
    Enable(mMenuButton, false);
    Enable(mContinueButton, false);
  }
  mFadeAlpha = 1.0f;
  mFadingIn = true;
  mFadingOut = false;
}

void TSHShopLoop::EndVisit()
{
  delete mScene;
  // The null is the signal for OnTaskAnimate to act on mNextStep.
  mScene = nullptr;
  delete mList;
  mList = nullptr;
  if (mButtonsPanel) mButtonsPanel->RemoveAllButtons();
}

void TSHShopLoop::Message(const char* label)
{
  // No pointer is kept here: OnTaskAnimate updates and removes the texts through TStorage, and the
  // destructor destroys those that are left.
  new TGVFlyText(kMessageLayer, TSHShopConfig::Text(label), kMessageAt, kMessageCurve, kMessageBox);
}

bool TSHShopLoop::OnTaskAnimate()
{
  // Comes first because ShopTick reads the shop timer's tick.
  if (TUtils* utils = TUtils::GetInstance()) utils->UpdateTimers();
  const float dt = ShopTick();
  TStorage<TGVFlyText, 0>::ForEach(&TGVFlyText::Update);
  TStorage<TGVFlyText, 0>::Remove();
  // The three branches exclude one another, so the scene and list are not updated during either
  // fade.
  if (mFadingIn)
  {
    if (Showing(dt))
    {
      mFadingIn = false;
      if (mList && mList->mHasNewButtons) Message(kNewUpgradesLabel);
      if (mList && mList->mButtons.empty()) Message(kAllBoughtLabel);
    }
  }
  else if (mFadingOut)
  {
    if (Hiding(dt))
    {
      mFadingOut = false;
      EndVisit();
      EmptySpriteRoot();
    }
  }
  else if (mScene)
  {
    mScene->Update(dt);
    mList->Update(dt);
    if (mDescription) mDescription->SetText(TSHButtonsPanel::msDescription);
    if (mCash) mCash->SetText(str::getFormatted("Cash: %lld", static_cast<long long>(mList->mCash)));
    UpdateArrows();
    if (!mTutorialPanel || !mTutorialPanel->IsShown())
    {
      Enable(mMenuButton, true);
      Enable(mContinueButton, true);
    }
  }
  TWindowManager* windows = TWindowManager::GetInstance();
  // Deliberately not part of the chain above: when the closing fade ends, EndVisit has just
  // cleared mScene, and the next step is taken in the same call.
  if (!mScene)
  {
    switch (mNextStep)
    {
    case kNextLevel:
      RunLua(kToGameText);
      break;
    case kMainMenu:
      if (TUtils* utils = TUtils::GetInstance()) utils->SetLoadPart(kMenuLoadPart);
      RunLua(kToLoaderText);
      break;
    // kRebuild lands here, on the first call after construction as well as after Reset.
    default:
      LevelStart();
      break;
    }
  }
  if (windows) windows->InvalidateScreen();
  return true;
}

bool TSHShopLoop::Showing(float dt)
{
  // With dt 0.1 and speed 2, an alpha of 0.5 goes to 0.3. From 0.1 it would reach -0.1, so it is
  // held at 0 and the fade is done.
  mFadeAlpha -= dt * mFadeSpeed;
  const bool done = mFadeAlpha <= 0.0f;
  if (done) mFadeAlpha = 0.0f;
  if (mOverlay) mOverlay->mDrawSpec.mAlpha = mFadeAlpha;
  return done;
}

bool TSHShopLoop::Hiding(float dt)
{
  // The reverse of Showing: with the same step, 0.9 would pass 1, so it is held at 1 and the fade
  // is done.
  mFadeAlpha += dt * mFadeSpeed;
  const bool done = mFadeAlpha >= 1.0f;
  if (done) mFadeAlpha = 1.0f;
  if (mOverlay) mOverlay->mDrawSpec.mAlpha = mFadeAlpha;
  return done;
}

void TSHShopLoop::UpdateArrows()
{
  // Needs strictly more buttons than fit: with room for 6, the arrows are off at 6 buttons and on
  // at 7.
  const bool roll = mList && int(mList->mButtons.size()) > mList->mMaxButtonsInList;
  Enable(mLeftArrow, roll);
  Enable(mRightArrow, roll);
}

void TSHShopLoop::Reset()
{
  if (TUserData* user = TUserData::GetInstance()) user->SetCurrLevelNum(user->mCurrLevel);
  // Sends the visit back to LevelStart after the fade instead of leaving the shop.
  mNextStep = kRebuild;
  mFadeAlpha = 0.0f;
  mFadingIn = false;
  mFadingOut = true;
}

void TSHShopLoop::ToGame()
{
  // A second call while fading out would commit and count the visit twice.
  if (mFadingOut || !mList) return;
  mNextStep = kNextLevel;
  // Committed now, while the list exists; EndVisit deletes it when the fade ends.
  mList->SaveChanges();
  mFadeAlpha = 0.0f;
  mFadingIn = false;
  mFadingOut = true;
  Enable(mContinueButton, false);
}

void TSHShopLoop::ToMenu()
{
  // The first exit wins: once ToGame has started the fade, this call cannot replace its next step.
  if (mFadingOut) return;
  mNextStep = kMainMenu;
  mFadeAlpha = 0.0f;
  mFadingIn = false;
  mFadingOut = true;
  if (TUserData* user = TUserData::GetInstance())
  {
    // Saves the user data as it stands; unlike ToGame, this path does not call the list's
    // SaveChanges.
    user->Save();
    user->SaveEndless();
  }
}

void TSHShopLoop::RollLeft()
{
  if (mList) mList->RollLeft();
}

void TSHShopLoop::RollRight()
{
  if (mList) mList->RollRight();
}

void TSHShopLoop::Upgrade()
{
  if (mList) mList->Upgrade();
}

bool TSHShopLoop::OnKeyDown(char key, unsigned)
{
  // Other keys, and R without cheat mode, do nothing here, yet the result is true for every key.
  if (!TPlatform::IsEnabled(TPlatform::kCheatMode) || key != 'R') return true;
  if (TResourceManager* resources = TResourceManager::GetInstance()) resources->ResetXmls();
  if (mScene)
  {
    Reset();
    TGVSound::Play(kCheatSound);
  }
  return true;
}

void TSHShopLoop::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!renderer || !holder) return;
  // Remembers whether this call began the 2D block, so that End2d does not close one that was
  // already open.
  const bool opened = !renderer->In2d() && renderer->Begin2d();
  holder->Draw();
  if (opened) renderer->End2d();
}

void TSHShopLoop::PostDraw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  // The overlay is not a child of the sprite root, so emptying the root leaves it in place; it is
  // skipped once fully transparent.
  if (!renderer || !mOverlay || !(mOverlay->mDrawSpec.mAlpha > 0.0f)) return;
  const bool opened = !renderer->In2d() && renderer->Begin2d();
  mOverlay->Draw(kIdentity, -1);
  if (opened) renderer->End2d();
}
