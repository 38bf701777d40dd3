/*
 * Checks TBlowfish on its own and then TEncrypt, comparing both with fixed answers, with round
 * trips and with refused calls. Input and expected bytes are written as hex text, so Hex and ToHex
 * stand at the two ends of most comparisons. The TEncrypt helpers follow a two-call order: ask for
 * the size with a null destination, then pass a buffer of exactly that size and expect 0. Strings
 * returned by TBlowfish are released here with delete[].
 */
#include "core/base/encrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/base/blowfish.h"

namespace {

// Takes two digits at a time, so an odd last digit is dropped. std::stoi throws on a pair that
// does not start with a hex digit.
std::vector<unsigned char> Hex(const char* hex)
{
  std::vector<unsigned char> out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const void* data, size_t n)
{
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i)
  {
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 15]);
  }
  return out;
}

// The first call has no destination and returns the bytes needed; the second must return 0, which
// means the data was written. GetLastSize then has to agree with the size asked for.
std::string EncryptHex(TEncrypt& e, const std::string& plain)
{
  int need = e.EncryptBinary(plain.data(), plain.size(), nullptr, 0, false);
  std::vector<char> out(need);
  EXPECT_EQ(e.EncryptBinary(plain.data(), plain.size(), out.data(), need, false), 0);
  EXPECT_EQ(e.GetLastSize(), static_cast<unsigned>(need));
  return ToHex(out.data(), out.size());
}

// Here the needed size includes a terminating NUL, which is why the last byte must be 0 and the
// buffer can be read as a C string. For "hello": 8 cipher bytes, 12 Base64 digits, 13 bytes in
// all.
std::string EncryptBase64(TEncrypt& e, const std::string& plain)
{
  int need = e.EncryptBinary(plain.data(), plain.size(), nullptr, 0, true);
  std::vector<char> out(need);
  EXPECT_EQ(e.EncryptBinary(plain.data(), plain.size(), out.data(), need, true), 0);
  EXPECT_EQ(out.back(), 0);
  return std::string(out.data());
}

}  // namespace

// The classic Blowfish test vectors (key, plain, cipher), 8-byte keys.
TEST(Blowfish, KnownAnswers)
{
  const char* cases[][3] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
  };
  for (auto& c : cases)
  {
    TBlowfish bf;
    std::vector<unsigned char> key = Hex(c[0]), plain = Hex(c[1]);
    bf.Init(key.data(), static_cast<int>(key.size()));
    // The top byte is widened to uint32_t first, because as a promoted int a value of 0x80 or more
    // shifted by 24 would not fit.
    uint32_t l = (uint32_t(plain[0]) << 24) | (plain[1] << 16) | (plain[2] << 8) | plain[3];
    uint32_t r = (uint32_t(plain[4]) << 24) | (plain[5] << 16) | (plain[6] << 8) | plain[7];
    bf.EncipherBlock(&l, &r);
    // Sixteen hex digits and the NUL.
    char got[17];
    snprintf(got, sizeof(got), "%08x%08x", l, r);
    EXPECT_STREQ(got, c[2]) << "key " << c[0];
    bf.DecipherBlock(&l, &r);
    snprintf(got, sizeof(got), "%08x%08x", l, r);
    EXPECT_STREQ(got, c[1]);

    // The block layout is big-endian halves, so the string form gives the same bytes.
    int n = 0;
    // Eight plain bytes give 16, since a full block still gets a block of padding after it. Only
    // the first 8 bytes can be compared with the vector.
    char* enc = bf.EncryptString(reinterpret_cast<const char*>(plain.data()), 8, &n);
    ASSERT_EQ(n, 16);
    EXPECT_EQ(ToHex(enc, 8), c[2]);
    delete[] enc;
  }
}

TEST(Blowfish, PaddingAndPadCount)
{
  TBlowfish bf;
  const unsigned char key[3] = {1, 2, 3};
  bf.Init(key, 3);
  // Pairs of plain length and cipher length: n / 8 * 8 + 8. Length 7 gives 8, while 8 gives 16, so
  // there is room for a pad count even when the text ends on a block boundary.
  const int lengths[][2] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}};
  for (auto& c : lengths)
  {
    std::string plain(c[0], 'x');
    int n = -1;
    char* enc = bf.EncryptString(plain.data(), c[0], &n);
    EXPECT_EQ(n, c[1]);
    int m = -1;
    char* dec = bf.DecryptString(enc, n, &m);
    EXPECT_EQ(m, c[0]);
    // The length comes from m, so the check does not rely on a NUL after the text.
    EXPECT_EQ(std::string(dec, m), plain);
    delete[] enc;
    delete[] dec;
  }
}

TEST(Blowfish, ImplausiblePadCounts)
{
  TBlowfish bf;
  const unsigned char key[1] = {7};
  bf.Init(key, 1);
  // Encipher a raw block whose last byte is the pad count under test.
  auto decrypted = [&](unsigned char last) {
    // The chosen pad count sits in the last byte, where decryption looks for it once the block is
    // deciphered.
    unsigned char block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', last};
    uint32_t l = (uint32_t(block[0]) << 24) | (block[1] << 16) | (block[2] << 8) | block[3];
    uint32_t r = (uint32_t(block[4]) << 24) | (block[5] << 16) | (block[6] << 8) | block[7];
    bf.EncipherBlock(&l, &r);
    unsigned char enc[8] = {
        static_cast<unsigned char>(l >> 24), static_cast<unsigned char>(l >> 16),
        static_cast<unsigned char>(l >> 8),  static_cast<unsigned char>(l),
        static_cast<unsigned char>(r >> 24), static_cast<unsigned char>(r >> 16),
        static_cast<unsigned char>(r >> 8),  static_cast<unsigned char>(r)};
    int n = -1;
    delete[] bf.DecryptString(reinterpret_cast<char*>(enc), 8, &n);
    return n;
  };
  EXPECT_EQ(decrypted(200), 0);  // negative as a signed byte
  EXPECT_EQ(decrypted(0), 8);    // accepted as it stands
  // A count of 9 is more than the 8 bytes present, so the result is empty.
  EXPECT_EQ(decrypted(9), 0);
  // 8 - 3 = 5 bytes remain. The pad bytes 'f' and 'g' are not 3, so only the last byte decides.
  EXPECT_EQ(decrypted(3), 5);
  int n = -1;
  delete[] bf.DecryptString("", 0, &n);
  EXPECT_EQ(n, 0);
}

// Independent answers: the key text decoded as twelve Base64 digits (last three
// "A") keys a standard Blowfish over 9 bytes.
TEST(Encrypt, KnownAnswers)
{
  struct
  {
    const char* key;
    const char* plain;
    const char* hex;
    const char* base64;
  } cases[] = {
      {"abc", "hello", "23547a128467f730", "I1R6EoRn9zA="},
      {"Secret-Key-1234", "The quick brown fox", "7282c6ab4873d7c54d6a390cc7226db63afe8dd80170bf4d",
       "cvHk7lHDNGNX0/Z/PwZ6aMMmvZtKU23Y"},
      {"", "", "b0d4acb28aa5ebe3", "sNSssoql6+M="},
      {"QuillonKey99", "12345678", "fed0ecdeabfdecd3799ee707fa78b98c", "/tDs3qv97NN5nucH+ni5jA=="},
  };
  // Each answer is checked in three ways: raw bytes, Base64 text, and the Base64 text deciphered
  // back. The 8-byte plain text covers the extra block, giving 16 bytes and 24 digits.
  for (auto& c : cases)
  {
    TEncrypt e(c.key);
    EXPECT_EQ(EncryptHex(e, c.plain), c.hex) << c.key;
    EXPECT_EQ(EncryptBase64(e, c.plain), c.base64) << c.key;
    EXPECT_EQ(std::string(e.DecryptStr(c.base64).c_str()), c.plain);
  }
}

TEST(Encrypt, KeyDerivationPadsCutsAndZeroesTheTail)
{
  TEncrypt shortKey("abcde");
  // Seven "A" fill the five characters up to twelve, which must equal what the short key becomes
  // by itself.
  TEncrypt padded("abcdeAAAAAAA");
  EXPECT_EQ(EncryptHex(shortKey, "payload"), EncryptHex(padded, "payload"));

  // The three keys agree in their first nine characters and differ from the tenth on, so they must
  // act as one key, whatever their length.
  TEncrypt a("123456789xyz");
  TEncrypt b("123456789AAA");
  TEncrypt c("123456789qqqLONGER");
  EXPECT_EQ(EncryptHex(a, "payload"), EncryptHex(b, "payload"));
  EXPECT_EQ(EncryptHex(a, "payload"), EncryptHex(c, "payload"));

  // Differs from the others in the ninth character, the last one that counts.
  TEncrypt d("123456788AAA");
  EXPECT_NE(EncryptHex(a, "payload"), EncryptHex(d, "payload"));
}

TEST(Encrypt, SizesAndTooSmallDestinations)
{
  TEncrypt e("key");
  EXPECT_EQ(e.EncryptBinary("", 0, nullptr, 0, false), 8);
  // 8 cipher bytes make 12 Base64 digits, plus the NUL.
  EXPECT_EQ(e.EncryptBinary("", 0, nullptr, 0, true), 13);
  EXPECT_EQ(e.EncryptBinary("12345678", 8, nullptr, 0, false), 16);
  EXPECT_EQ(e.EncryptBinary("1234567", 7, nullptr, 0, false), 8);

  char big[64];
  ASSERT_EQ(e.EncryptBinary("abc", 3, big, sizeof(big), false), 0);
  EXPECT_EQ(e.GetLastSize(), 8u);

  char small[16];
  memset(small, 0x5A, sizeof(small));
  // One byte short: the needed size comes back and the destination keeps its 0x5A filling, with no
  // partial output.
  EXPECT_EQ(e.EncryptBinary("abc", 3, small, 12, true), 13);
  for (char ch : small)
    EXPECT_EQ(ch, 0x5A);
  // Still 8, not the 13 just returned.
  EXPECT_EQ(e.GetLastSize(), 8u);

  // Decipher: the size asked first, then the copy.
  char plain[8];
  EXPECT_EQ(e.DecryptBinary(big, 8, nullptr, 0, false), 3);
  // Room for 2 bytes where 3 are needed, so the answer is the size again, as with a null
  // destination.
  EXPECT_EQ(e.DecryptBinary(big, 8, plain, 2, false), 3);
  ASSERT_EQ(e.DecryptBinary(big, 8, plain, sizeof(plain), false), 0);
  EXPECT_EQ(e.GetLastSize(), 3u);
  EXPECT_EQ(memcmp(plain, "abc", 3), 0);
}

TEST(Encrypt, DecryptStrStopsAtNulAndRejectsGarbage)
{
  TEncrypt e("key");
  const char withNul[] = "one\0two";
  char text[64];
  // The length 8 takes in the inner NUL and the literal's own final NUL. All of it is enciphered,
  // but DecryptStr returns text that ends at the first NUL.
  ASSERT_EQ(e.EncryptBinary(withNul, 8, text, sizeof(text), true), 0);
  EXPECT_STREQ(e.DecryptStr(text).c_str(), "one");

  TEncrypt other("another");
  // Another key's output deciphers to noise; whatever comes out must be bounded.
  str noise = other.DecryptStr(text);
  // 8 plain bytes became 16 cipher bytes, and deciphering cannot yield more than that.
  EXPECT_LE(noise.length(), 16u);
  EXPECT_STREQ(e.DecryptStr("").c_str(), "");
  // Pins no particular text for malformed Base64, only that the call returns and gives the same
  // result twice.
  EXPECT_STREQ(e.DecryptStr("!!!").c_str(), e.DecryptStr("!!!").c_str());
}
