// Tag methods. Values other than tables and userdata have no metatable of their own; their
// type's default metatable stands in for every event.
#include "ltm.h"

#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"

// Finds the handlers that metatables supply for events on values. luaT_init has to run first,
// because it fills the tmname strings used as lookup keys. The fasttm macros call luaT_gettm only
// while an event's absence bit is clear, whereas luaT_gettmbyobj searches afresh on each call.
const char *const luaT_typenames[] = {"nil",   "boolean",  "userdata", "number",
                                      "string", "table",    "function", "userdata",
                                      "thread", "wstring",  "proto",    "upval"};

void luaT_init(lua_State *L) {
  static const char *const eventnames[] = {"__index", "__newindex", "__gc",  "__mode", "__eq",
                                           "__add",   "__sub",      "__mul", "__div",  "__pow",
                                           "__unm",   "__lt",       "__le",  "__concat",
                                           "__call"};
  for (int i = 0; i < TM_N; i++) {
    // Position ties each name to its TMS value: slot 4 is TM_EQ and must hold "__eq".
    G(L)->tmname[i] = luaS_new(L, eventnames[i]);
    luaS_fix(G(L)->tmname[i]);
  }
}

const TObject *luaT_gettm(Table *events, TMS event, TString *ename) {
  const TObject *tm = luaH_getstr(events, ename);
  lua_assert(event <= TM_EQ);
  if (ttisnil(tm)) {
    // For TM_EQ (4) this sets bit value 16; luaH_set zeroes flags, so a handler added later is
    // found.
    events->flags |= static_cast<lu_byte>(1u << event);  // cache the absence
    return NULL;
  }
  return tm;
}

const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event) {
  switch (ttype(o)) {
    case LUA_TTABLE:
      // A missing entry comes back as a nil object, not as NULL the way luaT_gettm reports it.
      return luaH_getstr(hvalue(o)->metatable, G(L)->tmname[event]);
    case LUA_TUSERDATA:
      return luaH_getstr(uvalue(o)->uv.metatable, G(L)->tmname[event]);
    default:
      return typemeta(L, ttype(o));
  }
}

Table *luaT_getmetatable(lua_State *L, const TObject *o) {
  switch (ttype(o)) {
    case LUA_TTABLE:
      return hvalue(o)->metatable;
    case LUA_TUSERDATA:
      return uvalue(o)->uv.metatable;
    default: {
      const TObject *mt = typemeta(L, ttype(o));
      return ttistable(mt) ? hvalue(mt) : NULL;
    }
  }
}
