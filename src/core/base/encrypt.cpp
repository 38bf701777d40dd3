/*
 * Enciphers and deciphers byte buffers and texts with a Blowfish key derived from a key text.
 * Encryption pads and enciphers first, then optionally turns the result into Base64; decryption
 * runs the same steps backwards. A caller may ask for the size with a null buffer and then call
 * again, which is what DecryptStr does.
 */
#include "core/base/encrypt.h"

#include <cstring>
#include <vector>

#include "core/base/base64.h"
#include "core/base/blowfish.h"

TEncrypt::TEncrypt(str key) : mCipher(new TBlowfish)
{
  // Twelve Base64 digits, the last three zero: existing files rely on this.
  char text[13];
  unsigned len = key.length();
  const char* k = key.c_str();
  // 'A' is the Base64 digit for zero, so a shorter key is filled up with zero bits.
  for (unsigned i = 0; i < 12; ++i)
    text[i] = i < len ? k[i] : 'A';
  text[9] = text[10] = text[11] = 'A';
  text[12] = 0;
  unsigned char bytes[9];
  Base64Decode(bytes, text, 12);
  mCipher->Init(bytes, 9);
}

TEncrypt::~TEncrypt()
{
  delete mCipher;
}

int TEncrypt::EncryptBinary(const void* src, unsigned int srcLen, void* dst, unsigned int dstLen,
                            bool base64)
{
  // Padding adds 1 to 8 bytes: 7 bytes seal to 8, and 8 bytes to 16, which as Base64 take 24
  // characters plus the NUL.
  unsigned long sealed = (srcLen / 8ul) * 8ul + 8ul;
  unsigned long needed = base64 ? Base64EncodeGetLength(sealed) + 1 : sealed;
  // Sizes are returned as int, so a larger one cannot be reported.
  if (needed > 0x7FFFFFFFul)
    return -1;
  if (!dst || dstLen < needed)
    return static_cast<int>(needed);

  int outLen = 0;
  char* enc = mCipher->EncryptString(static_cast<const char*>(src), static_cast<int>(srcLen), &outLen);
  if (base64)
  {
    unsigned long n = Base64Encode(dst, enc, static_cast<unsigned long>(outLen));
    static_cast<char*>(dst)[n] = 0;
  }
  else
  {
    memcpy(dst, enc, outLen);
  }
  delete[] enc;
  // With base64 this size counts the NUL too.
  mCipher->mLastSize = static_cast<unsigned>(needed);
  return 0;
}

int TEncrypt::DecryptBinary(const void* src, unsigned int srcLen, void* dst, unsigned int dstLen,
                            bool base64)
{
  const char* data = static_cast<const char*>(src);
  std::vector<char> decoded;
  unsigned long dataLen = srcLen;
  if (base64)
  {
    decoded.resize(Base64DecodeGetLength(srcLen) + 1);
    dataLen = Base64Decode(decoded.data(), src, srcLen);
    data = decoded.data();
  }
  if (dataLen > 0x7FFFFFFFul)
    return 0;

  int plainLen = 0;
  char* plain = mCipher->DecryptString(data, static_cast<int>(dataLen), &plainLen);
  // The plain size is known only after deciphering, so a size query does the full work.
  if (!dst || dstLen < static_cast<unsigned>(plainLen))
  {
    delete[] plain;
    return plainLen;
  }
  if (plainLen > 0)
    memcpy(dst, plain, plainLen);
  delete[] plain;
  mCipher->mLastSize = static_cast<unsigned>(plainLen);
  return 0;
}

str TEncrypt::DecryptStr(str text)
{
  unsigned len = text.length();
  int needed = DecryptBinary(text.c_str(), len, nullptr, 0, true);
  if (needed <= 0)
    return str();
  std::vector<char> plain(needed);
  DecryptBinary(text.c_str(), len, plain.data(), needed, true);
  const char* end = static_cast<const char*>(memchr(plain.data(), 0, needed));
  unsigned n = end ? static_cast<unsigned>(end - plain.data()) : static_cast<unsigned>(needed);
  return str(plain.data(), n);
}

unsigned int TEncrypt::GetLastSize() const
{
  return mCipher->mLastSize;
}
