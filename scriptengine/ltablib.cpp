// The table library: array helpers over the raw contents of tables.
#include "lapi.h"
#include "lauxlib.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "lua.h"
#include "lualib.h"

static int aux_getn(lua_State *L, int n) {
  luaL_checktype(L, n, LUA_TTABLE);
  return luaL_getn(L, n);
}

static int luaB_foreachi(lua_State *L) {
  int n = aux_getn(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushnumber(L, static_cast<lua_Number>(i));
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;  // the first non-nil result ends the walk
    lua_pop(L, 1);
  }
  return 0;
}

static int luaB_foreach(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushnil(L);
  for (;;) {
    if (lua_next(L, 1) == 0) return 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);  // key
    lua_pushvalue(L, -3);  // value
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);  // result and value; the key stays for the next step
  }
}

static int luaB_getn(lua_State *L) {
  lua_pushnumber(L, static_cast<lua_Number>(aux_getn(L, 1)));
  return 1;
}

static int luaB_setn(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, luaL_checkint(L, 2));
  return 0;
}

static int luaB_tinsert(lua_State *L) {
  int v = lua_gettop(L);
  int e = aux_getn(L, 1) + 1;
  int pos;
  if (v == 2) {
    pos = e;
  } else {
    pos = luaL_checkint(L, 2);
    if (pos > e) e = pos;
    v = 3;  // further arguments are ignored
  }
  luaL_setn(L, 1, e);
  while (--e >= pos) {
    lua_rawgeti(L, 1, e);
    lua_rawseti(L, 1, e + 1);
  }
  lua_pushvalue(L, v);
  lua_rawseti(L, 1, pos);
  return 0;
}

static int luaB_tremove(lua_State *L) {
  int e = aux_getn(L, 1);
  int pos = luaL_optint(L, 2, e);
  if (e <= 0) return 0;
  luaL_setn(L, 1, e - 1);
  lua_rawgeti(L, 1, pos);
  for (; pos < e; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, e);
  return 1;
}

static int str_concat(lua_State *L) {
  luaL_Buffer b;
  size_t lsep;
  const char *sep = luaL_optlstring(L, 2, "", &lsep);
  int i = luaL_optint(L, 3, 1);
  int last = luaL_optint(L, 4, 0);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (last == 0) last = luaL_getn(L, 1);
  luaL_buffinit(L, &b);
  if (i <= last) {
    for (;;) {
      lua_rawgeti(L, 1, i);
      luaL_argcheck(L, lua_isstring(L, -1), 1, "table contains non-strings");
      luaL_addvalue(&b);
      if (i >= last) break;
      luaL_addlstring(&b, sep, lsep);
      i++;
    }
  }
  luaL_pushresult(&b);
  return 1;
}

// Quicksort over t[1..n] (not stable). The comparison is argument 2 or the `<' operator.

// The sort reaches its table (argument 1, checked a table) and the stack directly, as
// lua_rawgeti, lua_rawseti and lua_pop would; luaB_sort made room for every push.
static inline void geti(lua_State *L, int n) {
  setobj2s(L->top, luaH_getnum(hvalue(L->base), n));
  L->top++;
}

static inline void seti(lua_State *L, int n) {
  setobj2t(luaH_setnum(L, hvalue(L->base), n), L->top - 1);
  L->top--;
}

static inline void pop(lua_State *L, int n) { L->top -= n; }

static void set2(lua_State *L, int i, int j) {
  seti(L, i);
  seti(L, j);
}

// ordered: argument 2 is the comparison (it stays in its slot for the whole sort).
static int sort_comp(lua_State *L, bool ordered, int a, int b) {
  if (ordered) return luaA_callorder(L, L->base + 1, L->top + a, L->top + b);
  return lua_lessthan(L, a, b);
}

static void auxsort(lua_State *L, bool ordered, int l, int u) {
  while (l < u) {
    lua_countwork(L, u - l);  // each pass compares every element of the range
    geti(L, l);
    geti(L, u);
    if (sort_comp(L, ordered, -1, -2))  // a[u] < a[l]
      set2(L, l, u);
    else
      pop(L, 2);
    if (u - l == 1) break;
    int i = l + (u - l) / 2;
    geti(L, i);
    geti(L, l);
    if (sort_comp(L, ordered, -2, -1)) {  // a[i] < a[l]
      set2(L, i, l);
    } else {
      pop(L, 1);
      geti(L, u);
      if (sort_comp(L, ordered, -1, -2))  // a[u] < a[i]
        set2(L, i, u);
      else
        pop(L, 2);
    }
    if (u - l == 2) break;
    geti(L, i);  // the pivot P, kept on the stack
    lua_pushvalue(L, -1);
    geti(L, u - 1);
    set2(L, i, u - 1);  // P moves to u - 1
    i = l;
    int j = u - 1;
    for (;;) {
      // a[l..i] <= P <= a[j..u]
      for (;;) {
        geti(L, ++i);
        if (!sort_comp(L, ordered, -1, -2)) break;
        if (i > u) luaL_error(L, "invalid order function for sorting");
        pop(L, 1);
      }
      for (;;) {
        geti(L, --j);
        if (!sort_comp(L, ordered, -3, -1)) break;
        if (j < l) luaL_error(L, "invalid order function for sorting");
        pop(L, 1);
      }
      if (j < i) {
        pop(L, 3);
        break;
      }
      set2(L, i, j);
    }
    geti(L, u - 1);
    geti(L, i);
    set2(L, u - 1, i);  // the pivot into its place
    // Recurse into the smaller part, loop on the larger one.
    if (i - l < u - i) {
      j = l;
      i = i - 1;
      l = i + 2;
    } else {
      j = i + 1;
      i = u;
      u = j - 2;
    }
    auxsort(L, ordered, j, i);
  }
}

static int luaB_sort(lua_State *L) {
  int n = aux_getn(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  auxsort(L, !lua_isnil(L, 2), 1, n);
  return 0;
}

static const luaL_reg tab_funcs[] = {{"concat", str_concat},   {"foreach", luaB_foreach},
                                     {"foreachi", luaB_foreachi}, {"getn", luaB_getn},
                                     {"setn", luaB_setn},       {"sort", luaB_sort},
                                     {"insert", luaB_tinsert},  {"remove", luaB_tremove},
                                     {NULL, NULL}};

int luaopen_table(lua_State *L) {
  luaL_openlib(L, LUA_TABLIBNAME, tab_funcs, 0);
  return 1;
}
