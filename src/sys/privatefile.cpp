#include "sys/privatefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

bool CreatePrivateFile(const std::string& path)
{
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // An older file keeps its mode through O_CREAT: narrow it too.
  bool ok = fchmod(fd, 0600) == 0;
  ok = close(fd) == 0 && ok;
  return ok;
}

}  // namespace sys
