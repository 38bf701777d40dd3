#ifndef GASTROVA_SCREENS_SHCOUNTERS_H
#define GASTROVA_SCREENS_SHCOUNTERS_H

#include "screens/shtwospriteobject.h"

// The counters upgrade in every restaurant's shop picture: the main counter and the side
// counter, the second placed by "pos_x2", "pos_y2" and "layer2" of its element and kept
// there whatever position or layer the first is given. Its preview already shows the
// upgraded counters. Owned by the upgrade list. Main thread only.
class TSHCounters : public TSHTwoSpriteObject
{
public:
  static const char* const kTextures[3];
  static const char* const kSecondTextures[3];

  explicit TSHCounters(int id);
};

#endif
