// Byte records of the string library (string.pack and string.unpack).
#ifndef lstrpack_h
#define lstrpack_h

#include "lua.h"

int luaI_strpack(lua_State *L);
int luaI_strunpack(lua_State *L);

#endif
