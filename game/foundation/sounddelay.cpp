/*
 * Locks the weak reference when the delay ends and calls DelayElapsed only if the effect still
 * exists.
 */
#include "foundation/sounddelay.h"

#include "foundation/extendedsound.h"

TSoundDelay::TSoundDelay(TExtendedSound* sound) : TAnimTask(nullptr)
{
  if (sound) mSound = sound->weak_from_this();
}

bool TSoundDelay::Animate()
{
  if (boost::shared_ptr<TAsset> asset = mSound.lock())
    static_cast<TExtendedSound*>(asset.get())->DelayElapsed();
  return false;
}
