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

std::string FindResourcesFolder(const std::string& exe, const std::string& name, const char* given,
                                std::vector<std::string>* sought)
{
  if (given && *given)
  {
    if (IsFolder(std::string(given) + "/assets")) return given;
    // A setting naming no folder at all is a mistake; running on other data would hide it.
    if (!IsFolder(given))
    {
      if (sought) *sought = {std::string(given) + " (QUILLON_RESOURCES)"};
      return std::string();
    }
  }
  size_t slash = exe.rfind('/');
  std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  if (dir.empty()) dir = "/";
  // Built and installed programs alike keep their data in ../share/<program>; the
  // parent is resolved so the folder reads plainly in the log.
  std::string parent = dir + "/..";
  char buf[PATH_MAX];
  if (realpath(parent.c_str(), buf)) parent = buf;
  if (parent == "/") parent.clear();
  std::string shared = parent + "/share/" + name;
  if (IsFolder(shared + "/assets")) return shared;
  if (sought)
  {
    sought->clear();
    if (given && *given) sought->push_back(std::string(given) + " (QUILLON_RESOURCES)");
    sought->push_back(shared);
  }
  return std::string();
}

TProductInfo InstalledProductInfo(const char* argv0, const std::string& version)
{
  TProductInfo info;
  info.version = version;
  std::string exe = ExecutablePath(argv0);
  size_t slash = exe.rfind('/');
  info.name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  info.resourcesFolder =
      FindResourcesFolder(exe, info.name, getenv("QUILLON_RESOURCES"), &info.resourcesSought);
  return info;
}

}  // namespace sys
