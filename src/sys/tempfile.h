#ifndef QUILLON_SYS_TEMPFILE_H
#define QUILLON_SYS_TEMPFILE_H

#include <cstdio>
#include <string>

namespace sys {

// The system's folder for temporary files.
extern const char* const kTempFolder;

// A new file, open for writing, in the folder under a unique generated name followed by
// the suffix. It is created exclusively and readable by its owner only, so an existing
// file or link of that name is never opened. Null, and path left alone, when none could
// be made.
FILE* CreateTempFile(const std::string& folder, const std::string& suffix, std::string* path);
// False when the file could not be removed (also when it is not there).
bool RemoveFile(const std::string& path);
// The absolute form of an existing native path, links and "." and ".." resolved;
// "" when it does not exist.
std::string AbsolutePath(const std::string& path);

}  // namespace sys

#endif
