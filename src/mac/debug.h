#ifndef QUILLON_MAC_DEBUG_H
#define QUILLON_MAC_DEBUG_H

#include "core/base/log.h"
#include "core/base/str.h"

// The machine's identity code: 16 characters, the same on every run on one machine.
str hbGetComputerId();

// Heap statistics of the statistics overlay; not kept on this platform.
unsigned long hbGetTotalAllocated();
unsigned long hbGetMaxAllocated();

#endif
