#ifndef QUILLON_SYS_AUDIODEVICE_H
#define QUILLON_SYS_AUDIODEVICE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sys/audiomixer.h"

namespace sys {

class TMixingDevice;

// One playback channel: plays one decoded buffer from its start and raises an end
// notice when the buffer has played out. Main thread only; the notice is the one
// thing the mixing thread writes.
class TAudioChannel
{
public:
  virtual ~TAudioChannel() {}
  // Plays the first frames of pcm from the start, replacing what was queued; a
  // notice still pending from an earlier buffer is dropped.
  virtual void Queue(TPcmRef pcm, uint64_t frames) = 0;
  // 0 .. kFullLevel.
  virtual void SetVolume(int level) = 0;
  // Holds or resumes the queued buffer where it is.
  virtual void Pause(bool pause) = 0;
  // Drops the queued buffer: it will raise no notice.
  virtual void Flush() = 0;
  // True once for each buffer that played to its end.
  virtual bool TakeEndNotice() = 0;
};

// The sound output: one device, many channels. Channels are removed from the
// device when they are destroyed, so no notice outlives its channel.
class TAudioDevice
{
public:
  virtual ~TAudioDevice() {}
  // Opens the output; true when sound can be heard (or recorded). May be called again.
  virtual bool Start() = 0;
  // A channel for samples of the given rate and channel count.
  virtual std::unique_ptr<TAudioChannel> OpenChannel(int rate, int channels) = 0;
};

// A device that mixes its channels with MixVoices under one lock. The back ends
// differ only in who calls Mix: the audio thread of the sound card, or a test.
class TMixingDevice : public TAudioDevice
{
public:
  explicit TMixingDevice(int outRate = 44100) : mOutRate(outRate) {}
  ~TMixingDevice() override;

  std::unique_ptr<TAudioChannel> OpenChannel(int rate, int channels) override;

  // Fills frames of interleaved 16-bit stereo from every channel.
  void Mix(int16_t* out, size_t frames);
  int OutRate() const { return mOutRate; }
  size_t ChannelCount();

protected:
  friend class TMixingChannel;
  // Hooks for a device that records what its channels are told.
  virtual void Note(int, const char*, long long) {}

  void Add(const std::shared_ptr<TMixVoice>& voice);
  void Remove(const std::shared_ptr<TMixVoice>& voice);

  std::mutex mLock;
  std::vector<std::shared_ptr<TMixVoice>> mVoices;
  int mOutRate;
  int mNextId = 1;
};

}  // namespace sys

#endif
