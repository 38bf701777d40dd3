#ifndef QUILLON_CORE_ENCRYPT_H
#define QUILLON_CORE_ENCRYPT_H

#include "core/base/str.h"

class TBlowfish;

// The system's symmetric cipher: Blowfish keyed by a key text, block by
// block, optionally as Base64 text. Stored files depend on the exact key
// derivation and padding.
class TEncrypt
{
public:
  explicit TEncrypt(str key);
  ~TEncrypt();
  TEncrypt(const TEncrypt&) = delete;
  TEncrypt& operator=(const TEncrypt&) = delete;

  // Both return 0 after copying the result to dst (GetLastSize gives its
  // size), or the size needed, copying nothing, when dst is null or smaller.
  // With base64 the enciphered result is Base64 text plus a NUL.
  int EncryptBinary(const void* src, unsigned int srcLen, void* dst, unsigned int dstLen,
                    bool base64);
  int DecryptBinary(const void* src, unsigned int srcLen, void* dst, unsigned int dstLen,
                    bool base64);
  // Base64 text to plain text (up to its first NUL); "" when nothing deciphers.
  str DecryptStr(str text);
  unsigned int GetLastSize() const;

private:
  TBlowfish* mCipher;
};

#endif
