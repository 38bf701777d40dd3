/*
 * Unpacks a compressed block into a byte vector and feeds it to the parser. The block is a 12-byte
 * header, made of the magic, the packed size and the plain size, followed by the zlib stream. Both
 * sizes are checked before the output buffer is sized from them, and a failure leaves the vector
 * empty.
 */
#include "core/io/xmlnode.h"

#include <zlib.h>

#include <cstring>

#include "core/io/getchar.h"
#include "core/base/log.h"

namespace {

const uint32_t kPlainSizeLimit = 64u * 1024u * 1024u;
// Deflate cannot expand by more than this factor; a larger plain size is a lie.
const uint64_t kMaxInflateRatio = 1032;

}  // namespace

void TXmlNode::DecompressAndParse(const char* block)
{
  if (!block)
    return;
  DecompressAndParse(block, strlen(block));
}

void TXmlNode::DecompressAndParse(const char* block, unsigned long length, str* problem)
{
  std::vector<char> plain;
  if (!hbInflateZXML(block, length, &plain))
  {
    if (problem)
      *problem = "the compressed block does not unpack";
    return;
  }
  TGetCharString source(plain.data(), static_cast<int32_t>(plain.size()));
  Parse(&source, problem);
}

bool hbInflateZXML(const char* block, unsigned long length, std::vector<char>* plain)
{
  plain->clear();
  if (!block || length < 12 || memcmp(block, "ZXML", 4) != 0)
  {
    WriteDbg("ZXML block of %lu bytes is too short or lacks its magic; nothing read", length);
    return false;
  }
  const unsigned char* h = reinterpret_cast<const unsigned char*>(block);
  // Both sizes are little-endian whatever the machine: bytes 2, 1, 0, 0 give 2 + 256 = 258.
  uint32_t packed = h[4] | (uint32_t(h[5]) << 8) | (uint32_t(h[6]) << 16) | (uint32_t(h[7]) << 24);
  uint32_t size = h[8] | (uint32_t(h[9]) << 8) | (uint32_t(h[10]) << 16) | (uint32_t(h[11]) << 24);
  if (packed > length - 12)
  {
    WriteDbg("ZXML block claims %u compressed bytes but holds %lu; nothing read", packed, length - 12);
    return false;
  }
  // In 64 bits the product cannot wrap; 10 packed bytes allow at most 10320 plain ones.
  if (size > kPlainSizeLimit || uint64_t(size) > uint64_t(packed) * kMaxInflateRatio)
  {
    WriteDbg("ZXML block claims a plain size of %u bytes from %u compressed; nothing read", size,
             packed);
    return false;
  }
  // At least one byte, so zlib gets a real buffer even for a plain size of 0.
  plain->resize(size > 0 ? size : 1);
  uLongf produced = size;
  int rc = uncompress(reinterpret_cast<Bytef*>(plain->data()), &produced, h + 12, packed);
  if (rc != Z_OK)
  {
    WriteDbg("ZXML block does not inflate (zlib error %d); nothing read", rc);
    plain->clear();
    return false;
  }
  plain->resize(produced);
  return true;
}
