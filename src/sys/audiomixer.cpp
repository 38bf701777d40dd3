/*
 * Resamples, scales and sums the playing voices into 16-bit stereo. Each block adds the voices
 * into 32-bit sums and clips only the totals, so loud voices can offset each other first. A
 * voice's position carries over from block to block and call to call, until it reaches the end and
 * the voice stops.
 */
#include "sys/audiomixer.h"

#include <algorithm>
#include <cstring>

namespace sys {

namespace {

// Joins low and high byte, then reads the result as signed: bytes 0x00 and 0x80 give -32768.
inline int Sample(const uint8_t* p)
{
  return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

inline int16_t Clip(int32_t v)
{
  return int16_t(std::min<int32_t>(32767, std::max<int32_t>(-32768, v)));
}

}  // namespace

void MixVoices(TMixVoice* const* voices, size_t count, int16_t* out, size_t frames, int outRate)
{
  // Mixed in short blocks so the audio thread never allocates.
  constexpr size_t kBlock = 256;
  int32_t acc[kBlock * 2];
  if (outRate <= 0) outRate = 44100;
  // With frames 0 the body still runs once: nothing is written, but a playing voice with an empty
  // buffer ends and raises its notice.
  for (size_t done = 0; done < frames || (frames == 0 && done == 0); done += kBlock)
  {
    size_t block = std::min(kBlock, frames - done);
    std::fill(acc, acc + block * 2, 0);
    for (size_t v = 0; v < count; ++v)
    {
      TMixVoice* voice = voices[v];
      if (!voice || !voice->mPlaying || voice->mPaused) continue;
      const int channels = voice->mChannels;
      const std::vector<uint8_t>* pcm = voice->mPcm.get();
      const size_t stride = channels > 0 ? size_t(channels) * 2 : 0;
      // Never read past what the buffer holds, whatever the channel was told.
      uint64_t frameCount = 0;
      if (pcm && stride) frameCount = std::min<uint64_t>(voice->mFrames, pcm->size() / stride);
      const uint64_t end = frameCount << 16;
      // A 22050 Hz voice at an output rate of 44100 gets step 32768, half a frame per output
      // frame. The minimum of 1 keeps a very low rate from standing still.
      const uint64_t step =
          voice->mRate > 0 ? std::max<uint64_t>(1, (uint64_t(voice->mRate) << 16) / uint64_t(outRate))
                           : (uint64_t(1) << 16);
      const int level = std::min(kFullLevel, std::max(0, voice->mLevel));
      const uint8_t* base = pcm ? pcm->data() : nullptr;
      for (size_t i = 0; i < block && voice->mPosition < end; ++i)
      {
        uint64_t index = voice->mPosition >> 16;
        int64_t frac = int64_t(voice->mPosition & 0xFFFF);
        // The last frame is blended with itself, so nothing beyond the buffer is read.
        uint64_t nextIndex = index + 1 < frameCount ? index + 1 : index;
        const uint8_t* a = base + index * stride;
        const uint8_t* b = base + nextIndex * stride;
        int left = Sample(a) + int(((Sample(b) - Sample(a)) * frac) / 65536);
        int right = left;
        if (channels > 1) right = Sample(a + 2) + int(((Sample(b + 2) - Sample(a + 2)) * frac) / 65536);
        // Level 128 turns a sample of 1000 into 500.
        acc[i * 2] += (left * level) / kFullLevel;
        acc[i * 2 + 1] += (right * level) / kFullLevel;
        voice->mPosition += step;
      }
      if (voice->mPosition >= end)
      {
        voice->mPlaying = false;
        voice->mEnded.store(true, std::memory_order_release);
      }
    }
    for (size_t i = 0; i < block * 2; ++i) out[done * 2 + i] = Clip(acc[i]);
    if (frames == 0) break;
  }
}

}  // namespace sys
