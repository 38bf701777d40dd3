/*
 * Supplies the two-sprite base class with the texture patterns of both counters and adds no
 * behaviour of its own.
 */
#include "screens/shcounters.h"

// Entries 1 and 2 are the same here and in the second array, so the picture does not change
// between them.
const char* const TSHCounters::kTextures[3] = {"restaurants/%d/interior/counter1",
                                               "restaurants/%d/interior/upg_counter1",
                                               "restaurants/%d/interior/upg_counter1"};
const char* const TSHCounters::kSecondTextures[3] = {"restaurants/%d/interior/counter2",
                                                     "restaurants/%d/interior/upg_counter2",
                                                     "restaurants/%d/interior/upg_counter2"};

TSHCounters::TSHCounters(int id) : TSHTwoSpriteObject(id, kTextures, kSecondTextures) {}
