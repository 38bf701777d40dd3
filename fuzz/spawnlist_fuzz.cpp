// A level pack with its spawn lists through a level: the first byte picks the restaurant and
// level, the rest stands for the restaurant's pack while the level is built and played long
// enough for its guests to come in.
#include "gamefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 1 << 20) return 0;
  gamefuzz::Platform();
  const int world = data[0] % 5 + 1;
  const unsigned level = unsigned(world - 1) * 10 + 1 + (data[0] / 5) % 10;
  gamefuzz::UsePack("config/levels/pack" + std::to_string(world) + ".xml", data + 1, size - 1);
  gamefuzz::MakeCurrent(level);
  gamefuzz::BuildAndPlay(150);
  return 0;
}
