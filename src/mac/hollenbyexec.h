#ifndef QUILLON_MAC_HOLLENBYEXEC_H
#define QUILLON_MAC_HOLLENBYEXEC_H

#include <memory>

#include "core/base/str.h"

class TPlatform;

namespace sys {
class TSystem;
}

// The game's main function: runs the game, pumping events itself until the quit event.
typedef void (*TMainFunction)(TPlatform* platform, const char* commandLine);

// The platform entry: brings the framework up, runs the main function from the
// application loop's start timer and tears everything down after it returns.
// 0 when the run ended normally, 1 after an unhandled exception, 2 after one error
// line naming where it looked when the program's resources folder is missing. The
// bool has no effect. The first form runs on the desktop services, the second on the
// given ones.
int HollenbyExec(int argc, char** argv, TMainFunction main, bool unused);
int HollenbyExec(int argc, char** argv, TMainFunction main, bool unused,
                 std::unique_ptr<sys::TSystem> system);

// Every argument after the program name, each followed by one blank.
str JoinCommandLine(int argc, char** argv);
// The text after "--cheat" and the one character behind it, of the last argument
// that holds "--cheat"; false when none does.
bool FindCheatCode(int argc, char** argv, str* code);

#endif
