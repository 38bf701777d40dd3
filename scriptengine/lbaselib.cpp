// The base library: global functions, the coroutine table and the registry entries of the
// type default metatables.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

// Writes wide text to standard output as UTF-8 bytes, so it can follow narrow output on the
// same stream (wide and byte output never share one stdio stream).
static void writewide(const luaL_WChar *s, size_t len) {
  // The buffer is written out once it holds 512 bytes or more. One code point adds at most 4
  // bytes, so n reaches 515 at most and the 8 spare bytes cover it.
  char out[512 + 8];
  size_t n = 0;
  for (size_t i = 0; i < len; i++) {
    unsigned long c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra i++ steps over the
      // second unit.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no encoding
    }
    if (c < 0x80) {
      out[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      out[n++] = static_cast<char>(0xC0 | (c >> 6));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
      out[n++] = static_cast<char>(0xE0 | (c >> 12));
      out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out[n++] = static_cast<char>(0xF0 | (c >> 18));
      out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    if (n >= 512) {
      std::fwrite(out, 1, n, stdout);
      n = 0;
    }
  }
  if (n > 0) std::fwrite(out, 1, n, stdout);
}

static int luaB_print(lua_State *L) {
  int n = lua_gettop(L);
  // Both converters are looked up once as globals, so a script that replaces tostring changes what
  // print shows. They sit at n + 1 and n + 2, above the arguments.
  lua_pushliteral(L, "towstring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushliteral(L, "tostring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  int towstr = n + 1, tostr = n + 2;
  for (int i = 1; i <= n; i++) {
    // Wide strings go through towstring, since luaB_tostring would keep only the low byte of each
    // unit.
    bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? towstr : tostr);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (i > 1) std::fputc('\t', stdout);
    if (wide) {
      const luaL_WChar *ws = lua_towstring(L, -1);
      if (ws == NULL) return luaL_error(L, "`tostring' must return a string to `print'");
      writewide(ws, lua_strlen(L, -1));
    } else {
      const char *s = lua_tostring(L, -1);
      if (s == NULL) return luaL_error(L, "`tostring' must return a string to `print'");
      std::fputs(s, stdout);
    }
    lua_pop(L, 1);
  }
  std::fputc('\n', stdout);
  return 0;
}

static int luaB_tonumber(lua_State *L) {
  int base = luaL_optint(L, 2, 10);
  // Base 10 accepts whatever the engine itself converts to a number, fractions included; other
  // bases read whole numbers through strtoul.
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    char narrow[100];
    const char *s1;
    if (lua_type(L, 1) == LUA_TWSTRING) {
      size_t len;
      const luaL_WChar *ws = luaL_checklwstring(L, 1, &len);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
      // Text of 100 units or more would leave no room for the closing zero, so the answer is nil.
      if (len >= sizeof(narrow)) {
        lua_pushnil(L);
        return 1;
      }
      for (size_t i = 0; i < len; i++) narrow[i] = static_cast<char>(ws[i] & 0xFF);
      narrow[len] = '\0';
      s1 = narrow;
    } else {
      s1 = luaL_checkstring(L, 1);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    }
    char *s2;
    unsigned long n = std::strtoul(s1, &s2, base);
    // Equal pointers mean that no digit was read. With base 16, "ff " gives 255 because trailing
    // blanks are skipped, while "fg" stops at g and gives nil.
    if (s1 != s2) {
      while (std::isspace(static_cast<unsigned char>(*s2))) s2++;
      if (*s2 == '\0') {
        lua_pushnumber(L, static_cast<lua_Number>(n));
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

static int luaB_error(lua_State *L) {
  int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  lua_settop(L, 1);
  int t = lua_type(L, 1);
  // Level 1 blames the function that called error, level 2 the caller of that one. With level 0,
  // or a value that is neither a narrow string nor a number, the object is raised unchanged.
  if ((t == LUA_TSTRING || t == LUA_TNUMBER) && level > 0) {
    luaL_where(L, level);  // position of the caller at that level
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

static int luaB_getmetatable(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  // When the field is missing nothing is pushed, so the metatable is still on the top and the
  // result of the call needs no test.
  luaL_getmetafield(L, 1, "__metatable");
  return 1;  // the __metatable field when present, else the metatable
}

static int luaB_setmetatable(lua_State *L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  // A missing second argument has type none and is refused, so removing a metatable takes an
  // explicit nil.
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable"))
    luaL_error(L, "cannot change a protected metatable");
  // Brings the new metatable to the top; lua_setmetatable pops it and leaves table 1 as the
  // result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Pushes the function given as argument 1, or the one running at that stack level. Level 0 is the
// native function the script called, and level 1, the default, is its caller.
static void getfunc(lua_State *L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
  } else {
    lua_Debug ar;
    int level = luaL_optint(L, 1, 1);
    luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
    if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
    lua_getinfo(L, "f", &ar);
    // A tail call replaces its caller's frame, so such a level has no function to give.
    if (lua_isnil(L, -1))
      luaL_error(L, "no function environment for tail call at level %d", level);
  }
}

// Pushes two values, the environment and its __fenv field, whatever the answer; callers pop what
// they do not need.
static int aux_getfenv(lua_State *L) {
  lua_getfenv(L, -1);
  lua_pushliteral(L, "__fenv");
  lua_rawget(L, -2);
  return !lua_isnil(L, -1);
}

static int luaB_getfenv(lua_State *L) {
  getfunc(L);
  if (!aux_getfenv(L)) lua_pop(L, 1);  // no __fenv: the environment itself
  return 1;
}

static int luaB_setfenv(lua_State *L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  getfunc(L);
  if (aux_getfenv(L)) luaL_error(L, "`setfenv' cannot change a protected environment");
  lua_pop(L, 2);
  lua_pushvalue(L, 2);
  // Level 0 means the globals of the running thread, not the environment of a function.
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0)
    lua_replace(L, LUA_GLOBALSINDEX);
  else if (lua_setfenv(L, -2) == 0)
    luaL_error(L, "`setfenv' cannot change environment of given function");
  return 0;
}

static int luaB_rawequal(lua_State *L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

static int luaB_rawget(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_rawget(L, 1);
  return 1;
}

static int luaB_rawset(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_rawset(L, 1);
  return 1;
}

static int luaB_gcinfo(lua_State *L) {
  lua_pushnumber(L, static_cast<lua_Number>(lua_getgccount(L)));
  lua_pushnumber(L, static_cast<lua_Number>(lua_getgcthreshold(L)));
  return 2;
}

static int luaB_collectgarbage(lua_State *L) {
  // The default threshold 0 is below the memory in use, so the engine runs a collection at once.
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

static int luaB_type(lua_State *L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

static int luaB_next(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // A missing key becomes nil, which starts the traversal; extra arguments are dropped because
  // lua_next takes its key from the top.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

static int luaB_pairs(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

static int luaB_ipairs(lua_State *L) {
  // The function plays two parts. With the table alone it returns the global ipairs, the table and
  // 0 for the loop to use; with an index it is the iterator and goes one step, so 0 gives 1 and
  // t[1]. At the first nil it returns nothing, which ends the loop.
  if (lua_isnone(L, 2)) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushliteral(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  lua_Number n = luaL_checknumber(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  n++;
  lua_pushnumber(L, n);
  lua_rawgeti(L, 1, lua_number2intclamped(n));
  return lua_isnil(L, -1) ? 0 : 2;
}

static int load_aux(lua_State *L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

static int luaB_loadstring(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  const char *chunkname = luaL_optstring(L, 2, s);
  return load_aux(L, luaL_loadbuffer(L, s, l, chunkname));
}

static int luaB_loadfile(lua_State *L) {
  const char *fname = luaL_optstring(L, 1, NULL);
  return load_aux(L, luaL_loadfile(L, fname));
}

static int luaB_dofile(lua_State *L) {
  const char *fname = luaL_optstring(L, 1, NULL);
  // Taken before loading, so the difference at the end counts just the chunk's results: one
  // argument and two results give 3 - 1 = 2.
  int n = lua_gettop(L);
  int status = luaL_loadfile(L, fname);
  if (status != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

static int luaB_assert(lua_State *L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1))
    return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  lua_settop(L, 1);
  return 1;
}

static int luaB_unpack(lua_State *L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // The size rules of luaL_getn apply, so a numeric n field decides and holes come out as nil.
  int n = luaL_getn(L, 1);
  luaL_checkstack(L, n, "table too big to unpack");
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

static int luaB_pcall(lua_State *L) {
  luaL_checkany(L, 1);
  // The function is at 1 with its arguments above it, hence top - 1. The call leaves the results
  // or the error object from slot 1 on, and the boolean is inserted beneath them.
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

static int luaB_xpcall(lua_State *L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler below the function
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  // The handler still occupies slot 1 below the results, so the status takes its place.
  lua_replace(L, 1);
  return lua_gettop(L);
}

static int luaB_tostring(lua_State *L) {
  char buff[64];
  luaL_checkany(L, 1);
  // A __tostring result is returned as it is, whatever its type; luaB_print checks what it gets.
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      lua_pushstring(L, lua_tostring(L, 1));
      return 1;
    case LUA_TSTRING:
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TBOOLEAN:
      lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
      return 1;
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      return 1;
    case LUA_TWSTRING: {
      // Each unit keeps its low byte.
      size_t len = lua_strlen(L, 1);
      const luaL_WChar *ws = lua_towstring(L, 1);
      luaL_Buffer b;
      luaL_buffinit(L, &b);
      for (size_t i = 0; i < len; i++) luaL_putchar(&b, ws[i] & 0xFF);
      luaL_pushresult(&b);
      return 1;
    }
    default:
      std::snprintf(buff, sizeof(buff), "%p", lua_topointer(L, 1));
      lua_pushfstring(L, "%s: %s", lua_typename(L, lua_type(L, 1)), buff);
      return 1;
  }
}

static void pushwidened(lua_State *L, const char *s) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  for (; *s; s++) {
    luaL_WChar u = static_cast<unsigned char>(*s);
    luaL_addlwstring(&b, &u, 1);
  }
  luaL_pushresult(&b);
}

static int luaB_towstring(lua_State *L) {
  char buff[128];
  switch (lua_type(L, 1)) {
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      return 1;
    case LUA_TNUMBER:
      // lua_towstring converts in place, so a copy is converted and the argument keeps its type.
      lua_pushvalue(L, 1);
      lua_towstring(L, -1);
      return 1;
    case LUA_TSTRING: {
      // Bytes 0x80..0xFF are the code points U+0080..U+00FF (Latin-1), not negative units.
      size_t len;
      const char *s = lua_tostring(L, 1);
      len = lua_strlen(L, 1);
      luaL_Buffer b;
      luaL_wbuffinit(L, &b);
      for (size_t i = 0; i < len; i++) {
        luaL_WChar u = static_cast<unsigned char>(s[i]);
        luaL_addlwstring(&b, &u, 1);
      }
      luaL_pushresult(&b);
      return 1;
    }
    case LUA_TTABLE:
      std::snprintf(buff, sizeof(buff), "%.40s: %p", lua_typename(L, LUA_TTABLE),
                    lua_topointer(L, 1));
      pushwidened(L, buff);
      return 1;
    case LUA_TFUNCTION:
      std::snprintf(buff, sizeof(buff), "function: %p", lua_topointer(L, 1));
      pushwidened(L, buff);
      return 1;
    case LUA_TUSERDATA:
      std::snprintf(buff, sizeof(buff), "userdata: %p", lua_touserdata(L, 1));
      pushwidened(L, buff);
      return 1;
    case LUA_TTHREAD:
      std::snprintf(buff, sizeof(buff), "thread: %p", lua_topointer(L, 1));
      pushwidened(L, buff);
      return 1;
    case LUA_TWSTRING:
      lua_pushvalue(L, 1);
      return 1;
    default:  // no value, booleans, light userdata
      return luaL_argerror(L, 1, "value expected");
  }
}

// require: the first readable file along LUA_PATH, run once per name.

#define LUA_PATH_DEFAULT "?;?.lua"

// A global LUA_PATH string wins over the environment variable, which wins over the default; one
// string is pushed in every case.
static void pushpath(lua_State *L) {
  lua_pushliteral(L, "LUA_PATH");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_type(L, -1) != LUA_TSTRING) {
    lua_pop(L, 1);
    const char *path = std::getenv("LUA_PATH");
    lua_pushstring(L, path ? path : LUA_PATH_DEFAULT);
  }
}

// Pushes the template at *p with every '?' replaced by name; advances *p; 0 at the end.
static int pushnextcandidate(lua_State *L, const char **p, const char *name) {
  const char *path = *p;
  while (*path == ';') path++;
  if (*path == '\0') return 0;
  const char *end = std::strchr(path, ';');
  if (end == NULL) end = path + std::strlen(path);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  // With path "?;?.lua" and name util the first call pushes util and leaves *p at the semicolon;
  // the second skips it and pushes util.lua; the third finds the end and returns 0.
  for (const char *c = path; c < end; c++) {
    if (*c == '?')
      luaL_addstring(&b, name);
    else
      luaL_putchar(&b, *c);
  }
  luaL_pushresult(&b);
  *p = end;
  return 1;
}

static int luaB_require(lua_State *L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_pushliteral(L, "_LOADED");
  lua_rawget(L, LUA_GLOBALSINDEX);  // 2: _LOADED
  if (!lua_istable(L, 2)) return luaL_error(L, "`_LOADED' is not a table");
  pushpath(L);  // 3: the path
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  lua_pop(L, 1);
  // Both pointers refer to strings held in slots 1 and 3, which therefore must stay there during
  // the search.
  const char *name = lua_tostring(L, 1);
  const char *path = lua_tostring(L, 3);
  int status = LUA_ERRFILE;
  // Only a file that cannot be read leads to the next candidate; another failure, such as a syntax
  // error, ends the search and is reported. The starting value also covers a path with no
  // candidates.
  while (status == LUA_ERRFILE) {
    lua_settop(L, 3);
    if (!pushnextcandidate(L, &path, name)) break;
    status = luaL_loadfile(L, lua_tostring(L, -1));  // 5: chunk or message
  }
  switch (status) {
    case 0: {
      // The old value goes below the chunk and is put back after the call, so a nested require
      // does not disturb the name its outer chunk sees.
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_rawget(L, LUA_GLOBALSINDEX);  // the previous value
      lua_insert(L, -2);
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_pushvalue(L, 1);
      lua_settable(L, LUA_GLOBALSINDEX);
      lua_call(L, 0, 1);
      lua_insert(L, -2);
      lua_pushliteral(L, "_REQUIREDNAME");
      lua_insert(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);  // restored
      // A chunk that returns nothing is recorded as true, so the next require finds it loaded.
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
      }
      lua_pushvalue(L, 1);
      lua_pushvalue(L, -2);
      lua_rawset(L, 2);
      return 1;
    }
    case LUA_ERRFILE:
      return luaL_error(L, "could not load package `%s' from path `%s'", lua_tostring(L, 1),
                        lua_tostring(L, 3));
    default:
      return luaL_error(L, "error loading package `%s' (%s)", lua_tostring(L, 1),
                        lua_tostring(L, -1));
  }
}

// Slot 1 holds the argument and slot 2 the new userdata. The argument true makes a fresh
// metatable, while another proxy lends its own.
static int luaB_newproxy(lua_State *L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0) return 1;  // default metatable
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));  // remembered as a proxy metatable
  } else {
    int validproxy = 0;
    // Only a metatable recorded in the upvalue table is shared; other values are refused. It is
    // fetched again below because the look-up replaced it on the stack.
    if (lua_getmetatable(L, 1)) {
      lua_rawget(L, lua_upvalueindex(1));
      validproxy = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, validproxy, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

// newproxy is absent because it needs an upvalue; luaopen_base adds it by hand. The NULL entry
// ends the loop of luaL_openlib.
static const luaL_reg base_funcs[] = {
    {"error", luaB_error},
    {"getmetatable", luaB_getmetatable},
    {"setmetatable", luaB_setmetatable},
    {"getfenv", luaB_getfenv},
    {"setfenv", luaB_setfenv},
    {"next", luaB_next},
    {"ipairs", luaB_ipairs},
    {"pairs", luaB_pairs},
    {"print", luaB_print},
    {"tonumber", luaB_tonumber},
    {"tostring", luaB_tostring},
    {"towstring", luaB_towstring},
    {"type", luaB_type},
    {"assert", luaB_assert},
    {"unpack", luaB_unpack},
    {"rawequal", luaB_rawequal},
    {"rawget", luaB_rawget},
    {"rawset", luaB_rawset},
    {"pcall", luaB_pcall},
    {"xpcall", luaB_xpcall},
    {"collectgarbage", luaB_collectgarbage},
    {"gcinfo", luaB_gcinfo},
    {"loadfile", luaB_loadfile},
    {"dofile", luaB_dofile},
    {"loadstring", luaB_loadstring},
    {"require", luaB_require},
    {NULL, NULL}};

// Coroutines.

static int auxresume(lua_State *L, lua_State *co, int narg) {
  // lua_xmove does not grow the receiving stack, so room is made first, here and for the results.
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0) {
    // After a yield or a normal end the coroutine's stack holds just the results. Moving them all
    // leaves it empty, which luaB_costatus relies on.
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);  // the error object
  return -1;
}

static int luaB_coresume(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  int r = auxresume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  // With 2 results the boolean moves from the top to -3, right below them.
  lua_insert(L, -(r + 1));
  return r + 1;
}

static int luaB_auxwrap(lua_State *L) {
  lua_State *co = lua_tothread(L, lua_upvalueindex(1));
  int r = auxresume(L, co, lua_gettop(L));
  if (r < 0) {
    // Only narrow strings and numbers get a position prefix; other error objects pass on
    // unchanged.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

static int luaB_cocreate(lua_State *L) {
  lua_State *NL = lua_newthread(L);
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  // The function waits on the new thread's stack until the first resume, and the thread is left on
  // the top of L as the result.
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1);
  return 1;
}

static int luaB_cowrap(lua_State *L) {
  luaB_cocreate(L);
  // The thread that luaB_cocreate left on the top becomes the upvalue read by luaB_auxwrap.
  lua_pushcclosure(L, luaB_auxwrap, 1);
  return 1;
}

static int luaB_yield(lua_State *L) { return lua_yield(L, lua_gettop(L)); }

static int luaB_costatus(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    // A coroutine not yet started still holds its function on the stack, and one that yielded has
    // an active call; with neither it has finished.
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0)
      lua_pushliteral(L, "dead");
    else
      lua_pushliteral(L, "suspended");
  }
  return 1;
}

static const luaL_reg co_funcs[] = {{"create", luaB_cocreate},
                                    {"wrap", luaB_cowrap},
                                    {"resume", luaB_coresume},
                                    {"yield", luaB_yield},
                                    {"status", luaB_costatus},
                                    {NULL, NULL}};

// Registry names of the type default metatables, by type tag.
static const char *const kTypeMetaNames[] = {"_nil",      "_boolean",  "_lightuserdata",
                                             "_number",   "_string",   "_table",
                                             "_function", "_userdata", "_thread",
                                             "_wstring"};

int luaopen_base(lua_State *L) {
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_rawset(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, NULL, base_funcs, 0);
  lua_pushliteral(L, "_VERSION");
  lua_pushliteral(L, "Lua 5.0.2");
  lua_rawset(L, -3);
  lua_pushliteral(L, "newproxy");
  lua_newtable(L);  // weak table of the metatables newproxy made
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  luaL_openlib(L, LUA_COLIBNAME, co_funcs, 0);
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushliteral(L, "_LOADED");
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
  // Published once: later replacements of a default are not reflected here.
  for (int tag = 1; tag <= 9; tag++) {
    // Tag 0 is nil and is left out; tag 4, for example, is stored under _string.
    lua_pushstring(L, kTypeMetaNames[tag]);
    lua_getdefaultmetatable(L, tag);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  return 0;
}
