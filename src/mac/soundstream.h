#ifndef QUILLON_MAC_SOUNDSTREAM_H
#define QUILLON_MAC_SOUNDSTREAM_H

#include <cstdint>
#include <memory>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "sys/audiomixer.h"

class TPlatform;
class TSoundData;
class TSoundInstance;
class TSoundManager;
class TSoundStream;

namespace sys {
class TAudioChannel;
}

// The owner told when a stream has ended.
class TStreamNotify
{
public:
  virtual ~TStreamNotify() {}
  virtual void StreamFinished(TSoundStream* stream) = 0;
};

// A data source of a stream.
class TStreamSpooler
{
public:
  virtual ~TStreamSpooler() {}
  virtual bool StreamToBuffer(int length, void* buffer, unsigned int* written, bool loop) = 0;
  virtual void SetPosition(float seconds) = 0;
  virtual float GetLength() = 0;
  virtual void Destroy() {}
  virtual void Reset() {}
};

// The spooler over a sound's decoded data.
class TMemSpooler : public TStreamSpooler
{
public:
  explicit TMemSpooler(boost::weak_ptr<TSoundData> data) : mData(data), mPosition(0) {}

  bool StreamToBuffer(int length, void* buffer, unsigned int* written, bool loop) override;
  void SetPosition(float seconds) override;
  float GetLength() override;
  void Destroy() override { delete this; }
  void Reset() override;

  boost::shared_ptr<TSoundData> GetData() const { return mData.lock(); }
  int GetPosition() const { return mPosition; }

private:
  boost::weak_ptr<TSoundData> mData;
  int mPosition;
};

// What a stream has told its channel about the buffer it plays. The samples
// themselves are shared with the channel only while it has them queued, so a
// stream that never plays keeps no sound's memory alive.
struct TSoundChannelState
{
  std::unique_ptr<sys::TAudioChannel> mChannel;
  uint64_t mFrames = 0;
  int mRate = 0;
  int mChannels = 0;
  bool mQueued = false;
};

// One playback of a decoded sound on its own channel. Registered with the sound
// manager by the constructor, whose registry owns it; made only while a sound
// manager exists.
class TSoundStream : public boost::enable_shared_from_this<TSoundStream>
{
public:
  TSoundStream(TPlatform* platform, TStreamSpooler* spooler, bool loop, int group,
               boost::shared_ptr<TStreamNotify> notify);
  virtual ~TSoundStream();

  // Opens the channel for the sound's buffer; the last value has no effect.
  bool Init(int rate, int channels, int bits, float unused);
  // Starts the buffer from its beginning.
  void Play(bool unused);
  void Pause(bool pause);
  void SystemPause(bool pause);
  // Clamped to 0..1; the channel's amplitude is the square.
  void SetVolume(float volume);
  // Stops and leaves the registry, or with deferred stays registered.
  void Kill(bool deferred);
  bool SetNextSoundInfo(TSoundStream* next);

  // Takes the channel's end notice into the finished flag; main thread.
  bool IsFinished();
  bool IsLooping() const { return mLoop; }
  int GetGroup() const { return mGroup; }
  bool IsUserPaused() const { return mUserPaused; }
  bool IsSystemPaused() const { return mSystemPaused; }
  TSoundStream* GetNextStream() const;
  boost::weak_ptr<TStreamNotify> GetNotify() const { return mNotify; }
  void ClearNotify() { mNotify.reset(); }
  boost::weak_ptr<TSoundInstance> GetPlayback() const { return mPlayback; }
  void SetPlayback(boost::weak_ptr<TSoundInstance> playback) { mPlayback = playback; }
  TStreamSpooler* GetSpooler() const { return mSpooler; }
  // Frames of the buffer the channel plays; 0 before Init.
  uint64_t GetFrameCount() const { return mChannel->mFrames; }
  // The last level sent to the channel, 0 .. 256.
  int GetLevel() const { return mLevel; }

  // The sound data behind the spooler, or empty when it is gone.
  boost::shared_ptr<TSoundData> GetData() const;

private:
  TSoundStream(const TSoundStream&) = delete;
  TSoundStream& operator=(const TSoundStream&) = delete;

  TSoundManager* GetManager() const;
  void QueueBuffer();

  TPlatform* mPlatform;
  TStreamSpooler* mSpooler;
  boost::weak_ptr<TStreamNotify> mNotify;
  TSoundChannelState* mChannel;
  boost::weak_ptr<TSoundInstance> mPlayback;
  bool mFinished;
  int mGroup;
  bool mLoop;
  bool mUserPaused;
  bool mSystemPaused;
  // Weak so that a follow-on dropped first is never reached.
  boost::weak_ptr<TSoundStream> mNext;
  int mLevel;
};

#endif
