// The interpreter loop and the value conversions, comparisons and table access it shares
// with the rest of the engine.
#ifndef lvm_h
#define lvm_h

#include "lobject.h"

// Coerce in place / into a scratch object; both keep numbers and strings cheap to test.
#define tostring(L, o) ((ttype(o) == LUA_TSTRING) || (luaV_tostring(L, o)))
#define tonumber(o, n) (ttype(o) == LUA_TNUMBER || (((o) = luaV_tonumber(o, n)) != NULL))
#define equalobj(L, o1, o2) (ttype(o1) == ttype(o2) && luaV_equalval(L, o1, o2))

// Order of two values: numbers, strings, then __lt (raises the order error otherwise).
int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r);
// Equality of two values of the same type (tables and userdata may use __eq).
int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2);
// The value as a number: numbers themselves, strings and wide strings that read as one
// (the result is stored in n), else NULL.
const TObject *luaV_tonumber(const TObject *obj, TObject *n);
// Converts a number in place to a narrow string; 1 on success, 0 for any other value.
int luaV_tostring(lua_State *L, StkId obj);
// Converts a number in place to a wide string ("%.14g", one unit per byte); 1 or 0.
int luaV_towstring(lua_State *L, StkId obj);
// t[key] with the __index chain; loop counts the steps taken so far.
const TObject *luaV_gettable(lua_State *L, const TObject *t, TObject *key, int loop);
// Indexing of a value that is not a table, through its (type default) metatable.
const TObject *luaV_getnotable(lua_State *L, const TObject *t, TObject *key, int loop);
// t[key] = val with the __newindex chain.
void luaV_settable(lua_State *L, const TObject *t, TObject *key, StkId val);
// Replaces instructions of a complete (compiled or verified) function by their machine
// variants where the operands allow; the code reads the same through GET_OPCODE.
void luaV_specialize(Proto *f);
// The opcode the machine runs for instruction i of f (its variant, or its own opcode).
int luaV_variant(const Proto *f, Instruction i);
// Runs the Lua function of the current call record; returns its first result.
StkId luaV_execute(lua_State *L);
// Joins the total values ending at stack slot base + last (narrow or wide).
void luaV_concat(lua_State *L, int total, int last);

// Reads a wide text (0-terminated units) as a number; 1 and the value, or 0.
int luaO_wstr2d(const unsigned short *s, lua_Number *result);

#endif
