/*
 * Converts between bytes and Base64 text in buffers the caller supplies. The GetLength functions
 * tell how much room to reserve, and the converters return the length of the result, with no
 * terminating zero added. Decoding looks characters up in a reverse table built from the encoder's
 * alphabet.
 */
#include "core/base/base64.h"

#include <cstring>
#include <vector>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct TDecodeTable
{
  unsigned char value[256];
  TDecodeTable()
  {
    memset(value, 255, sizeof(value));
    for (int i = 0; i < 64; ++i)
      value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    // The low six bits of 64 are 0, so padding adds nothing to the decoded bytes.
    value[static_cast<unsigned char>('=')] = 64;
  }
};

const TDecodeTable kDecode;

}  // namespace

unsigned long Base64EncodeGetLength(unsigned long n)
{
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  return (n + 2) / 3 * 4;
}

unsigned long Base64Encode(void* dst, const void* src, unsigned long n)
{
  const unsigned char* in = static_cast<const unsigned char*>(src);
  char* out = static_cast<char*>(dst);
  unsigned long written = 0;
  for (unsigned long i = 0; i < n; i += 3)
  {
    unsigned long left = n - i;
    unsigned b0 = in[i];
    unsigned b1 = left > 1 ? in[i + 1] : 0;
    unsigned b2 = left > 2 ? in[i + 2] : 0;
    out[written++] = kAlphabet[b0 >> 2];
    out[written++] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    // A lone last byte of 77 gives indexes 19 and 16, then two pads: "TQ==".
    out[written++] = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out[written++] = left > 2 ? kAlphabet[b2 & 63] : '=';
  }
  return written;
}

unsigned long Base64DecodeGetLength(unsigned long n)
{
  return (n + 3) / 4 * 3;
}

unsigned long Base64Decode(void* dst, const void* src, unsigned long n)
{
  const unsigned char* in = static_cast<const unsigned char*>(src);
  std::vector<unsigned char> padded;
  if (n % 4 != 0)
  {
    padded.assign(in, in + n);
    // Completes the last group in a copy, so "TQ" decodes like "TQ==" and the loop can read four
    // characters at a time.
    padded.resize((n + 3) / 4 * 4, '=');
    in = padded.data();
    n = padded.size();
  }
  unsigned char* out = static_cast<unsigned char*>(dst);
  unsigned long count = 0;
  for (unsigned long i = 0; i < n; i += 4)
  {
    unsigned a = kDecode.value[in[i]];
    unsigned b = kDecode.value[in[i + 1]];
    unsigned c = kDecode.value[in[i + 2]];
    unsigned d = kDecode.value[in[i + 3]];
    unsigned long o = i / 4 * 3;
    // A padded group still writes three bytes, so dst needs the full Base64DecodeGetLength; only
    // the count shrinks, to 1 for "TQ==".
    out[o] = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
    out[o + 1] = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
    out[o + 2] = static_cast<unsigned char>((c << 6) | (d & 63));
    count += 3;
    if (in[i + 3] == '=')
      count -= (in[i + 2] == '=') ? 2 : 1;
  }
  return count;
}
