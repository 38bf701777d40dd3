#ifndef GASTROVA_FOUNDATION_MUSICPLAYER_H
#define GASTROVA_FOUNDATION_MUSICPLAYER_H

#include <set>

#include <boost/shared_ptr.hpp>

#include "core/app/assetmap.h"
#include "core/base/str.h"
#include "foundation/world.h"
#include "mac/sound.h"

// The music: the looping menu track, and per restaurant a ring of five track slots
// that follow each other without a gap. Every track is decoded when the player is
// made. Owned by the audio manager.
class TMusicPlayer : public TSoundCallBack
{
public:
  static const int kSlots = 5;
  static const char* const kMenuTrack;

  TMusicPlayer();
  // Stops the music, then lets the tracks go.
  ~TMusicPlayer() override;

  void MenuMusicStart();
  // Nothing when that restaurant's music already plays.
  void GameMusicStart(game::eWorld world);
  void MusicStop();
  // The track that ended has handed its playback to the next slot's track.
  void OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound> next) override;

  boost::shared_ptr<TSoundInstance> GetCurrentPlayback() const { return mCurrent; }
  int GetCurrentRestaurant() const { return mCurrentRestaurant; }
  int GetSlotCounter() const { return mSlotCounter; }
  str GetTrack(int restaurant, int slot) const { return mTracks[restaurant][slot]; }

private:
  TMusicPlayer(const TMusicPlayer&) = delete;
  TMusicPlayer& operator=(const TMusicPlayer&) = delete;

  // Decodes a track once, ahead on a worker thread if asked; one that does not open is
  // remembered as missing.
  void Load(const str& name, bool ahead);
  // Empty for a missing track, which is never looked up.
  boost::shared_ptr<TSound> Track(const str& name);
  // Hands the playback the track of the slot after the counter as its follow-on.
  void AttachNextTrack(boost::shared_ptr<TSoundInstance> playback);

  boost::shared_ptr<TSoundInstance> mCurrent;
  str mTracks[game::kWorldCount][kSlots];
  // -1 while no restaurant's music is chosen.
  int mCurrentRestaurant;
  int mSlotCounter;
  TAssetMap mMusic;
  std::set<str> mLoaded;
  std::set<str> mMissing;
  // Completions reported by our own kills change nothing.
  bool mStopping;
};

#endif
