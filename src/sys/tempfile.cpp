/*
 * Wraps the POSIX calls that make, remove and resolve files, turning each failure into a null,
 * false or empty result.
 */
#include "sys/tempfile.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

const char* const kTempFolder = "/tmp";

FILE* CreateTempFile(const std::string& folder, const std::string& suffix, std::string* path)
{
  std::string pattern = folder + "/" + "qtmpXXXXXX" + suffix;
  // mkstemps writes the generated name over the six X's, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps opens with O_CREAT | O_EXCL and mode 0600, trying new names until one is free.
  int fd = mkstemps(name.data(), int(suffix.size()));
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (!file)
  {
    // Without a FILE nothing else closes the descriptor, and the file is already on disk.
    close(fd);
    unlink(name.data());
    return nullptr;
  }
  if (path) *path = name.data();
  return file;
}

bool RemoveFile(const std::string& path)
{
  return !path.empty() && unlink(path.c_str()) == 0;
}

std::string AbsolutePath(const std::string& path)
{
  if (path.empty()) return std::string();
  // Given a null buffer, realpath allocates the result, which must be freed.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string out(resolved);
  free(resolved);
  return out;
}

}  // namespace sys
