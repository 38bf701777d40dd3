#ifndef QUILLON_SYS_QUITSIGNALS_H
#define QUILLON_SYS_QUITSIGNALS_H

namespace sys {

// SIGINT and SIGTERM ask the program to quit. The first one is counted: the event source
// turns it into a quit request, and the script host stops a script that is running when
// it arrives. A second one ends the program at once, for a program that no longer gets
// back to its events.
void InstallQuitSignals();
// The quit signals that have arrived so far.
unsigned QuitSignalCount();

}  // namespace sys

#endif
