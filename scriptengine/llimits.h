// Limits, basic types and the small helpers every module of the engine uses.
#ifndef llimits_h
#define llimits_h

#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "lua.h"

typedef uint32_t lu_int32;
// Memory counts (bytes in use, thresholds).
typedef size_t lu_mem;
typedef ptrdiff_t l_mem;
#define MAX_LUMEM (~static_cast<lu_mem>(0))

// Small natural numbers.
typedef unsigned char lu_byte;

#define MAX_SIZET (~static_cast<size_t>(0) - 2)
#define MAX_INT (INT_MAX - 2)

// Pointer to unsigned int, for hashing addresses.
#define IntPoint(p) (static_cast<unsigned int>(reinterpret_cast<uintptr_t>(p)))

// Type with the strictest alignment.
typedef union {
  double u;
  void *s;
  long l;
  long long ll;
} L_Umaxalign;

// Result of a usual argument conversion over lua_Number.
typedef double l_uacNumber;

#ifdef QUILLON_LUA_ASSERT
#define lua_assert(c) assert(c)
#else
#define lua_assert(c) ((void)0)
#endif

#define cast(t, exp) ((t)(exp))

// One instruction of compiled code.
typedef uint32_t Instruction;

// Maximum depth of nested native calls (luaD_call).
#define LUA_MAXCCALLS 200
// Maximum number of call records (Lua call depth).
#define LUA_MAXCALLS 4096
// Maximum slots a native function may reserve with lua_checkstack.
#define LUA_MAXCSTACK 2048

// Stack space a frame may use.
#ifndef MAXSTACK
#define MAXSTACK 250
#endif
#define MAXVARS 200
#define MAXUPVALUES 32
#define MAXPARAMS 100

#define MINSTRTABSIZE 32
#define LUA_MINBUFFER 32
#define LUA_MAXPARSERLEVEL 200

// Clamped conversion of a number to int; `i` receives the result.
#define lua_number2int(i, d) ((i) = lua_number2intclamped(d))

#endif
