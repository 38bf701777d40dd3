// Internal helpers of the native interface.
#ifndef lapi_h
#define lapi_h

#include "lobject.h"

// Pushes a copy of o, growing the stack when needed.
void luaA_pushobject(lua_State *L, const TObject *o);
// The value an index designates, or NULL when it names no value.
TObject *luaA_indexAcceptable(lua_State *L, int idx);
// Calls the value at index f with the values at a and b (indices as the API takes them,
// before anything is pushed) for one result and tells whether it is true: the comparison
// of table.sort, without a push and a look-up per value.
int luaA_callorder(lua_State *L, int f, int a, int b);

#endif
