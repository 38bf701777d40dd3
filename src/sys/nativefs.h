#ifndef QUILLON_SYS_NATIVEFS_H
#define QUILLON_SYS_NATIVEFS_H

#include <cstdio>
#include <string>
#include <vector>

namespace sys {

// Native file access used by the virtual file system.

struct TFolderEntry
{
  std::string name;
  bool isFolder;
};

// True when the path exists (file or folder, links followed).
bool PathExists(const std::string& path);

enum TPathKind
{
  kPathMissing,
  kPathFile,    // a regular file
  kPathFolder,
  kPathOther    // a pipe, device or socket: opening or reading it may wait for ever
};
// What is at the path (links followed), without opening it; a file's size goes to *size.
TPathKind PathKind(const std::string& path, unsigned long long* size);
// True when this process may read (and, for the second, also write) the path.
bool CanRead(const std::string& path);
bool CanReadWrite(const std::string& path);
// One folder level; false when it could not be made (also when it exists).
bool MakeFolder(const std::string& path, unsigned mode);
// Every entry but "." and "..", sorted byte-wise by name so listings are the
// same on every run; false when the folder cannot be read.
bool ListFolder(const std::string& path, std::vector<TFolderEntry>* entries);
// The existing path that matches the given one when case is ignored in every
// component; the exact path wins, else the first match in byte order. "" when none.
std::string FindCaseless(const std::string& path);
// Pushes the stream's buffered bytes through to the disk.
bool SyncFile(FILE* stream);
// Atomically puts from in place of to (replacing it) and makes the change durable.
bool ReplaceFile(const std::string& from, const std::string& to);

enum TMoveResult
{
  kMoved,
  kMoveTargetTaken,
  kMoveFailed
};
// Renames from (a file, folder or anything else) to to, which must not exist yet: never
// replaces what is there. The change is made durable.
TMoveResult MoveToFreeName(const std::string& from, const std::string& to);

}  // namespace sys

#endif
