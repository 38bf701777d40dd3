// The standard libraries of the script dialect that program code opens into a state.
#ifndef lualib_h
#define lualib_h

#include "lua.h"

#define LUA_COLIBNAME "coroutine"
#define LUA_TABLIBNAME "table"
#define LUA_STRLIBNAME "string"

// Globals, coroutine table and the registry entries of the type default metatables.
int luaopen_base(lua_State *L);
// The table library (stock set of functions).
int luaopen_table(lua_State *L);
// The string library; also becomes the default metatable of strings.
int luaopen_string(lua_State *L);

#endif
