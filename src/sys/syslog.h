#ifndef QUILLON_SYS_SYSLOG_H
#define QUILLON_SYS_SYSLOG_H

#include <cstddef>

// The process's error stream, the one place log lines leave the program.
namespace sys {

// Longer lines are cut there (at a character boundary) with a note of how much was cut,
// so that a text from outside, such as a server's message, cannot flood the log.
const size_t kMaxErrorLineBytes = 1000;

// Writes the text and a line end to standard error in one call.
void WriteErrorLine(const char* text);

}  // namespace sys

#endif
