#ifndef QUILLON_SYS_PRIVATEFILE_H
#define QUILLON_SYS_PRIVATEFILE_H

#include <string>

namespace sys {

// Creates the file empty (or empties it) readable and writable by its owner only, so
// whatever is written into it afterwards never passes through a wider mode. A link in
// the file's place is not followed.
bool CreatePrivateFile(const std::string& path);

}  // namespace sys

#endif
