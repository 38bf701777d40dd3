#ifndef GASTROVA_FOUNDATION_METRICS_H
#define GASTROVA_FOUNDATION_METRICS_H

#include "core/base/str.h"

// The writer of how the game is played, as commands on the game-state channel: the
// session block, screen and mode timers, the progress blocks and the status blocks of
// shop purchases and finished story levels. No state of its own: the channel keeps the
// last value of every key. Main thread only.
class TMetrics
{
public:
  enum eExitReason
  {
    kLevelWon = 0,
    kLevelFailed = 1,
    kLeftToMainMenu = 2,
    kLevelRestarted = 3
  };

  // Timer states: "1" runs the timer of that name, "0" stops it.
  static const char* const kStoryModePlayTime;
  static const char* const kEndlessModePlayTime;
  // Formats with the current level.
  static const char* const kLevelTime;
  static const char* const kTutorialPlayTime;
  static const char* const kMainMenuScreenTime;
  static const char* const kComicsScreenTime;
  static const char* const kHelpScreenTime;
  static const char* const kUpgradeScreenTime;
  static const char* const kEndlessUpgradeScreenTime;
  // A plain state: the highest story level reached.
  static const char* const kLatestLevelStory;

  // Once at start-up, before any game singleton: declares the session and progress blocks.
  static void Initialize();

  // Each switch stops every timer first, so at most one screen or mode timer runs.
  static void SwitchToStory();
  static void SwitchToEndless();
  static void SwitchToMainMenu();
  static void SwitchToComics();
  static void SwitchToHelpScreen();
  static void SwitchToUpgradeScreen();
  static void SwitchToEndlessUpgradeScreen();
  static void StartTutorialTimer();
  static void StopTutorialTimer();
  static void SetLatestLevelStory(int level);
  static void StopTimers();

  // Story mode only.
  static void PurchaseItem(int upgradeId, int level, int cashAfter, int cost);
  // Story mode only: the level's statistics, then its "LevelComplete" block.
  static void ExitStoryLevel(eExitReason reason);

private:
  TMetrics() = delete;
};

#endif
