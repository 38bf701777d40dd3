/*
 * Checks the mixing of 16-bit voices into an interleaved stereo buffer, first through MixVoices on
 * hand-made voices, then through a device whose Mix the test calls itself. The tests choose how
 * many frames each mix takes, so they can place a buffer's end on an exact frame. Voices carry
 * their position, playing flag and end notice from one mix to the next, so the order of calls
 * matters.
 */
#include "sys/audiomixer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sys/recordingaudiodevice.h"

namespace {

// frames of 16-bit little-endian samples, each frame the given values.
sys::TPcmRef Pcm(size_t frames, std::vector<int16_t> frame)
{
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  for (size_t i = 0; i < frames; ++i)
    for (int16_t v : frame)
    {
      // Going through uint16_t keeps the bits of a negative sample: -2 is 0xFFFE and goes out as
      // FE, then FF.
      bytes->push_back(uint8_t(uint16_t(v) & 0xFF));
      bytes->push_back(uint8_t(uint16_t(v) >> 8));
    }
  return bytes;
}

void Start(sys::TMixVoice& voice, sys::TPcmRef pcm, int channels, int rate, int level)
{
  voice.mChannels = channels;
  voice.mRate = rate;
  voice.mFrames = pcm->size() / (2 * channels);
  voice.mPcm = pcm;
  voice.mLevel = level;
  voice.mPlaying = true;
}

std::vector<int16_t> Mix(std::vector<sys::TMixVoice*> voices, size_t frames, int rate = 44100)
{
  // The nonzero fill shows any sample the mixer fails to write; silence has to be written as
  // zeros.
  std::vector<int16_t> out(frames * 2, 12345);
  sys::MixVoices(voices.data(), voices.size(), out.data(), frames, rate);
  return out;
}

}  // namespace

TEST(MixVoices, LevelsScaleTheAmplitudeAndMonoFeedsBothSides)
{
  struct Case
  {
    int level;
    int16_t in;
    int16_t expected;
  } cases[] = {{256, 10000, 10000}, {128, 10000, 5000}, {64, 10000, 2500}, {0, 10000, 0},
               {256, -32768, -32768}, {300, 8000, 8000}, {-5, 8000, 0}};
  // Level 256 is full amplitude, so 10000 at 64 gives 10000 * 64 / 256 = 2500. Levels outside 0 to
  // 256 act as the nearest bound: 300 as 256, -5 as 0.
  for (const Case& c : cases)
  {
    sys::TMixVoice voice;
    Start(voice, Pcm(16, {c.in}), 1, 44100, c.level);
    std::vector<int16_t> out = Mix({&voice}, 8);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], c.expected) << "level " << c.level;
  }
}

TEST(MixVoices, StereoKeepsItsSidesAndVoicesAddWithClipping)
{
  sys::TMixVoice stereo, loud1, loud2;
  Start(stereo, Pcm(8, {1000, -2000}), 2, 44100, 256);
  std::vector<int16_t> out = Mix({&stereo}, 4);
  for (size_t i = 0; i < 4; ++i)
  {
    EXPECT_EQ(out[i * 2], 1000);
    EXPECT_EQ(out[i * 2 + 1], -2000);
  }
  Start(loud1, Pcm(8, {30000}), 1, 44100, 256);
  Start(loud2, Pcm(8, {30000, -30000}), 2, 44100, 256);
  out = Mix({&loud1, &loud2}, 4);
  // Left sums to 60000 and is held at 32767; right is 30000 - 30000 = 0.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], 0);
}

TEST(MixVoices, EndNoticeIsRaisedOnceWhenTheLastFramePlays)
{
  sys::TMixVoice voice;
  Start(voice, Pcm(100, {500}), 1, 44100, 256);
  std::vector<int16_t> out = Mix({&voice}, 60);
  EXPECT_FALSE(voice.mEnded.load());
  EXPECT_TRUE(voice.mPlaying);
  out = Mix({&voice}, 60);
  // exchange takes the notice down, so the mix below would show a second one being raised.
  EXPECT_TRUE(voice.mEnded.exchange(false));
  EXPECT_FALSE(voice.mPlaying);
  // The 40 frames left, then silence.
  EXPECT_EQ(out[39 * 2], 500);
  EXPECT_EQ(out[40 * 2], 0);
  out = Mix({&voice}, 60);
  EXPECT_FALSE(voice.mEnded.load());
  EXPECT_EQ(out[0], 0);
}

TEST(MixVoices, SlowerRatesAreStretchedToTheDeviceRate)
{
  sys::TMixVoice voice;
  Start(voice, Pcm(100, {700}), 1, 22050, 256);
  // 100 frames at 22050 fill 200 at 44100, so 199 leave exactly one to play.
  Mix({&voice}, 199);
  EXPECT_FALSE(voice.mEnded.load());
  std::vector<int16_t> out = Mix({&voice}, 1);
  EXPECT_EQ(out[0], 700);
  EXPECT_TRUE(voice.mEnded.load());
}

TEST(MixVoices, PausedAndShortBuffersAreSafe)
{
  sys::TMixVoice paused, shortOne, empty;
  Start(paused, Pcm(10, {900}), 1, 44100, 256);
  paused.mPaused = true;
  // Told more frames than the buffer holds: only what is there is read.
  Start(shortOne, Pcm(3, {100, 100}), 2, 44100, 256);
  shortOne.mFrames = 1000000;
  Start(empty, Pcm(0, {1}), 1, 44100, 256);
  std::vector<int16_t> out = Mix({&paused, &shortOne, &empty, nullptr}, 10);
  EXPECT_EQ(paused.mPosition, 0u);
  EXPECT_FALSE(paused.mEnded.load());
  EXPECT_TRUE(shortOne.mEnded.load());
  EXPECT_TRUE(empty.mEnded.load());
  // The paused voice would have added 900 here.
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[3 * 2], 0);
}

TEST(TMixingDevice, ChannelsQueuePauseFlushAndLeaveTheDevice)
{
  sys::TRecordingAudioDevice device;
  std::vector<int16_t> out(2 * 64);
  {
    std::unique_ptr<sys::TAudioChannel> channel = device.OpenChannel(44100, 1);
    EXPECT_EQ(device.ChannelCount(), 1u);
    channel->SetVolume(128);
    channel->Queue(Pcm(32, {4000}), 32);
    device.Mix(out.data(), 16);
    EXPECT_EQ(out[0], 2000);
    channel->Pause(true);
    device.Mix(out.data(), 64);
    EXPECT_FALSE(channel->TakeEndNotice());
    channel->Pause(false);
    // 16 of the 32 frames were played before the pause; this mix plays the rest and reaches the
    // end.
    device.Mix(out.data(), 64);
    EXPECT_TRUE(channel->TakeEndNotice());
    EXPECT_FALSE(channel->TakeEndNotice());

    // A flushed buffer never reports its end; a new buffer drops an old notice.
    channel->Queue(Pcm(32, {4000}), 32);
    channel->Flush();
    device.Mix(out.data(), 64);
    EXPECT_FALSE(channel->TakeEndNotice());
    channel->Queue(Pcm(4, {1}), 4);
    // All 4 frames play here and the notice is raised but not taken, so the next Queue has
    // something to drop.
    device.Mix(out.data(), 64);
    channel->Queue(Pcm(32, {1}), 32);
    EXPECT_FALSE(channel->TakeEndNotice());
  }
  EXPECT_EQ(device.ChannelCount(), 0u);
  std::vector<std::string> expected = {"open 1", "volume 128", "queue 32", "pause", "resume", "queue 32",
                                       "flush",  "queue 4",    "queue 32", "close"};
  EXPECT_EQ(device.Log(1), expected);
}

TEST(TMixingDevice, TheDeviceKeepsABufferTheOwnerLetGo)
{
  sys::TRecordingAudioDevice device;
  std::unique_ptr<sys::TAudioChannel> channel = device.OpenChannel(44100, 1);
  sys::TPcmRef pcm = Pcm(32, {321});
  std::weak_ptr<const std::vector<uint8_t>> watch = pcm;
  channel->Queue(pcm, 32);
  // From here the device's side holds the buffer; the weak pointer watches it without keeping it
  // alive.
  pcm.reset();
  EXPECT_FALSE(watch.expired());
  std::vector<int16_t> out(2 * 8);
  device.Mix(out.data(), 8);
  EXPECT_EQ(out[0], 321);
  // Only 8 of 32 frames have played, so it is the flush that releases the buffer, not its end.
  channel->Flush();
  EXPECT_TRUE(watch.expired());
}
