#include "sys/productinfo.h"

#include <climits>
#include <cstdlib>

#include <unistd.h>

#include "sys/folders.h"

namespace sys {

std::string ExecutablePath(const char* argv0)
{
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0)
  {
    buf[n] = 0;
    return buf;
  }
  return argv0 ? argv0 : "";
}

TProductInfo InstalledProductInfo(const char* argv0, const std::string& version)
{
  TProductInfo info;
  info.version = version;
  std::string exe = ExecutablePath(argv0);
  size_t slash = exe.rfind('/');
  info.name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  // A folder named by the environment wins when it holds an assets folder.
  const char* given = getenv("QUILLON_RESOURCES");
  if (given && *given && IsFolder(std::string(given) + "/assets"))
  {
    info.resourcesFolder = given;
    return info;
  }
  std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  if (dir.empty()) dir = "/";
  // Built and installed programs alike keep their data in ../share/<program>.
  std::string shared = dir + "/../share/" + info.name;
  if (IsFolder(shared + "/assets"))
  {
    info.resourcesFolder = shared;
    return info;
  }
  for (int up = 0; up < 3; ++up)
  {
    if (IsFolder(dir + "/assets"))
    {
      info.resourcesFolder = dir;
      break;
    }
    dir += "/..";
  }
  return info;
}

}  // namespace sys
