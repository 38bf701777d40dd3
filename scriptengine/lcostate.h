// Where a state stands as a coroutine, for hosts that drive a state's own stack as a
// coroutine (lua_resume on it) and must not resume it while it runs.
#ifndef lcostate_h
#define lcostate_h

#include "lua.h"

// 1 while the state is suspended inside a yield: its current call record is not the base
// one and carries the yield mark; 0 while it runs, has finished or never started.
int lua_isyielded(lua_State *L);

// The number of native calls (and protected calls) the state is nested in; a coroutine may
// yield only while it is 0.
int lua_nestedcalls(lua_State *L);

#endif
