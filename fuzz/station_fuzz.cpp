// A station file through a level of its restaurant: the first byte picks the restaurant and
// level, the second the file, the rest stands for it while the level is built and played.
#include "gamefuzz.h"

namespace {

const char* const kStations[] = {
  "o_chili_st",     "o_coffee_st",   "o_dessert_st",        "o_fruits",
  "o_jukebox",      "o_main_center", "o_main_left",         "o_main_right",
  "o_smoothies_st", "o_snack_bottom", "o_souses",           "o_super_flame_left",
  "o_super_flame_right", "o_trashbin", "o_yoghurt_st",      "interior",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2 || size > 1 << 20) return 0;
  gamefuzz::Platform();
  const int world = data[0] % 5 + 1;
  const unsigned level = unsigned(world - 1) * 10 + 1 + (data[0] / 5) % 10;
  const char* name = kStations[data[1] % (sizeof kStations / sizeof *kStations)];
  gamefuzz::MakeCurrent(level);
  gamefuzz::UseConfig("config/" + std::to_string(world) + "/" + name + ".xml", data + 2, size - 2);
  gamefuzz::BuildAndPlay(20);
  return 0;
}
