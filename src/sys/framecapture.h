#ifndef QUILLON_SYS_FRAMECAPTURE_H
#define QUILLON_SYS_FRAMECAPTURE_H

#include <string>

namespace sys {

// Asks for a presented frame to be written to a PNG file (test driver): requests made
// before a frame is presented go to that many frames in turn.
void RequestFrameCapture(const std::string& path);
// Called by the drawing context just before a swap: writes the back buffer of
// width x height to the oldest pending request.
void CapturePendingFrame(unsigned width, unsigned height);
// Writes RGBA rows, top row first, as an 8-bit RGBA PNG; false when it cannot.
bool WritePng(const std::string& path, unsigned width, unsigned height, const unsigned char* rgba);

}  // namespace sys

#endif
