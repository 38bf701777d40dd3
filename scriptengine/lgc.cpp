// The collector: mark everything reachable from the roots, clear weak entries, move
// unreachable userdata with a __gc handler aside (they and what they reach survive this
// cycle), sweep, then run the finalizers.
#include "lgc.h"

#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"

// Bits of `marked'.
#define MARKBIT 0
#define KEYWEAKBIT 1    // tables
#define VALUEWEAKBIT 2  // tables
#define FINALIZEDBIT 3  // userdata: the finalizer ran or is not needed
#define FIXEDBIT 4      // never collected (see luaS_fix)

#define bitmask(b) (1 << (b))
#define KEYWEAK bitmask(KEYWEAKBIT)
#define VALUEWEAK bitmask(VALUEWEAKBIT)

#define ismarked(x) (((x)->gch.marked & bitmask(MARKBIT)) != 0)
#define setmark(x) ((x)->gch.marked |= bitmask(MARKBIT))
#define isfixed(x) (((x)->gch.marked & bitmask(FIXEDBIT)) != 0)
#define isfinalized(u) (((u)->uv.marked & bitmask(FINALIZEDBIT)) != 0)
#define markfinalized(u) ((u)->uv.marked |= bitmask(FINALIZEDBIT))

#define stringmark(s) ((s)->tsv.marked |= bitmask(MARKBIT))

#define DEADKEY LUA_TNONE

// Size of a userdata block: a box holds one pointer whatever its recorded length says.
static size_t udatablocksize(const Udata *u) { return isudatabox(u) ? sizeof(void *) : u->uv.len; }

// Objects asked for ahead of the one at hand, when walking an array of them.
const int kPrefetchAhead = 8;

static inline void prefetchobj(const GCObject *o) {
#if defined(__GNUC__)
  if (o != NULL) __builtin_prefetch(o, 1);
#else
  (void)o;
#endif
}

struct GCState {
  GCObject *tmark;  // gray objects still to traverse
  GCObject *wk;     // tables weak in keys
  GCObject *wv;     // tables weak in values
  GCObject *wkv;    // tables weak in both
  global_State *g;
};

static void reallymarkobject(GCState *st, GCObject *o);

#define markobject(st, o) \
  { if (iscollectable(o) && !ismarked(gcvalue(o))) reallymarkobject(st, gcvalue(o)); }
#define condmarkobject(st, o, c) \
  { if (iscollectable(o) && !ismarked(gcvalue(o)) && (c)) reallymarkobject(st, gcvalue(o)); }
#define markvalue(st, t) \
  { if (!ismarked(valtogco(t))) reallymarkobject(st, valtogco(t)); }

static void reallymarkobject(GCState *st, GCObject *o) {
  lua_assert(!ismarked(o));
  setmark(o);
  switch (o->gch.tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING:
      break;  // leaves
    case LUA_TUSERDATA:
      markvalue(st, gcotou(o)->uv.metatable);
      break;
    case LUA_TFUNCTION:
      gcotocl(o)->c.gclist = st->tmark;
      st->tmark = o;
      break;
    case LUA_TTABLE:
      gcotoh(o)->gclist = st->tmark;
      st->tmark = o;
      break;
    case LUA_TTHREAD:
      gcototh(o)->gclist = st->tmark;
      st->tmark = o;
      break;
    case LUA_TPROTO:
      gcotop(o)->gclist = st->tmark;
      st->tmark = o;
      break;
    default:
      lua_assert(0);
  }
}

static void marktmu(GCState *st) {
  for (GCObject *u = st->g->tmudata; u; u = u->gch.next) {
    if (!ismarked(u)) reallymarkobject(st, u);
  }
}

static void traversetable(GCState *st, Table *h) {
  int weakkey = 0;
  int weakvalue = 0;
  markvalue(st, h->metatable);
  lua_assert(h->lsizenode || h->node == st->g->dummynode);
  const TObject *mode = gfasttm(st->g, h->metatable, TM_MODE);
  if (mode && ttisstring(mode)) {
    weakkey = (strchr(svalue(mode), 'k') != NULL);
    weakvalue = (strchr(svalue(mode), 'v') != NULL);
    if (weakkey || weakvalue) {
      GCObject **weaklist;
      h->marked &= ~(KEYWEAK | VALUEWEAK);
      h->marked |= static_cast<lu_byte>((weakkey << KEYWEAKBIT) | (weakvalue << VALUEWEAKBIT));
      weaklist = (weakkey && weakvalue) ? &st->wkv : (weakkey ? &st->wk : &st->wv);
      h->gclist = *weaklist;
      *weaklist = valtogco(h);
    }
  }
  if (!weakvalue) {
    for (int i = h->sizearray - 1; i >= 0; i--) {
      // The objects of a large array lie anywhere; the ones marked a few steps on are asked
      // for now.
      if (i >= kPrefetchAhead && iscollectable(&h->array[i - kPrefetchAhead]))
        prefetchobj(gcvalue(&h->array[i - kPrefetchAhead]));
      markobject(st, &h->array[i]);
    }
  }
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node *n = gnode(h, i);
    if (!ttisnil(gval(n))) {
      lua_assert(ttype(gkey(n)) != DEADKEY);
      condmarkobject(st, gkey(n), !weakkey);
      condmarkobject(st, gval(n), !weakvalue);
    }
  }
}

static void traverseproto(GCState *st, Proto *f) {
  if (f->source) stringmark(f->source);
  for (int i = 0; i < f->sizek; i++) {
    if (ttisstring(f->k + i) || ttiswstring(f->k + i)) stringmark(tsvalue(f->k + i));
  }
  for (int i = 0; i < f->sizeupvalues; i++) {
    if (f->upvalues[i]) stringmark(f->upvalues[i]);
  }
  for (int i = 0; i < f->sizep; i++) {
    if (f->p[i]) markvalue(st, f->p[i]);
  }
  for (int i = 0; i < f->sizelocvars; i++) {
    if (f->locvars[i].varname) stringmark(f->locvars[i].varname);
  }
}

static void traverseclosure(GCState *st, Closure *cl) {
  if (cl->c.isC) {
    for (int i = 0; i < cl->c.nupvalues; i++) markobject(st, &cl->c.upvalue[i]);
  } else {
    lua_assert(cl->l.p == NULL || cl->l.nupvalues == cl->l.p->nups);
    markobject(st, &cl->l.g);
    if (cl->l.p) markvalue(st, cl->l.p);
    for (int i = 0; i < cl->l.nupvalues; i++) {
      UpVal *u = cl->l.upvals[i];
      if (u == NULL) continue;
      // Marking through v keeps the value of an open upvalue alive even when its thread
      // dies in this cycle (closing it then copies a live value).
      markobject(st, u->v);
      if (u->v == &u->value) u->marked |= bitmask(MARKBIT);
    }
  }
}

static void traversestack(GCState *st, lua_State *L1) {
  markobject(st, gt(L1));
  StkId lim = L1->top;
  for (CallInfo *ci = L1->base_ci; ci <= L1->ci; ci++) {
    lua_assert(ci->top <= L1->stack_last + EXTRA_STACK);
    if (lim < ci->top) lim = ci->top;
  }
  StkId o;
  for (o = L1->stack; o < L1->top; o++) markobject(st, o);
  // Dead slots a frame may still read are cleared so they hold no stale objects.
  StkId end = L1->stack + L1->stacksize;
  for (; o <= lim && o < end; o++) setnilvalue(o);
}

static void propagatemarks(GCState *st) {
  while (st->tmark) {
    GCObject *o = st->tmark;
    switch (o->gch.tt) {
      case LUA_TTABLE: {
        Table *h = gcotoh(o);
        st->tmark = h->gclist;
        traversetable(st, h);
        break;
      }
      case LUA_TFUNCTION: {
        Closure *cl = gcotocl(o);
        st->tmark = cl->c.gclist;
        traverseclosure(st, cl);
        break;
      }
      case LUA_TTHREAD: {
        lua_State *th = gcototh(o);
        st->tmark = th->gclist;
        traversestack(st, th);
        break;
      }
      case LUA_TPROTO: {
        Proto *p = gcotop(o);
        st->tmark = p->gclist;
        traverseproto(st, p);
        break;
      }
      default:
        lua_assert(0);
        st->tmark = NULL;
    }
  }
}

// Whether an entry of a weak table survives. Strings of both kinds count as values: they
// are marked here and never removed.
static int valismarked(const TObject *o) {
  if (ttisstring(o) || ttiswstring(o)) stringmark(tsvalue(o));
  return !iscollectable(o) || ismarked(gcvalue(o));
}

static void removekey(Node *n) {
  setnilvalue(gval(n));
  if (iscollectable(gkey(n))) setttype(gkey(n), DEADKEY);
}

static void cleartablekeys(GCObject *l) {
  for (; l; l = gcotoh(l)->gclist) {
    Table *h = gcotoh(l);
    lua_assert(h->marked & KEYWEAK);
    for (int i = sizenode(h) - 1; i >= 0; i--) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gkey(n))) removekey(n);
    }
  }
}

static void cleartablevalues(GCObject *l) {
  for (; l; l = gcotoh(l)->gclist) {
    Table *h = gcotoh(l);
    lua_assert(h->marked & VALUEWEAK);
    for (int i = h->sizearray - 1; i >= 0; i--) {
      TObject *o = &h->array[i];
      if (!valismarked(o)) setnilvalue(o);
    }
    for (int i = sizenode(h) - 1; i >= 0; i--) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gval(n))) removekey(n);
    }
  }
}

static void freeobj(lua_State *L, GCObject *o) {
  switch (o->gch.tt) {
    case LUA_TPROTO:
      luaF_freeproto(L, gcotop(o));
      break;
    case LUA_TFUNCTION:
      luaF_freeclosure(L, gcotocl(o));
      break;
    case LUA_TUPVAL:
      luaM_freelem(L, gcotouv(o));
      break;
    case LUA_TTABLE:
      luaH_free(L, gcotoh(o));
      break;
    case LUA_TTHREAD: {
      lua_State *th = gcototh(o);
      lua_assert(th != L && th != G(L)->mainthread);
      // Close its upvalues first; marked, they outlive this sweep for the closures that
      // still hold them.
      while (th->openupval != NULL) {
        UpVal *uv = ngcotouv(th->openupval);
        setobj(&uv->value, uv->v);
        uv->v = &uv->value;
        th->openupval = uv->next;
        luaC_link(L, valtogco(uv), LUA_TUPVAL);
        uv->marked = bitmask(MARKBIT);
      }
      luaE_freethread(L, th);
      break;
    }
    case LUA_TSTRING:
      G(L)->strt.nuse--;
      luaM_free(L, o, sizestring(gcotots(o)->tsv.len));
      break;
    case LUA_TWSTRING:
      G(L)->strt.nuse--;
      luaM_free(L, o, sizewstring(gcotots(o)->tsv.len));
      break;
    case LUA_TUSERDATA:
      luaM_free(L, o, sizeudata(udatablocksize(gcotou(o))));
      break;
    default:
      lua_assert(0);
  }
}

// An object survives when marked or fixed; survivors lose the marks of this cycle.
static int survives(GCObject *o, int all) {
  if (all) return 0;
  return ismarked(o) || isfixed(o);
}

static void unmark(GCObject *o) {
  o->gch.marked &= ~bitmask(MARKBIT);
  if (o->gch.tt == LUA_TTABLE) o->gch.marked &= ~(KEYWEAK | VALUEWEAK);
}

static void sweeplist(lua_State *L, GCObject **p, int all) {
  GCObject *curr;
  while ((curr = *p) != NULL) {
    if (survives(curr, all)) {
      unmark(curr);
      p = &curr->gch.next;
    } else {
      *p = curr->gch.next;
      freeobj(L, curr);
    }
  }
}

static void sweepstrings(lua_State *L, int all) {
  stringtable *tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) {
    // Chains are short and their strings scattered: a later chain's head is asked for early.
    if (i + kPrefetchAhead < tb->size) prefetchobj(tb->hash[i + kPrefetchAhead]);
    if (tb->hash[i] != NULL) sweeplist(L, &tb->hash[i], all);
  }
}

static void checkSizes(lua_State *L, size_t deadmem) {
  if (G(L)->strt.nuse < static_cast<lu_int32>(G(L)->strt.size / 4) &&
      G(L)->strt.size > MINSTRTABSIZE * 2)
    luaS_resize(L, G(L)->strt.size / 2);
  if (luaZ_sizebuffer(&G(L)->buff) > LUA_MINBUFFER * 2) {
    size_t newsize = luaZ_sizebuffer(&G(L)->buff) / 2;
    luaZ_resizebuffer(L, &G(L)->buff, newsize);
  }
  lu_mem live = G(L)->nblocks;
  G(L)->GCthreshold = 2 * live > deadmem ? 2 * live - deadmem : live;
}

size_t luaC_separateudata(lua_State *L, int all) {
  size_t deadmem = 0;
  GCObject **p = &G(L)->rootudata;
  GCObject *curr;
  GCObject *collected = NULL;
  GCObject **lastcollected = &collected;
  while ((curr = *p) != NULL) {
    Udata *u = gcotou(curr);
    if ((!all && ismarked(curr)) || isfinalized(u)) {
      p = &curr->gch.next;
    } else if (fasttm(L, u->uv.metatable, TM_GC) == NULL) {
      markfinalized(u);  // nothing to run
      p = &curr->gch.next;
    } else {
      deadmem += sizeudata(udatablocksize(u));
      *p = curr->gch.next;
      curr->gch.next = NULL;
      *lastcollected = curr;
      lastcollected = &curr->gch.next;
    }
  }
  *lastcollected = G(L)->tmudata;
  G(L)->tmudata = collected;
  return deadmem;
}

static void do1gcTM(lua_State *L, Udata *udata) {
  const TObject *tm = fasttm(L, udata->uv.metatable, TM_GC);
  if (tm != NULL) {
    setobj2s(L->top, tm);
    setuvalue(L->top + 1, udata);
    L->top += 2;
    luaD_call(L, L->top - 2, 0);
  }
}

void luaC_callGCTM(lua_State *L) {
  lu_byte oldah = L->allowhook;
  L->allowhook = 0;  // no hooks inside finalizers
  luaD_checkstack(L, 3);
  L->top++;  // keeps the userdata referenced while its finalizer runs
  while (G(L)->tmudata != NULL) {
    GCObject *o = G(L)->tmudata;
    Udata *udata = gcotou(o);
    G(L)->tmudata = udata->uv.next;
    udata->uv.next = G(L)->rootudata;
    G(L)->rootudata = o;
    setuvalue(L->top - 1, udata);
    unmark(o);
    markfinalized(udata);
    luaD_checkstack(L, 2);
    do1gcTM(L, udata);
  }
  L->top--;
  L->allowhook = oldah;
}

void luaC_sweep(lua_State *L, int all) {
  sweeplist(L, &G(L)->rootudata, all);
  sweepstrings(L, all);
  sweeplist(L, &G(L)->rootgc, all);
  // Freeing threads can link their closed upvalues ahead of the sweep.
  while (all && G(L)->rootgc != NULL) sweeplist(L, &G(L)->rootgc, all);
}

static void markroot(GCState *st, lua_State *L) {
  global_State *g = st->g;
  // The main thread is on no sweep list, so the mark of the last cycle is still set.
  g->mainthread->marked &= ~bitmask(MARKBIT);
  markobject(st, defaultmeta(L));
  for (int i = 0; i < NUM_TYPEMETA; i++) markobject(st, typemeta(L, i));
  markobject(st, registry(L));
  markvalue(st, g->mainthread);
  if (L != g->mainthread) markvalue(st, L);
}

static size_t mark(lua_State *L) {
  GCState st;
  st.g = G(L);
  st.tmark = NULL;
  st.wk = st.wv = st.wkv = NULL;
  markroot(&st, L);
  propagatemarks(&st);
  cleartablevalues(st.wkv);
  cleartablevalues(st.wv);
  size_t deadmem = luaC_separateudata(L, 0);
  marktmu(&st);  // what the finalizers reach must survive this cycle
  propagatemarks(&st);
  cleartablekeys(st.wk);
  // Value-weak tables reached only by the finalizers are cleared now; the others again,
  // harmlessly (everything left in them is marked).
  cleartablevalues(st.wv);
  cleartablekeys(st.wkv);
  cleartablevalues(st.wkv);
  return deadmem;
}

void luaC_collectgarbage(lua_State *L) {
  size_t deadmem = mark(L);
  luaC_sweep(L, 0);
  checkSizes(L, deadmem);
  luaC_callGCTM(L);
}

void luaC_link(lua_State *L, GCObject *o, lu_byte tt) {
  o->gch.next = G(L)->rootgc;
  G(L)->rootgc = o;
  o->gch.marked = 0;
  o->gch.tt = tt;
}
