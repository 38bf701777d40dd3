#ifndef QUILLON_CORE_SAVEDFILE_H
#define QUILLON_CORE_SAVEDFILE_H

#include <vector>

#include "core/base/str.h"

// What ReadSavedFile found.
enum eSavedFile
{
  kSavedMissing,
  kSavedEmpty,
  kSavedRead,
  kSavedDamaged
};

// Reads a file the game saved for the player (prefs.dat, hiscore.dat) whole. Only a
// regular file of at most maxBytes is opened: a folder, pipe or device in its place, a
// larger file or a short read is damaged, with why saying so ("is a folder").
eSavedFile ReadSavedFile(const str& name, unsigned long maxBytes, std::vector<char>* bytes,
                         str* why);

#endif
