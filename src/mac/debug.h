#ifndef QUILLON_MAC_DEBUG_H
#define QUILLON_MAC_DEBUG_H

// The debug log: one printf-style line to standard error, no prefix.
void WriteDbg(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
