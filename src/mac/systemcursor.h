#ifndef QUILLON_MAC_SYSTEMCURSOR_H
#define QUILLON_MAC_SYSTEMCURSOR_H

// The built-in arrow cursor: a PNG whose magenta pixels are transparent once the
// display handler has keyed it; hot spot (1, 1).
extern const char* const kSystemCursorName;
extern unsigned char kSystemCursorPng[];
extern const unsigned int kSystemCursorPngSize;

#endif
