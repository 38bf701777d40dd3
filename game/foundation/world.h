#ifndef GASTROVA_FOUNDATION_WORLD_H
#define GASTROVA_FOUNDATION_WORLD_H

namespace game {

// A restaurant by index: its number minus 1. Any int is a value of the type, so an index
// from a save or a script can be held and then refused.
enum eWorld : int
{
  kVessaCafe = 0,
  kQuenbyCafe = 1,
  kItalianCafe = 2,
  kJapanCafe = 3,
  kVessaTvCafe = 4,
  kWorldCount = 5,
};

}  // namespace game

#endif
