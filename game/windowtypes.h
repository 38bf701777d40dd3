#ifndef GASTROVA_WINDOWTYPES_H
#define GASTROVA_WINDOWTYPES_H

#include <vector>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TWindowManager;

// One window type the game's scripts create by name.
struct TGameWindowType
{
  const char* mName;
  TClassId (*mClassId)();
};

// The game's window types in registration order. A type registered again replaces the
// framework's class of that name ("Slider", "TextEdit").
const std::vector<TGameWindowType>& GameWindowTypes();

// Registers every game window type with the manager, in order; nothing without one.
void RegisterGameWindowTypes(TWindowManager* manager);

#endif
