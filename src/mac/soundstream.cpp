/*
 * Plays decoded sounds by handing the whole sample buffer to a device channel. A stream registers
 * itself on construction, gets its channel from Init and is started by Play; before Init, Play
 * marks the buffer as queued but nothing sounds. The channel's end notice becomes the finished
 * flag when the sound manager polls IsFinished, and the manager then replays a looping stream, or
 * starts the follow-on, tells the owner and drops the stream. Spoolers hold the sound data weakly,
 * so each use has to cope with data that has gone.
 */
#include "mac/soundstream.h"

#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "core/app/platform.h"
#include "mac/sound.h"
#include "mac/soundmanager.h"
#include "sys/audiodevice.h"

// Create with new and don't delete from outside: registering wraps the stream in its first
// shared_ptr, which is also what makes weak_from_this work later.
TSoundStream::TSoundStream(TPlatform* platform, TStreamSpooler* spooler, bool loop, int group,
                           boost::shared_ptr<TStreamNotify> notify)
  : mPlatform(platform),
    mSpooler(spooler),
    mNotify(notify),
    mChannel(new TSoundChannelState),
    mFinished(false),
    mGroup(group),
    mLoop(loop),
    mUserPaused(false),
    mSystemPaused(false),
    mLevel(-1)
{
  // From here on the registry owns the stream.
  if (TSoundManager* manager = GetManager()) manager->RegisterStream(this);
}

TSoundStream::~TSoundStream()
{
  // Gone before the owner is told, so GetData called from StreamFinished comes back empty.
  if (mSpooler) mSpooler->Destroy();
  mSpooler = nullptr;
  // Still set unless the manager already told the owner; a killed playback hears here.
  if (boost::shared_ptr<TStreamNotify> notify = mNotify.lock()) notify->StreamFinished(this);
  // A follow-on's Play may already have pointed the playback at itself, and that link must survive
  // the end of this stream.
  if (boost::shared_ptr<TSoundInstance> playback = mPlayback.lock())
    if (playback->GetStream() == this) playback->SetStream(nullptr);
  // The channel leaves the device before the stream's memory does.
  delete mChannel;
  mChannel = nullptr;
}

TSoundManager* TSoundStream::GetManager() const
{
  return mPlatform ? mPlatform->GetSoundManager() : nullptr;
}

boost::shared_ptr<TSoundData> TSoundStream::GetData() const
{
  TMemSpooler* spooler = dynamic_cast<TMemSpooler*>(mSpooler);
  return spooler ? spooler->GetData() : boost::shared_ptr<TSoundData>();
}

bool TSoundStream::Init(int rate, int channels, int bits, float)
{
  TSoundManager* manager = GetManager();
  if (!manager || !manager->IsInitialized()) return false;
  // A repeated Init keeps the open channel. Without a device the stream stays silent but can still
  // succeed.
  if (!mChannel->mChannel && manager->GetDevice())
  {
    mChannel->mChannel = manager->GetDevice()->OpenChannel(rate, channels);
    // A stream that starts in the background must not come back at full level.
    SetVolume(std::min(1.0f, std::max(0.0f, manager->GetVolume(mGroup))));
  }
  boost::shared_ptr<TSoundData> data = GetData();
  if (!data) return false;
  mChannel->mRate = rate;
  mChannel->mChannels = channels;
  int bytesPerSample = bits / 8;
  // 4000 bytes of 16-bit stereo make 4000 / 2 / 2 = 1000 frames; the checks also keep the divisors
  // above zero.
  mChannel->mFrames = (bytesPerSample > 0 && channels > 0 && data->mByteCount > 0)
                          ? uint64_t(data->mByteCount) / unsigned(bytesPerSample) / unsigned(channels)
                          : 0;
  return true;
}

void TSoundStream::QueueBuffer()
{
  // A sound that has gone has nothing left to play.
  boost::shared_ptr<TSoundData> data = GetData();
  if (mChannel->mChannel && data && data->mPcm) mChannel->mChannel->Queue(data->mPcm, mChannel->mFrames);
}

void TSoundStream::Play(bool)
{
  // Cleared so that a replayed loop isn't taken as ended again at the manager's next pass.
  mFinished = false;
  TSoundManager* manager = GetManager();
  if (manager && manager->IsActive())
  {
    SetVolume(std::min(1.0f, std::max(0.0f, manager->GetVolume(mGroup))));
    if (boost::shared_ptr<TSoundData> data = GetData())
    {
      // Pause and Kill touch the channel only once this is set.
      mChannel->mQueued = true;
      QueueBuffer();
    }
  }
  else
  {
    // Held until the application comes back; the resume then starts it.
    mSystemPaused = true;
    // SystemPause(false) resumes through Pause(false), which returns early unless this flag is
    // set; mQueued is needed there too, to queue the buffer.
    mUserPaused = true;
    mChannel->mQueued = true;
  }
  // A playback with a follow-on sound moves over to the stream that starts now.
  if (boost::shared_ptr<TSoundInstance> playback = mPlayback.lock())
  {
    if (boost::shared_ptr<TSound> next = playback->GetNextSound().lock())
    {
      // Read before SetStream replaces the pointer: a playback that had already lost its stream
      // keeps its old sound.
      bool hadStream = playback->GetStream() != nullptr;
      playback->SetStream(this);
      if (hadStream) playback->SetSound(next);
      // Cleared so that playing this stream again doesn't repeat the takeover.
      playback->SetNextSound(boost::weak_ptr<TSound>());
    }
  }
}

void TSoundStream::Pause(bool pause)
{
  // Without this, a second resume would queue the buffer twice.
  if (pause == mUserPaused) return;
  mUserPaused = pause;
  if (pause)
  {
    if (mChannel->mQueued && mChannel->mChannel)
    {
      mChannel->mChannel->Flush();
      mChannel->mChannel->Pause(true);
    }
    mSystemPaused = false;
  }
  else if (mChannel->mQueued && mChannel->mChannel)
  {
    // The buffer starts again from its beginning.
    mChannel->mChannel->Pause(false);
    QueueBuffer();
  }
}

void TSoundStream::SystemPause(bool pause)
{
  if (pause && !mSystemPaused)
  {
    // A stream the user paused isn't marked, so it stays paused when the application returns.
    if (!mUserPaused)
    {
      Pause(true);
      // Set after Pause(true), which clears it.
      mSystemPaused = true;
    }
  }
  else if (!pause && mSystemPaused)
  {
    Pause(false);
    mSystemPaused = false;
  }
}

void TSoundStream::SetVolume(float volume)
{
  float factor;
  if (volume < 0)
    factor = 0;
  else if (volume > 1)
    factor = 1;
  else
    factor = volume * volume;
  // Volume 0.5 squares to 0.25 and gives level 64; volume 1 gives 256.
  mLevel = int(uint16_t(int(factor * 256.0f)));
  if (mChannel->mChannel) mChannel->mChannel->SetVolume(mLevel);
}

// Unless deferred, the stream may be destroyed as this returns, so a caller needs its own
// reference to use it afterwards.
void TSoundStream::Kill(bool deferred)
{
  if (mChannel->mQueued && mChannel->mChannel)
  {
    mChannel->mChannel->Flush();
    mChannel->mChannel->Pause(true);
  }
  // Our own reference keeps us alive until the call is over.
  boost::shared_ptr<TSoundStream> self = weak_from_this().lock();
  TSoundManager* manager = GetManager();
  if (!self || !manager) return;
  if (deferred)
    manager->StopStreamDelayed(self);
  else
    manager->StopStream(self);
}

bool TSoundStream::SetNextSoundInfo(TSoundStream* next)
{
  mNext = next ? next->weak_from_this() : boost::weak_ptr<TSoundStream>();
  return true;
}

TSoundStream* TSoundStream::GetNextStream() const
{
  // The temporary reference ends here; the raw pointer is good only while the registry or another
  // owner holds the stream.
  return mNext.lock().get();
}

bool TSoundStream::IsFinished()
{
  // The flag stays set after the notice is taken, until Play clears it.
  if (mChannel->mChannel && mChannel->mChannel->TakeEndNotice()) mFinished = true;
  return mFinished;
}

// The memory spooler. Nothing in the system streams from it, the streams play the
// whole buffer at once, but it reads the same data they do.

bool TMemSpooler::StreamToBuffer(int length, void* buffer, unsigned int* written, bool loop)
{
  // Returns true while reading can go on, false at the end or without data. mPosition counts
  // frames when there is a decoder and bytes otherwise.
  boost::shared_ptr<TSoundData> data = mData.lock();
  unsigned int dummy = 0;
  if (!written) written = &dummy;
  *written = 0;
  if (!data) return false;
  if (length <= 0 || !buffer) return true;
  // Whatever the data doesn't fill stays silent.
  memset(buffer, 0, size_t(length));
  unsigned char* out = static_cast<unsigned char*>(buffer);
  bool end = false;
  unsigned int copied = 0;
  if (data->mDecoder)
  {
    OggVorbis_File* vf = data->mDecoder;
    // The decoder belongs to the sound data, so another reader may have moved it.
    ov_pcm_seek(vf, mPosition);
    int bitstream = 0;
    while (int(copied) < length)
    {
      long got = ov_read(vf, reinterpret_cast<char*>(out + copied), length - int(copied), 0, 2, 1,
                         &bitstream);
      if (got <= 0)
      {
        end = true;
        break;
      }
      copied += unsigned(got);
    }
    mPosition = int(ov_pcm_tell(vf));
  }
  else
  {
    int count = data->mPcm ? std::min<int>(data->mByteCount, int(data->mPcm->size())) : 0;
    int position = std::min(std::max(mPosition, 0), count);
    int take = length;
    // With 25 bytes, position 20 and length 10, this takes 5 and marks the end; a looping read
    // then fetches the other 5 from the start.
    if (length > count - position)
    {
      take = count - position;
      end = true;
    }
    if (take > 0) memcpy(out, data->mPcm->data() + position, size_t(take));
    copied = unsigned(std::max(take, 0));
    mPosition = position + int(copied);
  }
  *written = copied;
  if (!end) return true;
  if (!loop) return false;
  mPosition = 0;
  if (data->mDecoder) ov_raw_seek(data->mDecoder, 0);
  // An empty sound would loop for ever.
  if (data->mDecoder ? ov_pcm_total(data->mDecoder, -1) <= 0
                     : !data->mPcm || std::min<int>(data->mByteCount, int(data->mPcm->size())) <= 0)
    return false;
  unsigned int more = 0;
  bool result = StreamToBuffer(length - int(copied), out + copied, &more, true);
  *written += more;
  return result;
}

void TMemSpooler::SetPosition(float seconds)
{
  boost::shared_ptr<TSoundData> data = mData.lock();
  if (!data) return;
  if (data->mDecoder)
  {
    ov_time_seek(data->mDecoder, seconds);
    mPosition = int(ov_pcm_tell(data->mDecoder));
    return;
  }
  double frames = double(seconds) * data->mRate;
  // Written as a negation so that NaN becomes 0 as well.
  if (!(frames > 0)) frames = 0;
  // Compared as a double before any cast, so a huge time clamps to the end instead of overflowing.
  // The cast to whole frames keeps the position off the middle of one.
  double bytes = frames * data->mChannels * 2;
  mPosition = bytes >= data->mByteCount ? data->mByteCount
                                        : int(uint64_t(frames) * unsigned(data->mChannels) * 2u);
}

float TMemSpooler::GetLength()
{
  boost::shared_ptr<TSoundData> data = mData.lock();
  return data ? float(data->mDuration) : 0.0f;
}

void TMemSpooler::Reset()
{
  boost::shared_ptr<TSoundData> data = mData.lock();
  if (!data || !data->mDecoder) return;
  ov_pcm_seek(data->mDecoder, 0);
  mPosition = 0;
}
