/*
 * Joins the channels that the game drives to the voices that the mixer reads. OpenChannel makes a
 * channel, which puts its voice into the device's list; Mix renders that list, and the channel's
 * destructor takes the voice out again. The list and the playback fields are guarded by mLock,
 * while the end of a buffer comes back through an atomic flag. A channel keeps a plain pointer to
 * its device, so the device must outlive it.
 */
#include "sys/audiodevice.h"

#include <algorithm>

namespace sys {

// A channel of a mixing device: its voice is shared with the device's list while
// the channel exists, and every change to it is made under the device lock.
class TMixingChannel : public TAudioChannel
{
public:
  TMixingChannel(TMixingDevice* device, int id, int rate, int channels)
    : mDevice(device), mId(id), mVoice(std::make_shared<TMixVoice>())
  {
    // The voice is not in the device's list yet, so these writes need no lock; after Add the mixer
    // may read it.
    mVoice->mRate = rate;
    mVoice->mChannels = channels;
    mDevice->Add(mVoice);
    mDevice->Note(mId, "open", channels);
  }

  ~TMixingChannel() override
  {
    mDevice->Remove(mVoice);
    mDevice->Note(mId, "close", 0);
  }

  void Queue(TPcmRef pcm, uint64_t frames) override
  {
    {
      std::lock_guard<std::mutex> hold(mDevice->mLock);
      mVoice->mPcm = std::move(pcm);
      mVoice->mFrames = frames;
      mVoice->mPosition = 0;
      mVoice->mPlaying = true;
      mVoice->mEnded.store(false, std::memory_order_release);
    }
    // Note runs after the lock is released: std::mutex is not recursive, so an override that takes
    // mLock would deadlock inside the block.
    mDevice->Note(mId, "queue", (long long)frames);
  }

  void SetVolume(int level) override
  {
    level = std::min(kFullLevel, std::max(0, level));
    {
      std::lock_guard<std::mutex> hold(mDevice->mLock);
      mVoice->mLevel = level;
    }
    mDevice->Note(mId, "volume", level);
  }

  void Pause(bool pause) override
  {
    {
      std::lock_guard<std::mutex> hold(mDevice->mLock);
      mVoice->mPaused = pause;
    }
    mDevice->Note(mId, pause ? "pause" : "resume", 0);
  }

  void Flush() override
  {
    TPcmRef dropped;
    {
      std::lock_guard<std::mutex> hold(mDevice->mLock);
      mVoice->mPlaying = false;
      dropped.swap(mVoice->mPcm);
    }
    mDevice->Note(mId, "flush", 0);
    // The buffer is let go here, on the main thread, never by the mixer.
  }

  bool TakeEndNotice() override
  {
    // Reads and clears in one step, so a notice raised by the mixer at the same moment is not
    // lost.
    return mVoice->mEnded.exchange(false, std::memory_order_acq_rel);
  }

private:
  TMixingDevice* mDevice;
  int mId;
  std::shared_ptr<TMixVoice> mVoice;
};

TMixingDevice::~TMixingDevice() {}

std::unique_ptr<TAudioChannel> TMixingDevice::OpenChannel(int rate, int channels)
{
  int id;
  {
    std::lock_guard<std::mutex> hold(mLock);
    id = mNextId++;
  }
  // The id's lock must be released by now, because the channel's constructor locks mLock again in
  // Add.
  return std::unique_ptr<TAudioChannel>(new TMixingChannel(this, id, rate, channels));
}

void TMixingDevice::Mix(int16_t* out, size_t frames)
{
  std::lock_guard<std::mutex> hold(mLock);
  std::vector<TMixVoice*> voices;
  voices.reserve(mVoices.size());
  for (const auto& voice : mVoices) voices.push_back(voice.get());
  // The lock is held through the whole mix, so Remove cannot drop a voice while its raw pointer is
  // in use.
  MixVoices(voices.data(), voices.size(), out, frames, mOutRate);
}

size_t TMixingDevice::ChannelCount()
{
  std::lock_guard<std::mutex> hold(mLock);
  return mVoices.size();
}

void TMixingDevice::Add(const std::shared_ptr<TMixVoice>& voice)
{
  std::lock_guard<std::mutex> hold(mLock);
  mVoices.push_back(voice);
}

void TMixingDevice::Remove(const std::shared_ptr<TMixVoice>& voice)
{
  std::shared_ptr<TMixVoice> last;
  {
    std::lock_guard<std::mutex> hold(mLock);
    auto it = std::find(mVoices.begin(), mVoices.end(), voice);
    if (it == mVoices.end()) return;
    last = *it;
    mVoices.erase(it);
  }
}

}  // namespace sys
