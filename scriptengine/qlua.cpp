// qlua: runs a dialect script from the command line with the base, string and table
// libraries (the set the script host opens).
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
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  report(L, status);
  lua_close(L);
  std::fflush(stdout);
  return status == 0 ? 0 : 1;
}
