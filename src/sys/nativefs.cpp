/*
 * Wraps POSIX file calls for testing, listing, finding and moving paths. FindCaseless splits a
 * path and lets Resolve walk it folder by folder, using ListFolder where the exact spelling leads
 * nowhere. For lasting writes, SyncFile is meant to come before ReplaceFile or MoveToFreeName,
 * which rename and then sync the target's folder.
 */
#include "sys/nativefs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

// Folds only ASCII letters; other bytes, such as those of accented UTF-8 letters, must match
// exactly.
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

// Gives "." for "a.txt", "/" for "/a.txt" and "/x" for "/x/a.txt".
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

// Links are followed, so a link to a folder counts as a folder and a dangling one as missing. The
// size stays 0 for everything but regular files.
TPathKind PathKind(const std::string& path, unsigned long long* size)
{
  if (size) *size = 0;
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return kPathMissing;
  if (S_ISDIR(st.st_mode)) return kPathFolder;
  if (!S_ISREG(st.st_mode)) return kPathOther;
  if (size) *size = (unsigned long long)st.st_size;
  return kPathFile;
}

bool CanRead(const std::string& path)
{
  return !path.empty() && access(path.c_str(), R_OK) == 0;
}

bool CanReadWrite(const std::string& path)
{
  return !path.empty() && access(path.c_str(), R_OK | W_OK) == 0;
}

// The process's umask can take bits away from mode. A folder that already exists gives false.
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
    // An entry that cannot be examined, such as a dangling link, is still listed, as not a folder.
    entry.isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(entry);
  }
  closedir(dir);
  // readdir has no fixed order; sorting makes Resolve's choice among several matches repeatable.
  std::sort(entries->begin(), entries->end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.name < b.name; });
  return true;
}

namespace {

std::string Join(const std::string& base, const std::string& part)
{
  if (base.empty()) return part;
  if (base == "/") return "/" + part;
  return base + "/" + part;
}

// Tries the exact component first, then every caseless match in byte order, and
// backs up when a choice leads nowhere (folders may differ only in case).
std::string Resolve(const std::string& built, const std::vector<std::string>& parts, size_t i)
{
  if (i == parts.size()) return PathExists(built) ? built : "";
  const std::string& part = parts[i];
  std::string exact = Join(built, part);
  // These have no case to vary, and ListFolder leaves them out, so a search would not find them.
  if (part == "." || part == "..") return Resolve(exact, parts, i + 1);
  if (PathExists(exact))
  {
    std::string found = Resolve(exact, parts, i + 1);
    if (!found.empty()) return found;
  }
  std::vector<TFolderEntry> entries;
  if (!ListFolder(built.empty() ? "." : built, &entries)) return "";
  for (const TFolderEntry& e : entries)
  {
    // The exact spelling has already been tried above.
    if (e.name == part || !SameNoCase(e.name, part)) continue;
    // Only the last component may be something other than a folder.
    if (i + 1 < parts.size() && !e.isFolder) continue;
    std::string found = Resolve(Join(built, e.name), parts, i + 1);
    if (!found.empty()) return found;
  }
  return "";
}

}  // namespace

std::string FindCaseless(const std::string& path)
{
  if (path.empty()) return "";
  if (PathExists(path)) return path;
  std::vector<std::string> parts;
  size_t at = path[0] == '/' ? 1 : 0;
  while (at <= path.size())
  {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    // Empty components are dropped: "/Data//Maps/" gives "Data" and "Maps".
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return Resolve(path[0] == '/' ? "/" : "", parts, 0);
}

bool SyncFile(FILE* stream)
{
  if (!stream) return false;
  // fsync sees only what has reached the kernel, so the stream's own buffer has to be flushed
  // first.
  if (fflush(stream) != 0) return false;
  return fsync(fileno(stream)) == 0;
}

namespace {

// The new name itself must reach the disk, or a crash could bring back the old file.
void SyncFolderOf(const std::string& path)
{
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0)
  {
    fsync(dir);
    close(dir);
  }
}

}  // namespace

// rename swaps the target in one step, so other programs see either the old file or the new one.
// It fails across file systems.
bool ReplaceFile(const std::string& from, const std::string& to)
{
  if (from.empty() || to.empty()) return false;
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

TMoveResult MoveToFreeName(const std::string& from, const std::string& to)
{
  if (from.empty() || to.empty()) return kMoveFailed;
  // The flag makes the kernel check for a taken name and rename in a single step.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
  {
    if (errno == EEXIST) return kMoveTargetTaken;
    // File systems without the flag: look first, then rename.
    if (errno != EINVAL && errno != ENOSYS) return kMoveFailed;
    struct stat st;
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (lstat(to.c_str(), &st) == 0) return kMoveTargetTaken;
    if (rename(from.c_str(), to.c_str()) != 0) return kMoveFailed;
  }
  SyncFolderOf(to);
  return kMoved;
}

}  // namespace sys
