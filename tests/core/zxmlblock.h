/*
 * Compresses text in memory and puts a twelve-byte header before it, so tests need no stored
 * sample.
 */
#ifndef QUILLON_TESTS_CORE_ZXMLBLOCK_H
#define QUILLON_TESTS_CORE_ZXMLBLOCK_H

// A "ZXML" block of plain text: magic, packed and plain sizes (little-endian), zlib stream.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace zxmltest {

inline std::string Zxml(const std::string& plain)
{
  // Starts as the worst-case size for the buffer; compress overwrites it with the real length,
  // which the header and the final append use.
  uLongf packedSize = compressBound(plain.size());
  std::vector<unsigned char> packed(packedSize);
  EXPECT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()),
                     plain.size()),
            Z_OK);
  std::string block = "ZXML";
  // A size of 300 is written as 2C 01 00 00.
  for (uint32_t v : {static_cast<uint32_t>(packedSize), static_cast<uint32_t>(plain.size())})
    for (int i = 0; i < 4; ++i)
      block.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  block.append(reinterpret_cast<char*>(packed.data()), packedSize);
  return block;
}

}  // namespace zxmltest

#endif
