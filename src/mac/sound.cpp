#include "mac/sound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <boost/make_shared.hpp>
#include <vorbis/vorbisfile.h>

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/app/platform.h"
#include "mac/debug.h"
#include "mac/soundmanager.h"

namespace {

// The most PCM one sound may hold (about 25 minutes of 44.1 kHz stereo), so a file
// that claims an absurd length cannot ask for any size it likes.
const int64_t kMaxPcmBytes = int64_t(1) << 28;
// Decoding starts with at most this much and doubles up to the capacity, so memory
// follows the samples a file really holds.
const int64_t kFirstPcmBytes = int64_t(1) << 20;
// Rates beyond any real recording are taken as a damaged header.
const long kMaxRate = 1 << 20;

TSoundManager* CurrentSoundManager()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

// A whole file in memory as the decoder's input, so that decoding needs no file system.
struct TOggBytes
{
  std::vector<uint8_t> mBytes;
  size_t mAt = 0;
};

size_t OggBytesRead(void* buffer, size_t size, size_t count, void* source)
{
  TOggBytes* in = static_cast<TOggBytes*>(source);
  if (!in || size == 0 || count == 0) return 0;
  size_t whole = std::min(count, (in->mBytes.size() - in->mAt) / size);
  // An empty file has no bytes to point at, and memcpy wants a pointer even for none.
  if (whole == 0) return 0;
  memcpy(buffer, in->mBytes.data() + in->mAt, whole * size);
  in->mAt += whole * size;
  return whole;
}

int OggBytesSeek(void* source, int64_t offset, int origin)
{
  TOggBytes* in = static_cast<TOggBytes*>(source);
  if (!in) return -1;
  const int64_t size = int64_t(in->mBytes.size());
  const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_END ? size : int64_t(in->mAt);
  // A seek outside the file fails instead of landing somewhere else.
  if (offset < -base || offset > size - base) return -1;
  in->mAt = size_t(base + offset);
  return 0;
}

int OggBytesClose(void*)
{
  return 0;
}

long OggBytesTell(void* source)
{
  TOggBytes* in = static_cast<TOggBytes*>(source);
  return in ? long(in->mAt) : -1;
}

// The whole file through the virtual file system; false when it cannot be opened.
bool ReadWhole(const str& name, std::vector<uint8_t>* bytes)
{
  TFile* f = hb_open(name.c_str(), kFileRead);
  if (!f) return false;
  const long size = f->Size();
  if (size > 0) bytes->reserve(size_t(size));
  uint8_t chunk[65536];
  for (int got; (got = hb_read(f, chunk, int(sizeof chunk))) > 0;) bytes->insert(bytes->end(), chunk, chunk + got);
  hb_close(f);
  return true;
}

}  // namespace

// A file being decoded, with everything the decoding touches, so that it can run on a
// worker thread.
struct TSoundData::TDecoding
{
  ~TDecoding()
  {
    if (mWorker.joinable()) mWorker.join();
    if (mOpen) ov_clear(&mFile);
  }

  void Run()
  {
    int64_t allocated = std::min(mCapacity, kFirstPcmBytes);
    mPcm = std::make_shared<std::vector<uint8_t>>(size_t(allocated) + 4, 0);
    int bitstream = 0;
    while (mCount < mCapacity)
    {
      if (mCount == allocated)
      {
        allocated = std::min(mCapacity, allocated * 2);
        mPcm->resize(size_t(allocated) + 4, 0);
      }
      int room = int(std::min<int64_t>(allocated - mCount, INT_MAX));
      long got = ov_read(&mFile, reinterpret_cast<char*>(mPcm->data() + mCount), room, 0, 2, 1, &bitstream);
      // 0 is the end of the stream; a negative result is damage, and what came before stays.
      if (got <= 0 || got > room) break;
      mCount += got;
    }
    ov_clear(&mFile);
    mOpen = false;
    // The file's bytes are not needed once decoded.
    std::vector<uint8_t>().swap(mInput.mBytes);
  }

  TOggBytes mInput;
  OggVorbis_File mFile;
  bool mOpen = false;
  int64_t mCapacity = 0;
  std::shared_ptr<std::vector<uint8_t>> mPcm;
  int64_t mCount = 0;
  std::thread mWorker;
};

// The decoder's input over a TFile opened with hb_open.

size_t hb_read_func(void* buffer, size_t size, size_t count, void* source)
{
  TFile* f = static_cast<TFile*>(source);
  if (!f || size == 0 || count == 0) return 0;
  size_t wanted = count > size_t(INT_MAX) / size ? size_t(INT_MAX) / size * size : size * count;
  int got = hb_read(f, buffer, int(wanted));
  if (got <= 0) return 0;
  size_t partial = size_t(got) % size;
  // A partial element is read again with the next call.
  if (partial) f->Seek(-long(partial), kSeekCurrent);
  return size_t(got) / size;
}

int hb_seek_func(void* source, int64_t offset, int origin)
{
  TFile* f = static_cast<TFile*>(source);
  if (!f) return -1;
  long size = f->Size();
  long base = origin == SEEK_SET ? 0 : origin == SEEK_END ? size : f->Tell();
  if (base < 0 || size < 0) return -1;
  // A seek outside the file fails instead of landing somewhere else.
  if (offset < -int64_t(base) || offset > int64_t(size) - int64_t(base)) return -1;
  long target = long(base + offset);
  f->Seek(target, kSeekStart);
  return f->Tell() == target ? 0 : -1;
}

int hb_close_func(void* source)
{
  hb_close(static_cast<TFile*>(source));
  return 0;
}

long hb_tell_func(void* source)
{
  TFile* f = static_cast<TFile*>(source);
  return f ? f->Tell() : -1;
}

// TSoundData

TSoundData::TSoundData()
  : mGroup(0),
    mRate(0),
    mChannels(0),
    mDuration(0),
    mCapacity(0),
    mByteCount(0),
    mDecoder(nullptr),
    mOwner(nullptr)
{
}

TSoundData::~TSoundData()
{
  if (mDecoder)
  {
    ov_clear(mDecoder);
    delete mDecoder;
  }
}

bool TSoundData::Load(str name, bool ahead)
{
  Settle();
  std::unique_ptr<TDecoding> decoding(new TDecoding);
  if (!ReadWhole(name, &decoding->mInput.mBytes))
  {
    WriteDbg("OGG file not found: %s", name.c_str());
    return false;
  }
  ov_callbacks callbacks = {OggBytesRead, OggBytesSeek, OggBytesClose, OggBytesTell};
  if (ov_open_callbacks(&decoding->mInput, &decoding->mFile, nullptr, 0, callbacks) < 0)
  {
    WriteDbg("OGG file could not be opened");
    return false;
  }
  decoding->mOpen = true;
  vorbis_info* info = ov_info(&decoding->mFile, -1);
  if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > kMaxRate)
  {
    WriteDbg("OGG file could not be opened");
    return false;
  }
  mRate = int(info->rate);
  mChannels = info->channels;
  mDuration = ov_time_total(&decoding->mFile, -1);

  bool cut = false;
  int64_t capacity = PcmCapacity(mDuration, mChannels, mRate, &cut);
  if (cut) WriteDbg("OGG file too long, only its start is kept: %s", name.c_str());
  mCapacity = int(capacity);
  decoding->mCapacity = capacity;
  mDecoding = std::move(decoding);
  if (ahead)
  {
    TDecoding* d = mDecoding.get();
    mDecoding->mWorker = std::thread([d] { d->Run(); });
    return true;
  }
  mDecoding->Run();
  Settle();
  return true;
}

void TSoundData::Settle()
{
  if (!mDecoding) return;
  if (mDecoding->mWorker.joinable()) mDecoding->mWorker.join();
  mPcm = mDecoding->mPcm;
  mByteCount = int(mDecoding->mCount);
  mDecoding.reset();
}

int TSoundData::PcmCapacity(double duration, int channels, int rate, bool* cut)
{
  if (cut) *cut = false;
  double wanted = 2.0 * (duration + 0.1) * channels * rate;
  // A missing or negative length gets the largest buffer, filled only as far as the
  // data goes.
  if (!(duration >= 0) || !std::isfinite(duration)) return int(kMaxPcmBytes);
  if (!(wanted <= double(kMaxPcmBytes)))
  {
    if (cut) *cut = true;
    return int(kMaxPcmBytes);
  }
  return wanted > 0 ? int(wanted) : 0;
}

void TSoundData::StreamFinished(TSoundStream* stream)
{
  // The sound stays alive while its callbacks run, whatever they drop.
  boost::shared_ptr<TAsset> hold;
  if (mOwner) hold = mOwner->weak_from_this().lock();
  TSoundManager* manager = CurrentSoundManager();
  bool shuttingDown = !manager || manager->IsShuttingDown();
  boost::shared_ptr<TSoundInstance> playback;
  if (stream) playback = stream->GetPlayback().lock();
  if (!playback) return;
  boost::shared_ptr<TSound> next = playback->GetNextSound().lock();
  playback->SetNextSound(boost::weak_ptr<TSound>());
  if (TSoundCallBack* callback = playback->GetCallBack())
    if (!shuttingDown) callback->OnComplete(playback, next);
  if (!next) mPlaybacks.erase(playback);
}

// TSoundInstance

void TSoundInstance::Pause(bool pause)
{
  if (mStream) mStream->Pause(pause);
}

void TSoundInstance::SetVolume(float volume)
{
  if (mStream) mStream->SetVolume(volume);
}

void TSoundInstance::Kill()
{
  if (boost::shared_ptr<TSound> sound = mSound.lock()) sound->KillInstance(shared_from_this());
}

void TSoundInstance::SetCompleteAction(TSoundCallBack* callback, boost::shared_ptr<TSound> next)
{
  if (boost::shared_ptr<TSound> sound = mSound.lock())
    sound->SetCompleteAction(shared_from_this(), callback, next);
}

// TSoundCallBack

TSoundCallBack::~TSoundCallBack()
{
  auto attached = std::move(mAttached);
  for (const auto& weak : attached)
  {
    boost::shared_ptr<TSoundInstance> playback = weak.lock();
    // A playback that has moved on to another callback keeps it.
    if (!playback || playback->GetCallBack() != this) continue;
    playback->SetCompleteAction(nullptr, boost::shared_ptr<TSound>());
    // Its sound may be gone, and this object must never be reached again.
    if (playback->GetCallBack() == this) playback->SetCallBack(nullptr);
  }
}

void TSoundCallBack::Attach(boost::shared_ptr<TSoundInstance> playback)
{
  for (auto it = mAttached.begin(); it != mAttached.end();)
    it = it->expired() ? mAttached.erase(it) : std::next(it);
  if (playback) mAttached.insert(playback);
}

// TSound

TSound::TSound() : mData(boost::make_shared<TSoundData>())
{
  mData->mOwner = this;
}

TSound::~TSound()
{
  // Playbacks of a sound that goes away end without a completion.
  for (const auto& playback : mData->mPlaybacks) playback->SetCallBack(nullptr);
  mData->mOwner = nullptr;
  Kill();
  mData.reset();
}

boost::shared_ptr<TSound> TSound::Get(str name, bool, int group)
{
  return Find(name, group, false);
}

boost::shared_ptr<TSound> TSound::GetAhead(str name, int group)
{
  return Find(name, group, true);
}

boost::shared_ptr<TSound> TSound::Find(str name, int group, bool ahead)
{
  if (name.length() == 0) return boost::shared_ptr<TSound>();
  int query = name.find('?');
  if (query >= 0)
  {
    int at = name.find(str("group="), 0, unsigned(query));
    if (at >= 0) group = name.substr(unsigned(at) + 6).to_int();
    name = name.substr(0, query);
  }
  str key = str::getFormatted("%s;%d;%d", name.c_str(), 1, group);
  if (boost::shared_ptr<TSound> found = InternalGet(key)) return found;
  boost::shared_ptr<TSound> sound = InternalNew(key);
  sound->mData->mName = name;
  sound->mData->mGroup = group;
  if (name.find(str(".ogg"), kStrNoCase) < 0) return boost::shared_ptr<TSound>();
  if (!sound->mData->Load(name, ahead)) return boost::shared_ptr<TSound>();
  return sound;
}

boost::shared_ptr<TSound> TSound::InternalGet(str key)
{
  TAssetManager* registry = TAssetManager::GetInstance();
  if (!registry) return boost::shared_ptr<TSound>();
  boost::shared_ptr<TAsset> asset = registry->GetAsset(key);
  return asset ? asset->GetCast<TSound>() : boost::shared_ptr<TSound>();
}

boost::shared_ptr<TSound> TSound::InternalNew(str key)
{
  boost::shared_ptr<TSound> sound(new TSound);
  if (TAssetManager* registry = TAssetManager::GetInstance()) registry->AddAsset(key, sound);
  return sound;
}

str TSound::GetName() const
{
  return mData ? mData->mName : str();
}

boost::shared_ptr<TSoundInstance> TSound::Play(bool loop)
{
  if (mData) mData->Settle();
  if (!mData || !mData->mPcm)
  {
    WriteDbg("Play of uninitialized sound");
    return boost::shared_ptr<TSoundInstance>();
  }
  TSoundManager* manager = CurrentSoundManager();
  if (!manager)
  {
    WriteDbg("TSound error: No Sound Manager");
    return boost::shared_ptr<TSoundInstance>();
  }
  // The stream registers itself; the manager's registry owns it from here.
  TSoundStream* stream =
      new TSoundStream(TPlatform::GetInstance(), new TMemSpooler(mData), loop, mData->mGroup, mData);
  boost::shared_ptr<TSoundInstance> playback = boost::make_shared<TSoundInstance>();
  playback->SetStream(stream);
  playback->SetSound(GetCast<TSound>());
  mData->mPlaybacks.insert(playback);
  if (!stream->Init(mData->mRate, mData->mChannels, 16, 0)) return boost::shared_ptr<TSoundInstance>();
  stream->Play(true);
  stream->SetPlayback(playback);
  return playback;
}

void TSound::SetCompleteAction(boost::shared_ptr<TSoundInstance> playback, TSoundCallBack* callback,
                               boost::shared_ptr<TSound> next)
{
  if (!playback) return;
  if (next)
  {
    TSoundStream* current = playback->GetStream();
    boost::shared_ptr<TSoundData> data = next->GetData();
    if (!current || !data || !CurrentSoundManager()) return;
    TSoundStream* follow =
        new TSoundStream(TPlatform::GetInstance(), new TMemSpooler(data), false, data->mGroup, data);
    follow->Init(data->mRate, data->mChannels, 16, 0);
    current->SetNextSoundInfo(follow);
    follow->SetPlayback(playback);
    if (callback) callback->Attach(playback);
    playback->SetCallBack(callback);
    playback->SetNextSound(next);
    return;
  }
  if (callback)
  {
    // A playback that has already ended gets no completion: nothing would report it.
    if (!playback->GetStream()) return;
    callback->Attach(playback);
    playback->SetSound(GetCast<TSound>());
    playback->SetCallBack(callback);
    playback->SetNextSound(boost::weak_ptr<TSound>());
    return;
  }
  playback->SetCallBack(nullptr);
  playback->SetNextSound(boost::weak_ptr<TSound>());
}

bool TSound::KillInstance(boost::shared_ptr<TSoundInstance> playback)
{
  if (!playback || !mData) return false;
  mData->mPlaybacks.erase(playback);
  TSoundStream* stream = playback->GetStream();
  if (stream)
  {
    boost::shared_ptr<TStreamNotify> notify = stream->GetNotify().lock();
    if (notify.get() == static_cast<TStreamNotify*>(mData.get())) stream->Kill(false);
  }
  return true;
}

bool TSound::Kill()
{
  if (!mData) return false;
  std::vector<boost::shared_ptr<TSoundInstance>> playbacks(mData->mPlaybacks.begin(),
                                                           mData->mPlaybacks.end());
  bool any = false;
  for (const auto& playback : playbacks)
    if (KillInstance(playback)) any = true;
  return any;
}
