// Argument checks, string buffers, references, registration and buffer loading.
#include "lauxlib.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lapi.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "lua.h"

// Pseudo-indices (registry, globals, upvalues, registry slots) stay as they are.
static int abs_index(lua_State *L, int i) {
  // With five values on the stack, -1 becomes 5 - 1 + 1 = 5. Callers convert before they push,
  // since a negative index would name another slot after the first push.
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

int luaL_argerror(lua_State *L, int narg, const char *extramsg) {
  lua_Debug ar;
  const char *name = "?";
  if (lua_getstack(L, 0, &ar)) {
    lua_getinfo(L, "n", &ar);
    if (ar.namewhat != NULL && std::strcmp(ar.namewhat, "method") == 0) {
      // A method call passes the object as argument 1, so the first argument written in the script
      // is number 2 here and is reported as #1; 0 then stands for the object itself.
      narg--;
      if (narg == 0)
        return luaL_error(L, "calling `%s' on bad self (%s)", ar.name ? ar.name : "?", extramsg);
    }
    if (ar.name != NULL) name = ar.name;
  }
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, name, extramsg);
}

int luaL_typerror(lua_State *L, int narg, const char *tname) {
  const char *msg =
      lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

static void tag_error(lua_State *L, int narg, int tag) {
  luaL_typerror(L, narg, lua_typename(L, tag));
}

// Pushes exactly one string on both paths, an empty one when the position is unknown, so callers
// can join it without a test.
void luaL_where(lua_State *L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushlstring(L, "", 0);
}

// Level 1 is the function that called the running native function, so the position points at the
// caller. Prefix and formatted text are two values, hence the concat of 2 before raising.
int luaL_error(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

int luaL_findstring(const char *name, const char *const list[]) {
  for (int i = 0; list[i]; i++)
    if (std::strcmp(list[i], name) == 0) return i;
  return -1;
}

int luaL_newmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return 0;  // already there: leave it on the stack
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushstring(L, tname);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[name] = mt
  // The reverse entry lets luaL_checkudata go from the metatable of a userdata to its type name.
  lua_pushvalue(L, -1);
  lua_pushstring(L, tname);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[mt] = name
  return 1;
}

void luaL_getmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Answers NULL instead of raising. The metatable on the top serves as the registry key and is
// replaced by its name, or by nil when the registry has no entry for it.
void *luaL_checkudata(lua_State *L, int ud, const char *tname) {
  if (!lua_getmetatable(L, ud)) return NULL;
  lua_rawget(L, LUA_REGISTRYINDEX);
  const char *tn = lua_tostring(L, -1);
  bool ok = tn != NULL && std::strcmp(tn, tname) == 0;
  lua_pop(L, 1);
  return ok ? lua_touserdata(L, ud) : NULL;
}

void luaL_checkstack(lua_State *L, int space, const char *mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

void luaL_checktype(lua_State *L, int narg, int t) {
  if (lua_type(L, narg) != t) tag_error(L, narg, t);
}

void luaL_checkany(lua_State *L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

const char *luaL_checklstring(lua_State *L, int narg, size_t *len) {
  const char *s = lua_tostring(L, narg);
  if (!s) tag_error(L, narg, LUA_TSTRING);
  if (len) *len = lua_strlen(L, narg);
  return s;
}

const char *luaL_optlstring(lua_State *L, int narg, const char *def, size_t *len) {
  if (lua_isnoneornil(L, narg)) {
    if (len) *len = def ? std::strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

const luaL_WChar *luaL_checklwstring(lua_State *L, int narg, size_t *len) {
  const luaL_WChar *s = lua_towstring(L, narg);
  if (!s) luaL_typerror(L, narg, "wstring");
  if (len) *len = lua_strlen(L, narg);
  return s;
}

lua_Number luaL_checknumber(lua_State *L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  // lua_tonumber gives 0 for what is no number, so the type needs a second look only when the
  // result is 0.
  if (d == 0 && !lua_isnumber(L, narg)) tag_error(L, narg, LUA_TNUMBER);
  return d;
}

lua_Number luaL_optnumber(lua_State *L, int narg, lua_Number def) {
  if (lua_isnoneornil(L, narg)) return def;
  return luaL_checknumber(L, narg);
}

// On 0 the stack is as before; on 1 only the field is added, since the metatable below it is
// removed.
int luaL_getmetafield(lua_State *L, int obj, const char *event) {
  obj = abs_index(L, obj);
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);
  return 1;
}

int luaL_callmeta(lua_State *L, int obj, const char *event) {
  // Made absolute first, because the method is pushed before obj is copied as its argument.
  obj = abs_index(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

// Expects the nup upvalues on the top, and below them the target table when libname is NULL. Each
// function gets its own copies of the upvalues; the originals are popped at the end and the table
// stays on the top.
void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup) {
  if (libname) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    lua_insert(L, -(nup + 1));  // library table below the upvalues
  }
  for (; l->name; l++) {
    lua_pushstring(L, l->name);
    // One index reads all upvalues because each push moves the stack by one: with nup 2, -3 is
    // first the lower upvalue and then the upper one.
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    lua_settable(L, -(nup + 3));
  }
  lua_pop(L, nup);
}

// Sizes of arrays: an "n" field, else the weak size table in the registry, else counted.

#define FREELIST_REF 1
#define ARRAYSIZE_REF 2
// luaL_ref starts above slots 1 and 2, so the first reference in an empty table is 3.
#define RESERVED_REFS 2

// Reads the top value as a size: -1 when it is not a number or is negative. The pop of topop
// values happens in every case.
static int checkint(lua_State *L, int topop) {
  int n = -1;
  if (lua_isnumber(L, -1)) {
    n = lua_number2intclamped(lua_tonumber(L, -1));
    if (n < 0) n = -1;
  }
  lua_pop(L, topop);
  return n;
}

// Leaves the size table on the top, creating it on first use. Weak keys let a collected array drop
// its entry.
static void getsizes(lua_State *L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ARRAYSIZE_REF);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);  // its own metatable, weak in its keys
    lua_pushliteral(L, "__mode");
    lua_pushliteral(L, "k");
    lua_rawset(L, -3);
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, ARRAYSIZE_REF);
  }
}

static void setn_api(lua_State *L, int t, int n) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  // Only an n field that already holds a valid size is updated; otherwise the size goes to the
  // size table, so no field appears in the script's table.
  if (checkint(L, 1) >= 0) {
    lua_pushliteral(L, "n");
    lua_pushnumber(L, static_cast<lua_Number>(n));
    lua_rawset(L, t);
  } else {
    getsizes(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, static_cast<lua_Number>(n));
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

static int getn_api(lua_State *L, int t) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  int n = checkint(L, 1);
  if (n >= 0) return n;
  getsizes(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  n = checkint(L, 2);
  if (n >= 0) return n;
  // Count: the first i with t[i+1] nil.
  int i = 0;
  for (;;) {
    // With values at 1, 2 and 3 and nil at 4 the count is 3; an empty table gives 0, and values
    // after a hole are not counted.
    lua_rawgeti(L, t, i + 1);
    bool isnil = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (isnil) return i;
    i++;
  }
}

// String buffers.

#define bufflen(B) (static_cast<size_t>((B)->p - (B)->buffer))
#define bufffree(B) (static_cast<size_t>(LUAL_BUFFERSIZE - bufflen(B)))
#define LIMIT (LUA_MINSTACK / 2)

static void pushpiece(luaL_Buffer *B, size_t l) {
  if (B->wide) {
    luaL_WChar units[LUAL_BUFFERSIZE / 2];
    std::memcpy(units, B->buffer, (l / 2) * 2);
    lua_pushlwstring(B->L, units, l / 2);
  } else {
    lua_pushlstring(B->L, B->buffer, l);
  }
}

static int emptybuffer(luaL_Buffer *B) {
  size_t l = bufflen(B);
  if (l == 0) return 0;
  pushpiece(B, l);
  B->p = B->buffer;
  B->lvl++;
  return 1;
}

// Joins the topmost pieces so that few pieces stay and none is shorter than those above it.
static void adjuststack(luaL_Buffer *B) {
  // With pieces of 1500, 300 and 400 from the bottom up, 400 is longer than 300, so both are taken
  // as 700; 700 is not longer than 1500, so the loop ends unless the piece limit forces more. Two
  // pieces stay: 1500 and 700. Lengths that grow downwards keep repeated copying low.
  if (B->lvl > 1) {
    lua_State *L = B->L;
    int toget = 1;
    size_t toplen = lua_strlen(L, -1);
    do {
      size_t l = lua_strlen(L, -(toget + 1));
      if (B->lvl - toget + 1 >= LIMIT || toplen > l) {
        toplen += l;
        toget++;
      } else {
        break;
      }
    } while (toget < B->lvl);
    lua_concat(L, toget);
    B->lvl = B->lvl - toget + 1;
  }
}

// Every flush counts toward the count hook, and the pieces together may not grow past the
// longest string a script can build: long or huge library results are stopped on the way.
static void checkpieces(luaL_Buffer *B) {
  lua_State *L = B->L;
  lua_countwork(L, LUAL_BUFFERSIZE / 4);
  size_t total = 0;
  for (int i = 1; i <= B->lvl; i++) total += lua_strlen(L, -i);
  if (B->wide) total *= 2;
  if (total > LUA_MAXSTRINGSIZE) luaL_error(L, "string size overflow");
}

// Returns with the whole buffer free. Flushed pieces must be the topmost stack values, so code
// that fills a buffer leaves the stack balanced between calls.
char *luaL_prepbuffer(luaL_Buffer *B) {
  if (emptybuffer(B)) {
    adjuststack(B);
    checkpieces(B);
  }
  return B->buffer;
}

void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l) {
  // 1500 bytes into an empty buffer go in as 1024, a flush, and then 476.
  while (l > 0) {
    size_t room = bufffree(B);
    if (room == 0) {
      luaL_prepbuffer(B);
      room = bufffree(B);
    }
    size_t n = l < room ? l : room;
    std::memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

void luaL_addstring(luaL_Buffer *B, const char *s) { luaL_addlstring(B, s, std::strlen(s)); }

void luaL_addlwstring(luaL_Buffer *B, const luaL_WChar *s, size_t l) {
  for (size_t i = 0; i < l; i++) {
    // A unit needs both its bytes in the same piece, since pushpiece drops an odd last byte.
    if (bufffree(B) < 2) luaL_prepbuffer(B);
    std::memcpy(B->p, &s[i], 2);
    B->p += 2;
  }
}

void luaL_pushresult(luaL_Buffer *B) {
  emptybuffer(B);
  if (B->lvl == 0) {
    static const luaL_WChar kNoUnits[1] = {0};
    if (B->wide)
      lua_pushlwstring(B->L, kNoUnits, 0);
    else
      lua_pushlstring(B->L, "", 0);
    B->lvl = 1;
    return;
  }
  lua_concat(B->L, B->lvl);
  B->lvl = 1;
}

void luaL_addvalue(luaL_Buffer *B) {
  lua_State *L = B->L;
  // A number joins a wide buffer as wide digits; values of the other string kind become a
  // piece of their own, so joining the pieces reports the mix.
  if (B->wide && lua_type(L, -1) == LUA_TNUMBER) lua_towstring(L, -1);
  int t = lua_type(L, -1);
  bool same = B->wide ? t == LUA_TWSTRING : (t == LUA_TSTRING || t == LUA_TNUMBER);
  if (same) {
    size_t vl = lua_strlen(L, -1);
    size_t bytes = B->wide ? vl * 2 : vl;
    if (bytes <= bufffree(B)) {
      if (B->wide)
        std::memcpy(B->p, lua_towstring(L, -1), bytes);
      else
        std::memcpy(B->p, lua_tostring(L, -1), bytes);
      B->p += bytes;
      lua_pop(L, 1);
      return;
    }
  }
  if (emptybuffer(B)) lua_insert(L, -2);  // our piece goes below the value
  B->lvl++;
  adjuststack(B);
  checkpieces(B);
}

void luaL_buffinit(lua_State *L, luaL_Buffer *B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

void luaL_wbuffinit(lua_State *L, luaL_Buffer *B) {
  // The narrow set-up clears wide, so the flag has to be set after it.
  luaL_buffinit(L, B);
  B->wide = 1;
}

// References.

int luaL_ref(lua_State *L, int t) {
  t = abs_index(L, t);
  // A slot holding nil is an empty slot, so nil gets the fixed LUA_REFNIL and uses no slot.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return LUA_REFNIL;
  }
  lua_rawgeti(L, t, FREELIST_REF);
  // The free list starts at t[1], and each freed slot holds the number of the next. A nil head
  // reads as 0, which means that no slot is free.
  int ref = lua_number2intclamped(lua_tonumber(L, -1));
  lua_pop(L, 1);
  if (ref != 0) {
    lua_rawgeti(L, t, ref);
    lua_rawseti(L, t, FREELIST_REF);  // the free list now starts at the next one
  } else {
    // In an empty table the size 0 is raised to 2 and then to 3. Recording it keeps the size right
    // when a freed slot holds nil, where counting would stop.
    ref = luaL_getn(L, t);
    if (ref < RESERVED_REFS) ref = RESERVED_REFS;
    ref++;
    luaL_setn(L, t, ref);
  }
  lua_rawseti(L, t, ref);
  return ref;
}

// Starting from an empty free list, releasing 3 and then 5 gives t[1] = 5 and t[5] = 3, so
// luaL_ref hands out 5 first and then 3. A reference is to be released only once, or its slot
// could link to itself.
void luaL_unref(lua_State *L, int t, int ref) {
  if (ref >= 0) {
    t = abs_index(L, t);
    lua_rawgeti(L, t, FREELIST_REF);
    lua_rawseti(L, t, ref);
    lua_pushnumber(L, static_cast<lua_Number>(ref));
    lua_rawseti(L, t, FREELIST_REF);
  }
}

// Loading from memory and the load-and-run helpers.

namespace {
struct LoadS {
  const char *s;
  size_t size;
};
}  // namespace

static const char *getS(lua_State *, void *ud, size_t *size) {
  LoadS *ls = static_cast<LoadS *>(ud);
  // A size of 0 marks the block as delivered, so the second call ends the chunk; an empty buffer
  // ends it at once.
  if (ls->size == 0) return NULL;
  *size = ls->size;
  ls->size = 0;
  return ls->s;
}

int luaL_loadbuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  LoadS ls;
  ls.s = buff;
  ls.size = size;
  return lua_load(L, getS, &ls, name);
}

// On failure the error value is removed in both branches, so nothing of it stays on the stack.
static void callalert(lua_State *L, int status) {
  if (status != 0) {
    lua_pushliteral(L, "_ALERT");
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isfunction(L, -1)) {
      lua_insert(L, -2);
      lua_call(L, 1, 0);
    } else {
      const char *msg = lua_tostring(L, -2);
      std::fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
      lua_pop(L, 2);
    }
  }
}

static int aux_do(lua_State *L, int status) {
  // A chunk that failed to load is not called; its message goes straight to callalert. All results
  // of a successful run stay on the stack.
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  callalert(L, status);
  return status;
}

int lua_dofile(lua_State *L, const char *filename) {
  return aux_do(L, luaL_loadfile(L, filename));
}

int lua_dobuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  return aux_do(L, luaL_loadbuffer(L, buff, size, name));
}

int lua_dostring(lua_State *L, const char *str) {
  return lua_dobuffer(L, str, std::strlen(str), str);
}

// getn and setn run once per table.insert and table.remove: the common cases (a numeric n
// field, an entry in the size table, counting) read the tables directly; everything else
// takes the general path above.

static const TObject *sizestable(lua_State *L) {
  return luaH_getnum(hvalue(registry(L)), ARRAYSIZE_REF);
}

int luaL_getn(lua_State *L, int t) {
  const TObject *o = luaA_indexAcceptable(L, t);
  if (o == NULL || !ttistable(o)) return getn_api(L, t);
  Table *h = hvalue(o);
  // A table without a hash part has no n field (the common case of an array).
  const TObject *n =
      h->node == G(L)->dummynode ? &luaO_nilobject : luaH_getstr(h, G(L)->nname);
  if (ttisnumber(n)) {
    int v = lua_number2intclamped(nvalue(n));
    if (v >= 0) return v;
  } else if (!ttisnil(n)) {
    // An n that is not a number, such as a numeric string, needs the conversion done by checkint.
    return getn_api(L, t);
  }
  const TObject *sizes = sizestable(L);
  if (ttistable(sizes)) {
    const TObject *v = luaH_get(hvalue(sizes), o);
    if (ttisnumber(v)) {
      int iv = lua_number2intclamped(nvalue(v));
      if (iv >= 0) return iv;
    } else if (!ttisnil(v)) {
      return getn_api(L, t);
    }
  }
  int i = 0;
  while (!ttisnil(luaH_getnum(h, i + 1))) i++;
  return i;
}

void luaL_setn(lua_State *L, int t, int n) {
  const TObject *o = luaA_indexAcceptable(L, t);
  if (o == NULL || !ttistable(o)) {
    setn_api(L, t, n);
    return;
  }
  Table *h = hvalue(o);
  const TObject *field = &luaO_nilobject;
  if (h->node != G(L)->dummynode) {
    TObject key;
    setsvalue(&key, G(L)->nname);
    field = luaH_get(h, &key);
    if (ttisnumber(field) && lua_number2intclamped(nvalue(field)) >= 0) {
      setnvalue(luaH_set(L, h, &key), static_cast<lua_Number>(n));
      return;
    }
  }
  const TObject *sizes = sizestable(L);
  if (!ttisnil(field) || !ttistable(sizes)) {
    setn_api(L, t, n);  // a string n field, or the size table is still to be made
    return;
  }
  setnvalue(luaH_set(L, hvalue(sizes), o), static_cast<lua_Number>(n));
}
