#ifndef QUILLON_CORE_SCREENINIT_H
#define QUILLON_CORE_SCREENINIT_H

// The compiled start-up script of the UI layer (a big-endian chunk), generated from
// core/ScreenInit at build time.
extern const unsigned char gScreenInit[];
extern const unsigned int gScreenInitSize;

#endif
