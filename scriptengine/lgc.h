// The stop-the-world mark-and-sweep collector.
#ifndef lgc_h
#define lgc_h

#include "lobject.h"
#include "lstate.h"

#define luaC_checkGC(L)                               \
  {                                                   \
    lua_assert(!(L->ci->state & CI_CALLING));         \
    if (G(L)->nblocks >= G(L)->GCthreshold) luaC_collectgarbage(L); \
  }

// Separates unreachable userdata with __gc (all of them when all is 1); returns their size.
size_t luaC_separateudata(lua_State *L, int all);
// Runs the pending finalizers.
void luaC_callGCTM(lua_State *L);
void luaC_sweep(lua_State *L, int all);
void luaC_collectgarbage(lua_State *L);
// Puts a new object on the collector's list.
void luaC_link(lua_State *L, GCObject *o, lu_byte tt);

#endif
