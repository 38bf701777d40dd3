/*
 * Checks how OGG files become 16-bit PCM, through TSound::Get, which decodes at once, and
 * TSound::GetAhead, which may still be decoding when it returns. Most tests use a TSoundRun, add
 * generated tones or broken bytes as files and look at the TSoundData behind the sound. Loaded
 * sounds are found again in the registry under a key made of name and group. Load errors go to
 * stderr, where Captured picks them up. The remaining tests cover the buffer size calculation, the
 * file callbacks and playing without a sound manager.
 */
#include "mac/sound.h"
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "soundtestutil.h"

namespace {

// Returns what the call wrote to stderr, so "" means it was silent. GoogleTest allows only one
// such capture at a time, so calls must not be nested.
std::string Captured(const std::function<void()>& run)
{
  testing::internal::CaptureStderr();
  run();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(TSoundDecode, ToneFilesDecodeToTheirLengthChannelsAndRate)
{
  TSoundRun run;
  // The capacity is the size in bytes of the sound plus a tenth of a second. One second of mono at
  // 22050 gives 1.1 * 22050 * 2 = 48510, and half a second of stereo at 44100 gives 0.6 * 44100 *
  // 4 = 105840.
  struct Case
  {
    int rate;
    int channels;
    long frames;
    int capacity;
  } cases[] = {{22050, 1, 22050, 48510}, {44100, 2, 22050, 2 * 2 * 44100 * 6 / 10}, {44100, 1, 4410, 17640}};
  int n = 0;
  for (const Case& c : cases)
  {
    std::string name = "tone" + std::to_string(n++) + ".ogg";
    boost::shared_ptr<TSound> sound = run.Tone(name, c.rate, c.channels, c.frames);
    ASSERT_TRUE(sound) << name;
    boost::shared_ptr<TSoundData> data = sound->GetData();
    EXPECT_EQ(data->mRate, c.rate);
    EXPECT_EQ(data->mChannels, c.channels);
    EXPECT_DOUBLE_EQ(data->mDuration, double(c.frames) / c.rate);
    // A frame takes two bytes per channel, so 22050 stereo frames make 88200 bytes.
    EXPECT_EQ(data->mByteCount, c.frames * 2 * c.channels) << name;
    // The capacity comes from a floating-point duration, so rounding may move it by one.
    EXPECT_NEAR(data->mCapacity, c.capacity, 1) << name;
    // The buffer has four bytes more than the capacity it reports.
    EXPECT_EQ(data->mPcm->size(), size_t(data->mCapacity) + 4);
    EXPECT_EQ(data->mDecoder, nullptr);
    EXPECT_EQ(sound->GetName(), str(name.c_str()));
    // Decoded samples, not silence: a 440 Hz sine at half scale peaks near 16384.
    int peak = 0;
    // Samples are put together from two bytes, low byte first, and the cast to int16_t restores
    // the sign.
    for (int i = 0; i + 1 < data->mByteCount; i += 2)
      peak = std::max(peak, std::abs(int(int16_t((*data->mPcm)[i] | ((*data->mPcm)[i + 1] << 8)))));
    // The encoding is lossy, so the peak may stray from 16384, but only within these bounds.
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 21000);
  }
}

TEST(TSoundDecode, SoundsAreSharedByNameAndGroup)
{
  TSoundRun run;
  run.AddFile("music.ogg", MakeOggTone(22050, 1, 2205));
  // The group in the name wins over the group argument, which is 0 here.
  boost::shared_ptr<TSound> music = TSound::Get("music.ogg?group=1001", true, 0);
  ASSERT_TRUE(music);
  EXPECT_EQ(music->GetData()->mGroup, 1001);
  EXPECT_EQ(music->GetName(), "music.ogg");
  // The key holds the name without its query, then 1, then the group. The same file in two groups
  // is therefore two separate sounds.
  EXPECT_EQ(run.registry->GetAsset("music.ogg;1;1001"), music);
  EXPECT_EQ(TSound::Get("music.ogg", false, 1001), music);
  boost::shared_ptr<TSound> effect = TSound::Get("music.ogg", true, 1000);
  ASSERT_TRUE(effect);
  EXPECT_NE(effect, music);
  EXPECT_EQ(effect->GetData()->mGroup, 1000);
  // Another query keeps the group argument.
  boost::shared_ptr<TSound> plain = TSound::Get("music.ogg?volume=3", true, 1000);
  EXPECT_EQ(plain, effect);
  EXPECT_TRUE(music->IsKindOf(TSound::ClassId()));
  EXPECT_TRUE(music->IsKindOf(TAsset::ClassId()));
  EXPECT_STREQ(music->GetTypeName(), "TSound");
  EXPECT_EQ(boost::shared_ptr<TAsset>(music)->GetCast<TSound>(), music);

  // The registry holds sounds weakly: once released, the next request loads again.
  TSound* old = effect.get();
  effect.reset();
  // Both handles refer to the same sound, so the registry entry runs out only after the second one
  // is gone.
  plain.reset();
  EXPECT_FALSE(run.registry->GetAsset("music.ogg;1;1000"));
  boost::shared_ptr<TSound> again = TSound::Get("music.ogg", true, 1000);
  ASSERT_TRUE(again);
  (void)old;
  EXPECT_EQ(again->GetData()->mByteCount, 2205 * 2);
}

TEST(TSoundDecode, NamesAndFilesThatGiveNoSound)
{
  TSoundRun run;
  // The extension is recognised in capitals too.
  run.AddFile("upper.OGG", MakeOggTone(22050, 1, 2205));
  run.AddFile("noise.ogg", std::vector<uint8_t>(3000, 0x5A));
  run.AddFile("empty.ogg", std::vector<uint8_t>());
  // The bytes are a valid OGG tone, so the refusal further down can only come from the name. It is
  // a silent one, unlike that of a missing or unreadable file.
  run.AddFile("click.wav", MakeOggTone(22050, 1, 2205));
  std::vector<uint8_t> tone = MakeOggTone(22050, 2, 22050);
  run.AddFile("cut.ogg", std::vector<uint8_t>(tone.begin(), tone.begin() + tone.size() / 2));

  boost::shared_ptr<TSound> sound;
  EXPECT_EQ(Captured([&] { sound = TSound::Get("upper.OGG", true, 0); }), "");
  EXPECT_TRUE(sound);
  EXPECT_EQ(Captured([&] { sound = TSound::Get("", true, 0); }), "");
  EXPECT_FALSE(sound);
  EXPECT_EQ(Captured([&] { sound = TSound::Get("click.wav", true, 0); }), "");
  EXPECT_FALSE(sound);
  EXPECT_EQ(Captured([&] { sound = TSound::Get("missing.ogg", true, 0); }),
            "OGG file not found: missing.ogg\n");
  EXPECT_FALSE(sound);
  EXPECT_EQ(Captured([&] { sound = TSound::Get("noise.ogg", true, 0); }), "OGG file could not be opened\n");
  EXPECT_FALSE(sound);
  // An empty file gives the decoder no bytes at all to read.
  EXPECT_EQ(Captured([&] { sound = TSound::Get("empty.ogg", true, 0); }), "OGG file could not be opened\n");
  EXPECT_FALSE(sound);
  // A failed load is not kept.
  EXPECT_FALSE(run.registry->GetAsset("noise.ogg;1;0"));

  // A file cut in half keeps what could be decoded.
  Captured([&] { sound = TSound::Get("cut.ogg", true, 0); });
  // Either outcome is accepted here: no sound, or a shortened one of at most 22050 frames * 4
  // bytes that still leaves the four spare bytes free.
  if (sound)
  {
    EXPECT_GT(sound->GetData()->mByteCount, 0);
    EXPECT_LE(sound->GetData()->mByteCount, 22050 * 4);
    EXPECT_LE(size_t(sound->GetData()->mByteCount) + 4, sound->GetData()->mPcm->size());
  }
}

TEST(TSoundDecode, DecodingAheadGivesWhatDecodingAtOnceGives)
{
  TSoundRun run;
  std::vector<uint8_t> tone = MakeOggTone(44100, 2, 3 * 44100);
  run.AddFile("tone.ogg", tone);
  run.AddFile("cut.ogg", std::vector<uint8_t>(tone.begin(), tone.begin() + tone.size() / 2));
  run.AddFile("noise.ogg", std::vector<uint8_t>(3000, 0x5A));
  for (const char* name : {"tone.ogg", "cut.ogg", "noise.ogg", "missing.ogg"})
  {
    boost::shared_ptr<TSound> ahead, now;
    // The two calls use different groups. With the same group the second would find the shared
    // sound of the first, and the comparison would prove nothing.
    const std::string aheadLog = Captured([&] { ahead = TSound::GetAhead(name, 1001); });
    const std::string nowLog = Captured([&] { now = TSound::Get(name, true, 1000); });
    // Errors must appear during the GetAhead call itself, with the same text, and not later from
    // the decoding.
    EXPECT_EQ(aheadLog, nowLog) << name;
    ASSERT_EQ(bool(ahead), bool(now)) << name;
    if (!now) continue;
    EXPECT_NE(ahead, now);
    boost::shared_ptr<TSoundData> a = ahead->GetData(), b = now->GetData();
    EXPECT_EQ(a->mRate, b->mRate) << name;
    EXPECT_EQ(a->mChannels, b->mChannels) << name;
    EXPECT_EQ(a->mCapacity, b->mCapacity) << name;
    ASSERT_EQ(a->mByteCount, b->mByteCount) << name;
    ASSERT_TRUE(a->mPcm && b->mPcm);
    EXPECT_EQ(*a->mPcm, *b->mPcm) << name;
  }
  // A sound still decoding plays once it is whole, and one let go unplayed ends its work.
  boost::shared_ptr<TSound> played = TSound::GetAhead("tone.ogg", 7);
  ASSERT_TRUE(played);
  boost::shared_ptr<TSoundInstance> playback = played->Play(false);
  ASSERT_TRUE(playback);
  // Play has waited for the whole sound: 3 seconds * 44100 frames * 4 bytes.
  EXPECT_EQ(played->GetData()->mByteCount, 3 * 44100 * 4);
  played->Kill();
  // Group 8 makes this a new sound, let go right after its start. There is nothing to compare; the
  // line passes if the release neither hangs nor crashes.
  TSound::GetAhead("tone.ogg", 8).reset();
}

TEST(TSoundDecode, TheReportedLengthSizesTheBufferWithinItsLimit)
{
  // A length of 0 still gets the extra tenth of a second: 0.1 * 44100 * 4 = 17640. Lengths that
  // are too long, unknown or not finite all get the limit of 1 << 28 bytes, but only a known
  // finite length that exceeds it counts as cut.
  struct Case
  {
    double duration;
    int channels;
    int rate;
    int capacity;
    bool cut;
  } cases[] = {
      {1.0, 1, 22050, 48510, false},
      {0.5, 2, 44100, 105840, false},
      {0.0, 2, 44100, 17640, false},
      // Four hours of stereo would overflow an int: the sound keeps its start.
      {4 * 3600.0, 2, 44100, 1 << 28, true},
      {1e300, 255, 1 << 20, 1 << 28, true},
      // An unknown length (the decoder's error code) or no number at all.
      {-131.0, 2, 44100, 1 << 28, false},
      {std::nan(""), 1, 22050, 1 << 28, false},
      {HUGE_VAL, 1, 22050, 1 << 28, false},
  };
  for (const Case& c : cases)
  {
    // Starts as the opposite of the expected result, so a call that leaves the flag untouched
    // fails.
    bool cut = !c.cut;
    EXPECT_EQ(TSoundData::PcmCapacity(c.duration, c.channels, c.rate, &cut), c.capacity) << c.duration;
    EXPECT_EQ(cut, c.cut) << c.duration;
  }

  // A sound longer than the first allocation grows its buffer up to the capacity.
  TSoundRun run;
  boost::shared_ptr<TSound> sound = run.Tone("long.ogg", 44100, 1, 13 * 44100);
  ASSERT_TRUE(sound);
  boost::shared_ptr<TSoundData> data = sound->GetData();
  EXPECT_EQ(data->mByteCount, 13 * 44100 * 2);
  // The cut flag is optional, and null is accepted for it.
  EXPECT_EQ(data->mCapacity, TSoundData::PcmCapacity(13.0, 1, 44100, nullptr));
  EXPECT_EQ(data->mPcm->size(), size_t(data->mCapacity) + 4);

  // A file whose last page claims fewer samples is cut safely.
  run.AddFile("short.ogg", WithLastGranule(MakeOggTone(22050, 1, 22050), 100));
  sound = TSound::Get("short.ogg", true, 0);
  if (sound)
  {
    data = sound->GetData();
    EXPECT_LE(data->mByteCount, data->mCapacity);
    EXPECT_EQ(data->mPcm->size(), size_t(data->mCapacity) + 4);
  }
}

TEST(TSoundDecode, SeekCallbackReportsFailure)
{
  TSoundRun run;
  run.AddFile("ten.bin", std::vector<uint8_t>(10, 1));
  TFile* f = hb_open("ten.bin", kFileRead);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(hb_seek_func(f, 4, SEEK_SET), 0);
  EXPECT_EQ(hb_tell_func(f), 4);
  EXPECT_EQ(hb_seek_func(f, 3, SEEK_CUR), 0);
  EXPECT_EQ(hb_tell_func(f), 7);
  // Ten bytes back from the end of a ten-byte file is its start, the lowest position allowed.
  EXPECT_EQ(hb_seek_func(f, -10, SEEK_END), 0);
  EXPECT_EQ(hb_tell_func(f), 0);
  // Outside the file: failure, and the position stays.
  EXPECT_EQ(hb_seek_func(f, 11, SEEK_SET), -1);
  EXPECT_EQ(hb_seek_func(f, -1, SEEK_SET), -1);
  EXPECT_EQ(hb_seek_func(f, 1, SEEK_END), -1);
  // Narrowed to 32 bits this offset would become 0 and seem to succeed, so it has to be checked at
  // full width.
  EXPECT_EQ(hb_seek_func(f, int64_t(1) << 40, SEEK_CUR), -1);
  EXPECT_EQ(hb_tell_func(f), 0);

  // Reads return whole elements and step back over a partial one.
  char buffer[16];
  // Asks for 12 bytes where 10 are left: two whole elements of 4 are returned, and the position
  // ends at 8, not 10.
  EXPECT_EQ(hb_read_func(buffer, 4, 3, f), 2u);
  EXPECT_EQ(hb_tell_func(f), 8);
  EXPECT_EQ(hb_read_func(buffer, 0, 3, f), 0u);
  EXPECT_EQ(hb_close_func(f), 0);
}

TEST(TSoundDecode, PlayNeedsDataAndASoundManager)
{
  TFile::ShutDownFileSystem();
  // TSoundRun is not used because it brings a sound manager along. The registry is enough for
  // loading, so Get succeeds and only Play fails.
  TAssetManager registry;
  std::vector<uint8_t> tone = MakeOggTone(22050, 1, 2205);
  TFile::AddMemoryFile("lonely.ogg", tone.data(), unsigned(tone.size()));
  boost::shared_ptr<TSound> sound = TSound::Get("lonely.ogg", true, 0);
  ASSERT_TRUE(sound);
  boost::shared_ptr<TSoundInstance> playback;
  EXPECT_EQ(Captured([&] { playback = sound->Play(false); }), "TSound error: No Sound Manager\n");
  EXPECT_FALSE(playback);
  TFile::ShutDownFileSystem();
}
