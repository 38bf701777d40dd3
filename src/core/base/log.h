#ifndef QUILLON_CORE_LOG_H
#define QUILLON_CORE_LOG_H

// The debug log: one printf-style line to the process's error stream, no prefix.
void WriteDbg(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
