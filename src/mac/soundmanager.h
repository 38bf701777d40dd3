#ifndef QUILLON_MAC_SOUNDMANAGER_H
#define QUILLON_MAC_SOUNDMANAGER_H

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

class TSoundStream;

namespace sys {
class TAudioDevice;
}

// The registry of live streams, which owns them, with their volumes.
struct TSoundManagerData
{
  std::vector<boost::shared_ptr<TSoundStream>> mStreams;
  float mMasterVolume = 1.0f;
  std::map<int, float> mGroupVolumes;
};

// The single registry of sound streams: master and group volumes, the hold while
// the application is in the background, user pauses, and the servicing of streams
// that ended, on the main thread.
class TSoundManager
{
public:
  // Streams open their channels on the device; without one they stay silent.
  explicit TSoundManager(sys::TAudioDevice* device = nullptr);
  virtual ~TSoundManager();

  // Starts the sound output; true on every call.
  bool Init();
  bool IsInitialized() const { return mInitialized; }
  bool IsShuttingDown() const { return mShuttingDown; }
  bool IsActive() const { return mActive; }
  sys::TAudioDevice* GetDevice() const { return mDevice; }

  // The master volume times the group's own, or the master volume alone.
  float GetVolume(int group);
  void SetVolume(float volume);
  void SetTypeVolume(int group, float volume);
  void UpdateAllVolumes();
  void SetStreamVolume(boost::shared_ptr<TSoundStream> stream);

  void AppActivate(bool active);
  // Group -1: every stream.
  void PauseAllSounds(bool pause, int group = -1);

  // Takes ownership of a new stream; called by its constructor only.
  void RegisterStream(TSoundStream* stream);
  void StopStream(boost::shared_ptr<TSoundStream> stream);
  // Leaves the stream registered.
  void StopStreamDelayed(boost::shared_ptr<TSoundStream> stream);
  // Restarts looping streams that ended, starts follow-ons, tells owners, drops the rest.
  void HandleNotifications();

  size_t GetStreamCount() const { return mData->mStreams.size(); }
  const std::vector<boost::shared_ptr<TSoundStream>>& GetStreams() const { return mData->mStreams; }

private:
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  TSoundManagerData* mData;
  bool mInitialized;
  bool mShuttingDown;
  bool mActive;
  sys::TAudioDevice* mDevice;
};

#endif
