/*
 * Keeps the one TUtils object, hands five of its setters to the scripts, and ties pausing to the
 * metric timers. Pausing the game stops the metrics, and resuming picks the story or the endless
 * clock from the current game mode. Choosing a load part stops them as well, so they stay stopped
 * until SetGamePause(false) starts one again.
 */
#include "foundation/utils.h"

#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "foundation/metrics.h"
#include "foundation/userdata.h"

const char* const TUtils::kPauseWindowName = "panel_pause";
TUtils* TUtils::mInstance = nullptr;

TUtils* TUtils::Create()
{
  Delete();
  mInstance = new TUtils;
  return mInstance;
}

void TUtils::Delete()
{
  // The pointer is cleared before the delete, so GetInstance already answers null while the
  // destructor runs.
  TUtils* old = mInstance;
  mInstance = nullptr;
  delete old;
}

TUtils::TUtils()
  : mPauseMenuCanShow(false), mConfirmExitCanShow(false), mLoadPart(kLoadNothing), mFirstMenu(true), mBinder(this)
{
  mBinder("SetPauseMenuCanShow", &TUtils::SetPauseMenuCanShow)
         ("SetConfirmExitCanShow", &TUtils::SetConfirmExitCanShow)
         ("SetLoadPart", &TUtils::SetLoadPart)
         ("SetGamePause", &TUtils::SetGamePause)
         ("SetPanelSpritePause", &TUtils::SetPanelSpritePause);
}

TUtils::~TUtils()
{
  // The globals stay, as the scripts knew them; calling one now is a script error.
  LPCD::InvalidateBindings(this);
  if (mInstance == this) mInstance = nullptr;
}

void TUtils::UpdateTimers()
{
  for (TTimer& timer : mTimers) timer.Update();
}

void TUtils::SetGamePause(bool pause)
{
  mTimers[kGameTimer].SetPause(pause);
  if (pause)
  {
    TMetrics::StopTimers();
    return;
  }
  // Without a user record the time counts as story time.
  TUserData* user = TUserData::GetInstance();
  if (user && user->GetCurrGameMode() != TUserData::kStory)
    TMetrics::SwitchToEndless();
  else
    TMetrics::SwitchToStory();
}

void TUtils::SetPanelSpritePause(bool pause)
{
  mTimers[kPanelSpriteTimer].SetPause(pause);
}

void TUtils::SetLoadPart(int part)
{
  mLoadPart = part;
  TMetrics::StopTimers();
}

void TUtils::SetPauseMenuCanShow(bool show)
{
  mPauseMenuCanShow = show;
}

void TUtils::SetConfirmExitCanShow(bool show)
{
  mConfirmExitCanShow = show;
}

bool TUtils::MayOpenPauseMenu(str topModalName) const
{
  return PauseAndExitAllowed() && topModalName != kPauseWindowName;
}

bool TUtils::MayOpenPauseMenu() const
{
  // With no window manager or no modal on top, the two permissions alone decide.
  TWindowManager* wm = TWindowManager::GetInstance();
  TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
  return MayOpenPauseMenu(top ? top->GetName() : str());
}
