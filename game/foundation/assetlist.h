#ifndef GASTROVA_FOUNDATION_ASSETLIST_H
#define GASTROVA_FOUNDATION_ASSETLIST_H

#include <list>
#include <vector>

#include "core/base/str.h"

// The names a loading screen preloads before a screen group shows: the menu set (main
// menu, map, front-end and hiscore screens) and the game set of one restaurant (its levels
// and its shop). Names are virtual file names without extension; each is queued as a
// texture or as an animation, in list order, and a name listed twice keeps the kind of its
// last listing once the resource manager queues it.
class TAssetList
{
public:
  enum EKind
  {
    kTexture = 0,
    kAnimation = 1,
  };

  struct sEntry
  {
    str mName;
    int mKind;
  };

  // The menu set, in queueing order.
  static std::vector<sEntry> Menu();
  // The game set of restaurant world (1 to 5) whose customers use the given folder numbers
  // (customer kind + 1, 1 to 10), in queueing order.
  static std::vector<sEntry> Game(int world, const std::list<int>& customerFolders);
  // The folder of customer folder number k: "customers/0k/" for 1 to 9, "customers/10/".
  static str CustomerFolder(int k);

private:
  TAssetList() = delete;
};

#endif
