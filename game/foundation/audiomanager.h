#ifndef GASTROVA_FOUNDATION_AUDIOMANAGER_H
#define GASTROVA_FOUNDATION_AUDIOMANAGER_H

#include "core/base/str.h"
#include "foundation/extendedsound.h"
#include "foundation/scriptbinder.h"
#include "foundation/world.h"

class TMusicPlayer;
class TSoundPlayer;
class TXmlNode;

// The game's one entry point for sound: effects by path, the menu music and each
// restaurant's music. Made by the game's main function after the settings and the
// resource manager, deleted after the main loop. Binds the Lua global "PlaySound".
class TAudioManager
{
public:
  // The effect list the effect player reads.
  static const char* const kSoundsXml;

  // Deletes an existing instance, then builds the players from the resource manager's
  // effect list and the settings' options store.
  static TAudioManager* Create();
  // The same from a given effect list (may be null) and options store.
  static TAudioManager* Create(TXmlNode* soundsTree, TExtendedSound::TPrefsSource prefs);
  static TAudioManager* GetInstance() { return mInstance; }
  static void Delete();

  virtual ~TAudioManager();

  // A path not in the effect list plays nothing.
  void PlaySoundA(str path);
  void PlayMenuMusic();
  void PlayGameMusic(game::eWorld world);

  TMusicPlayer* GetMusicPlayer() const { return mMusicPlayer; }
  TSoundPlayer* GetSoundPlayer() const { return mSoundPlayer; }

private:
  TAudioManager(TXmlNode* soundsTree, TExtendedSound::TPrefsSource prefs);
  TAudioManager(const TAudioManager&) = delete;
  TAudioManager& operator=(const TAudioManager&) = delete;

  TMusicPlayer* mMusicPlayer;
  TSoundPlayer* mSoundPlayer;
  TScriptBinder<TAudioManager> mBinder;

  static TAudioManager* mInstance;
};

#endif
