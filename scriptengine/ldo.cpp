// Stack and call machinery of the engine.
//
// Errors unwind with a C++ exception that carries the recovery point, so destructors of
// native code between the raise and the protected call run as usual.
#include "ldo.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ldebug.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lparser.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"
#include "lzio.h"

// A recovery point of a protected call.
struct lua_longjmp {
  struct lua_longjmp *previous;
  volatile int status;
};

static void seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM:
      setsvalue2s(oldtop, luaS_newliteral(L, MEMERRMSG));
      break;
    case LUA_ERRERR:
      setsvalue2s(oldtop, luaS_newliteral(L, "error in error handling"));
      break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN:
      setobjs2s(oldtop, L->top - 1);  // the error object is on the top
      break;
  }
  L->top = oldtop + 1;
}

void luaD_throw(lua_State *L, int errcode) {
  if (L->errorJmp) {
    L->errorJmp->status = errcode;
    throw L->errorJmp;
  }
  if (G(L)->panic) G(L)->panic(L);
  exit(EXIT_FAILURE);
}

int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud) {
  struct lua_longjmp lj;
  lj.status = 0;
  lj.previous = L->errorJmp;
  L->errorJmp = &lj;
  try {
    (*f)(L, ud);
  } catch (struct lua_longjmp *) {
    // Inner recovery points catch their own errors first, so this one is ours.
    if (lj.status == 0) lj.status = LUA_ERRRUN;
  }
  L->errorJmp = lj.previous;
  return lj.status;
}

// The native stack of the calling thread. Native nesting is limited by count
// (LUA_MAXCCALLS) and by the stack actually left, since frame sizes differ between builds:
// with the sanitizers they are several times larger and 200 levels no longer fit.
namespace {
struct TNativeStack {
  uintptr_t low;  // lowest usable address; 0 when unknown
  uintptr_t high;
  size_t soft;  // a call with less left raises "C stack overflow"
  size_t hard;  // with less left the error handling itself is cut short
};

// Room kept for raising the error and running the error handler on top of the deep stack.
const size_t kSoftReserve = 384 * 1024;
const size_t kHardReserve = 128 * 1024;

TNativeStack findnativestack() {
  TNativeStack s = {0, 0, 0, 0};
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return s;
  void *addr = NULL;
  size_t size = 0;
  int failed = pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  if (failed || addr == NULL || size == 0) return s;
  s.low = reinterpret_cast<uintptr_t>(addr);
  s.high = s.low + size;
  s.soft = kSoftReserve;
  s.hard = kHardReserve;
  if (size < 4 * kSoftReserve) {  // a small thread stack keeps the same proportions
    s.soft = size / 4;
    s.hard = size / 8;
  }
  return s;
}

// Constant-initialised thread storage: no initialisation guard on every call.
thread_local TNativeStack tNativeStack = {0, 0, 0, 0};
thread_local bool tNativeStackKnown = false;

const TNativeStack &nativestack() {
  if (!tNativeStackKnown) {
    tNativeStack = findnativestack();
    tNativeStackKnown = true;
  }
  return tNativeStack;
}
}  // namespace

// Bytes of native stack left below the caller, or SIZE_MAX when that cannot be told (an
// unknown stack, or one the program switched to by itself).
static size_t nativestackleft(const TNativeStack &s) {
  uintptr_t sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (sp <= s.low || sp >= s.high) return SIZE_MAX;
  return sp - s.low;
}

// As the count limit does: the first call past the soft reserve raises the error, the calls
// of its handler may go on into the reserve, and past the hard one the handling stops.
static void checknativestack(lua_State *L) {
  const TNativeStack &s = nativestack();
  size_t left = nativestackleft(s);
  if (left >= s.soft) return;
  if (left < s.hard) luaD_throw(L, LUA_ERRERR);
  if (!L->nativeoverflow) {
    L->nativeoverflow = 1;
    luaG_runerror(L, "C stack overflow");
  }
}

static bool nativestacklow() {
  const TNativeStack &s = nativestack();
  return nativestackleft(s) < s.soft;
}

static void restore_stack_limit(lua_State *L) {
  L->stack_last = L->stack + L->stacksize - 1 - EXTRA_STACK;
  if (L->size_ci > LUA_MAXCALLS) {  // the overflow room can go again
    int inuse = static_cast<int>(L->ci - L->base_ci);
    if (inuse + 1 < LUA_MAXCALLS) luaD_reallocCI(L, LUA_MAXCALLS);
  }
}

static void correctstack(lua_State *L, TObject *oldstack) {
  L->top = (L->top - oldstack) + L->stack;
  for (GCObject *up = L->openupval; up != NULL; up = up->gch.next)
    gcotouv(up)->v = (gcotouv(up)->v - oldstack) + L->stack;
  for (CallInfo *ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + L->stack;
    ci->base = (ci->base - oldstack) + L->stack;
  }
  L->base = L->ci->base;
}

void luaD_reallocstack(lua_State *L, int newsize) {
  TObject *oldstack = L->stack;
  int realsize = newsize + 1 + EXTRA_STACK;
  luaM_reallocvector(L, L->stack, L->stacksize, realsize, TObject);
  for (int i = L->stacksize; i < realsize; i++) setnilvalue(L->stack + i);
  L->stacksize = realsize;
  L->stack_last = L->stack + newsize;
  correctstack(L, oldstack);
}

void luaD_reallocCI(lua_State *L, int newsize) {
  CallInfo *oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = static_cast<unsigned short>(newsize);
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci;
}

void luaD_growstack(lua_State *L, int n) {
  if (n <= L->stacksize)
    luaD_reallocstack(L, 2 * L->stacksize);
  else
    luaD_reallocstack(L, L->stacksize + n + EXTRA_STACK);
}

static void luaD_growCI(lua_State *L) {
  if (L->size_ci > LUA_MAXCALLS) luaD_throw(L, LUA_ERRERR);  // overflow while handling one
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUA_MAXCALLS) luaG_runerror(L, "stack overflow");
}

void luaD_callhook(lua_State *L, int event, int line) {
  lua_Hook hook = L->hook;
  if (hook && L->allowhook) {
    ptrdiff_t top = savestack(L, L->top);
    ptrdiff_t ci_top = savestack(L, L->ci->top);
    lua_Debug ar;
    ar.event = event;
    ar.currentline = line;
    if (event == LUA_HOOKTAILRET)
      ar.i_ci = 0;  // tail calls have no record
    else
      ar.i_ci = static_cast<int>(L->ci - L->base_ci);
    luaD_checkstack(L, LUA_MINSTACK);
    L->ci->top = L->top + LUA_MINSTACK;
    L->allowhook = 0;  // hooks do not nest
    (*hook)(L, &ar);
    lua_assert(!L->allowhook);
    L->allowhook = 1;
    L->ci->top = restorestack(L, ci_top);
    L->top = restorestack(L, top);
  }
}

// Collects the arguments beyond the fixed parameters into the table `arg' (with field n).
static void adjust_varargs(lua_State *L, int nfixargs, StkId base) {
  int actual = static_cast<int>(L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  int nvar = actual - nfixargs;
  Table *htab = luaH_new(L, nvar, 1);
  for (int i = 0; i < nvar; i++) setobj2n(luaH_setnum(L, htab, i + 1), L->top - nvar + i);
  TObject nname;
  setsvalue(&nname, luaS_newliteral(L, "n"));
  setnvalue(luaH_set(L, htab, &nname), static_cast<lua_Number>(nvar));
  L->top -= nvar;
  sethvalue(L->top, htab);
  incr_top(L);
}

// A value that is not a function is called through its __call handler, inserted below it.
static StkId tryfuncTM(lua_State *L, StkId func) {
  const TObject *tm = luaT_gettmbyobj(L, func, TM_CALL);
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  TObject tmcopy;
  setobj(&tmcopy, tm);  // the stack may move below
  luaD_checkstack(L, 1);
  func = restorestack(L, funcr);
  for (StkId p = L->top; p > func; p--) setobjs2s(p, p - 1);
  incr_top(L);
  func = restorestack(L, funcr);
  setobj2s(func, &tmcopy);
  return func;
}

// The frame of a call to the script function func of prototype p, once the stack and the
// call records have room: its registers nil above the arguments, its code at the start.
static inline void pushluaframe(lua_State *L, StkId func, Proto *p) {
  CallInfo *ci = ++L->ci;
  StkId base = func + 1;
  L->base = ci->base = base;
  StkId top = base + p->maxstacksize;
  ci->top = top;
  ci->u.l.savedpc = p->code;
  ci->u.l.pc = NULL;
  ci->u.l.tailcalls = 0;
  ci->state = CI_SAVEDPC;
  for (StkId o = L->top; o < top; o++) setnilvalue(o);
  L->top = top;
}

StkId luaD_precall(lua_State *L, StkId func) {
  if (!ttisfunction(func)) func = tryfuncTM(L, func);
  ptrdiff_t funcr = savestack(L, func);
  LClosure *cl = &clvalue(func)->l;
  if (L->ci + 1 == L->end_ci) {
    luaD_growCI(L);
  }
  if (!cl->isC) {
    Proto *p = cl->p;
    // Only these two may move the stack; the usual call needs neither.
    if (p->is_vararg) {
      adjust_varargs(L, p->numparams, func + 1);
      func = restorestack(L, funcr);
    }
    if (reinterpret_cast<char *>(L->stack_last) - reinterpret_cast<char *>(L->top) <=
        p->maxstacksize * static_cast<int>(sizeof(TObject))) {
      luaD_growstack(L, p->maxstacksize);
      func = restorestack(L, funcr);
    }
    pushluaframe(L, func, p);
    return NULL;
  }
  luaD_checkstack(L, LUA_MINSTACK);
  CallInfo *ci = ++L->ci;
  L->base = L->ci->base = restorestack(L, funcr) + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->state = CI_C;
  ci->u.l.savedpc = NULL;
  ci->u.l.pc = NULL;
  ci->u.l.tailcalls = 0;
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  int n = (*clvalue(L->base - 1)->c.f)(L);
  // A yield returns -1, which puts the result pointer above the top.
  return L->top - n;
}

static StkId callrethooks(lua_State *L, StkId firstResult) {
  ptrdiff_t fr = savestack(L, firstResult);
  luaD_callhook(L, LUA_HOOKRET, -1);
  if (isLua(L->ci)) {  // tail calls lost along the way
    while (L->ci->u.l.tailcalls--) luaD_callhook(L, LUA_HOOKTAILRET, -1);
  }
  return restorestack(L, fr);
}

static inline void poscall(lua_State *L, int wanted, StkId firstResult) {
  if (L->hookmask & LUA_MASKRET) firstResult = callrethooks(L, firstResult);
  StkId res = L->base - 1;  // where the first result goes
  L->ci--;
  L->base = L->ci->base;
  while (wanted != 0 && firstResult < L->top) {
    setobjs2s(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}

void luaD_poscall(lua_State *L, int wanted, StkId firstResult) { poscall(L, wanted, firstResult); }

void luaD_call(lua_State *L, StkId func, int nResults) {
  lua_assert(!(L->ci->state & CI_CALLING));
  L->nCcalls++;
  global_State *g = G(L);
  if (++g->nCdepth >= LUA_MAXCCALLS) {
    if (g->nCdepth == LUA_MAXCCALLS)
      luaG_runerror(L, "C stack overflow");
    else if (g->nCdepth >= (LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3)))
      luaD_throw(L, LUA_ERRERR);  // error while handling the overflow
  }
  checknativestack(L);
  StkId firstResult;
  Proto *p;
  if (ttisfunction(func) && !clvalue(func)->l.isC && !(p = clvalue(func)->l.p)->is_vararg &&
      L->ci + 1 != L->end_ci &&
      reinterpret_cast<char *>(L->stack_last) - reinterpret_cast<char *>(L->top) >
          p->maxstacksize * static_cast<int>(sizeof(TObject))) {
    // The usual callback (an order function, a metamethod): its frame as the precall makes it.
    pushluaframe(L, func, p);
    firstResult = luaV_execute(L);
  } else {
    firstResult = luaD_precall(L, func);
    if (firstResult == NULL) firstResult = luaV_execute(L);
  }
  poscall(L, nResults, firstResult);
  L->nCcalls--;
  G(L)->nCdepth--;
  luaC_checkGC(L);
}

static void finishyield(lua_State *L, int nargs) {
  CallInfo *ci = L->ci;
  lua_assert(ci->state & CI_YIELD);
  if (ci->state & CI_C) {
    // Finish the CALL that the yielding native function interrupted.
    lua_assert((ci - 1)->state & CI_SAVEDPC);
    Instruction i = *((ci - 1)->u.l.savedpc - 1);
    lua_assert(GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL);
    int nresults = GETARG_C(i) - 1;
    luaD_poscall(L, nresults, L->top - nargs);
    if (nresults >= 0) L->top = L->ci->top;
  } else {  // yielded inside a hook: carry on
    ci->state &= ~CI_YIELD;
  }
}

static void resume(lua_State *L, void *ud) {
  int nargs = *static_cast<int *>(ud);
  CallInfo *ci = L->ci;
  if (ci == L->base_ci) {  // first resume: start the body
    lua_assert(nargs < L->top - L->base);
    // Not luaD_call: the body runs at native-call depth 0 so that it may yield.
    StkId firstResult = luaD_precall(L, L->top - (nargs + 1));
    if (firstResult != NULL) {  // a native body has run to its end
      luaD_poscall(L, LUA_MULTRET, firstResult);
      return;
    }
  } else {
    finishyield(L, nargs);
  }
  StkId firstResult = luaV_execute(L);
  if (firstResult != NULL) luaD_poscall(L, LUA_MULTRET, firstResult);
}

static int resume_error(lua_State *L, const char *msg) {
  L->top = L->ci->base;
  setsvalue2s(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

// A resume refused before it starts: the arguments make way for the message and the
// coroutine stays as it was, to be resumed from a shallower level.
static int resume_refused(lua_State *L, int nargs, const char *msg) {
  L->top -= nargs;
  setsvalue2s(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

int lua_resume(lua_State *L, int nargs) {
  CallInfo *ci = L->ci;
  if (ci == L->base_ci) {
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!(ci->state & CI_YIELD)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  // The body runs on the resumer's native stack, so a resume counts as a native level.
  unsigned short olddepth = G(L)->nCdepth;
  if (olddepth >= LUA_MAXCCALLS || nativestacklow())
    return resume_refused(L, nargs, "C stack overflow");
  G(L)->nCdepth++;
  lu_byte old_allowhooks = L->allowhook;
  lua_assert(L->errfunc == 0 && L->nCcalls == 0);
  int status = luaD_rawrunprotected(L, resume, &nargs);
  G(L)->nCdepth = olddepth;
  if (status != 0) {  // the coroutine is dead now
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->nCcalls = 0;
    L->nativeoverflow = 0;
    luaF_close(L, L->base);
    seterrorobj(L, status, L->base);
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  return status;
}

int lua_yield(lua_State *L, int nresults) {
  CallInfo *ci = L->ci;
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  if (ci->state & CI_C) {
    if ((ci - 1)->state & CI_C) luaG_runerror(L, "cannot yield a C function");
    if (L->top - nresults > L->base) {  // move the results down over the frame
      for (int i = 0; i < nresults; i++) setobjs2s(L->base + i, L->top - nresults + i);
      L->top = L->base + nresults;
    }
  }
  ci->state |= CI_YIELD;
  return -1;
}

int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  unsigned short olddepth = G(L)->nCdepth;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    luaF_close(L, oldtop);
    seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    G(L)->nCdepth = olddepth;
    L->nativeoverflow = 0;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

struct SParser {
  ZIO *z;
  Mbuffer buff;
};

static void f_parser(lua_State *L, void *ud) {
  SParser *p = static_cast<SParser *>(ud);
  luaC_checkGC(L);
  int bin = 0;
  if (luaZ_lookahead_2(p->z) == 0xFEFF) {  // UTF-16 little-endian text
    zgetc(p->z);
    zgetc(p->z);
    p->z->wide = 1;
  } else {
    bin = (luaZ_lookahead(p->z) == '\033');
  }
  Proto *tf = bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  Closure *cl = luaF_newLclosure(L, 0, gt(L));
  cl->l.p = tf;
  setclvalue(L->top, cl);
  incr_top(L);
}

int luaD_protectedparser(lua_State *L, ZIO *z) {
  SParser p;
  p.z = z;
  luaZ_initbuffer(L, &p.buff);
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}
