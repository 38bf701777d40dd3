// The native interface: program code and the script stack.
#include "lapi.h"

#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"
#include "lzio.h"

// Pushes never overrun the stack: past the frame's limit and the stack's last slot the
// stack grows (at least doubling) before the top moves.
static inline void api_incr_top(lua_State *L) {
  if (L->top < L->ci->top || L->stack_last - L->top > 1) {
    L->top++;
  } else {
    // Growing can move the stack, so L->top is read afresh afterwards, and stack pointers a caller
    // took earlier may be stale.
    luaD_growstack(L, 1);
    L->top++;
  }
}

static inline int isregistryslot(int idx) { return idx < LUA_REGISTRYSLOTBASE; }

// Maps a slot index to its positive key: LUA_REGISTRYSLOTBASE - 5 gives 5. The 64-bit arithmetic
// keeps the negation of INT_MIN from overflowing, and larger keys are held at INT_MAX.
static inline int registryslotkey(int idx) {
  long long key = -static_cast<long long>(idx) + LUA_REGISTRYSLOTBASE;
  return key > INT_MAX ? INT_MAX : static_cast<int>(key);
}

// Finds the address behind an index, or NULL where there is no value. The tests run from high to
// low index, so each branch relies on the ones above having taken their range.
TObject *luaA_indexAcceptable(lua_State *L, int idx) {
  if (idx > 0) {
    TObject *o = L->base + (idx - 1);
    return (o >= L->top) ? NULL : o;
  }
  if (idx > LUA_REGISTRYINDEX) {  // -9999 to 0: from the top
    // Index 0 names nothing; with three values in the frame, -3 is the lowest and -4 gives NULL.
    if (idx == 0 || -idx > L->top - L->base) return NULL;
    return L->top + idx;
  }
  if (idx == LUA_REGISTRYINDEX) return registry(L);
  if (idx == LUA_GLOBALSINDEX) return gt(L);
  if (!isregistryslot(idx)) {  // upvalue of the running native closure
    // Upvalues count down from the globals index: LUA_GLOBALSINDEX - 2 gives n = 2, which is
    // upvalue[1].
    int n = LUA_GLOBALSINDEX - idx;
    const TObject *f = L->base - 1;
    // The running function sits just below the frame's base. The base level has no such function,
    // and a script closure has a different layout, so both are refused before the native fields
    // are read.
    if (L->ci == L->base_ci || !ttisfunction(f) || !clvalue(f)->c.isC) return NULL;
    Closure *func = clvalue(f);
    return (n <= func->c.nupvalues) ? &func->c.upvalue[n - 1] : NULL;
  }
  // Registry integer slots read raw; an absent key reads as nil and creates nothing.
  return const_cast<TObject *>(luaH_getnum(hvalue(registry(L)), registryslotkey(idx)));
}

// Stack positions, the common case, without the call; the rest as above.
static inline TObject *stackslot(lua_State *L, int idx) {
  if (idx > 0) {
    TObject *o = L->base + (idx - 1);
    return (o >= L->top) ? NULL : o;
  }
  if (idx < 0 && idx > LUA_REGISTRYINDEX) {
    TObject *o = L->top + idx;
    return (o < L->base) ? NULL : o;
  }
  return luaA_indexAcceptable(L, idx);
}

// Index for the functions that require a usable index; an unusable one reads as nil.
static TObject *luaA_index(lua_State *L, int idx) {
  // The nil returned for an unusable index is one shared object, so callers must check the type
  // before writing through the result.
  TObject *o = stackslot(L, idx);
  return o ? o : const_cast<TObject *>(&luaO_nilobject);
}

// The value goes into the slot at L->top before the top moves, which relies on api_incr_top
// leaving that slot free for the next push.
void luaA_pushobject(lua_State *L, const TObject *o) {
  setobj2s(L->top, o);
  api_incr_top(L);
}

int lua_checkstack(lua_State *L, int size) {
  // Refuses a negative size or a frame that would exceed LUA_MAXCSTACK, leaving the stack
  // untouched.
  if (size < 0 || (L->top - L->base + size) > LUA_MAXCSTACK) return 0;
  luaD_checkstack(L, size);
  // The frame's limit is only raised, never lowered, so an earlier larger reservation still holds.
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

void lua_xmove(lua_State *from, lua_State *to, int n) {
  if (from == to || n <= 0) return;
  // The values stay readable above the lowered top and are copied lowest first, so they keep their
  // order. Both threads must share one global state, since only references to collected objects
  // are copied.
  from->top -= n;
  for (int i = 0; i < n; i++) {
    setobj2s(to->top, from->top + i);
    api_incr_top(to);
  }
}

lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf) {
  // The panic function lives in the global state, so setting it affects all threads of that state.
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

lua_State *lua_newthread(lua_State *L) {
  // The collector check comes before the object is made, here and in the push functions below: a
  // new object is not reachable until it is on the stack, and a check in between could free it.
  luaC_checkGC(L);
  lua_State *L1 = luaE_newthread(L);
  // A coroutine runs under the hooks of the thread that made it, so a host's count hook
  // also reaches the coroutines its scripts create.
  L1->hook = L->hook;
  L1->hookmask = L->hookmask;
  L1->basehookcount = L->basehookcount;
  // The new thread starts with a full count instead of inheriting what is left of the parent's.
  L1->hookcount = L1->basehookcount;
  setthvalue(L->top, L1);
  api_incr_top(L);
  return L1;
}

// Basic stack manipulation.

int lua_gettop(lua_State *L) { return static_cast<int>(L->top - L->base); }

void lua_settop(lua_State *L, int idx) {
  if (idx >= 0) {
    // Raising the top fills the new slots with nil: from two values, index 5 adds three. The loop
    // reads L->base again, since growing may have moved the stack.
    if (L->base + idx > L->stack_last) luaD_growstack(L, static_cast<int>(L->base + idx - L->top));
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    // -1 changes nothing and -3 drops two values; dropping too many stops at the frame's base.
    L->top += idx + 1;
    if (L->top < L->base) L->top = L->base;
  }
}

void lua_remove(lua_State *L, int idx) {
  StkId p = stackslot(L, idx);
  // Pseudo-indices resolve to addresses outside the frame and are ignored, because only stack
  // slots can be shifted.
  if (p == NULL || p < L->base || p >= L->top) return;
  while (++p < L->top) setobjs2s(p - 1, p);
  L->top--;
}

void lua_insert(lua_State *L, int idx) {
  StkId p = stackslot(L, idx);
  if (p == NULL || p < L->base || p >= L->top) return;
  // The free slot at L->top serves as scratch space: for a, b, c and index 1 the shift leaves a,
  // a, b, c, and the last step copies c down to give c, a, b. The top does not move.
  for (StkId q = L->top; q > p; q--) setobjs2s(q, q - 1);
  setobjs2s(p, L->top);
}

void lua_replace(lua_State *L, int idx) {
  if (isregistryslot(idx)) {
    // Creates the integer key when absent, as lua_rawseti on the registry would.
    setobj2t(luaH_setnum(L, hvalue(registry(L)), registryslotkey(idx)), L->top - 1);
  } else if (idx == LUA_REGISTRYINDEX || idx == LUA_GLOBALSINDEX) {
    if (ttistable(L->top - 1)) setobj(luaA_index(L, idx), L->top - 1);  // must stay a table
  } else {
    // The index is resolved while the value is still on the stack, so -2 means the slot just below
    // it. The value is popped even when the index names nothing.
    TObject *o = stackslot(L, idx);
    if (o != NULL) setobj(o, L->top - 1);
  }
  L->top--;
}

void lua_pushvalue(lua_State *L, int idx) {
  setobj2s(L->top, luaA_index(L, idx));
  api_incr_top(L);
}

// Access functions (stack -> program).

int lua_type(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  // LUA_TNONE marks a position without a value, which differs from a slot holding nil.
  return (o == NULL) ? LUA_TNONE : ttype(o);
}

const char *lua_typename(lua_State *, int t) {
  if (t == LUA_TNONE) return "no value";
  if (t < 0 || t > LUA_TUPVAL) return "?";
  return luaT_typenames[t];
}

int lua_iscfunction(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  return (o == NULL) ? 0 : iscfunction(o);
}

int lua_isnumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = stackslot(L, idx);
  return (o != NULL && tonumber(o, &n));
}

// Numbers count because they can be converted. Wide strings count too, although lua_tostring
// returns NULL for them.
int lua_isstring(lua_State *L, int idx) {
  int t = lua_type(L, idx);
  return (t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING);
}

int lua_isuserdata(lua_State *L, int idx) {
  const TObject *o = stackslot(L, idx);
  return (o != NULL && (ttisuserdata(o) || ttislightuserdata(o)));
}

int lua_rawequal(lua_State *L, int index1, int index2) {
  StkId o1 = stackslot(L, index1);
  StkId o2 = stackslot(L, index2);
  // A missing value equals nothing, not even another missing value.
  return (o1 == NULL || o2 == NULL) ? 0 : luaO_rawequalObj(o1, o2);
}

int lua_equal(lua_State *L, int index1, int index2) {
  StkId o1 = stackslot(L, index1);
  StkId o2 = stackslot(L, index2);
  return (o1 == NULL || o2 == NULL) ? 0 : equalobj(L, o1, o2);
}

int lua_lessthan(lua_State *L, int index1, int index2) {
  StkId o1 = stackslot(L, index1);
  StkId o2 = stackslot(L, index2);
  return (o1 == NULL || o2 == NULL) ? 0 : luaV_lessthan(L, o1, o2);
}

lua_Number lua_tonumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = stackslot(L, idx);
  // When tonumber converts a string it points o at n, so nvalue reads the converted number and the
  // stack slot keeps its string.
  if (o != NULL && tonumber(o, &n)) return nvalue(o);
  return 0;
}

int lua_toboolean(lua_State *L, int idx) {
  const TObject *o = stackslot(L, idx);
  return (o != NULL) && !l_isfalse(o);
}

const char *lua_tostring(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  if (o == NULL) return NULL;
  if (ttisstring(o)) return svalue(o);
  if (!ttisnumber(o)) return NULL;
  luaC_checkGC(L);
  // The number is converted in place, so the slot holds a string from now on. Doing this to a key
  // during a lua_next traversal would break the next step. The returned text lives only as long as
  // that string is reachable.
  return luaV_tostring(L, o) ? svalue(o) : NULL;
}

size_t lua_strlen(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  if (o == NULL) return 0;
  if (ttisstring(o) || ttiswstring(o)) return tsvalue(o)->tsv.len;
  if (!ttisnumber(o)) return 0;
  // Asking for the length of a number also turns its slot into a string.
  return luaV_tostring(L, o) ? tsvalue(o)->tsv.len : 0;
}

const lua_WChar *lua_towstring(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  if (o == NULL) return NULL;
  if (ttiswstring(o)) return wsvalue(o);
  // Narrow strings are not widened and give NULL; only a number is converted, in place.
  if (!ttisnumber(o)) return NULL;
  luaC_checkGC(L);
  return luaV_towstring(L, o) ? wsvalue(o) : NULL;
}

lua_CFunction lua_tocfunction(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  return (o == NULL || !iscfunction(o)) ? NULL : clvalue(o)->c.f;
}

void *lua_touserdata(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  if (o == NULL) return NULL;
  switch (ttype(o)) {
    case LUA_TUSERDATA: {
      Udata *u = uvalue(o);
      // A box holds just the pointer given to lua_newuserdatabox, so that pointer is returned and
      // not the address of the box.
      if (isudatabox(u)) return *static_cast<void **>(udatablock(u));
      return udatablock(u);
    }
    case LUA_TLIGHTUSERDATA:
      return pvalue(o);
    default:
      return NULL;
  }
}

lua_State *lua_tothread(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  return (o == NULL || !ttisthread(o)) ? NULL : thvalue(o);
}

// The result is useful for identity only; strings, numbers, booleans and nil give NULL.
const void *lua_topointer(lua_State *L, int idx) {
  StkId o = stackslot(L, idx);
  if (o == NULL) return NULL;
  switch (ttype(o)) {
    case LUA_TTABLE:
      return hvalue(o);
    case LUA_TFUNCTION:
      return clvalue(o);
    case LUA_TTHREAD:
      return thvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      return lua_touserdata(L, idx);
    default:
      return NULL;
  }
}

// Push functions (program -> stack).

void lua_pushnil(lua_State *L) {
  setnilvalue(L->top);
  api_incr_top(L);
}

void lua_pushnumber(lua_State *L, lua_Number n) {
  setnvalue(L->top, n);
  api_incr_top(L);
}

void lua_pushlstring(lua_State *L, const char *s, size_t len) {
  luaC_checkGC(L);
  // The length is explicit, so the text may contain zero bytes; lua_pushstring stops at the first
  // one.
  setsvalue2s(L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

void lua_pushstring(lua_State *L, const char *s) {
  if (s == NULL)
    lua_pushnil(L);
  else
    lua_pushlstring(L, s, strlen(s));
}

void lua_pushlwstring(lua_State *L, const lua_WChar *s, size_t len) {
  luaC_checkGC(L);
  setwsvalue(L->top, luaS_newlwstr(L, s, len));
  api_incr_top(L);
}

void lua_pushwstring(lua_State *L, const lua_WChar *s) {
  if (s == NULL)
    lua_pushnil(L);
  else
    lua_pushlwstring(L, s, luaS_wstrlen(s));
}

const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  luaC_checkGC(L);
  return luaO_pushvfstring(L, fmt, argp);
}

const char *lua_pushfstring(lua_State *L, const char *fmt, ...) {
  luaC_checkGC(L);
  va_list argp;
  va_start(argp, fmt);
  const char *ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  Closure *cl = luaF_newCclosure(L, n);
  cl->c.f = fn;
  // The n values on top become the upvalues in push order: with n = 2, the lower one is
  // upvalue[0], reached from fn as LUA_GLOBALSINDEX - 1.
  L->top -= n;
  while (n--) setobj2n(&cl->c.upvalue[n], L->top + n);
  setclvalue(L->top, cl);
  api_incr_top(L);
}

void lua_pushboolean(lua_State *L, int b) {
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

void lua_pushlightuserdata(lua_State *L, void *p) {
  setpvalue(L->top, p);
  api_incr_top(L);
}

// Get functions (script -> stack).

void lua_gettable(lua_State *L, int idx) {
  // Works on a copy of the table value, because a metamethod can run and move the stack under a
  // pointer to the slot. The key on top is replaced by the result.
  TObject t;
  setobj(&t, luaA_index(L, idx));
  const TObject *v = luaV_gettable(L, &t, L->top - 1, 0);
  setobj2s(L->top - 1, v);
}

void lua_rawget(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  // Raw reads run no metamethods and raise no error for a value that is not a table; the key
  // simply becomes nil.
  if (!ttistable(t)) {
    setnilvalue(L->top - 1);
    return;
  }
  setobj2s(L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

void lua_rawgeti(lua_State *L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  if (ttistable(o))
    setobj2s(L->top, luaH_getnum(hvalue(o), n))
  else
    setnilvalue(L->top);
  api_incr_top(L);
}

void lua_newtable(lua_State *L) {
  luaC_checkGC(L);
  sethvalue(L->top, luaH_new(L, 0, 0));
  api_incr_top(L);
}

int lua_getmetatable(lua_State *L, int objindex) {
  StkId obj = stackslot(L, objindex);
  // Nothing is pushed when 0 is returned, so the caller must pop only after a 1.
  if (obj == NULL) return 0;
  Table *mt = luaT_getmetatable(L, obj);
  if (mt == NULL) return 0;
  sethvalue(L->top, mt);
  api_incr_top(L);
  return 1;
}

void lua_getfenv(lua_State *L, int idx) {
  StkId o = luaA_index(L, idx);
  // Native functions and other values have no environment of their own here and report the
  // thread's globals.
  setobj2s(L->top, isLfunction(o) ? &clvalue(o)->l.g : gt(L));
  api_incr_top(L);
}

void lua_getdefaultmetatable(lua_State *L, int type) {
  if (type >= 1 && type < NUM_TYPEMETA)
    setobj2s(L->top, typemeta(L, type))
  else
    setnilvalue(L->top);
  api_incr_top(L);
}

// Set functions (stack -> script).

void lua_settable(lua_State *L, int idx) {
  TObject t;
  setobj(&t, luaA_index(L, idx));
  // The value is on top with its key below; both stay on the stack during the call and are popped
  // only afterwards.
  luaV_settable(L, &t, L->top - 2, L->top - 1);
  L->top -= 2;
}

void lua_rawset(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  // Key and value are popped even when the target is not a table, so the stack balance does not
  // depend on the outcome.
  if (ttistable(t)) setobj2t(luaH_set(L, hvalue(t), L->top - 2), L->top - 1);
  L->top -= 2;
}

void lua_rawseti(lua_State *L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  if (ttistable(o)) setobj2t(luaH_setnum(L, hvalue(o), n), L->top - 1);
  L->top--;
}

int lua_setmetatable(lua_State *L, int objindex) {
  TObject *obj = luaA_index(L, objindex);
  // Nil on top selects the default metatable instead of leaving the object without one.
  const TObject *mt = (!ttisnil(L->top - 1)) ? L->top - 1 : defaultmeta(L);
  int res = 0;
  if (ttistable(mt)) {
    switch (ttype(obj)) {
      case LUA_TTABLE:
        hvalue(obj)->metatable = hvalue(mt);
        res = 1;
        break;
      case LUA_TUSERDATA:
        uvalue(obj)->uv.metatable = hvalue(mt);
        res = 1;
        break;
      // Other types have no metatable per value, so the result stays 0.
      default:
        break;
    }
  }
  L->top--;
  return res;
}

int lua_setfenv(lua_State *L, int idx) {
  StkId o = luaA_index(L, idx);
  int res = 0;
  // Only script functions carry an environment that can be replaced; otherwise 0 is returned and
  // the table is still popped.
  if (ttistable(L->top - 1) && isLfunction(o)) {
    clvalue(o)->l.g = *(L->top - 1);
    res = 1;
  }
  L->top--;
  return res;
}

void lua_setdefaultmetatable(lua_State *L, int type) {
  if (type >= 1 && type < NUM_TYPEMETA && ttistable(L->top - 1)) setobj(typemeta(L, type), L->top - 1);
  L->top--;
}

// Load and call.

void lua_call(lua_State *L, int nargs, int nresults) {
  // The function lies below its arguments: with two arguments it is at top - 3. Errors are not
  // caught here and pass to the nearest protected call.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

int luaA_callorder(lua_State *L, StkId f, StkId a, StkId b) {
  if (L->stack_last - L->top <= 3) {
    // Growing the stack moves the values given.
    ptrdiff_t fr = savestack(L, f), ar = savestack(L, a), br = savestack(L, b);
    luaD_growstack(L, 3);
    f = restorestack(L, fr);
    a = restorestack(L, ar);
    b = restorestack(L, br);
  }
  StkId func = L->top;
  setobj2s(func, f);
  setobj2s(func + 1, a);
  setobj2s(func + 2, b);
  // The call consumes the three copies and leaves one result, which is popped below, so the caller
  // finds the top where it was.
  L->top = func + 3;
  luaD_call(L, func, 1);
  int res = !l_isfalse(L->top - 1);
  L->top--;
  return res;
}

// Carries the arguments of lua_pcall through the single untyped pointer that luaD_pcall hands to
// f_call.
struct CallS {
  StkId func;
  int nresults;
};

static void f_call(lua_State *L, void *ud) {
  CallS *c = static_cast<CallS *>(ud);
  luaD_call(L, c->func, c->nresults);
}

int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc) {
  ptrdiff_t func = 0;
  if (errfunc != 0) {
    StkId o = stackslot(L, errfunc);
    // The handler is kept as an offset because the stack can move during the call. A pseudo-index
    // lies outside the stack and leaves 0, the same as no handler.
    if (o != NULL && o >= L->stack && o < L->top) func = savestack(L, o);
  }
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  // The function's own position is passed as the level to which the stack is cut back after an
  // error.
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

struct CCallS {
  lua_CFunction func;
  void *ud;
};

static void f_Ccall(lua_State *L, void *ud) {
  CCallS *c = static_cast<CCallS *>(ud);
  // The closure is made inside the protected call, so running out of memory here is reported by
  // lua_cpcall as an error code.
  Closure *cl = luaF_newCclosure(L, 0);
  cl->c.f = c->func;
  setclvalue(L->top, cl);
  incr_top(L);
  setpvalue(L->top, c->ud);
  incr_top(L);
  // No results are requested, so whatever the function returns is dropped; it can pass data back
  // through ud.
  luaD_call(L, L->top - 2, 0);
}

int lua_cpcall(lua_State *L, lua_CFunction func, void *ud) {
  CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

int lua_load(lua_State *L, lua_Chunkreader reader, void *data, const char *chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(&z, reader, data, chunkname);
  return luaD_protectedparser(L, &z);
}

int lua_dump(lua_State *L, lua_Chunkwriter writer, void *data) {
  TObject *o = L->top - 1;
  // A dump holds the prototype only, so a closure with upvalues would lose their values and is
  // refused. The function stays on the stack.
  if (L->top > L->base && isLfunction(o) && clvalue(o)->l.nupvalues == 0) {
    luaU_dump(L, clvalue(o)->l.p, writer, data);
    return 1;
  }
  return 0;
}

// Collector (sizes in kilobytes).

int lua_getgcthreshold(lua_State *L) {
  // Bytes are rounded down to whole kilobytes, so 3000 gives 2.
  lu_mem t = G(L)->GCthreshold >> 10;
  return t > static_cast<lu_mem>(INT_MAX) ? INT_MAX : static_cast<int>(t);
}

int lua_getgccount(lua_State *L) {
  lu_mem c = G(L)->nblocks >> 10;
  return c > static_cast<lu_mem>(INT_MAX) ? INT_MAX : static_cast<int>(c);
}

void lua_setgcthreshold(lua_State *L, int newthreshold) {
  // A negative argument becomes a huge unsigned number and so means no limit. 4194303 is the
  // largest count whose byte size, 4294966272, still fits in 32 bits.
  unsigned int kb = static_cast<unsigned int>(newthreshold);
  if (kb > 4194303u)
    G(L)->GCthreshold = MAX_LUMEM;  // no limit
  else
    G(L)->GCthreshold = static_cast<lu_mem>(kb) << 10;
  // The new threshold takes effect at once, so setting 0 forces a collection.
  luaC_checkGC(L);
}

// Miscellaneous.

const char *lua_version(void) { return LUA_VERSION; }

// The error value is taken from the top of the stack; control leaves through the error path, so
// nothing is returned.
int lua_error(lua_State *L) { luaG_errormsg(L); }

int lua_next(lua_State *L, int idx) {
  StkId t = luaA_index(L, idx);
  if (!ttistable(t)) {
    L->top--;
    return 0;
  }
  // The key on top is replaced by the next key and its value is placed above it. Start with nil,
  // and pop only the value before the next call. At the end the key is popped as well.
  int more = luaH_next(L, hvalue(t), L->top - 1);
  if (more)
    api_incr_top(L);
  else
    L->top -= 1;
  return more;
}

void lua_concat(lua_State *L, int n) {
  if (n >= 2) {
    luaC_checkGC(L);
    // The result lands in the lowest of the n slots, so the n - 1 above it are dropped. One
    // operand is left as it is, and none gives an empty string.
    luaV_concat(L, n, static_cast<int>(L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    luaC_checkGC(L);
    setsvalue2s(L->top, luaS_newlstr(L, "", 0));
    api_incr_top(L);
  }
}

void *lua_newuserdata(lua_State *L, size_t size) {
  luaC_checkGC(L);
  Udata *u = luaS_newudata(L, size);
  setuvalue(L->top, u);
  api_incr_top(L);
  // The collector owns this block, so the pointer is good only while the userdata stays reachable.
  return udatablock(u);
}

void lua_newuserdatabox(lua_State *L, void *p) {
  luaC_checkGC(L);
  Udata *u = luaS_newudatabox(L, p);
  setuvalue(L->top, u);
  api_incr_top(L);
}

int lua_pushupvalues(lua_State *L) {
  if (L->ci == L->base_ci || !iscfunction(L->base - 1)) return 0;
  Closure *func = curr_func(L);
  int n = func->c.nupvalues;
  // Room for all upvalues is reserved up front, so the loop can raise the top directly, and
  // LUA_MINSTACK slots remain for the caller.
  luaD_checkstack(L, n + LUA_MINSTACK);
  for (int i = 0; i < n; i++) {
    setobj2s(L->top, &func->c.upvalue[i]);
    L->top++;
  }
  return n;
}
