/*
 * Supplies two sets of texture patterns to the two-sprite base; state 0 uses a stub, and states 1
 * and 2 share a picture.
 */
#include "screens/shtrees.h"

const char* const TSHTrees::kTextures[3] = {"shop/common/stub", "restaurants/%d/interior/upgrade01",
                                            "restaurants/%d/interior/upgrade01"};
const char* const TSHTrees::kSecondTextures[3] = {"shop/common/stub", "restaurants/%d/interior/tree_shadows",
                                                  "restaurants/%d/interior/tree_shadows"};

TSHTrees::TSHTrees(int id) : TSHTwoSpriteObject(id, kTextures, kSecondTextures) {}
