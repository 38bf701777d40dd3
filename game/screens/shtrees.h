#ifndef GASTROVA_SCREENS_SHTREES_H
#define GASTROVA_SCREENS_SHTREES_H

#include "screens/shtwospriteobject.h"

// The first decoration of restaurant 2's shop picture: the trees and their shadows, two
// sprites placed like the counters', showing nothing until previewed or owned. Owned by
// the upgrade list. Main thread only.
class TSHTrees : public TSHTwoSpriteObject
{
public:
  static const char* const kTextures[3];
  static const char* const kSecondTextures[3];

  explicit TSHTrees(int id);
};

#endif
