// Animation file loader: the input is an ".anm" file in memory, parsed as an animated
// texture parses it (the image itself is not loaded). Every frame, anchor and the
// current frame of a parsed animation are then read and measured.
#include <cstddef>
#include <cstdint>

#include "animationfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  animationfuzz::Run(data, size, "fuzz/walk.anm");
  return 0;
}
