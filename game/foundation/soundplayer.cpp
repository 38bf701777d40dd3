/*
 * Builds a map from path to effect once, in the constructor; playing and looking up afterwards
 * only search that map and never add to it.
 */
#include "foundation/soundplayer.h"

#include "core/io/xmlnode.h"
#include "foundation/settings.h"
#include "mac/debug.h"

TSoundPlayer::TSoundPlayer(TXmlNode* tree, TExtendedSound::TPrefsSource prefs)
{
  TXmlNode* sounds = tree ? tree->GetChild("sounds") : nullptr;
  if (!sounds)
  {
    WriteDbg("The sound effect list has no sounds element: no effects");
    return;
  }
  str name;
  TXmlNode* element = nullptr;
  sounds->ResetChildren();
  while (sounds->GetNextChild(&name, &element))
  {
    str path = element->GetAttribute("path");
    // A file that does not decode stays listed and plays nothing.
    boost::shared_ptr<TSound> sound = TSound::Get(path, true, TSettings::kEffectsGroup);
    // A path listed twice ends with the effect of its later element, since the assignment replaces
    // the earlier one.
    mSounds[path] = boost::shared_ptr<TExtendedSound>(new TExtendedSound(element, sound, prefs));
  }
}

TSoundPlayer::~TSoundPlayer()
{
  mSounds.clear();
}

void TSoundPlayer::PlaySoundA(str path)
{
  auto it = mSounds.find(path);
  if (it == mSounds.end())
  {
    if (mReported.insert(path).second) WriteDbg("Sound effect not listed: %s", path.c_str());
    return;
  }
  it->second->Play();
}

TExtendedSound* TSoundPlayer::GetEffect(str path) const
{
  auto it = mSounds.find(path);
  // The map keeps ownership: the caller must not delete the pointer.
  return it == mSounds.end() ? nullptr : it->second.get();
}
