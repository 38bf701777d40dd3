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

// How many damaged copies of one file are kept: name.bad, name.bad.1 ... name.bad.4.
const int kKeptDamagedCopies = 5;

// Moves a damaged saved file aside under the first free one of those names, never over an
// earlier copy (the first damage is often the one that tells what went wrong). With every
// name taken the file is not kept and may be replaced. One log line, what leading it
// ("Preferences"); false only when the file is there and could not be moved.
bool KeepDamagedFile(const str& name, const char* what);

#endif
