// The XML reader over arbitrary text, then the writer over what it built.
#include <cstddef>
#include <cstdint>

#include "core/io/getchar.h"
#include "core/io/xmlnode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 0x7FFFFFFF)
    return 0;
  const char* text = reinterpret_cast<const char*>(data);
  TXmlNode root;
  TGetCharString source(text, static_cast<int32_t>(size));
  root.Parse(&source);
  // Written text grows with the square of the depth; keep runs short.
  if (size < 4096)
  {
    str written = root.AsString();
    TXmlNode again;
    again.ParseString(written.c_str());
  }
  source.Rewind();
  bool quoted = false, escaped = false;
  int length = 0;
  for (int i = 0; i < 64; ++i)
  {
    length = 0;
    str token = hbGetToken(&source, &quoted, &escaped, &length);
    if (length == 0 && !quoted)
      break;
    removeXMLEscapeChars(token, &length, &escaped);
  }
  return 0;
}
