#ifndef QUILLON_SYS_AUDIOMIXER_H
#define QUILLON_SYS_AUDIOMIXER_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sys {

// Decoded sound: interleaved 16-bit signed little-endian samples. Shared between
// the sound that decoded it and every channel playing it, so the device never
// reads a buffer the game has already let go of.
typedef std::shared_ptr<const std::vector<uint8_t>> TPcmRef;

// Full volume of a channel: levels are 1/256 steps of amplitude.
constexpr int kFullLevel = 256;

// One channel as the mixer sees it. The fields other than mEnded are touched only
// under the device lock; mEnded is the end notice, raised by the mixer and taken
// by the main thread.
struct TMixVoice
{
  TPcmRef mPcm;
  uint64_t mFrames = 0;    // whole frames of mPcm to play
  int mRate = 44100;
  int mChannels = 1;       // samples per frame; the first two are played
  uint64_t mPosition = 0;  // in frames, 16.16 fixed point
  int mLevel = kFullLevel; // 0 .. kFullLevel
  bool mPlaying = false;   // a buffer is queued and not yet played out
  bool mPaused = false;
  std::atomic<bool> mEnded{false};
};

// Mixes the voices into frames of interleaved 16-bit stereo at outRate, replacing
// what out held. A voice that plays out its last frame stops and raises its end
// notice, once per queued buffer. Plain code, no locking: the caller holds the lock.
void MixVoices(TMixVoice* const* voices, size_t count, int16_t* out, size_t frames, int outRate);

}  // namespace sys

#endif
