#include "sys/nativefs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
  {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}

std::string FolderOf(const std::string& path)
{
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool PathExists(const std::string& path)
{
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool CanRead(const std::string& path)
{
  return !path.empty() && access(path.c_str(), R_OK) == 0;
}

bool CanReadWrite(const std::string& path)
{
  return !path.empty() && access(path.c_str(), R_OK | W_OK) == 0;
}

bool MakeFolder(const std::string& path, unsigned mode)
{
  return !path.empty() && mkdir(path.c_str(), (mode_t)mode) == 0;
}

bool ListFolder(const std::string& path, std::vector<TFolderEntry>* entries)
{
  entries->clear();
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (!dir) return false;
  while (struct dirent* e = readdir(dir))
  {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    TFolderEntry entry;
    entry.name = e->d_name;
    struct stat st;
    std::string full = path + "/" + entry.name;
    entry.isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(entry);
  }
  closedir(dir);
  std::sort(entries->begin(), entries->end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.name < b.name; });
  return true;
}

std::string FindCaseless(const std::string& path)
{
  if (path.empty()) return "";
  if (PathExists(path)) return path;

  std::string built;
  size_t at = 0;
  if (path[0] == '/')
  {
    built = "/";
    at = 1;
  }
  std::vector<TFolderEntry> entries;
  while (at <= path.size())
  {
    size_t slash = path.find('/', at);
    std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    at = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty() && at <= path.size()) continue;  // doubled slash
    std::string base = built.empty() ? "." : built;
    std::string next = built.empty() ? part : (built == "/" ? "/" + part : built + "/" + part);
    if (part == "." || part == ".." || PathExists(next))
    {
      built = next;
      continue;
    }
    if (!ListFolder(base, &entries)) return "";
    std::string match;
    for (const TFolderEntry& e : entries)
    {
      if (SameNoCase(e.name, part))
      {
        match = e.name;
        break;
      }
    }
    if (match.empty()) return "";
    built = built.empty() ? match : (built == "/" ? "/" + match : built + "/" + match);
  }
  return PathExists(built) ? built : "";
}

bool SyncFile(FILE* stream)
{
  if (!stream) return false;
  if (fflush(stream) != 0) return false;
  return fsync(fileno(stream)) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
  if (from.empty() || to.empty()) return false;
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  // The new name itself must reach the disk, or a crash could bring back the old file.
  int dir = open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0)
  {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace sys
