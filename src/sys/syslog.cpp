#include "sys/syslog.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace sys {

void WriteErrorLine(const char* text)
{
  // One write per line so lines from a crashing process are never cut in half.
  std::string line(text ? text : "");
  line += '\n';
  fwrite(line.data(), 1, line.size(), stderr);
  fflush(stderr);
}

}  // namespace sys
