/*
 * Calls the listener before the audio manager, so a played path is heard even where no manager
 * exists.
 */
#include "level/gvsound.h"

#include "foundation/audiomanager.h"

TGVSound::TListener TGVSound::msListener;

void TGVSound::Play(const str& path)
{
  if (msListener) msListener(path);
  if (TAudioManager* audio = TAudioManager::GetInstance()) audio->PlaySoundA(path);
}

void TGVSound::SetListener(TListener listener)
{
  msListener = std::move(listener);
}
