// Creation and destruction of states and threads.
#include "lstate.h"

#include <cstdlib>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "llex.h"
#include "lmem.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"

// Builds a state in two stages: lua_open mallocs the two root blocks and sets the fields teardown
// reads, then f_luaopen does the remaining allocations under luaD_rawrunprotected, since they can
// raise errors. If that fails, close_state releases whatever exists so far. Threads share one
// global_State through l_G, while stack_init gives each its own stack and call records. lua_close
// runs pending finalizers first, while the state still works, and then uses the same close_state.
static void stack_init(lua_State *L1, lua_State *L) {
  L1->stack = luaM_newvector(L, BASIC_STACK_SIZE + EXTRA_STACK, TObject);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  for (int i = 0; i < L1->stacksize; i++) setnilvalue(L1->stack + i);
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = luaM_newvector(L, BASIC_CI_SIZE, CallInfo);
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;  // the base record stands for a native caller
  L1->ci->u.l.savedpc = NULL;
  L1->ci->u.l.pc = NULL;
  L1->ci->u.l.tailcalls = 0;
  setnilvalue(L1->top++);  // the "function" slot of the base record
  // The base is slot 1, so base - 1, where curr_func looks, is the nil slot 0.
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

// Both pointers are NULL with size 0 after preinit_state, so a state that failed before stack_init
// passes empty arrays here.
static void freestack(lua_State *L, lua_State *L1) {
  luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  luaM_freearray(L, L1->stack, L1->stacksize, TObject);
}

static void preinit_state(lua_State *L) {
  L->stack = NULL;
  L->stacksize = 0;
  L->errorJmp = NULL;
  L->hook = NULL;
  L->hookmask = 0;
  L->hookinit = 0;
  L->basehookcount = 0;
  L->allowhook = 1;
  resethookcount(L);
  L->openupval = NULL;
  L->size_ci = 0;
  L->nCcalls = 0;
  L->nativeoverflow = 0;
  L->base_ci = L->ci = NULL;
  L->end_ci = NULL;
  L->top = L->base = L->stack_last = NULL;
  L->errfunc = 0;
  L->gclist = NULL;
  L->next = NULL;
  L->marked = 0;
  L->tt = LUA_TTHREAD;
  setnilvalue(gt(L));
}

static void f_luaopen(lua_State *L, void *) {
  global_State *g = G(L);
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = NULL;
  luaZ_initbuffer(L, &g->buff);
  g->panic = NULL;
  g->rootgc = NULL;
  g->rootudata = NULL;
  g->tmudata = NULL;
  g->GCthreshold = 0;  // the state is not finished yet
  // The dummy node must be valid before the first luaH_new(L, 0, 0) below, as tables without a
  // node part share it.
  setnilvalue(gkey(g->dummynode));
  setnilvalue(gval(g->dummynode));
  g->dummynode->next = NULL;
  setnilvalue(registry(L));
  setnilvalue(defaultmeta(L));
  for (int i = 0; i < NUM_TYPEMETA; i++) setnilvalue(typemeta(L, i));
  stack_init(L, L);
  // The shared default metatable is its own metatable.
  Table *dm = luaH_new(L, 0, 0);
  sethvalue(defaultmeta(L), dm);
  dm->metatable = dm;
  // Starts at 1, so the entry for tag 0 stays nil from the loop above.
  for (int tag = 1; tag < NUM_TYPEMETA; tag++) {
    Table *t = luaH_new(L, 0, 0);
    t->metatable = dm;
    sethvalue(typemeta(L, tag), t);
  }
  sethvalue(gt(L), luaH_new(L, 0, 4));
  sethvalue(registry(L), luaH_new(L, 4, 4));
  // luaS_newlstr picks a bucket by table size, so buckets must exist before anything below interns
  // a string.
  luaS_resize(L, MINSTRTABSIZE);
  luaT_init(L);
  luaX_init(L);
  luaS_fix(luaS_newliteral(L, MEMERRMSG));
  g->nname = luaS_newliteral(L, "n");
  luaS_fix(g->nname);
  g->GCthreshold = 4 * G(L)->nblocks;
}

static void close_state(lua_State *L) {
  luaF_close(L, L->stack);
  global_State *g = G(L);
  // Opening may have failed before any object existed. Otherwise the sweep must precede
  // luaS_freeall, which expects an empty string table.
  if (g->strt.hash != NULL || g->rootgc != NULL || g->rootudata != NULL) {
    luaC_sweep(L, 1);
    lua_assert(g->rootgc == NULL && g->rootudata == NULL);
    if (g->strt.hash) luaS_freeall(L);
  }
  luaZ_freebuffer(L, &g->buff);
  freestack(L, L);
  // lua_open seeded nblocks with these two sizes, so equality means every other counted byte was
  // returned.
  lua_assert(g->nblocks == sizeof(lua_State) + sizeof(global_State));
  luaM_freepool(g);
  free(g);
  free(L);
}

lua_State *luaE_newthread(lua_State *L) {
  lua_State *L1 = static_cast<lua_State *>(luaM_malloc(L, sizeof(lua_State)));
  preinit_state(L1);
  // Linked before stack_init allocates, so if that raises an error the collector already owns L1.
  luaC_link(L, valtogco(L1), LUA_TTHREAD);
  L1->l_G = L->l_G;
  stack_init(L1, L);
  // Copies the reference, so both threads start with the same globals table.
  setobj2n(gt(L1), gt(L));
  return L1;
}

void luaE_freethread(lua_State *L, lua_State *L1) {
  // Open upvalues point into this stack and must be closed before it is freed.
  luaF_close(L1, L1->stack);
  lua_assert(L1->openupval == NULL);
  freestack(L, L1);
  luaM_free(L, L1, sizeof(lua_State));
}

lua_State *lua_open(void) {
  lua_State *L = static_cast<lua_State *>(malloc(sizeof(lua_State)));
  if (L == NULL) return NULL;
  global_State *g = static_cast<global_State *>(malloc(sizeof(global_State)));
  if (g == NULL) {
    free(L);
    return NULL;
  }
  preinit_state(L);
  L->l_G = g;
  g->mainthread = L;
  g->nCdepth = 0;
  for (void *&f : g->smallfree) f = NULL;
  g->smallslabs = NULL;
  g->nname = NULL;
  g->nblocks = sizeof(lua_State) + sizeof(global_State);
  g->strt.hash = NULL;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->rootgc = NULL;
  g->rootudata = NULL;
  g->tmudata = NULL;
  luaZ_initbuffer(L, &g->buff);
  if (luaD_rawrunprotected(L, f_luaopen, NULL) != 0) {
    close_state(L);
    return NULL;
  }
  return L;
}

static void callallgcTM(lua_State *L, void *) { luaC_callGCTM(L); }

void lua_close(lua_State *L) {
  L = G(L)->mainthread;  // only the whole state can be closed
  luaF_close(L, L->stack);
  luaC_separateudata(L, 1);
  L->errfunc = 0;
  do {  // finalizers that fail do not stop the others
    // An error leaves the call record, stack top and depth counters wherever it struck, so each
    // attempt restarts from the base record.
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
    G(L)->nCdepth = 0;
  } while (luaD_rawrunprotected(L, callallgcTM, NULL) != 0);
  lua_assert(G(L)->tmudata == NULL);
  close_state(L);
}
