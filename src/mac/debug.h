#ifndef QUILLON_MAC_DEBUG_H
#define QUILLON_MAC_DEBUG_H

#include "core/base/str.h"

// The debug log: one printf-style line to standard error, no prefix.
void WriteDbg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The machine's identity code: 16 characters, the same on every run on one machine.
str hbGetComputerId();

// Heap statistics of the statistics overlay; not kept on this platform.
unsigned long hbGetTotalAllocated();
unsigned long hbGetMaxAllocated();

#endif
