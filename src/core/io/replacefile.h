#ifndef QUILLON_CORE_REPLACEFILE_H
#define QUILLON_CORE_REPLACEFILE_H

#include "core/base/str.h"

// Writes data to temp, then puts temp in name's place, so a crash while writing leaves
// the old file whole. A failure is logged as "<what> not saved: ..." and returns false.
bool WriteAndReplace(const str& temp, const str& name, const void* data, unsigned long size,
                     const char* what);

#endif
