#ifndef QUILLON_SYS_LAUNCHER_H
#define QUILLON_SYS_LAUNCHER_H

#include <string>

namespace sys {

// True for the web addresses the program hands to the desktop: http and https only,
// no blanks or control characters.
bool IsWebAddress(const std::string& url);
// Starts the desktop's opener (xdg-open) on the address with an argument vector, no
// shell; false when the address is refused or the opener cannot be started.
bool OpenWebAddress(const std::string& url);

}  // namespace sys

#endif
