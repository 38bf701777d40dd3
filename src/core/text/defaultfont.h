#ifndef QUILLON_CORE_DEFAULTFONT_H
#define QUILLON_CORE_DEFAULTFONT_H

// The built-in vector font image ("MVC4"): the font of "__DEFAULT" and the last
// fallback of the markup text. Fonts built on it work on a heap copy.
extern const unsigned char kDefaultFont[];
extern const unsigned long kDefaultFontSize;

#endif
