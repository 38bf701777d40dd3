// Tag methods (metamethods) and the type default metatables.
#ifndef ltm_h
#define ltm_h

#include "lobject.h"

// The order is load-bearing: the fast-access cache covers the events up to TM_EQ.
enum TMS {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ,  // last event with fast access
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_POW,
  TM_UNM,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N  // number of events
};

#define gfasttm(g, et, e) \
  (((et)->flags & (1u << (e))) ? NULL : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

// The event's entry in a metatable, or NULL (caching its absence for the fast events).
const TObject *luaT_gettm(Table *events, TMS event, TString *ename);
// The event's handler of a value: its metatable's entry for tables and userdata, the type
// default metatable itself for every other value.
const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event);
// The metatable of a value (the type default metatable for non-tables), or NULL.
Table *luaT_getmetatable(lua_State *L, const TObject *o);
void luaT_init(lua_State *L);

extern const char *const luaT_typenames[];

#endif
