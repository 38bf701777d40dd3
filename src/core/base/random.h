#ifndef QUILLON_CORE_RANDOM_H
#define QUILLON_CORE_RANDOM_H

#include <cstdint>

// MT19937, the 32-bit Mersenne Twister with its published seeding and tempering.
class TRandom
{
public:
  static const int kStateSize = 624;

  // Seeds with the built-in key through SeedArray, so every run repeats the same sequence.
  TRandom();

  void Seed(unsigned value);
  // Key words are 32-bit values; bits above 31 of an unsigned long are ignored.
  void SeedArray(unsigned long* key, unsigned count);

  uint32_t Rand32();
  // In [0, 1) with 53-bit resolution; consumes two outputs.
  double RandDouble();

  // The platform's generator, set by the platform for its lifetime; null while no
  // platform exists.
  static TRandom* GetPlatformRandom() { return mPlatformRandom; }
  static void SetPlatformRandom(TRandom* random) { mPlatformRandom = random; }

private:
  static TRandom* mPlatformRandom;

  void Regenerate();

  uint32_t mState[kStateSize];
  int32_t mIndex;
};

#endif
