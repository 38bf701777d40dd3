// Debug information: lines, names of values in messages, runtime errors and hooks.
#ifndef ldebug_h
#define ldebug_h

#include "lstate.h"

#define pcRel(pc, p) (cast(int, (pc) - (p)->code) - 1)
#define getfuncline(f, pc) (((f)->lineinfo) ? (f)->lineinfo[pc] : 0)
#define resethookcount(L) (L->hookcount = L->basehookcount)

void luaG_inithooks(lua_State *L);
[[noreturn]] void luaG_typeerror(lua_State *L, const TObject *o, const char *opname);
[[noreturn]] void luaG_concaterror(lua_State *L, StkId p1, StkId p2);
[[noreturn]] void luaG_aritherror(lua_State *L, const TObject *p1, const TObject *p2);
[[noreturn]] int luaG_ordererror(lua_State *L, const TObject *p1, const TObject *p2);
// Raises a formatted error with the position of the running Lua function.
[[noreturn]] void luaG_runerror(lua_State *L, const char *fmt, ...);
[[noreturn]] void luaG_errormsg(lua_State *L);
// Called by the interpreter before an instruction while line or count hooks are set; pc is
// the interpreter's pc, already past that instruction (NULL: read it through ci->u.l.pc).
void luaG_traceexec(lua_State *L, const Instruction *pc);

#endif
