// The string table: every narrow and wide string is interned there.
#ifndef lstring_h
#define lstring_h

#include <cstring>

#include "lobject.h"
#include "lstate.h"

#define sizestring(l) (cast(lu_mem, sizeof(union TString)) + (cast(lu_mem, l) + 1) * sizeof(char))
#define sizewstring(l) (cast(lu_mem, sizeof(union TString)) + (cast(lu_mem, l) + 1) * sizeof(lua_WChar))
#define sizeudata(l) (cast(lu_mem, sizeof(union Udata)) + (l))

#define luaS_new(L, s) (luaS_newlstr(L, s, strlen(s)))
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))

// Marks a string as never collected (reserved words, event names).
#define luaS_fix(s) ((s)->tsv.marked |= (1 << 4))

void luaS_resize(lua_State *L, int newsize);
// A userdata block of s bytes (recorded length rounded up to even).
Udata *luaS_newudata(lua_State *L, size_t s);
// A userdata box holding p (recorded length 1).
Udata *luaS_newudatabox(lua_State *L, void *p);
void luaS_freeall(lua_State *L);
TString *luaS_newlstr(lua_State *L, const char *str, size_t l);
TString *luaS_newlwstr(lua_State *L, const lua_WChar *str, size_t l);
// Length of a 0-terminated wide text in units.
size_t luaS_wstrlen(const lua_WChar *s);

#endif
