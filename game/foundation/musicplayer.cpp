#include "foundation/musicplayer.h"

#include "foundation/settings.h"
#include "mac/debug.h"
#include "mac/soundstream.h"

namespace {

const char* const kRestaurantTracks[game::kWorldCount] = {
  "audio/music/vessa_cafe/vessa_cafe1.ogg",
  "audio/music/quenby_cafe/quenby_cafe1.ogg",
  "audio/music/italian_cafe/italian_cafe1.ogg",
  "audio/music/japan_cafe/japan_cafe1.ogg",
  "audio/music/vessa_tv_cafe/vessa_tv_cafe1.ogg",
};

}  // namespace

const char* const TMusicPlayer::kMenuTrack = "audio/music/mainmenumusic.ogg";

TMusicPlayer::TMusicPlayer() : mCurrentRestaurant(-1), mSlotCounter(0), mStopping(false)
{
  for (int row = 0; row < game::kWorldCount; ++row)
    for (int slot = 0; slot < kSlots; ++slot) mTracks[row][slot] = kRestaurantTracks[row];
  // The menu's track plays at once; the restaurants' are decoded on worker threads
  // while the menu comes up, long before a level can ask for one.
  Load(kMenuTrack, false);
  for (int row = 0; row < game::kWorldCount; ++row)
    for (int slot = 0; slot < kSlots; ++slot) Load(mTracks[row][slot], true);
}

void TMusicPlayer::Load(const str& name, bool ahead)
{
  if (mLoaded.count(name) || mMissing.count(name)) return;
  boost::shared_ptr<TSound> sound = ahead ? TSound::GetAhead(name, TSettings::kMusicGroup)
                                          : TSound::Get(name, true, TSettings::kMusicGroup);
  if (!sound)
  {
    // The sound layer has said why; this track plays nothing from now on.
    mMissing.insert(name);
    return;
  }
  mMusic.AddAsset(name, sound);
  mLoaded.insert(name);
}

boost::shared_ptr<TSound> TMusicPlayer::Track(const str& name)
{
  if (!mLoaded.count(name)) return boost::shared_ptr<TSound>();
  return mMusic.GetSound(name);
}

TMusicPlayer::~TMusicPlayer()
{
  MusicStop();
  mMusic.Release();
  mLoaded.clear();
}

void TMusicPlayer::MusicStop()
{
  if (!mCurrent)
  {
    mCurrentRestaurant = -1;
    return;
  }
  boost::shared_ptr<TSoundInstance> current = mCurrent;
  mCurrent.reset();
  mCurrentRestaurant = -1;
  mStopping = true;
  // The follow-on track was made ready beside the one playing; it would stay
  // registered, never started, unless it goes too.
  if (TSoundStream* stream = current->GetStream())
    if (TSoundStream* next = stream->GetNextStream()) next->Kill(false);
  current->Pause(true);
  current->Kill();
  mStopping = false;
}

void TMusicPlayer::MenuMusicStart()
{
  MusicStop();
  mCurrentRestaurant = -1;
  boost::shared_ptr<TSound> track = Track(kMenuTrack);
  if (!track) return;
  mCurrent = track->Play(true);
}

void TMusicPlayer::GameMusicStart(game::eWorld world)
{
  if (int(world) == mCurrentRestaurant) return;
  if (int(world) < 0 || int(world) >= game::kWorldCount)
  {
    WriteDbg("No music for restaurant index %d", int(world));
    return;
  }
  MusicStop();
  mCurrentRestaurant = int(world);
  mSlotCounter = 0;
  boost::shared_ptr<TSound> track = Track(mTracks[mCurrentRestaurant][0]);
  if (!track) return;
  mCurrent = track->Play(false);
  mSlotCounter = 1;
  if (mCurrent) AttachNextTrack(mCurrent);
}

void TMusicPlayer::AttachNextTrack(boost::shared_ptr<TSoundInstance> playback)
{
  if (mCurrentRestaurant < 0 || mCurrentRestaurant >= game::kWorldCount) return;
  boost::shared_ptr<TSound> next = Track(mTracks[mCurrentRestaurant][mSlotCounter % kSlots]);
  if (next) playback->SetCompleteAction(this, next);
}

void TMusicPlayer::OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound> next)
{
  // A follow-on that never took over means the playback was killed, not handed on.
  if (mStopping || next || !playback) return;
  TSoundStream* stream = playback->GetStream();
  if (!stream || stream->IsFinished()) return;
  ++mSlotCounter;
  mCurrent = playback;
  AttachNextTrack(playback);
}
