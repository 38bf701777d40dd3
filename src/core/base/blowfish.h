#ifndef QUILLON_CORE_BLOWFISH_H
#define QUILLON_CORE_BLOWFISH_H

#include <cstdint>

// Blowfish, 16 rounds, used block by block (ECB) with 1 to 8 pad bytes of
// the pad count. Owned by a TEncrypt, which keeps its last output size here.
class TBlowfish
{
public:
  TBlowfish();
  ~TBlowfish();
  TBlowfish(const TBlowfish&) = delete;
  TBlowfish& operator=(const TBlowfish&) = delete;

  // Standard key schedule over len key bytes.
  void Init(const unsigned char* key, int len);

  // New[] arrays the caller deletes with delete[]; outLen may be null.
  char* EncryptString(const char* src, int len, int* outLen);
  char* DecryptString(const char* src, int len, int* outLen);

  void EncipherBlock(uint32_t* left, uint32_t* right) const;
  void DecipherBlock(uint32_t* left, uint32_t* right) const;

  uint32_t* mS1;
  uint32_t* mS2;
  uint32_t* mS3;
  uint32_t* mS4;
  uint32_t* mP;
  unsigned mLastSize;

private:
  uint32_t F(uint32_t x) const
  {
    return ((mS1[x >> 24] + mS2[(x >> 16) & 0xFF]) ^ mS3[(x >> 8) & 0xFF]) + mS4[x & 0xFF];
  }
};

#endif
