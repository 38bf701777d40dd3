#ifndef GASTROVA_FOUNDATION_UTILS_H
#define GASTROVA_FOUNDATION_UTILS_H

#include "core/base/str.h"
#include "foundation/scriptbinder.h"
#include "foundation/timer.h"

// The game's shared utilities: eight frame timers, one per group of things that stop
// independently, what the loading screen loads next, whether the pause and quit windows
// may open, and the first-menu flag. Made by the game's main function after the audio
// manager, deleted after the settings. Its members are read directly. Main thread only.
class TUtils
{
public:
  // Timer indices: each game part takes its frame step from one of them.
  enum ETimer
  {
    kShopTimer = 0,
    kGameTimer = 1,
    kStatusBarTimer = 2,
    kPanelTimer = 4,
    kPanelSpriteTimer = 7,
    kTimerCount = 8,
  };
  // Load parts: what the loading screen loads and where it goes afterwards.
  enum ELoadPart
  {
    kLoadNothing = -1,
    kLoadMainMenu = 1,
    kLoadGame = 2,
    kLoadHiscores = 3,
  };
  // The pause window's name while it is the top modal.
  static const char* const kPauseWindowName;

  // Deletes an existing instance first.
  static TUtils* Create();
  // Null before Create and after Delete.
  static TUtils* GetInstance() { return mInstance; }
  static void Delete();
  // Its Lua functions stay bound but fail with a script error once it is gone.
  virtual ~TUtils();

  // Every call advances all eight, so each step is the time since the previous call,
  // whoever made it.
  void UpdateTimers();
  // The game world's timer; the metrics follow the world's clock.
  void SetGamePause(bool pause);
  void SetPanelSpritePause(bool pause);
  // Also stops every metric timer.
  void SetLoadPart(int part);
  void SetPauseMenuCanShow(bool show);
  void SetConfirmExitCanShow(bool show);

  // Both permissions granted: the pause window may be opened.
  bool PauseAndExitAllowed() const { return mPauseMenuCanShow && mConfirmExitCanShow; }
  // Whether the pause script may be started over a top modal of that name: with both
  // permissions, and never over a pause window that is already up.
  bool MayOpenPauseMenu(str topModalName) const;
  // The same for the window manager's top modal now.
  bool MayOpenPauseMenu() const;

  bool mPauseMenuCanShow;
  bool mConfirmExitCanShow;
  TTimer mTimers[kTimerCount];
  int mLoadPart;
  // Cleared by the main menu the first time it animates.
  bool mFirstMenu;

private:
  TUtils();
  TUtils(const TUtils&) = delete;
  TUtils& operator=(const TUtils&) = delete;

  TScriptBinder<TUtils> mBinder;

  static TUtils* mInstance;
};

#endif
