/*
 * Reads a state's call record and native call count to tell where it stands.
 */
#include "lcostate.h"

#include "lstate.h"

int lua_isyielded(lua_State *L) {
  return (L->ci != L->base_ci && (L->ci->state & CI_YIELD)) ? 1 : 0;
}

int lua_nestedcalls(lua_State *L) { return static_cast<int>(L->nCcalls); }
