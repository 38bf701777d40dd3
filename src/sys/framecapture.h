#ifndef QUILLON_SYS_FRAMECAPTURE_H
#define QUILLON_SYS_FRAMECAPTURE_H

#include <string>

namespace sys {

// Asks for the next presented frame to be written to a PNG file (test driver).
void RequestFrameCapture(const std::string& path);
// Called by the drawing context just before a swap: writes the back buffer of
// width x height when a capture is pending.
void CapturePendingFrame(unsigned width, unsigned height);
// Writes RGBA rows, top row first, as an 8-bit RGBA PNG; false when it cannot.
bool WritePng(const std::string& path, unsigned width, unsigned height, const unsigned char* rgba);

}  // namespace sys

#endif
