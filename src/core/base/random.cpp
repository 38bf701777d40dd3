/*
 * Generates pseudo-random numbers from a 624-word state that is refilled in one go. Seeding fills
 * the state and marks it used up, so the first draw calls Regenerate; Rand32 then hands out one
 * scrambled word per call until the index reaches the end. Equal seeds therefore give equal
 * sequences.
 */
#include "core/base/random.h"

namespace {

const uint32_t kMatrix = 0x9908B0DFu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7FFFFFFFu;
const int kShift = 397;

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far)
{
  uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

}  // namespace

TRandom* TRandom::mPlatformRandom = nullptr;

TRandom::TRandom()
{
  unsigned long key[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul, 0x5746FCB5ul};
  SeedArray(key, 4);
}

void TRandom::Seed(unsigned value)
{
  mState[0] = uint32_t(value);
  for (int i = 1; i < kStateSize; ++i)
    mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + uint32_t(i);
  mIndex = kStateSize;
}

void TRandom::SeedArray(unsigned long* key, unsigned count)
{
  Seed(19650218u);
  if (!key || count == 0)
  {
    // Nothing to mix in; the base seed alone must not leave word 0 zero below.
    mState[0] = 0x80000000u;
    return;
  }
  int i = 1;
  unsigned j = 0;
  // At least 624 steps, so words 1 to 623 are all mixed, and at least one per key word, so a
  // longer key is used in full.
  unsigned k = count > unsigned(kStateSize) ? count : unsigned(kStateSize);
  for (; k; --k)
  {
    uint32_t prev = mState[i - 1] ^ (mState[i - 1] >> 30);
    mState[i] = (mState[i] ^ (prev * 1664525u)) + uint32_t(key[j] & 0xFFFFFFFFul) + uint32_t(j);
    ++i;
    ++j;
    if (i >= kStateSize)
    {
      // Each step reads the word before its own, so word 0 takes the last word before i returns to
      // 1.
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
    if (j >= count) j = 0;
  }
  for (k = kStateSize - 1; k; --k)
  {
    uint32_t prev = mState[i - 1] ^ (mState[i - 1] >> 30);
    mState[i] = (mState[i] ^ (prev * 1566083941u)) - uint32_t(i);
    ++i;
    if (i >= kStateSize)
    {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
  }
  // Keeps the state from being all zero, which would yield zeros forever.
  mState[0] = 0x80000000u;
}

void TRandom::Regenerate()
{
  int i = 0;
  for (; i < kStateSize - kShift; ++i)
    mState[i] = Twist(mState[i], mState[i + 1], mState[i + kShift]);
  // From i = 227 on, the far word is i - 227, which this pass has already renewed.
  for (; i < kStateSize - 1; ++i)
    mState[i] = Twist(mState[i], mState[i + 1], mState[i + kShift - kStateSize]);
  mState[kStateSize - 1] = Twist(mState[kStateSize - 1], mState[0], mState[kShift - 1]);
  mIndex = 0;
}

uint32_t TRandom::Rand32()
{
  if (mIndex >= kStateSize) Regenerate();
  uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double TRandom::RandDouble()
{
  // The 27 and 26 high bits of two outputs join into 53: a * 2^26 + b, divided by 2^53.
  uint32_t a = Rand32() >> 5;
  uint32_t b = Rand32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}
