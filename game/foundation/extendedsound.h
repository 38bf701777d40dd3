#ifndef GASTROVA_FOUNDATION_EXTENDEDSOUND_H
#define GASTROVA_FOUNDATION_EXTENDEDSOUND_H

#include <functional>
#include <list>

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "mac/sound.h"

class TPrefs;
class TXmlNode;

// One sound effect as the effect list describes it: at most so many copies sound at
// once, repeated requests are spaced by a delay, and each playback's volume follows
// the current player's options and the master volume. Always owned by a shared pointer.
class TExtendedSound : public TSoundCallBack, public TAsset
{
public:
  // The players' options store, asked at each playback; may answer null.
  typedef std::function<TPrefs*()> TPrefsSource;

  // Reads max_instances, volume and delay of the element (absent reads as 0).
  TExtendedSound(TXmlNode* element, boost::shared_ptr<TSound> sound, TPrefsSource prefs);
  // Kills the playbacks; the base then detaches from any still attached.
  ~TExtendedSound() override;

  // Plays now when idle; otherwise the request waits for the running delay.
  void Play();
  void Stop();
  // Called for every playback of this effect that ends, by itself or killed.
  void OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound> next) override;

  // The volume of a playback for this player: master x on/off x level x own volume.
  float PlaybackVolume() const;

  // Served by the delay task.
  void DoPlay();
  void DelayElapsed();

  boost::shared_ptr<TSound> mSound;
  // Requests not yet served, the one sounding now included; 0 when idle.
  int mPending;
  // Percent; 100 is full.
  float mVolume;
  // Milliseconds between two playbacks.
  int mDelay;
  int mMaxInstances;
  // Oldest first.
  std::list<boost::shared_ptr<TSoundInstance>> mPlaybacks;

private:
  TExtendedSound(const TExtendedSound&) = delete;
  TExtendedSound& operator=(const TExtendedSound&) = delete;

  TPrefsSource mPrefs;
};

#endif
