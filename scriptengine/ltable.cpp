// Tables: values for the integer keys 1..sizearray live in the array part, every other key
// in a chained scatter table with Brent's variation (a colliding key that is not in its main
// position is moved to a free node). Sizes are recomputed only when the hash part is full.
#include "ltable.h"

#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"

// Array parts hold at most 2^MAXBITS entries; hash parts at most 2^MAXBITS nodes.
#define MAXBITS 24
#define MAXASIZE (1 << MAXBITS)

// Keys whose entry the collector removed keep their node, marked dead.
#define DEADKEY LUA_TNONE

static Node *hashnum(const Table *t, lua_Number n) {
  // +1 makes 0 and -0 alike; adding the halves keeps it independent of byte order.
  lua_Number n1 = n + 1;
  lu_int32 a[2];
  static_assert(sizeof(a) == sizeof(n1), "double must be 8 bytes");
  memcpy(a, &n1, sizeof(a));
  lu_int32 sum = a[0] + a[1];
  return gnode(t, static_cast<int>(sum % static_cast<lu_int32>((sizenode(t) - 1) | 1)));
}

static Node *hashpointer(const Table *t, const void *p) {
  unsigned int h = IntPoint(p);
  return gnode(t, static_cast<int>(h % static_cast<unsigned int>((sizenode(t) - 1) | 1)));
}

Node *luaH_mainposition(const Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TNUMBER:
      return hashnum(t, nvalue(key));
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return gnode(t, lmod(tsvalue(key)->tsv.hash, sizenode(t)));
    case LUA_TBOOLEAN:
      return gnode(t, lmod(bvalue(key), sizenode(t)));
    case LUA_TLIGHTUSERDATA:
      return hashpointer(t, pvalue(key));
    default:
      return hashpointer(t, gcvalue(key));
  }
}

// The integer an array-candidate key stands for, or 0 when it is none.
static int arrayindex(const TObject *key) {
  if (ttisnumber(key)) {
    int k;
    lua_number2int(k, nvalue(key));
    if (static_cast<lua_Number>(k) == nvalue(key) && k >= 1) return k;
  }
  return 0;
}

Node *luaH_getkey(Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TNIL:
      return NULL;
    case LUA_TNUMBER: {
      int k = arrayindex(key);
      if (k >= 1 && k <= t->sizearray) return NULL;
      lua_Number nk = nvalue(key);
      for (Node *n = hashnum(t, nk); n; n = n->next)
        if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return n;
      return NULL;
    }
    case LUA_TSTRING:
    case LUA_TWSTRING: {
      TString *ts = tsvalue(key);
      for (Node *n = gnode(t, lmod(ts->tsv.hash, sizenode(t))); n; n = n->next)
        if (ttype(gkey(n)) == ttype(key) && tsvalue(gkey(n)) == ts) return n;
      return NULL;
    }
    default: {
      for (Node *n = luaH_mainposition(t, key); n; n = n->next) {
        if (luaO_rawequalObj(gkey(n), key)) return n;
        // A key the collector removed still holds its place for a traversal in progress.
        if (ttype(gkey(n)) == DEADKEY && iscollectable(key) && gcvalue(gkey(n)) == gcvalue(key))
          return n;
      }
      return NULL;
    }
  }
}

// Position of a key for a traversal: -1 for nil, then the array, then the nodes.
static int findindex(lua_State *L, Table *t, const TObject *key) {
  if (ttisnil(key)) return -1;
  int k = arrayindex(key);
  if (k >= 1 && k <= t->sizearray) return k - 1;
  Node *n = luaH_getkey(t, key);
  if (n == NULL) luaG_runerror(L, "invalid key for `next'");
  return static_cast<int>(n - gnode(t, 0)) + t->sizearray;
}

int luaH_next(lua_State *L, Table *t, StkId key) {
  int i = findindex(L, t, key);
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, static_cast<lua_Number>(i + 1));
      setobj2s(key + 1, &t->array[i]);
      return 1;
    }
  }
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj2s(key, gkey(gnode(t, i)));
      setobj2s(key + 1, gval(gnode(t, i)));
      return 1;
    }
  }
  return 0;
}

// Slice of an array candidate: 0 for key 1, i for keys in (2^(i-1), 2^i].
static int keyslice(int k) { return k == 1 ? 0 : luaO_log2(static_cast<unsigned int>(k - 1)) + 1; }

static void countkey(const TObject *key, int *nums, int *nkeys) {
  int k = arrayindex(key);
  if (k >= 1 && k <= MAXASIZE) {
    nums[keyslice(k)]++;
    (*nkeys)++;
  }
}

// Chooses the array size: the largest power of two 2^i such that more than half of the
// slots 1..2^i would be in use. Returns the number of keys that go to the array part.
static int computesizes(const int nums[], int ntotal, int *narray) {
  int a = nums[0];
  int na = a;
  *narray = (a > 0) ? 1 : 0;
  for (int i = 1; a < ntotal && twoto(i - 1) <= ntotal && i <= MAXBITS; i++) {
    if (nums[i] > 0) {
      a += nums[i];
      if (a >= twoto(i - 1)) {
        *narray = twoto(i);
        na = a;
      }
    }
  }
  return na;
}

static void setarrayvector(lua_State *L, Table *t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size, TObject);
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

static void setnodevector(lua_State *L, Table *t, int lsize) {
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  if (lsize == 0) {
    t->node = G(L)->dummynode;  // shared empty node of tables without a hash part
    lua_assert(ttisnil(gkey(t->node)) && ttisnil(gval(t->node)) && t->node->next == NULL);
  } else {
    int size = twoto(lsize);
    t->node = luaM_newvector(L, size, Node);
    for (int i = 0; i < size; i++) {
      t->node[i].next = NULL;
      setnilvalue(gkey(gnode(t, i)));
      gcvalue(gkey(gnode(t, i))) = NULL;  // key look-ups compare the object before the tag
      setnilvalue(gval(gnode(t, i)));
    }
  }
  t->lsizenode = static_cast<lu_byte>(lsize);
  t->firstfree = gnode(t, twoto(lsize) - 1);
}

static void resize(lua_State *L, Table *t, int nasize, int nhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  Node *nold = t->node;
  Node saveddummy;
  bool olddummy = (nold == G(L)->dummynode);
  if (olddummy) {
    // The dummy node may hold the key being inserted; keep it aside and clean the original.
    saveddummy = *nold;
    nold = &saveddummy;
    setnilvalue(gkey(G(L)->dummynode));
    setnilvalue(gval(G(L)->dummynode));
    G(L)->dummynode->next = NULL;
  }
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, nhsize);
  if (nasize < oldasize) {
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++)
      if (!ttisnil(&t->array[i])) setobjt2t(luaH_setnum(L, t, i + 1), &t->array[i]);
    luaM_reallocvector(L, t->array, oldasize, nasize, TObject);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node *old = nold + i;
    if (!ttisnil(gval(old))) setobjt2t(luaH_set(L, t, gkey(old)), gval(old));
  }
  if (!olddummy) luaM_freearray(L, nold, twoto(oldhsize), Node);
}

static void rehash(lua_State *L, Table *t) {
  int nums[MAXBITS + 1];
  for (int i = 0; i <= MAXBITS; i++) nums[i] = 0;
  int nkeys = 0;   // array candidates
  int ntotal = 0;  // all entries
  for (int i = 0; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      nums[keyslice(i + 1)]++;
      nkeys++;
      ntotal++;
    }
  }
  for (int i = sizenode(t) - 1; i >= 0; i--) {
    Node *n = gnode(t, i);
    if (!ttisnil(gval(n))) {
      countkey(gkey(n), nums, &nkeys);
      ntotal++;
    }
  }
  int nasize;
  int inarray = computesizes(nums, nkeys, &nasize);
  int nh = ntotal - inarray;
  resize(L, t, nasize, nh == 0 ? 0 : luaO_log2(static_cast<unsigned int>(nh)) + 1);
}

Table *luaH_new(lua_State *L, int narray, int lnhash) {
  // Limits first, so a failure leaves no half-made table for the collector.
  if (narray > MAXASIZE || lnhash > MAXBITS) luaG_runerror(L, "table overflow");
  Table *t = luaM_new(L, Table);
  luaC_link(L, valtogco(t), LUA_TTABLE);
  const TObject *mt = typemeta(L, LUA_TTABLE);
  if (ttistable(mt))
    t->metatable = hvalue(mt);
  else  // during start-up, before the type default metatables exist
    t->metatable = ttistable(defaultmeta(L)) ? hvalue(defaultmeta(L)) : NULL;
  t->flags = static_cast<lu_byte>(~0);
  t->array = NULL;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->node = G(L)->dummynode;
  t->firstfree = t->node;
  t->gclist = NULL;
  if (narray < 0) narray = 0;
  setarrayvector(L, t, narray);
  setnodevector(L, t, lnhash < 0 ? 0 : lnhash);
  return t;
}

void luaH_free(lua_State *L, Table *t) {
  if (t->node != G(L)->dummynode) luaM_freearray(L, t->node, sizenode(t), Node);
  luaM_freearray(L, t->array, t->sizearray, TObject);
  luaM_freelem(L, t);
}

// Inserts a key known to be absent; the value slot returned is nil.
static TObject *newkey(lua_State *L, Table *t, const TObject *key) {
  Node *mp = luaH_mainposition(t, key);
  if (!ttisnil(gval(mp))) {
    Node *othern = luaH_mainposition(t, gkey(mp));
    Node *n = t->firstfree;
    if (othern != mp) {
      // The occupant is out of its main position: move it to the free node.
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = NULL;
      setnilvalue(gval(mp));
    } else {
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  setobj2t(gkey(mp), key);
  lua_assert(ttisnil(gval(mp)));
  for (;;) {
    if (ttisnil(gkey(t->firstfree))) return gval(mp);
    if (t->firstfree == t->node) break;
    t->firstfree--;
  }
  // No free node is left: grow, counting the new key (false keeps it from being dropped).
  setbvalue(gval(mp), 0);
  rehash(L, t);
  TObject *val = const_cast<TObject *>(luaH_get(t, key));
  lua_assert(ttisboolean(val));
  setnilvalue(val);
  return val;
}

static const TObject *getany(Table *t, const TObject *key) {
  if (ttisnumber(key)) {  // the common case, a number that is not an integer
    lua_Number nk = nvalue(key);
    for (Node *n = hashnum(t, nk); n; n = n->next)
      if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
    return &luaO_nilobject;
  }
  // Booleans compare their truth; other values (tables, functions, userdata, threads,
  // light userdata) are the same when they are the same object.
  const int tt = ttype(key);
  if (tt == LUA_TBOOLEAN) {
    for (Node *n = luaH_mainposition(t, key); n; n = n->next)
      if (ttisboolean(gkey(n)) && bvalue(gkey(n)) == bvalue(key)) return gval(n);
    return &luaO_nilobject;
  }
  // Their main position hashes the pointer (light userdata and objects alike).
  for (Node *n = hashpointer(t, pvalue(key)); n; n = n->next)
    if (ttype(gkey(n)) == tt && gcvalue(gkey(n)) == gcvalue(key)) return gval(n);
  return &luaO_nilobject;
}

const TObject *luaH_getnum(Table *t, int key) {
  if (key >= 1 && key <= t->sizearray) return &t->array[key - 1];
  lua_Number nk = static_cast<lua_Number>(key);
  for (Node *n = hashnum(t, nk); n; n = n->next)
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
  return &luaO_nilobject;
}

const TObject *luaH_getstr(Table *t, TString *key) {
  for (Node *n = gnode(t, lmod(key->tsv.hash, sizenode(t))); n; n = n->next)
    if (ttisstring(gkey(n)) && tsvalue(gkey(n)) == key) return gval(n);
  return &luaO_nilobject;
}

static const TObject *getwstrkey(Table *t, TString *key) {
  for (Node *n = gnode(t, lmod(key->tsv.hash, sizenode(t))); n; n = n->next)
    if (ttiswstring(gkey(n)) && tsvalue(gkey(n)) == key) return gval(n);
  return &luaO_nilobject;
}

const TObject *luaH_get(Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TNIL:
      return &luaO_nilobject;
    case LUA_TSTRING:
      return luaH_getstr(t, tsvalue(key));
    case LUA_TWSTRING:
      return getwstrkey(t, tsvalue(key));
    case LUA_TNUMBER: {
      int k;
      lua_number2int(k, nvalue(key));
      if (static_cast<lua_Number>(k) == nvalue(key)) return luaH_getnum(t, k);
      return getany(t, key);
    }
    default:
      return getany(t, key);
  }
}

TObject *luaH_set(lua_State *L, Table *t, const TObject *key) {
  const TObject *p = luaH_get(t, key);
  t->flags = 0;
  if (p != &luaO_nilobject) return const_cast<TObject *>(p);
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  if (ttisnumber(key) && nvalue(key) != nvalue(key)) luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

TObject *luaH_setnum(lua_State *L, Table *t, int key) {
  const TObject *p = luaH_getnum(t, key);
  if (p != &luaO_nilobject) return const_cast<TObject *>(p);
  TObject k;
  setnvalue(&k, static_cast<lua_Number>(key));
  return newkey(L, t, &k);
}
