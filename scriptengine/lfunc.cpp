// Prototypes, closures and upvalues. Open upvalues stay on their thread's list (sorted by
// stack level, highest first) and join the collector's list when they are closed.
#include "lfunc.h"

#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"

// The struct already includes one element, hence n-1: three upvalues add two elements, and none
// takes one off.
#define sizeCclosure(n) (cast(lu_mem, sizeof(CClosure)) + cast(lu_mem, sizeof(TObject)) * ((n)-1))
#define sizeLclosure(n) (cast(lu_mem, sizeof(LClosure)) + cast(lu_mem, sizeof(TObject *)) * ((n)-1))

// The object is linked before its fields are set, which is fine because nothing in between
// allocates. nelems has to fit in a lu_byte, as the block size is computed from it again on
// freeing.
Closure *luaF_newCclosure(lua_State *L, int nelems) {
  Closure *c = static_cast<Closure *>(luaM_malloc(L, sizeCclosure(nelems)));
  luaC_link(L, valtogco(c), LUA_TFUNCTION);
  c->c.isC = 1;
  c->c.nupvalues = static_cast<lu_byte>(nelems);
  c->c.gclist = NULL;
  c->c.f = NULL;
  for (int i = 0; i < nelems; i++) setnilvalue(&c->c.upvalue[i]);
  return c;
}

Closure *luaF_newLclosure(lua_State *L, int nelems, TObject *e) {
  Closure *c = static_cast<Closure *>(luaM_malloc(L, sizeLclosure(nelems)));
  luaC_link(L, valtogco(c), LUA_TFUNCTION);
  c->l.isC = 0;
  c->l.nupvalues = static_cast<lu_byte>(nelems);
  c->l.gclist = NULL;
  c->l.p = NULL;
  setobj2n(&c->l.g, e);
  // The collector skips NULL entries, so a closure may be traversed before its upvalues are filled
  // in.
  for (int i = 0; i < nelems; i++) c->l.upvals[i] = NULL;
  return c;
}

// Closures capturing the same slot get the same UpVal and so share the variable. pp ends at the
// link where a new one keeps the order: with levels 9, 5 and 2 open, level 7 goes between 9 and 5.
UpVal *luaF_findupval(lua_State *L, StkId level) {
  GCObject **pp = &L->openupval;
  while (*pp != NULL && ngcotouv(*pp)->v >= level) {
    UpVal *p = ngcotouv(*pp);
    if (p->v == level) return p;
    pp = &p->next;
  }
  UpVal *v = luaM_new(L, UpVal);
  v->tt = LUA_TUPVAL;
  v->marked = 1;  // open upvalues are kept by their thread
  v->v = level;
  setnilvalue(&v->value);
  v->next = *pp;
  *pp = valtogco(v);
  return v;
}

void luaF_close(lua_State *L, StkId level) {
  while (L->openupval != NULL && ngcotouv(L->openupval)->v >= level) {
    UpVal *p = ngcotouv(L->openupval);
    setobj(&p->value, p->v);
    // Closures reach the value through v, so redirecting it here moves them all from the stack
    // slot to the private copy.
    p->v = &p->value;
    // Must come before luaC_link, which overwrites next.
    L->openupval = p->next;
    luaC_link(L, valtogco(p), LUA_TUPVAL);
  }
}

// Zero sizes and NULL pointers let the collector traverse or free a prototype that is still being
// built.
Proto *luaF_newproto(lua_State *L) {
  Proto *f = luaM_new(L, Proto);
  luaC_link(L, valtogco(f), LUA_TPROTO);
  f->k = NULL;
  f->sizek = 0;
  f->p = NULL;
  f->sizep = 0;
  f->code = NULL;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = NULL;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = NULL;
  f->sizelocvars = 0;
  f->locvars = NULL;
  f->lineDefined = 0;
  f->source = NULL;
  f->gclist = NULL;
  return f;
}

// Frees only the arrays and the prototype; strings and nested prototypes are collected objects of
// their own.
void luaF_freeproto(lua_State *L, Proto *f) {
  luaM_freearray(L, f->code, f->sizecode, Instruction);
  luaM_freearray(L, f->p, f->sizep, Proto *);
  luaM_freearray(L, f->k, f->sizek, TObject);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  luaM_freearray(L, f->locvars, f->sizelocvars, struct LocVar);
  luaM_freearray(L, f->upvalues, f->sizeupvalues, TString *);
  luaM_freelem(L, f);
}

void luaF_freeclosure(lua_State *L, Closure *c) {
  lu_mem size = c->c.isC ? sizeCclosure(c->c.nupvalues) : sizeLclosure(c->l.nupvalues);
  luaM_free(L, c, size);
}

// Counts from 1 and relies on locvars being ordered by startpc; endpc is exclusive. With ranges
// 0-10, 2-5 and 6-9, local 2 at pc 7 is the third entry, as the second has ended.
const char *luaF_getlocalname(const Proto *f, int local_number, int pc) {
  for (int i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) {  // active at pc
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return NULL;
}
