#ifndef GASTROVA_FOUNDATION_GAMELOOP_H
#define GASTROVA_FOUNDATION_GAMELOOP_H

#include "core/base/str.h"

class TGameLoop;
class TPlatform;
struct TEvent;

// Called once a frame, after the frame's idle pass, with the running loop; null in the game.
// Only the campaign test program sets it, to look at the screens and queue its mouse events.
typedef void (*TGameFrameHook)(TGameLoop& loop);
extern TGameFrameHook gGameFrameHook;

// What the main loop acts on besides its own state: the scripts' permissions, the modal
// stack, the script host, the panel-sprite timer, the settings and the window manager.
// The game runs on TPlatformLoopHost; tests give the loop a fake.
class TGameLoopHost
{
public:
  virtual ~TGameLoopHost() {}

  // The exit-confirmation permission the scripts grant.
  virtual bool ExitConfirmAllowed() = 0;
  // Both the pause-menu and the exit-confirmation permission.
  virtual bool PauseAndExitAllowed() = 0;
  // The name of the top modal window; empty without one.
  virtual str TopModalName() = 0;
  // Runs script text with the top modal window as the script's current window.
  virtual void RunInTopModal(str text) = 0;
  // Runs script text with no current window.
  virtual void RunText(str text) = 0;
  // Presses the button of that name anywhere inside the top modal window; false when
  // there is no such button.
  virtual bool PressInTopModal(str name) = 0;
  virtual void SetPanelSpritePause(bool pause) = 0;
  // Stores the display mode the platform switched to on its own.
  virtual void StoreFullScreen() = 0;
  virtual void HandleEvent(TEvent* event) = 0;
};

// The decisions of the game's main loop, one event at a time: the quit dialog on a close
// request, the pause window on deactivation and Escape (and again after every event while
// the game stays in the background), Escape inside the pause window as its resume button,
// the panel-sprite timer following activation, and the display mode the platform changed.
// Every event but the quit event then goes to the window manager. Main thread only.
class TGameLoop
{
public:
  static const char* const kQuitText;
  static const char* const kPauseText;
  static const char* const kResumeButton;

  // The host must outlive the loop.
  explicit TGameLoop(TGameLoopHost* host);

  // False for the quit event, which ends the loop and reaches nobody.
  bool OnEvent(TEvent* event);
  // Pumps the platform's events until the quit event.
  void Run(TPlatform* platform);

  // False from a deactivation until the next activation.
  bool IsActive() const { return mActive; }
  // For the frame hook: handles at once the events already waiting in the platform's
  // queue and event source, up to and with the idle pass that follows them, so a test's
  // mouse event has its effect before the hook looks again; false after the quit event.
  bool HandleWaitingEvents();

private:
  // With both permissions, and never over a pause window that is already up: a script
  // that keeps the permissions while its pause window is open must not get a second one
  // after every event.
  bool MayOpenPause();
  void OpenPause();

  TGameLoopHost* mHost;
  bool mActive;
  TPlatform* mPlatform;
  bool mQuit;
};

// The loop's host on the running game: TUtils, TSettings, the platform's window manager
// and its script.
class TPlatformLoopHost : public TGameLoopHost
{
public:
  explicit TPlatformLoopHost(TPlatform* platform) : mPlatform(platform) {}

  bool ExitConfirmAllowed() override;
  bool PauseAndExitAllowed() override;
  str TopModalName() override;
  void RunInTopModal(str text) override;
  void RunText(str text) override;
  bool PressInTopModal(str name) override;
  void SetPanelSpritePause(bool pause) override;
  void StoreFullScreen() override;
  void HandleEvent(TEvent* event) override;

private:
  TPlatform* mPlatform;
};

#endif
