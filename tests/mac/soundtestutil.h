#ifndef QUILLON_TESTS_MAC_SOUNDTESTUTIL_H
#define QUILLON_TESTS_MAC_SOUNDTESTUTIL_H

// Ogg Vorbis tones made with the encoder, and a headless platform with sound whose
// output is the recording device.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/app/platform.h"
#include "mac/platformdata.h"
#include "mac/sound.h"
#include "mac/soundmanager.h"
#include "sys/recordingaudiodevice.h"
#include "sys/system.h"

// A sine tone of the given frames, every channel alike.
inline std::vector<uint8_t> MakeOggTone(int rate, int channels, long frames, double hz = 440.0,
                                        double amplitude = 0.5)
{
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0)
  {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  while (ogg_stream_flush(&os, &og)) append(og);
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&vd, &vb) == 1)
    {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op))
      {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) append(og);
      }
    }
  };
  long done = 0;
  while (done < frames)
  {
    long n = std::min(1024L, frames - done);
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (long i = 0; i < n; ++i)
    {
      float v = float(amplitude * std::sin(2.0 * M_PI * hz * double(done + i) / rate));
      for (int c = 0; c < channels; ++c) buffer[c][i] = v;
    }
    vorbis_analysis_wrote(&vd, int(n));
    done += n;
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) append(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The tone with the granule position of its last page replaced, as a file that
// reports another length than its data has.
inline std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> file, int64_t granule)
{
  size_t last = std::string::npos;
  for (size_t i = 0; i + 27 <= file.size(); ++i)
    if (memcmp(&file[i], "OggS", 4) == 0) last = i;
  if (last == std::string::npos) return file;
  uint8_t* page = &file[last];
  for (int i = 0; i < 8; ++i) page[6 + i] = uint8_t(uint64_t(granule) >> (8 * i));
  ogg_page og;
  og.header = page;
  og.header_len = 27 + page[26];
  og.body = page + og.header_len;
  og.body_len = long(file.size() - last) - og.header_len;
  ogg_page_checksum_set(&og);
  return file;
}

// A headless platform with its sound manager on the recording device, an asset
// registry, and memory files that live as long as the run.
struct TSoundRun
{
  // A null system is the headless one with the recording device.
  explicit TSoundRun(std::unique_ptr<sys::TSystem> system = nullptr)
  {
    TFile::ShutDownFileSystem();
    if (!system) system = sys::TSystem::CreateHeadless("quillon", "1.0");
    device = dynamic_cast<sys::TRecordingAudioDevice*>(&system->Audio());
    data = new TPlatformData(0, nullptr, false, std::move(system));
    testing::internal::CaptureStderr();
    platform = new TPlatform(data);
    testing::internal::GetCapturedStderr();
    // The platform data makes the registry; a run without one gets its own.
    if (!TAssetManager::GetInstance()) ownRegistry.reset(new TAssetManager);
    registry = TAssetManager::GetInstance();
    platform->InitSound();
    manager = platform->GetSoundManager();
  }
  ~TSoundRun()
  {
    delete platform;
    ownRegistry.reset();
    TFile::ShutDownFileSystem();
  }

  void AddFile(const std::string& name, std::vector<uint8_t> bytes)
  {
    files.push_back(std::move(bytes));
    std::vector<uint8_t>& kept = files.back();
    TFile::AddMemoryFile(name.c_str(), kept.empty() ? (void*)"" : kept.data(), unsigned(kept.size()));
  }

  // A tone file registered under name; a tenth of a second unless told otherwise.
  boost::shared_ptr<TSound> Tone(const std::string& name, int rate = 22050, int channels = 1,
                                 long frames = 2205, int group = 0)
  {
    AddFile(name, MakeOggTone(rate, channels, frames));
    return TSound::Get(name.c_str(), true, group);
  }

  sys::TRecordingAudioDevice* device;
  TPlatformData* data;
  TPlatform* platform;
  TSoundManager* manager;
  TAssetManager* registry = nullptr;
  std::unique_ptr<TAssetManager> ownRegistry;
  std::list<std::vector<uint8_t>> files;
};

#endif
