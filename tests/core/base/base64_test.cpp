/*
 * Checks Base64 encoding and decoding against known answers, a round trip of every byte value, and
 * irregular input. The two helpers size their buffers with the length functions and cut the result
 * to the count the coder returns.
 */
#include "core/base/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& plain)
{
  // The extra element keeps the vector from being empty, so data() points to real storage even for
  // an empty input.
  std::vector<char> out(Base64EncodeGetLength(plain.size()) + 1);
  unsigned long n = Base64Encode(out.data(), plain.data(), plain.size());
  EXPECT_EQ(n, Base64EncodeGetLength(plain.size()));
  return std::string(out.data(), n);
}

std::string Decode(const std::string& text)
{
  std::vector<char> out(Base64DecodeGetLength(text.size()) + 1);
  // The length function counts whole groups, so n can be smaller: "Zg==" reserves 3 bytes and
  // yields 1.
  unsigned long n = Base64Decode(out.data(), text.data(), text.size());
  return std::string(out.data(), n);
}

}  // namespace

// RFC 4648 section 10.
TEST(Base64, KnownAnswers)
{
  const char* cases[][2] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto& c : cases)
  {
    EXPECT_EQ(Encode(c[0]), c[1]) << c[0];
    EXPECT_EQ(Decode(c[1]), c[0]) << c[1];
  }
}

TEST(Base64, AllByteValuesRoundTrip)
{
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  // 256 bytes are 85 groups of three and one byte over, so the round trip passes through padding
  // too.
  std::string text = Encode(all);
  EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
  EXPECT_EQ(Decode(text), all);
}

TEST(Base64, SizesAndMissingPadding)
{
  EXPECT_EQ(Base64EncodeGetLength(0), 0u);
  EXPECT_EQ(Base64EncodeGetLength(1), 4u);
  EXPECT_EQ(Base64EncodeGetLength(3), 4u);
  EXPECT_EQ(Base64EncodeGetLength(4), 8u);
  EXPECT_EQ(Base64DecodeGetLength(1), 3u);
  EXPECT_EQ(Base64DecodeGetLength(4), 3u);
  EXPECT_EQ(Base64DecodeGetLength(6), 6u);

  // Missing characters count as padding.
  unsigned char a[6], b[6];
  unsigned long na = Base64Decode(a, "Zm9vYg", 6);
  unsigned long nb = Base64Decode(b, "Zm9vYg==", 8);
  EXPECT_EQ(na, 4u);
  EXPECT_EQ(na, nb);
  // Compares all 6 bytes although only 4 count, so both calls must also fill the rest of the last
  // group alike.
  EXPECT_EQ(memcmp(a, b, 6), 0);
}

TEST(Base64, ForeignCharactersDecodeAsAllOnesWithoutReadingOutside)
{
  // Every byte value, the high half included, goes through the table.
  unsigned char text[4] = {'-', 0xFF, 0x80, '*'};
  unsigned char out[3];
  // Each foreign character stands for six one bits; four of them make 24, which is three bytes of
  // 0xFF.
  EXPECT_EQ(Base64Decode(out, text, 4), 3u);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xFF);
}
