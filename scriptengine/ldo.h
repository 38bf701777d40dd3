// Stack and call machinery: calls and returns, protected execution, errors, coroutines.
#ifndef ldo_h
#define ldo_h

#include "lobject.h"
#include "lstate.h"
#include "lzio.h"

// Makes sure n more slots fit above the top.
#define luaD_checkstack(L, n)                                                        \
  if (reinterpret_cast<char *>(L->stack_last) - reinterpret_cast<char *>(L->top) <= \
      (n) * static_cast<int>(sizeof(TObject)))                                       \
    luaD_growstack(L, n);

#define incr_top(L) \
  {                 \
    luaD_checkstack(L, 1); \
    L->top++;       \
  }

// Stack and call-record positions survive a reallocation as byte offsets.
#define savestack(L, p) (reinterpret_cast<char *>(p) - reinterpret_cast<char *>(L->stack))
#define restorestack(L, n) (reinterpret_cast<TObject *>(reinterpret_cast<char *>(L->stack) + (n)))
#define saveci(L, p) (reinterpret_cast<char *>(p) - reinterpret_cast<char *>(L->base_ci))
#define restoreci(L, n) (reinterpret_cast<CallInfo *>(reinterpret_cast<char *>(L->base_ci) + (n)))

// Type of a protected function.
typedef void (*Pfunc)(lua_State *L, void *ud);

void luaD_resetprotection(lua_State *L);
// Compiles or loads the chunk of z (source text, UTF-16 text or compiled chunk) and
// pushes its main function; an error status with the message otherwise.
int luaD_protectedparser(lua_State *L, ZIO *z);
void luaD_callhook(lua_State *L, int event, int line);
// Starts a call of the value at func: a native function runs at once and the first of its
// results is returned; a Lua function gets its frame and NULL is returned.
StkId luaD_precall(lua_State *L, StkId func);
void luaD_call(lua_State *L, StkId func, int nResults);
int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t oldtop, ptrdiff_t ef);
// Ends a call: moves the results from firstResult down to the function's slot.
void luaD_poscall(lua_State *L, int wanted, StkId firstResult);
void luaD_reallocCI(lua_State *L, int newsize);
void luaD_reallocstack(lua_State *L, int newsize);
void luaD_growstack(lua_State *L, int n);

// Raises an error with the status errcode; the error object is on the top.
[[noreturn]] void luaD_throw(lua_State *L, int errcode);
int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud);

#endif
