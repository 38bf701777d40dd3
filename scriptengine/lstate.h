// The global state shared by all threads of a state, the threads themselves and their
// call records.
#ifndef lstate_h
#define lstate_h

#include "lobject.h"
#include "ltm.h"
#include "lua.h"
#include "lzio.h"

struct lua_longjmp;  // defined in ldo.cpp

// Table of globals of a thread.
#define gt(L) (&L->_gt)
// The registry.
#define registry(L) (&G(L)->_registry)
// The shared default metatable.
#define defaultmeta(L) (&G(L)->_defaultmeta)
// Type default metatable of a tag (0 to 10).
#define typemeta(L, tag) (&G(L)->_typemeta[tag])

// Extra stack space for tag-method calls and other extras.
#define EXTRA_STACK 5

#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)

struct stringtable {
  GCObject **hash;
  lu_int32 nuse;  // number of elements
  int size;
};

// Bits of CallInfo::state.
#define CI_C (1 << 0)         // a native function
#define CI_HASFRAME (1 << 1)  // a Lua function whose interpreter frame is active
#define CI_CALLING (1 << 2)   // a Lua function calling another Lua function
#define CI_SAVEDPC (1 << 3)   // savedpc is valid
#define CI_YIELD (1 << 4)     // suspended by a yield

// Information about a call.
struct CallInfo {
  StkId base;  // base of this function
  StkId top;   // top of this function's frame
  int state;
  union {
    struct {  // Lua functions
      const Instruction *savedpc;
      const Instruction **pc;  // the interpreter's pc while the frame is active
      int tailcalls;           // calls lost by tail calls
    } l;
    struct {  // native functions
      int dummy;
    } c;
  } u;
};

#define curr_func(L) (clvalue(L->base - 1))
#define ci_func(ci) (clvalue((ci)->base - 1))
#define isLua(ci) (!((ci)->state & CI_C))

// State shared by all threads.
struct global_State {
  stringtable strt;
  GCObject *rootgc;     // (almost) all collectable objects
  GCObject *rootudata;  // userdata, kept apart
  GCObject *tmudata;    // userdata awaiting their finalizer
  Mbuffer buff;         // scratch buffer for concatenation and the lexer
  lu_mem GCthreshold;
  lu_mem nblocks;       // bytes allocated
  lua_CFunction panic;  // called on unprotected errors
  TObject _registry;
  TObject _defaultmeta;
  TObject _typemeta[NUM_TYPEMETA];  // default metatable of each type tag
  struct lua_State *mainthread;
  // Native-level calls nested across every thread, one more for each resume in progress:
  // coroutines resumed from coroutines all run on the one native stack.
  unsigned short nCdepth;
  Node dummynode[1];  // node part of every table without one
  void *smallfree[16];  // free blocks of the small-block pool by size class (lmem.cpp)
  void *smallslabs;     // the pool's slabs, released with the state
  TString *tmname[TM_N];
  TString *nname;  // "n", the size field table.insert and table.remove look up
};

// A thread: its stack, call records and hooks.
struct lua_State {
  CommonHeader;
  StkId top;   // first free slot
  StkId base;  // base of the current function
  global_State *l_G;
  CallInfo *ci;  // current call
  StkId stack_last;  // last usable slot
  StkId stack;
  int stacksize;
  CallInfo *end_ci;   // past the last call record
  CallInfo *base_ci;  // the call records
  unsigned short size_ci;
  unsigned short nCcalls;  // nested native-level calls
  lu_byte nativeoverflow;  // 1 from a native-stack overflow error until it is caught
  lu_byte hookmask;
  lu_byte allowhook;
  lu_byte hookinit;
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TObject _gt;  // globals
  GCObject *openupval;  // open upvalues of this stack, highest first
  GCObject *gclist;
  struct lua_longjmp *errorJmp;  // current recovery point
  ptrdiff_t errfunc;  // stack offset of the current error handler
};

#define G(L) (L->l_G)

// Every collectable object, viewed by its type.
union GCObject {
  GCheader gch;
  union TString ts;
  union Udata u;
  union Closure cl;
  struct Table h;
  struct Proto p;
  struct UpVal uv;
  struct lua_State th;
};

// Conversions of a GCObject to its specific type.
#define gcotots(o) (&((o)->ts))
#define gcotou(o) (&((o)->u))
#define gcotocl(o) (&((o)->cl))
#define gcotoh(o) (&((o)->h))
#define gcotop(o) (&((o)->p))
#define gcotouv(o) (&((o)->uv))
#define ngcotouv(o) gcotouv(o)
#define gcototh(o) (&((o)->th))

// Any object to a GCObject.
#define valtogco(v) (reinterpret_cast<GCObject *>(v))

lua_State *luaE_newthread(lua_State *L);
void luaE_freethread(lua_State *L, lua_State *L1);

#endif
