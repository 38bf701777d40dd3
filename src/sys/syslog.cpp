#include "sys/syslog.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace sys {

void WriteErrorLine(const char* text)
{
  // One write per line so lines from a crashing process are never cut in half.
  std::string line(text ? text : "");
  if (line.size() > kMaxErrorLineBytes)
  {
    size_t keep = kMaxErrorLineBytes;
    // Never half a UTF-8 character: back up over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    size_t cut = line.size() - keep;
    line.resize(keep);
    line += " [" + std::to_string(cut) + " more bytes cut]";
  }
  line += '\n';
  fwrite(line.data(), 1, line.size(), stderr);
  fflush(stderr);
}

}  // namespace sys
