#ifndef QUILLON_MAC_SOUND_H
#define QUILLON_MAC_SOUND_H

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "mac/soundstream.h"
#include "sys/audiomixer.h"

class TSound;
class TSoundCallBack;
class TSoundInstance;
struct OggVorbis_File;

// The decoded samples of one sound and its live playbacks; the notify target of
// its streams, which turns the end of a stream into the playback's completion.
class TSoundData : public TStreamNotify
{
public:
  TSoundData();
  ~TSoundData() override;

  void StreamFinished(TSoundStream* stream) override;

  // Decodes the whole Ogg Vorbis file; false (and one log line) on failure. Ahead, the
  // file is read and its header checked here and the samples are decoded on a worker
  // thread, which Settle waits for.
  bool Load(str name, bool ahead = false);
  // Takes the samples of a decoding ahead, waiting for it if it is still running; at once
  // when there is none. Main thread only.
  void Settle();
  // The bytes a decoded file of this length may take, within the limit of one sound;
  // cut tells whether the length was beyond it.
  static int PcmCapacity(double duration, int channels, int rate, bool* cut);

  std::set<boost::shared_ptr<TSoundInstance>> mPlaybacks;
  int mGroup;
  // Interleaved 16-bit signed little-endian samples, shared with the channels.
  std::shared_ptr<std::vector<uint8_t>> mPcm;
  int mRate;
  int mChannels;
  double mDuration;
  // The most bytes decoding may deliver, without the 4 spare bytes.
  int mCapacity;
  int mByteCount;
  OggVorbis_File* mDecoder;
  str mName;
  TSound* mOwner;

private:
  TSoundData(const TSoundData&) = delete;
  TSoundData& operator=(const TSoundData&) = delete;

  struct TDecoding;
  std::unique_ptr<TDecoding> mDecoding;
};

// One playback of a sound.
class TSoundInstance : public boost::enable_shared_from_this<TSoundInstance>
{
public:
  TSoundInstance() : mStream(nullptr), mCallBack(nullptr) {}
  virtual ~TSoundInstance() {}

  void Pause(bool pause);
  // Straight to the stream, past the group volume, until volumes are applied again.
  void SetVolume(float volume);
  void Kill();
  void SetCompleteAction(TSoundCallBack* callback, boost::shared_ptr<TSound> next);

  TSoundStream* GetStream() const { return mStream; }
  void SetStream(TSoundStream* stream) { mStream = stream; }
  boost::weak_ptr<TSound> GetSound() const { return mSound; }
  void SetSound(boost::weak_ptr<TSound> sound) { mSound = sound; }
  boost::weak_ptr<TSound> GetNextSound() const { return mNextSound; }
  void SetNextSound(boost::weak_ptr<TSound> sound) { mNextSound = sound; }
  TSoundCallBack* GetCallBack() const { return mCallBack; }
  void SetCallBack(TSoundCallBack* callback) { mCallBack = callback; }

private:
  TSoundInstance(const TSoundInstance&) = delete;
  TSoundInstance& operator=(const TSoundInstance&) = delete;

  TSoundStream* mStream;
  boost::weak_ptr<TSound> mSound;
  boost::weak_ptr<TSound> mNextSound;
  TSoundCallBack* mCallBack;
};

// Told when a playback completes; detaches its playbacks when it goes.
class TSoundCallBack
{
public:
  TSoundCallBack() {}
  virtual ~TSoundCallBack();
  // next is the follow-on sound that takes over, or empty.
  virtual void OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound> next) = 0;

  void Attach(boost::shared_ptr<TSoundInstance> playback);
  size_t GetAttachedCount() const { return mAttached.size(); }

private:
  std::set<boost::weak_ptr<TSoundInstance>, boost::owner_less<boost::weak_ptr<TSoundInstance>>> mAttached;
};

// The decoder's input callbacks over a TFile from hb_open. A seek outside the file
// answers -1 and leaves the position alone.
size_t hb_read_func(void* buffer, size_t size, size_t count, void* source);
int hb_seek_func(void* source, int64_t offset, int origin);
int hb_close_func(void* source);
long hb_tell_func(void* source);

// An Ogg Vorbis file decoded whole into memory, shared per name and group.
class TSound : public TAsset
{
public:
  static TClassId ClassId() QUILLON_CLASS_ID_BODY
  const char* GetTypeName() const override { return "TSound"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TAsset::IsKindOf(classId);
  }
  ~TSound() override;

  // "?group=<n>" after the name sets the group; the bool has no effect.
  static boost::shared_ptr<TSound> Get(str name, bool unused, int group);
  // The same, decoded on a worker thread: the first play of a sound still decoding waits
  // for the rest of it.
  static boost::shared_ptr<TSound> GetAhead(str name, int group);
  static boost::shared_ptr<TSound> InternalGet(str key);
  static boost::shared_ptr<TSound> InternalNew(str key);

  str GetName() const;
  // Settled: its samples are all there.
  boost::shared_ptr<TSoundData> GetData() const
  {
    if (mData) mData->Settle();
    return mData;
  }

  boost::shared_ptr<TSoundInstance> Play(bool loop);
  void SetCompleteAction(boost::shared_ptr<TSoundInstance> playback, TSoundCallBack* callback,
                         boost::shared_ptr<TSound> next);
  bool KillInstance(boost::shared_ptr<TSoundInstance> playback);
  bool Kill();

private:
  TSound();
  static boost::shared_ptr<TSound> Find(str name, int group, bool ahead);

  boost::shared_ptr<TSoundData> mData;
};

#endif
