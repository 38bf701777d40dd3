// Compressed "ZXML" blocks: the input after the magic is the header and the zlib stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/io/xmlnode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::vector<char> block(size + 4);
  memcpy(block.data(), "ZXML", 4);
  if (size)
    memcpy(block.data() + 4, data, size);
  TXmlNode root;
  root.ParseString(block.data(), block.size());
  TXmlNode raw;
  raw.DecompressAndParse(reinterpret_cast<const char*>(data), size);
  return 0;
}
