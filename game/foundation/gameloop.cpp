/*
 * Turns platform events into game decisions and then hands them on to the window manager. Run
 * takes one event at a time and gives it to OnEvent, which asks the host for permissions and the
 * top modal's name and answers with script text or a button press. The frame hook called from Run
 * may pump more events through HandleWaitingEvents, which shares mPlatform and mQuit with it. The
 * platform host at the end looks up the game's singletons on each call; where one is missing, it
 * refuses, returns an empty name or does nothing.
 */
#include "foundation/gameloop.h"

#include "core/app/platform.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/settings.h"
#include "foundation/utils.h"
#include "mac/event.h"

const char* const TGameLoop::kQuitText = "DoModal('scripts/quitwindow.lua')";
const char* const TGameLoop::kPauseText = "DoModal( 'scripts/pause.lua' );";
const char* const TGameLoop::kResumeButton = "resume";

TGameFrameHook gGameFrameHook = nullptr;

TGameLoop::TGameLoop(TGameLoopHost* host) : mHost(host), mActive(true), mPlatform(nullptr), mQuit(false) {}

bool TGameLoop::MayOpenPause()
{
  return mHost->PauseAndExitAllowed() && mHost->TopModalName() != TUtils::kPauseWindowName;
}

void TGameLoop::OpenPause()
{
  if (MayOpenPause()) mHost->RunText(kPauseText);
}

bool TGameLoop::OnEvent(TEvent* event)
{
  switch (event->type)
  {
  case TEvent::kEvCloseRequest:
    if (mHost->ExitConfirmAllowed()) mHost->RunInTopModal(kQuitText);
    break;
  case TEvent::kEvQuit:
    return false;
  case TEvent::kEvActivate:
    if (event->param == 1)
    {
      mHost->SetPanelSpritePause(false);
      mActive = true;
    }
    else
    {
      mHost->SetPanelSpritePause(true);
      // Tried here and again after HandleEvent, as mActive is false by then; the name test in
      // MayOpenPause stops the second try once the pause window is on top.
      OpenPause();
      mActive = false;
    }
    break;
  case TEvent::kEvKeyDown:
    // Other keys skip the pause logic but still reach HandleEvent below, as Escape does too.
    if (event->param != TEvent::kEscape) break;
    if (MayOpenPause())
      mHost->RunText(kPauseText);
    else if (mHost->TopModalName() == TUtils::kPauseWindowName)
      mHost->PressInTopModal(kResumeButton);
    break;
  case TEvent::kEvFullscreenToggled:
    mHost->StoreFullScreen();
    break;
  default:
    break;
  }
  mHost->HandleEvent(event);
  // Scripts may grant the permissions while the game is in the background.
  if (!mActive) OpenPause();
  return true;
}

void TGameLoop::Run(TPlatform* platform)
{
  mPlatform = platform;
  TEvent event = {};
  while (!mQuit)
  {
    platform->GetEvent(&event);
    if (!OnEvent(&event)) break;
    // The hook runs after OnEvent has finished with the idle event, and a quit it meets in
    // HandleWaitingEvents ends this loop through mQuit.
    if (event.type == TEvent::kEvIdle && gGameFrameHook) gGameFrameHook(*this);
  }
  mPlatform = nullptr;
}

bool TGameLoop::HandleWaitingEvents()
{
  // mPlatform is set only while Run is working, so a call from outside Run is refused.
  if (!mPlatform || mQuit) return false;
  TEvent event = {};
  // A source that fails to poll gives no idle pass: the bound ends the wait for one.
  int left = 256;
  do
  {
    // Cleared each turn, so a poll that leaves the event unwritten cannot replay the previous one.
    event = TEvent{};
    mPlatform->GetEvent(&event);
    if (!OnEvent(&event))
    {
      mQuit = true;
      return false;
    }
  } while (event.type != TEvent::kEvIdle && --left > 0);
  return true;
}

namespace {

TWindowManager* Windows(TPlatform* platform)
{
  return platform ? platform->GetWindowManager() : nullptr;
}

}  // namespace

bool TPlatformLoopHost::ExitConfirmAllowed()
{
  TUtils* utils = TUtils::GetInstance();
  return utils && utils->mConfirmExitCanShow;
}

bool TPlatformLoopHost::PauseAndExitAllowed()
{
  TUtils* utils = TUtils::GetInstance();
  return utils && utils->PauseAndExitAllowed();
}

str TPlatformLoopHost::TopModalName()
{
  TWindowManager* windows = Windows(mPlatform);
  TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  return top ? top->GetName() : str();
}

void TPlatformLoopHost::RunInTopModal(str text)
{
  if (TWindowManager* windows = Windows(mPlatform)) windows->DoLuaString(windows->GetTopModalWindow(), text);
}

void TPlatformLoopHost::RunText(str text)
{
  TWindowManager* windows = Windows(mPlatform);
  if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(text, -1, 0);
}

bool TPlatformLoopHost::PressInTopModal(str name)
{
  TWindowManager* windows = Windows(mPlatform);
  TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  TWindow* found = top ? top->GetChildWindow(name, -1) : nullptr;
  // The cast gives null for a window that is no button, so a name match alone is not enough.
  TButton* button = found ? found->GetCast<TButton>() : nullptr;
  if (!button) return false;
  button->DoCommand();
  return true;
}

void TPlatformLoopHost::SetPanelSpritePause(bool pause)
{
  if (TUtils* utils = TUtils::GetInstance()) utils->SetPanelSpritePause(pause);
}

void TPlatformLoopHost::StoreFullScreen()
{
  if (TSettings* settings = TSettings::GetInstance()) settings->UpdateFullScreen();
}

void TPlatformLoopHost::HandleEvent(TEvent* event)
{
  if (TWindowManager* windows = Windows(mPlatform)) windows->HandleEvent(event);
}
