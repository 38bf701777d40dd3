/*
 * Turns environment settings into folder paths that were found on disk, or an empty string. The
 * lookups share Env for reading variables and StripSlashes for joining paths without doubled
 * slashes. UserFolder alone creates what is missing, through MakeFolders; the other two only look.
 */
#include "sys/folders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

// A name that stays one path component: nothing that climbs out or down.
bool IsPlainName(const std::string& name)
{
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool IsAbsolute(const std::string& path)
{
  return !path.empty() && path[0] == '/';
}

// A lone "/" survives, so the root does not turn into an empty path.
std::string StripSlashes(std::string path)
{
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// One entry of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path.
std::string ReadUserDir(const std::string& file, const std::string& key, const std::string& home)
{
  std::ifstream in(file);
  std::string line;
  std::string found;
  while (std::getline(in, line))
  {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#') continue;
    // This matches only a prefix; the '=' test below rejects longer names that begin with the key.
    if (line.compare(at, key.size(), key) != 0) continue;
    at += key.size();
    if (at >= line.size() || line[at] != '=') continue;
    ++at;
    if (at >= line.size() || line[at] != '"') continue;
    size_t end = line.find('"', at + 1);
    if (end == std::string::npos) continue;
    std::string value = line.substr(at + 1, end - at - 1);
    // With home /home/u, "$HOME/Desktop" becomes /home/u/Desktop. "$HOMEX/a" fails the value[5]
    // test and is then skipped as not absolute. Skipped lines leave an earlier match in place.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
    {
      if (!IsAbsolute(home)) continue;
      value = home + value.substr(5);
    }
    else if (!IsAbsolute(value))
    {
      continue;
    }
    found = value;  // the last assignment wins, as in a shell
  }
  return found;
}

}  // namespace

TXdgFolders::TXdgFolders(TEnvironment env) : mEnv(std::move(env)) {}

std::string TXdgFolders::Env(const char* name) const
{
  if (mEnv) return mEnv(name);
  const char* v = getenv(name);
  return v ? v : "";
}

std::string TXdgFolders::UserFolder(const std::string& app)
{
  if (!IsPlainName(app)) return "";
  std::string base = Env("XDG_DATA_HOME");
  // A relative setting is treated like an unset one.
  if (!IsAbsolute(base))
  {
    std::string home = Env("HOME");
    if (!IsAbsolute(home)) return "";
    base = StripSlashes(home) + "/.local/share";
  }
  std::string path = StripSlashes(base) + "/" + app;
  // An existing folder keeps its mode; 0700 applies only to folders made here, missing parents
  // included.
  if (IsFolder(path)) return path;
  return MakeFolders(path, 0700) ? path : "";
}

std::string TXdgFolders::CommonFolder(const std::string& app)
{
  if (!IsPlainName(app)) return "";
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  size_t start = 0;
  // For "/a:/b" start goes 0, 3, 6 and the loop ends past size 5. Earlier entries win; empty or
  // relative ones are passed over.
  while (start <= dirs.size())
  {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (IsAbsolute(dir))
    {
      std::string path = (dir == "/" ? "" : StripSlashes(dir)) + "/" + app;
      if (IsFolder(path)) return path;
    }
    start = end + 1;
  }
  return "";
}

std::string TXdgFolders::DesktopFolder()
{
  std::string home = StripSlashes(Env("HOME"));
  std::string config = Env("XDG_CONFIG_HOME");
  if (!IsAbsolute(config)) config = IsAbsolute(home) ? home + "/.config" : "";
  std::string desktop;
  if (!config.empty())
    desktop = ReadUserDir(StripSlashes(config) + "/user-dirs.dirs", "XDG_DESKTOP_DIR", home);
  if (desktop.empty() && IsAbsolute(home)) desktop = home + "/Desktop";
  desktop = StripSlashes(desktop);
  // A configured desktop that does not exist yields "", without trying ~/Desktop.
  return IsFolder(desktop) ? desktop : "";
}

bool IsFolder(const std::string& path)
{
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path, unsigned mode)
{
  if (path.empty()) return false;
  // Starting at 1 steps over a leading '/', so "/a/b" is tried as "/a", then "/a/b".
  size_t at = 1;
  while (true)
  {
    size_t slash = path.find('/', at);
    std::string part = path.substr(0, slash);
    if (!part.empty() && !IsFolder(part))
    {
      // Another process may make the folder after the IsFolder check, so EEXIST is accepted if a
      // folder is now there.
      if (mkdir(part.c_str(), mode_t(mode)) != 0 && !(errno == EEXIST && IsFolder(part)))
        return false;
    }
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return IsFolder(path);
}

bool SetWorkingFolder(const std::string& path)
{
  return !path.empty() && chdir(path.c_str()) == 0;
}

}  // namespace sys
