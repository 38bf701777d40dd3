#include "mac/soundmanager.h"

#include <algorithm>

#include "mac/debug.h"
#include "mac/soundstream.h"
#include "sys/audiodevice.h"

TSoundManager::TSoundManager(sys::TAudioDevice* device)
  : mData(new TSoundManagerData),
    mInitialized(false),
    mShuttingDown(false),
    mActive(true),
    mDevice(device)
{
}

TSoundManager::~TSoundManager()
{
  mShuttingDown = true;
  mData->mGroupVolumes.clear();
  // Streams go one by one, newest last, each disposing of its channel and telling
  // its owner, which runs no completion while we shut down.
  std::vector<boost::shared_ptr<TSoundStream>> streams;
  streams.swap(mData->mStreams);
  for (auto& stream : streams) stream.reset();
  delete mData;
  mData = nullptr;
}

bool TSoundManager::Init()
{
  mInitialized = true;
  if (mDevice && !mDevice->Start()) WriteDbg("Sound output could not be started; sounds stay silent");
  return true;
}

float TSoundManager::GetVolume(int group)
{
  auto it = mData->mGroupVolumes.find(group);
  if (it == mData->mGroupVolumes.end()) return mData->mMasterVolume;
  return mData->mMasterVolume * it->second;
}

void TSoundManager::SetVolume(float volume)
{
  mData->mMasterVolume = volume;
  UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int group, float volume)
{
  mData->mGroupVolumes[group] = volume;
  UpdateAllVolumes();
}

void TSoundManager::UpdateAllVolumes()
{
  std::vector<boost::shared_ptr<TSoundStream>> streams = mData->mStreams;
  for (auto& stream : streams) SetStreamVolume(stream);
}

void TSoundManager::SetStreamVolume(boost::shared_ptr<TSoundStream> stream)
{
  if (!stream) return;
  float v = GetVolume(stream->GetGroup());
  // A step from the middle side first makes the channel take the change at once.
  stream->SetVolume(v >= 0.5f ? v - 0.05f : v + 0.05f);
  stream->SetVolume(v);
}

void TSoundManager::AppActivate(bool active)
{
  if (active == mActive) return;
  mActive = active;
  std::vector<boost::shared_ptr<TSoundStream>> streams = mData->mStreams;
  if (active)
  {
    for (auto& stream : streams)
      if (stream) stream->SystemPause(false);
    UpdateAllVolumes();
  }
  else
  {
    for (auto& stream : streams)
      if (stream) stream->SystemPause(true);
  }
}

void TSoundManager::PauseAllSounds(bool pause, int group)
{
  std::vector<boost::shared_ptr<TSoundStream>> streams = mData->mStreams;
  for (auto& stream : streams)
    if (stream && (group == -1 || stream->GetGroup() == group)) stream->Pause(pause);
  if (!pause) UpdateAllVolumes();
}

void TSoundManager::RegisterStream(TSoundStream* stream)
{
  if (!stream) return;
  mData->mStreams.push_back(boost::shared_ptr<TSoundStream>(stream));
}

void TSoundManager::StopStream(boost::shared_ptr<TSoundStream> stream)
{
  if (!stream || !mData) return;
  auto& streams = mData->mStreams;
  auto it = std::find(streams.begin(), streams.end(), stream);
  if (it == streams.end()) return;
  // The entry goes before the stream does, so its destructor sees a consistent registry.
  boost::shared_ptr<TSoundStream> last = *it;
  streams.erase(it);
}

void TSoundManager::StopStreamDelayed(boost::shared_ptr<TSoundStream>) {}

void TSoundManager::HandleNotifications()
{
  if (!mInitialized) return;
  auto& streams = mData->mStreams;
  for (size_t i = streams.size(); i-- > 0;)
  {
    // A handler may have dropped entries below the one it was called for.
    if (i >= streams.size()) continue;
    boost::shared_ptr<TSoundStream> stream = streams[i];
    if (!stream || !stream->IsFinished()) continue;
    if (stream->IsLooping())
    {
      stream->Play(true);
      continue;
    }
    // The follow-on starts first: the playback moves to it before its owner hears
    // of the end.
    if (TSoundStream* next = stream->GetNextStream()) next->Play(true);
    if (boost::shared_ptr<TStreamNotify> notify = stream->GetNotify().lock())
    {
      notify->StreamFinished(stream.get());
      stream->ClearNotify();
    }
    StopStream(stream);
  }
}
