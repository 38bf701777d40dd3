/*
 * Checks streams and the memory spooler against PCM built in memory, with no sound file or audio
 * hardware. A test opens a stream on a fresh run, notes its device channel, and then compares the
 * text lines which the recording device logged for that channel. The last test needs no run and
 * drives the spooler directly.
 */
#include "mac/soundstream.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "soundtestutil.h"

namespace {

// Sound data of byteCount bytes of PCM, without a file behind it.
boost::shared_ptr<TSoundData> MakeData(int byteCount, int channels, int rate = 22050)
{
  boost::shared_ptr<TSoundData> data = boost::make_shared<TSoundData>();
  // Byte i holds i modulo 256, so a test can tell from a copied byte where it came from. Four zero
  // bytes follow the counted ones and are left out of count and capacity.
  data->mPcm = std::make_shared<std::vector<uint8_t>>(size_t(byteCount) + 4, 0);
  for (int i = 0; i < byteCount; ++i) (*data->mPcm)[size_t(i)] = uint8_t(i);
  data->mByteCount = byteCount;
  data->mCapacity = byteCount;
  data->mChannels = channels;
  data->mRate = rate;
  data->mDuration = double(byteCount) / (2.0 * channels * rate);
  return data;
}

TSoundStream* MakeStream(TSoundRun& run, boost::shared_ptr<TSoundData> data, bool loop = false, int group = 0)
{
  TSoundStream* stream = new TSoundStream(run.platform, new TMemSpooler(data), loop, group, data);
  EXPECT_TRUE(stream->Init(data->mRate, data->mChannels, 16, 0));
  return stream;
}

}  // namespace

TEST(TSoundStream, FramesFollowTheChannelCount)
{
  TSoundRun run;
  boost::shared_ptr<TSoundData> data = MakeData(44100, 1);
  TSoundStream* mono = MakeStream(run, data);
  EXPECT_EQ(mono->GetFrameCount(), 22050u);
  // Both streams share this data object, so the mono count is checked before the change. 44100
  // bytes make 22050 two-byte frames, or 11025 four-byte ones.
  data->mChannels = 2;
  TSoundStream* stereo = MakeStream(run, data);
  EXPECT_EQ(stereo->GetFrameCount(), 11025u);
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);
}

TEST(TSoundStream, VolumeIsClampedAndSquared)
{
  TSoundRun run;
  boost::shared_ptr<TSoundData> data = MakeData(400, 1);
  TSoundStream* stream = MakeStream(run, data);
  // The channel opened last is one below the next number, so this must follow MakeStream before
  // another stream opens.
  int channel = run.device->NextChannel() - 1;
  struct Case
  {
    float volume;
    // Clamping comes before squaring: 0.5 gives 0.25 * 256 = 64, while -0.2 gives 0 and not 0.04 *
    // 256.
    std::string line;
  } cases[] = {{0.5f, "volume 64"}, {1.3f, "volume 256"}, {-0.2f, "volume 0"}, {1.0f, "volume 256"},
               {0.25f, "volume 16"}};
  for (const Case& c : cases)
  {
    run.device->ClearLog();
    stream->SetVolume(c.volume);
    EXPECT_EQ(run.device->Log(channel), std::vector<std::string>{c.line}) << c.volume;
  }
}

TEST(TSoundStream, PauseActsOnlyOnAQueuedBufferAndResumeRestartsIt)
{
  TSoundRun run;
  boost::shared_ptr<TSoundData> data = MakeData(400, 1);
  TSoundStream* stream = MakeStream(run, data);
  int channel = run.device->NextChannel() - 1;
  run.device->ClearLog();
  stream->Pause(true);
  stream->Pause(false);
  EXPECT_TRUE(run.device->Log(channel).empty());

  stream->Play(true);
  EXPECT_EQ(run.device->Log(channel), (std::vector<std::string>{"volume 256", "queue 200"}));
  run.device->ClearLog();
  stream->Pause(true);
  stream->Pause(true);
  EXPECT_TRUE(stream->IsUserPaused());
  stream->Pause(false);
  // The second pause logs nothing. The flush dropped the queued buffer, so resuming queues all 200
  // frames (400 bytes) again.
  EXPECT_EQ(run.device->Log(channel), (std::vector<std::string>{"flush", "pause", "resume", "queue 200"}));
}

TEST(TSoundStream, KillStopsAndLeavesTheRegistryUnlessDeferred)
{
  TSoundRun run;
  boost::shared_ptr<TSoundData> data = MakeData(400, 1);
  TSoundStream* stream = MakeStream(run, data);
  int channel = run.device->NextChannel() - 1;
  stream->Play(true);
  run.device->ClearLog();
  stream->Kill(true);
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  EXPECT_EQ(run.device->Log(channel), (std::vector<std::string>{"flush", "pause"}));
  run.device->ClearLog();
  stream->Kill(false);
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  EXPECT_EQ(run.device->Log(channel), (std::vector<std::string>{"flush", "pause", "close"}));
}

TEST(TSoundStream, StreamingFromMemoryStopsOrWrapsAtTheEnd)
{
  boost::shared_ptr<TSoundData> data = MakeData(1500, 1);
  TMemSpooler spooler(data);
  std::vector<uint8_t> buffer(1000, 0xEE);
  unsigned int written = 0;
  spooler.SetPosition(800.0f / (2 * 22050));
  EXPECT_EQ(spooler.GetPosition(), 800);
  // From byte 800 only 700 of the 1500 remain; the rest of the request is filled with zeros,
  // replacing the 0xEE.
  EXPECT_FALSE(spooler.StreamToBuffer(1000, buffer.data(), &written, false));
  EXPECT_EQ(written, 700u);
  EXPECT_EQ(buffer[0], uint8_t(800));
  EXPECT_EQ(buffer[699], uint8_t(1499));
  EXPECT_EQ(buffer[700], 0);

  spooler.SetPosition(800.0f / (2 * 22050));
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  // Looping takes the same 700 bytes and then 300 from the start, so the last byte is 299 modulo
  // 256 = 43 and the position ends at 300.
  EXPECT_TRUE(spooler.StreamToBuffer(1000, buffer.data(), &written, true));
  EXPECT_EQ(written, 1000u);
  EXPECT_EQ(buffer[700], 0);
  EXPECT_EQ(buffer[999], uint8_t(299));
  EXPECT_EQ(spooler.GetPosition(), 300);
  EXPECT_NEAR(spooler.GetLength(), 1500.0 / 44100, 1e-6);

  // Past the end and for gone data.
  spooler.SetPosition(100.0f);
  EXPECT_EQ(spooler.GetPosition(), 1500);
  // Drops the last owner: the spooler does not keep the data alive and then reports no bytes and
  // zero length.
  data.reset();
  EXPECT_FALSE(spooler.StreamToBuffer(10, buffer.data(), &written, true));
  EXPECT_EQ(spooler.GetLength(), 0.0f);

  // Looping over empty data must end at once, since wrapping would never yield a byte.
  boost::shared_ptr<TSoundData> empty = MakeData(0, 1);
  TMemSpooler emptySpooler(empty);
  EXPECT_FALSE(emptySpooler.StreamToBuffer(10, buffer.data(), &written, true));
  EXPECT_EQ(written, 0u);
}
