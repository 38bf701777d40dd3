#include "foundation/extendedsound.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "core/io/xmlnode.h"
#include "foundation/settings.h"
#include "foundation/sounddelay.h"
#include "mac/soundmanager.h"

TExtendedSound::TExtendedSound(TXmlNode* element, boost::shared_ptr<TSound> sound, TPrefsSource prefs)
  : mSound(sound), mPending(0), mVolume(0), mDelay(0), mMaxInstances(0), mPrefs(prefs)
{
  if (!element) return;
  mMaxInstances = element->GetAttribute("max_instances").to_int();
  mVolume = element->GetAttribute("volume").to_float();
  mDelay = element->GetAttribute("delay").to_int();
}

TExtendedSound::~TExtendedSound()
{
  Stop();
}

void TExtendedSound::Play()
{
  if (mPending == 0) DoPlay();
  ++mPending;
}

void TExtendedSound::Stop()
{
  // Each kill reports its completion, which drops that entry; the list is walked
  // on a copy so that nothing depends on how it was changed meanwhile.
  std::list<boost::shared_ptr<TSoundInstance>> playbacks = mPlaybacks;
  for (const boost::shared_ptr<TSoundInstance>& playback : playbacks) playback->Kill();
  mPlaybacks.clear();
}

void TExtendedSound::OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound>)
{
  // The entry of the playback that ended: a killed one need not be the oldest.
  auto it = std::find(mPlaybacks.begin(), mPlaybacks.end(), playback);
  if (it != mPlaybacks.end()) mPlaybacks.erase(it);
}

float TExtendedSound::PlaybackVolume() const
{
  TPrefs* prefs = mPrefs ? mPrefs() : nullptr;
  // The settings' default, so a player who never set a level hears what the options show.
  int level = TSettings::kDefaultVolume;
  int off = 0;
  if (prefs)
  {
    int user = prefs->GetInt("curuser", -1, -1);
    level = prefs->GetInt("soundlevel", TSettings::kDefaultVolume, user);
    off = prefs->GetInt("soundoff", 0, user);
  }
  TPlatform* platform = TPlatform::GetInstance();
  TSoundManager* manager = platform ? platform->GetSoundManager() : nullptr;
  // The master volume is what "mute" and the mute switch turn down; a volume set on
  // the playback itself would bypass it.
  float master = manager ? manager->GetVolume(-1) : 1.0f;
  return master * float(1 - off) * (float(level) / float(TSettings::kVolumeScale)) * mVolume / 100.0f;
}

void TExtendedSound::DoPlay()
{
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform)
  {
    // Nothing would ever serve the waiting requests.
    mPending = 0;
    return;
  }
  TSoundDelay* delay = new TSoundDelay(this);
  delay->SetDelay(unsigned(std::max(mDelay, 0)), false, true, false);
  platform->AdoptTask(delay);

  boost::shared_ptr<TSoundInstance> playback = mSound ? mSound->Play(false) : boost::shared_ptr<TSoundInstance>();
  if (!playback) return;
  playback->SetVolume(PlaybackVolume());
  playback->SetCompleteAction(this, boost::shared_ptr<TSound>());
  mPlaybacks.push_back(playback);
  if (mPlaybacks.size() > size_t(unsigned(mMaxInstances)))
  {
    boost::shared_ptr<TSoundInstance> oldest = mPlaybacks.front();
    oldest->Kill();
    // A playback that had already ended reports nothing; its entry goes all the same.
    if (!mPlaybacks.empty() && mPlaybacks.front() == oldest) mPlaybacks.pop_front();
  }
}

void TExtendedSound::DelayElapsed()
{
  if (mPending > 0) --mPending;
  if (mPending > 0) DoPlay();
}
