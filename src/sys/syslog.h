#ifndef QUILLON_SYS_SYSLOG_H
#define QUILLON_SYS_SYSLOG_H

// The process's error stream, the one place log lines leave the program.
namespace sys {

// Writes the text and a line end to standard error in one call.
void WriteErrorLine(const char* text);

}  // namespace sys

#endif
