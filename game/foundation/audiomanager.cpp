/*
 * Owns the music player and the effect player and passes each request on to one of them. Both
 * forms of Create end in the same private constructor, which also binds the script call, so a new
 * manager always replaces the old one and the two never exist together.
 */
#include "foundation/audiomanager.h"

#include "foundation/musicplayer.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/soundplayer.h"

const char* const TAudioManager::kSoundsXml = "config/sounds.xml";
TAudioManager* TAudioManager::mInstance = nullptr;

TAudioManager* TAudioManager::Create()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* tree = resources ? resources->GetXml(kSoundsXml) : nullptr;
  // Asked at every playback: the settings may be remade, or gone at shutdown.
  return Create(tree, [] {
    TSettings* settings = TSettings::GetInstance();
    return settings ? settings->GetPrefs() : nullptr;
  });
}

TAudioManager* TAudioManager::Create(TXmlNode* soundsTree, TExtendedSound::TPrefsSource prefs)
{
  // The old manager goes first, so its binding is released before the new constructor binds the
  // same name.
  Delete();
  mInstance = new TAudioManager(soundsTree, prefs);
  return mInstance;
}

void TAudioManager::Delete()
{
  // Cleared before the delete, so GetInstance already gives null while the destructor runs.
  TAudioManager* old = mInstance;
  mInstance = nullptr;
  delete old;
}

TAudioManager::TAudioManager(TXmlNode* soundsTree, TExtendedSound::TPrefsSource prefs)
  : mMusicPlayer(new TMusicPlayer), mSoundPlayer(new TSoundPlayer(soundsTree, prefs)), mBinder(this)
{
  mBinder("PlaySound", &TAudioManager::PlaySoundA);
}

TAudioManager::~TAudioManager()
{
  // Unbound before the players go, so no script call arrives once mSoundPlayer is deleted.
  mBinder.UnbindAll();
  delete mMusicPlayer;
  mMusicPlayer = nullptr;
  delete mSoundPlayer;
  mSoundPlayer = nullptr;
  if (mInstance == this) mInstance = nullptr;
}

void TAudioManager::PlaySoundA(str path)
{
  mSoundPlayer->PlaySoundA(path);
}

void TAudioManager::PlayMenuMusic()
{
  mMusicPlayer->MenuMusicStart();
}

void TAudioManager::PlayGameMusic(game::eWorld world)
{
  mMusicPlayer->GameMusicStart(world);
}
