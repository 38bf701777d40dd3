#ifndef GASTROVA_FOUNDATION_SETTINGS_H
#define GASTROVA_FOUNDATION_SETTINGS_H

#include "core/base/str.h"
#include "foundation/scriptbinder.h"

class THbHiscores;
class TPrefs;

// The game's settings and player profiles over the enciphered preference store: how many
// players there are, which one is current, their names, volumes and mute switch, the
// full-screen switch and the game mode. Owns the preference store, the hiscore tables and,
// through them, the player record (TUserData). Made by the game's main function after the
// resource manager, deleted after the sprite root. Main thread only.
class TSettings
{
public:
  // Volumes are stored per player as 0 to 1000.
  static const int kDefaultVolume = 750;
  static const int kVolumeScale = 1000;
  // Sound manager groups the volumes go to.
  static const int kEffectsGroup = 1000;
  static const int kDefaultGroup = 0;
  static const int kMusicGroup = 1001;
  static const unsigned kDisplayWidth = 800;
  static const unsigned kDisplayHeight = 600;

  // Deletes an existing instance first.
  static TSettings* CreateSettings();
  // Null before CreateSettings and after DeleteSettings.
  static TSettings* GetInstance() { return mInstance; }
  // Saves the current player's progress, then deletes the instance.
  static void DeleteSettings();
  ~TSettings();

  // The index of the current player, -1 when none.
  int GetCurrentUser();
  int GetNumUsers();
  str GetUserName(int index);
  str GetCurrentUserName();
  // Only -1 (no player) and existing players are taken; a player becoming current brings
  // its name to the hiscore tables, its volumes to the sound manager and its progress.
  void SetCurrentUser(int index);
  // Makes a new player with the current player's volumes and makes it current.
  void CreateNewUser(str name);
  // Renames the current player; nothing without one.
  void ChangeCurrentUserName(str name);
  // The player before the deleted one becomes current, or the last one left.
  void DeleteUser(int index);
  // Byte for byte; a name in use sounds the error effect.
  bool IsNameInUse(str name);
  // Without leading and trailing spaces; other blanks stay.
  str TrimSpaces(str text);

  bool IsFullScreen();
  // Stores the mode the platform switched to on its own.
  void UpdateFullScreen();
  // False, and nothing stored, when the platform refuses.
  bool ToggleFullScreen();
  void ToggleSoundMute();
  // 0 story, 1 to 3 endless easy, medium, hard; other values change nothing.
  void SetCurrentGameMode(int mode);
  int GetCurrentGameMode() const { return mGameMode; }
  void SetSoundForCurrentUser();
  // The stored display mode at 800 x 600 and the current player's volumes.
  void InitGameToSettings();
  // Pops every modal window above the bottom one.
  void QuitToMainMenu();

  TPrefs* GetPrefs() const { return mPrefs; }
  THbHiscores* GetHiscores() const { return mHiscores; }

private:
  TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  TPrefs* mPrefs;
  THbHiscores* mHiscores;
  int mGameMode;
  TScriptBinder<TSettings> mBinder;

  static TSettings* mInstance;
};

#endif
