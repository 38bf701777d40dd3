// Prototypes, closures and upvalues.
#ifndef lfunc_h
#define lfunc_h

#include "lobject.h"

Proto *luaF_newproto(lua_State *L);
Closure *luaF_newCclosure(lua_State *L, int nelems);
Closure *luaF_newLclosure(lua_State *L, int nelems, TObject *e);
// The open upvalue of a stack slot, made when absent.
UpVal *luaF_findupval(lua_State *L, StkId level);
// Closes every open upvalue at or above level.
void luaF_close(lua_State *L, StkId level);
void luaF_freeproto(lua_State *L, Proto *f);
void luaF_freeclosure(lua_State *L, Closure *c);

// Name of the local_number-th active local at pc, or NULL.
const char *luaF_getlocalname(const Proto *func, int local_number, int pc);

#endif
