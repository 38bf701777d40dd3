// qlua: runs a dialect script from the command line with the base, string and table
// libraries (the set the script host opens). An uncaught error is printed with the stack
// traceback of where it was raised.
//   qlua script.lua [arguments...]   the arguments are in the global table `arg'
//   qlua -e "text"                   runs the text
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

static int report(lua_State *L, int status) {
  if (status != 0) {
    const char *msg = lua_tostring(L, -1);
    std::fflush(stdout);
    std::fprintf(stderr, "qlua: %s\n", msg ? msg : "(error object is not a string)");
    lua_pop(L, 1);
  }
  return status;
}

// Levels shown from the top and from the bottom of a deep stack; the ones between are cut.
static const int kTraceTop = 12;
static const int kTraceBottom = 10;

// Error handler: the message followed by one line per active function.
static int traceback(lua_State *L) {
  if (!lua_isstring(L, 1)) return 1;  // an error object that is no text goes out as it is
  lua_Debug ar;
  int depth = 1;
  while (lua_getstack(L, depth, &ar)) depth++;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  luaL_addvalue(&b);  // the message (first argument, on the top)
  luaL_addstring(&b, "\nstack traceback:");
  for (int level = 1; lua_getstack(L, level, &ar); level++) {
    if (level == kTraceTop + 1 && depth - 1 > kTraceTop + kTraceBottom) {
      luaL_addstring(&b, "\n\t...");
      level = depth - 1 - kTraceBottom;
      continue;
    }
    lua_getinfo(L, "Snl", &ar);
    char line[LUA_IDSIZE + 100];
    int n = std::snprintf(line, sizeof(line), "\n\t%s:", ar.short_src);
    if (ar.currentline > 0 && n >= 0 && n < static_cast<int>(sizeof(line)))
      std::snprintf(line + n, sizeof(line) - n, "%d:", ar.currentline);
    luaL_addstring(&b, line);
    if (ar.namewhat && *ar.namewhat != '\0') {
      std::snprintf(line, sizeof(line), " in function `%s'", ar.name);
    } else if (*ar.what == 'm') {
      std::snprintf(line, sizeof(line), " in main chunk");
    } else if (*ar.what == 'C' || *ar.what == 't') {
      std::snprintf(line, sizeof(line), " ?");
    } else {
      std::snprintf(line, sizeof(line), " in function <%s:%d>", ar.short_src, ar.linedefined);
    }
    luaL_addstring(&b, line);
  }
  luaL_pushresult(&b);
  return 1;
}

// Runs the loaded chunk on the top with the traceback handler below it.
static int docall(lua_State *L) {
  int base = lua_gettop(L);
  lua_pushcfunction(L, traceback);
  lua_insert(L, base);
  int status = lua_pcall(L, 0, 0, base);
  lua_remove(L, base);
  return status;
}

static void setargs(lua_State *L, int argc, char **argv, int script) {
  lua_newtable(L);
  for (int i = 0; i < argc; i++) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - script);
  }
  lua_pushliteral(L, "n");
  lua_pushnumber(L, argc - script - 1);
  lua_rawset(L, -3);
  lua_setglobal(L, "arg");
}

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qlua script.lua [arguments...] | qlua -e text\n");
    return 2;
  }
  lua_State *L = lua_open();
  if (L == NULL) {
    std::fprintf(stderr, "qlua: cannot create state\n");
    return 1;
  }
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  int status;
  if (std::strcmp(argv[1], "-e") == 0) {
    if (argc < 3) {
      std::fprintf(stderr, "qlua: -e needs a text\n");
      lua_close(L);
      return 2;
    }
    setargs(L, argc, argv, 2);
    status = luaL_loadbuffer(L, argv[2], std::strlen(argv[2]), "=(command line)");
  } else {
    setargs(L, argc, argv, 1);
    status = luaL_loadfile(L, argv[1]);
  }
  if (status == 0) status = docall(L);
  report(L, status);
  lua_close(L);
  std::fflush(stdout);
  return status == 0 ? 0 : 1;
}
