/*
 * Runs a level from fade-in to fade-out and then decides what follows. Each animation tick does
 * one thing: fade in, fade out, or update the level and look for its end. The script calls of the
 * end panels only store a next step and start the fade-out; once the screen is black the level is
 * deleted and that step is carried out, either by starting a level in this window or by swapping
 * to another screen. A new window has no level, so its first tick takes the same path and starts
 * one. The player's record carries the progress between levels.
 */
#include "level/gvgameloop.h"

#include <cctype>
#include <utility>

#include "core/app/platform.h"
#include "core/base/mat.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "core/ui/image.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/audiomanager.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "foundation/world.h"
#include "level/gvepanelupgrade.h"
#include "level/gvlevel.h"
#include "level/gvpanelstars.h"
#include "level/gvpanelstatus.h"
#include "level/gvpaneltutorial.h"
#include "level/gvroomcontract.h"
#include "level/gvscoresys.h"
#include "level/gvsound.h"
#include "level/tutorial.h"
#include "mac/debug.h"

const char* const TGVGameLoop::kBlackoutTexture = "ui/surfaces/black";
const char* const TGVGameLoop::kStatusChild = "gvpanelstatus";
const char* const TGVGameLoop::kStarsChild = "gvpanelstars";
const char* const TGVGameLoop::kTutorialChild = "gvpaneltutorial";
const char* const TGVGameLoop::kPauseChild = "pause";
const char* const TGVGameLoop::kUnderPauseChild = "underpause";
const char* const TGVGameLoop::kStingExpert = "audio/music/stings/level_expert.ogg";
const char* const TGVGameLoop::kStingGoal = "audio/music/stings/level_goal.ogg";
const char* const TGVGameLoop::kStingBad = "audio/music/stings/level_bad.ogg";
const char* const TGVGameLoop::kCheatSound = "audio/sfx/game_interface/cheat.ogg";

namespace {

const char* const kShopScript = "scripts/sh_shop_loop.lua";
const char* const kStartPanel = "DoModal('scripts/gv_panel_start.lua')";
const char* const kEndlessStartPanel = "DoModal('scripts/gve_panel_start.lua')";
const char* const kWinPanel = "DoModal('scripts/gv_panel_win.lua')";
const char* const kFailPanel = "DoModal('scripts/gv_panel_fail.lua')";
const char* const kEndlessFinishPanel = "DoModal('scripts/gve_panel_finish.lua')";
// The black texture is 2 x 2 pixels: centred and scaled by 400 it covers 800 x 600.
const float kBlackoutScale = 400.0f;
const int kCheatScore = 1000000;
const int kCheatLives = 5;

// A missing user counts as not story, so callers that pass null take the endless branch.
bool IsStory(const TUserData* user)
{
  return user && user->mGameMode == TUserData::kStory;
}

void SetEnabled(TWindow* w, bool enabled)
{
  if (!w) return;
  unsigned flags = w->GetFlags();
  w->SetFlags(enabled ? flags | TWindow::kEnabled : flags & ~unsigned(TWindow::kEnabled));
}

// The record the cheat keys change: the endless record in an endless game.
TLevelData& PlayRecord(TUserData* user)
{
  return user->GetPlayData();
}

// The level score is set even when that lowers it, while the high score can only rise: with a high
// score of 800, a call with 500 leaves 500 and 800.
void RaiseScore(TLevelData& record, int score)
{
  record.levelscore = score;
  if (record.levelhighscore < score) record.levelhighscore = score;
}

// The level window whose scoring is the current one; a newer window's Create replaced any
// older one's.
const TGVGameLoop* gScoreOwner = nullptr;

}  // namespace

TWindow* TGVGameLoopDynamicCreate()
{
  return new TGVGameLoop;
}

TGVGameLoop::TGVGameLoop()
  : mLevel(nullptr),
    mPanelStatus(nullptr),
    mPanelStars(nullptr),
    mPanelTutorial(nullptr),
    mNextStep(kNextLevel),
    mFadingIn(false),
    mFadingOut(false),
    mStartPanelOpened(false),
    mExitLogged(false),
    mFadeSpeed(kFadeSpeed),
    mFade(1.0f),
    mPauseButton(nullptr),
    mUnderPause(nullptr),
    mBinder(this)
{
  // Sprites left in the shared holder are cleared before this window adds its own.
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChildren();
  TGVScoreSys::Create();
  gScoreOwner = this;
  mBinder("NextLevel", &TGVGameLoop::NextLevel)("ResetLevel", &TGVGameLoop::ResetLevel)(
    "ToMainMenu", &TGVGameLoop::ToMainMenu)("ToHighscore", &TGVGameLoop::ToHighscore)(
    "EndlessUpgrade", &TGVGameLoop::EndlessUpgrade);
}

TGVGameLoop::~TGVGameLoop()
{
  // The hint window borrows the level: its run ends while the level still stands.
  if (mPanelTutorial) mPanelTutorial->Hide();
  // The level goes before the scoring, and the script names are unbound so that no script can call
  // into a destroyed window.
  DeleteLevel();
  mBinder.UnbindAll();
  // A window that replaced this one made the scoring that now stands; it is not ours.
  if (gScoreOwner == this)
  {
    TGVScoreSys::Delete();
    gScoreOwner = nullptr;
  }
  mBlackout.reset();
}

void TGVGameLoop::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  TResourceManager* resources = TResourceManager::GetInstance();
  mBlackout = TSprite::Create(kBlackoutLayer, resources ? resources->GetTexture(kBlackoutTexture)
                                                        : boost::shared_ptr<TTexture>());
  TMat3 scale;
  scale.Scale(kBlackoutScale);
  mBlackout->mDrawSpec.mMatrix.row[0] = scale.row[0];
  mBlackout->mDrawSpec.mMatrix.row[1] = scale.row[1];
  mBlackout->mDrawSpec.mMatrix.row[2].x = 400.0f;
  mBlackout->mDrawSpec.mMatrix.row[2].y = 300.0f;
  // Opaque from the start, matching the initial mFade of 1, so the screen stays black until the
  // first fade-in step.
  mBlackout->mDrawSpec.mAlpha = 1.0f;

  StartWindowAnimation(0, true, true, false);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  TUserData* user = TUserData::GetInstance();
  if (TAudioManager* audio = TAudioManager::GetInstance())
    audio->PlayGameMusic(game::eWorld(user ? int(user->mWorld) - 1 : 0));
}

void TGVGameLoop::PostChildrenInit(TWindowStyle& style)
{
  TWindow* status = GetChildWindow(kStatusChild, -1);
  TWindow* stars = GetChildWindow(kStarsChild, -1);
  TWindow* tutorial = GetChildWindow(kTutorialChild, -1);
  mPanelStatus = status ? status->GetCast<TGVPanelStatus>() : nullptr;
  mPanelStars = stars ? stars->GetCast<TGVPanelStars>() : nullptr;
  mPanelTutorial = tutorial ? tutorial->GetCast<TGVPanelTutorial>() : nullptr;
  TWindow::PostChildrenInit(style);
  TWindow* under = GetChildWindow(kUnderPauseChild, -1);
  mUnderPause = under ? under->GetCast<TImage>() : nullptr;
  mPauseButton = GetChildWindow(kPauseChild, -1);
  if (!mPanelStatus || !mPanelTutorial || !mPauseButton)
    WriteDbg("The level window misses a child of its script: status %d, hint window %d, pause %d",
             mPanelStatus != nullptr, mPanelTutorial != nullptr, mPauseButton != nullptr);
  // The button stays off through the fade-in; OnTaskAnimate turns it on once the level runs.
  SetPauseButtonEnabled(false);
}

void TGVGameLoop::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!renderer || !holder) return;
  // Opens the 2d mode only when nobody has, and closes only what it opened, so a caller already in
  // 2d keeps its state.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  holder->Draw();
  if (opened) renderer->End2d();
}

void TGVGameLoop::PostDraw()
{
  if (!mBlackout || !(mFade > 0.0f)) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  bool opened = !renderer->In2d() && renderer->Begin2d();
  mBlackout->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (opened) renderer->End2d();
}

// The level advances by the game timer, while the fades read the panel timer. The branches exclude
// each other, so the level is not updated during a fade. UpdateTimers comes first because both
// timers are read later in this tick.
bool TGVGameLoop::OnTaskAnimate()
{
  TUtils* utils = TUtils::GetInstance();
  float dt = 0.0f;
  if (utils)
  {
    utils->UpdateTimers();
    dt = utils->mTimers[TUtils::kGameTimer].GetTickTime();
  }
  if (mFadingIn)
  {
    if (Showing())
    {
      mFadingIn = false;
      RunLua(IsStory(TUserData::GetInstance()) ? kStartPanel : kEndlessStartPanel);
      mStartPanelOpened = true;
    }
  }
  else if (mFadingOut)
  {
    if (Hiding())
    {
      mFadingOut = false;
      DeleteLevel();
      if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChildren();
    }
  }
  else if (mLevel)
  {
    // The flag limits this to once per start. Without it, the button that OnMouseDown disables
    // would come back on the next tick, while the mouse is still held.
    if (!IsPauseButtonEnabled() && mStartPanelOpened)
    {
      SetPauseButtonEnabled(true);
      mStartPanelOpened = false;
    }
    // A hint still to be read keeps the level going; a last hint does not hold its end.
    if (mLevel->Finished() && !(mPanelTutorial && mPanelTutorial->HoldsLevelEnd()))
      EndOfLevel();
    else
      mLevel->Update(dt);
  }
  // Fetched into a local before the step, so the lines after it need no member of this window.
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!mLevel)
  {
    // The step may replace this window: nothing of it is touched afterwards.
    ActOnNextStep();
    if (manager) manager->InvalidateScreen();
    return true;
  }
  if (manager) manager->InvalidateScreen();
  return true;
}

void TGVGameLoop::EndOfLevel()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  if (!IsStory(user))
  {
    LogExit(TMetrics::kLevelWon);
    TGVSound::Play(kStingExpert);
    RunLua(kEndlessFinishPanel);
    // Both indices are the record's values less one: world 1 in mode 1 uses mEndlessBest[0][0].
    // The range check guards the array against a world or mode outside the table.
    int world = int(user->mWorld) - 1;
    int difficulty = user->mGameMode - 1;
    if (world >= 0 && world < TUserData::kWorldCount && difficulty >= 0 && difficulty < TUserData::kDifficultyCount)
    {
      int score = int(user->GetLevelScore());
      if (score > user->mEndlessBest[world][difficulty]) user->mEndlessBest[world][difficulty] = score;
    }
    user->SaveEndless();
    return;
  }
  if (user->GoalCollect())
  {
    // Only a reached goal stores the level's data; a failed level leaves the stored data as it
    // was.
    user->UpdateLevelData(false);
    TGVSound::Play(user->ExpertCollect() ? kStingExpert : kStingGoal);
    LogExit(TMetrics::kLevelWon);
    RunLua(kWinPanel);
  }
  else
  {
    LogExit(TMetrics::kLevelFailed);
    TGVSound::Play(kStingBad);
    RunLua(kFailPanel);
  }
}

// The last level of the game is tested first, so it leads to comic 6 whatever its world. Otherwise
// the last level of a world leads to the comic of the next world: world 3 gives kNextComic4. Level
// 1 goes straight on to the next level, and the remaining levels lead to the shop.
int TGVGameLoop::NextStepAfter(unsigned level, unsigned levelInWorld, unsigned world)
{
  if (level == TUserData::kLevelCount) return kNextComic6;
  if (levelInWorld == TUserData::kLevelsPerWorld)
  {
    switch (world)
    {
      case 2: return kNextComic3;
      case 3: return kNextComic4;
      case 4: return kNextComic5;
      default: return kNextComic2;
    }
  }
  if (level == 1) return kNextLevel;
  return kNextShop;
}

const char* TGVGameLoop::StepScript(int step)
{
  switch (step)
  {
    case kNextShop: return "SwapToModal('scripts/sh_shop_loop.lua')";
    case kNextComic2: return "SwapToModal('scripts/comic_2_1.lua')";
    case kNextComic3: return "SwapToModal('scripts/comic_3_1.lua')";
    case kNextComic4: return "SwapToModal('scripts/comic_4_1.lua')";
    case kNextComic5: return "SwapToModal('scripts/comic_5_1.lua')";
    case kNextComic6: return "SwapToModal('scripts/comic_6_1.lua')";
    // Both steps swap to the same loader; the load part set in ActOnNextStep tells them apart.
    case kNextMainMenu:
    case kNextHiscores: return "SwapToModal('scripts/loader.lua')";
    default: return "";
  }
}

void TGVGameLoop::ActOnNextStep()
{
  TUserData* user = TUserData::GetInstance();
  TUtils* utils = TUtils::GetInstance();
  // Copied to a local because the script run below may replace this window, and the step is still
  // needed after it.
  int step = mNextStep;
  switch (step)
  {
    case kNextShop:
      // Without the shop's screen the story goes on with the next level.
      if (!TFile::Exists(kShopScript) && !TFile::Exists(str("assets/") + kShopScript))
      {
        WriteDbg("The level window finds no %s; the next level starts", kShopScript);
        LevelStart();
        return;
      }
      break;
    case kNextComic2:
    case kNextComic3:
    case kNextComic4:
    case kNextComic5:
      break;
    case kNextComic6:
      // After the last level the current level goes back to 1.
      if (user) user->SetCurrLevelNum(1);
      break;
    case kNextMainMenu:
      if (utils) utils->SetLoadPart(TUtils::kLoadMainMenu);
      break;
    case kNextHiscores:
      if (utils) utils->SetLoadPart(TUtils::kLoadHiscores);
      break;
    default: LevelStart(); return;
  }
  RunLua(StepScript(step));
  // The test relies on the comic steps being consecutive values, from kNextComic2 to kNextComic6.
  if (step >= kNextComic2 && step <= kNextComic6) TMetrics::SwitchToComics();
}

void TGVGameLoop::NextLevel()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  const unsigned level = user->mCurrLevel;
  // Chosen before the current number moves on, since the rule needs the level just finished: after
  // level 1 it gives kNextLevel, and level 2 starts without the shop.
  mNextStep = NextStepAfter(level, user->mLevelInWorld, user->mWorld);
  user->SetHighLevelNum(level + 1, false);
  user->SetCurrLevelNum(user->mCurrLevel + 1);
  // The finished level was stored when it ended; storing now would write the freshly
  // loaded next level's zeroed counters over its history, so only the position is saved.
  user->Save();
  ResetLevel(false);
  TMetrics::SetLatestLevelStory(int(IsStory(user) ? user->mHighLevel : user->mCurrLevel));
}

// Starts the fade-out; the level itself lives until the screen is black. mNextStep is not touched,
// so callers set it beforehand, and a plain restart finds the kNextLevel that LevelStart put
// there.
void TGVGameLoop::ResetLevel(bool restart)
{
  TUserData* user = TUserData::GetInstance();
  if (restart)
  {
    LogExit(TMetrics::kLevelRestarted);
    if (user) user->SetCurrLevelNum(user->mCurrLevel);
  }
  mFade = 0.0f;
  // OnTaskAnimate tests the fade-in first, so an unfinished one has to be cancelled or it would
  // run ahead of the fade-out.
  mFadingIn = false;
  mFadingOut = true;
  if (user && !IsStory(user))
  {
    user->mGoal = 0;
    // A kept upgrade offer belongs to the run now ending, so the next one draws afresh.
    TGVEPanelUpgrade::mShuffleNeed = true;
  }
  HideWindows();
}

void TGVGameLoop::ToMainMenu()
{
  // Has an effect only if no exit was logged before: leaving from the finish panel keeps the
  // reason logged at the level's end.
  LogExit(TMetrics::kLeftToMainMenu);
  mNextStep = kNextMainMenu;
  mFade = 0.0f;
  mFadingIn = false;
  mFadingOut = true;
  if (TUserData* user = TUserData::GetInstance()) user->Load();
  HideWindows();
}

void TGVGameLoop::ToHighscore()
{
  // Set before ResetLevel, which leaves it alone and only starts the fade.
  mNextStep = kNextHiscores;
  ResetLevel(false);
  if (TUserData* user = TUserData::GetInstance())
  {
    user->Save();
    user->SaveEndless();
  }
}

void TGVGameLoop::PrevLevel()
{
  mNextStep = kNextLevel;
  if (TUserData* user = TUserData::GetInstance()) user->SetCurrLevelNum(user->mCurrLevel - 1);
  ResetLevel(false);
}

void TGVGameLoop::EndlessUpgrade(int id)
{
  if (mLevel) mLevel->EndlessUpgrade(id);
}

// Builds the next level behind the black screen. The order matters: the level must exist before
// the hint window is set up with it, and the step and the exit log are reset first so that this
// level ends on its own terms.
void TGVGameLoop::LevelStart()
{
  mNextStep = kNextLevel;
  mExitLogged = false;
  // The level's own time stands still until the start panel leaves and its script calls
  // SetGamePause(false).
  if (TUtils* utils = TUtils::GetInstance()) utils->SetGamePause(true);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChildren();
  if (TGVScoreSys* score = TGVScoreSys::GetInstance()) score->Init();
  TUserData* user = TUserData::GetInstance();
  if (!user)
  {
    WriteDbg("The level window has no player record; no level starts");
    return;
  }
  mLevel = new TGVLevel;

  str name;
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* file = resources ? resources->GetXml(TTutorial::kTutorialXml) : nullptr;
  TXmlNode* levels = TConfigReader::OptionalChild(TConfigReader::OptionalChild(file, "tutorials"), "levels");
  // The attribute is named after the level number, such as "level3" for level 3; it gives the name
  // of that level's hint run.
  if (levels) name = levels->GetAttribute(str::getFormatted("level%u", user->mCurrLevel).c_str());

  const unsigned current = user->mCurrLevel;
  // A super flame hint replaces the level's own hints and is shown once. The level must be at
  // least 2 because the entry before it is read as well, and the upper bound keeps the index
  // within the levels.
  if (user->mLevelInWorld > 1 && user->mFlamesTutorialShown != 1 && current >= 2 && current <= TUserData::kLevelCount)
  {
    const TLevelData& cur = user->mLevels[current];
    const TLevelData& prev = user->mLevels[current - 1];
    const bool left = cur.upgflamesleft != prev.upgflamesleft;
    const bool right = cur.upgflamesright != prev.upgflamesright;
    // A one-sided hint needs the other side without its flame. If left goes from 0 to 1 while
    // right was already 1, no flame hint is chosen; if both go from 0 to 1, the two one-sided
    // tests fail and the last one picks "super_flame_both".
    if (left && cur.upgflamesright != 1)
    {
      name = "super_flame_left";
      user->mFlamesTutorialShown = 1;
    }
    if (right && cur.upgflamesleft != 1)
    {
      name = "super_flame_right";
      user->mFlamesTutorialShown = 1;
    }
    if (left && right)
    {
      name = "super_flame_both";
      user->mFlamesTutorialShown = 1;
    }
  }

  TLevelData& record = user->GetPlayData();
  record.customerstotal = 0;
  record.customerslostontable = 0;
  record.customerslostonqueue = 0;
  // -1 stands while no hints run; 0 is set just before a hint run is set up.
  user->mTutorialState = -1;
  if (name.length() > 0 && IsStory(user) && mPanelTutorial)
  {
    user->mTutorialState = 0;
    mPanelTutorial->Setup(name, mLevel);
    mPanelTutorial->SetSpriteHolder();
  }
  Show();
}

// Starts the fade-in from full black. The stars panel appears only outside the story.
void TGVGameLoop::Show()
{
  mFade = 1.0f;
  mFadingIn = true;
  mFadingOut = false;
  if (mPanelStatus) mPanelStatus->Show();
  if (mPanelStars && !IsStory(TUserData::GetInstance())) mPanelStars->Show();
  SetPauseButtonEnabled(false);
}

void TGVGameLoop::SetPauseButtonEnabled(bool enabled)
{
  SetEnabled(mPauseButton, enabled);
  // The image under the button is the reverse of it: opaque while the button is disabled,
  // invisible while it is enabled.
  if (mUnderPause) mUnderPause->SetAlpha(enabled ? 0.0f : 1.0f);
}

bool TGVGameLoop::IsPauseButtonEnabled() const
{
  return mPauseButton && (mPauseButton->GetFlags() & TWindow::kEnabled) != 0;
}

// Lowers the blackout by tick time times speed and reports true when it reaches 0. With a speed of
// 2 and a tick of 0.1, 1.0 becomes 0.8. The clamp keeps a long tick from leaving a negative alpha.
bool TGVGameLoop::Showing()
{
  TUtils* utils = TUtils::GetInstance();
  float dt = utils ? utils->mTimers[TUtils::kPanelTimer].GetTickTime() : 0.0f;
  bool done = false;
  mFade -= dt * mFadeSpeed;
  if (mFade <= 0.0f)
  {
    mFade = 0.0f;
    done = true;
  }
  if (mBlackout) mBlackout->mDrawSpec.mAlpha = mFade;
  return done;
}

// The reverse of Showing: it climbs to 1 and reports true there, which is the moment OnTaskAnimate
// deletes the level.
bool TGVGameLoop::Hiding()
{
  TUtils* utils = TUtils::GetInstance();
  float dt = utils ? utils->mTimers[TUtils::kPanelTimer].GetTickTime() : 0.0f;
  bool done = false;
  mFade += dt * mFadeSpeed;
  if (mFade >= 1.0f)
  {
    mFade = 1.0f;
    done = true;
  }
  if (mBlackout) mBlackout->mDrawSpec.mAlpha = mFade;
  return done;
}

bool TGVGameLoop::OnMouseMove(const TPoint& point)
{
  if (!mLevel) return true;
  return mLevel->OnMouseMove(point);
}

bool TGVGameLoop::OnMouseDown(const TPoint& point)
{
  if (!mLevel) return true;
  // The pause button is off from press to release; OnMouseUp turns it on again.
  SetPauseButtonEnabled(false);
  if (mPanelTutorial) mPanelTutorial->OnTaskAnimate();
  // The hint's step may have ended the run; the level itself stays until the fade-out.
  return mLevel ? mLevel->OnMouseDown(point) : true;
}

bool TGVGameLoop::OnMouseUp(const TPoint& point)
{
  if (!mLevel) return true;
  // During the fade-in the button has to stay off, so a release then does not enable it.
  if (!mFadingIn) SetPauseButtonEnabled(true);
  return mLevel->OnMouseUp(point);
}

bool TGVGameLoop::OnKeyDown(char key, unsigned)
{
  if (!TPlatform::IsEnabled(TPlatform::kCheatMode)) return true;
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold.
  Cheat(char(std::toupper(static_cast<unsigned char>(key))));
  return true;
}

void TGVGameLoop::Cheat(char key)
{
  TUserData* user = TUserData::GetInstance();
  if (key == 'R')
  {
    // The reload stands before the level check, so 'R' refreshes the data even with no level
    // running.
    if (TResourceManager* resources = TResourceManager::GetInstance())
    {
      resources->ResetXmls();
      resources->ResetBSets();
    }
    if (user) user->ResolveNodes();
  }
  if (!mLevel || !user) return;
  const bool story = IsStory(user);
  TLevelData& record = PlayRecord(user);
  switch (key)
  {
    // In the story this is a logged restart; in an endless game it only fades out, and the next
    // level starts after that.
    case 'R': ResetLevel(story); break;
    case 'N':
      // Stored here because NextLevel saves only the position and relies on the level's data
      // having been stored already.
      user->UpdateLevelData(false);
      NextLevel();
      break;
    case 'M':
      // The score is raised to the expert mark before storing, so the stored level carries it.
      RaiseScore(record, int(user->mExpert));
      user->UpdateLevelData(false);
      NextLevel();
      break;
    case 'X': RaiseScore(record, kCheatScore); break;
    case 'B': PrevLevel(); break;
    case 'T': user->mTimeLeft = 0.0f; break;
    case 'G': RaiseScore(record, int(user->mGoal)); break;
    case 'E': RaiseScore(record, int(user->mExpert)); break;
    case 'S': record.customerscanlose = kCheatLives; break;
    case '1': mLevel->ChangeCustomersMood(-1); break;
    case '2': mLevel->ChangeCustomersMood(1); break;
    case 'A':
      if (user->mWorld == 5)
        if (TGVRoomContract* contract = TGVRoomContract::GetInstance())
        {
          contract->CrowdExpertApplause();
          contract->CrowdAddHat(7);
          contract->CrowdGoalSound();
        }
      // Returns rather than breaks, so the cheat sound does not play over the crowd.
      return;
    default: return;
  }
  TGVSound::Play(kCheatSound);
}

void TGVGameLoop::DeleteLevel()
{
  delete mLevel;
  // Cleared because the tick and the mouse handlers use a null mLevel as the sign that no level
  // runs.
  mLevel = nullptr;
}

void TGVGameLoop::HideWindows()
{
  if (mPanelStatus) mPanelStatus->Hide();
  if (mPanelStars) mPanelStars->Hide();
  if (mPanelTutorial) mPanelTutorial->Hide();
}

// The first reason wins until LevelStart clears the flag: after kLevelWon, a later kLeftToMainMenu
// for the same level is dropped.
void TGVGameLoop::LogExit(TMetrics::eExitReason reason)
{
  if (mExitLogged) return;
  mExitLogged = true;
  TMetrics::ExitStoryLevel(reason);
}

void TGVGameLoop::RunLua(const char* text)
{
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  // Without a script the text is logged and dropped, and the caller is not told.
  if (!script)
  {
    WriteDbg("The level window has no window script for %s", text);
    return;
  }
  script->DoLuaString(text, -1, 0);
}
