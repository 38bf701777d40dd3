// Internal helpers of the native interface.
#ifndef lapi_h
#define lapi_h

#include "lobject.h"

// Pushes a copy of o, growing the stack when needed.
void luaA_pushobject(lua_State *L, const TObject *o);
// The value an index designates, or NULL when it names no value.
TObject *luaA_indexAcceptable(lua_State *L, int idx);
// Calls f with a and b (values on the stack, below the top) for one result and tells
// whether it is true: the comparison of table.sort, without a push and a look-up per value.
int luaA_callorder(lua_State *L, StkId f, StkId a, StkId b);

#endif
