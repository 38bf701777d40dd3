#ifndef QUILLON_SYS_PRODUCTINFO_H
#define QUILLON_SYS_PRODUCTINFO_H

#include <string>
#include <vector>

namespace sys {

// Who the running program is and where its data lies.
struct TProductInfo
{
  std::string name;             // the program's name as installed
  std::string version;          // its version text
  std::string resourcesFolder;  // the folder holding "assets"; empty: stay where we are
  // Where a program that must find its resources looked for them in vain; empty
  // when they were found or nobody looked.
  std::vector<std::string> resourcesSought;
};

// The installed program: its name is the executable's file name and its resources
// folder the one FindResourcesFolder gives for QUILLON_RESOURCES (else the folders it
// looked at are in resourcesSought). The version is the program's own.
TProductInfo InstalledProductInfo(const char* argv0, const std::string& version);

// The resources folder of the program NAME at the path EXE: GIVEN when it holds an
// "assets" folder, else ../share/NAME from the executable's folder when that does
// (where the build and the install both put it); empty when neither does, or when GIVEN
// names no folder at all, and then SOUGHT, when given, receives the folders looked at.
std::string FindResourcesFolder(const std::string& exe, const std::string& name, const char* given,
                                std::vector<std::string>* sought = nullptr);

// The path of the running executable, from the system or else from argv[0].
std::string ExecutablePath(const char* argv0);

}  // namespace sys

#endif
