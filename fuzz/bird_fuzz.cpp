// The garden's bird file through a level of the garden, played long enough for the birds
// to come and go.
#include "gamefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 1 << 20) return 0;
  gamefuzz::Platform();
  gamefuzz::MakeCurrent(11 + data[0] % 10);
  gamefuzz::UseConfig("config/2/bird.xml", data + 1, size - 1);
  gamefuzz::BuildAndPlay(300);
  return 0;
}
