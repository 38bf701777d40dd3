// The string table. Narrow and wide strings are interned side by side in the same buckets;
// the tag keeps them apart.
#include "lstring.h"

#include <cstring>

#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "ltm.h"

// Interns strings, so equal strings of one kind share a single TString. luaS_newlstr and
// luaS_newlwstr hash the input, search its bucket and allocate only on a miss, placing the
// characters right after the header. linkstring then adds the object and lets luaS_resize double
// the table when it gets crowded. Userdata bypass the table: newudata chains them on rootudata.
void luaS_freeall(lua_State *L) {
  lua_assert(G(L)->strt.nuse == 0);
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size, TString *);
}

void luaS_resize(lua_State *L, int newsize) {
  // Allocated before the table is touched, so a failure here leaves the old one intact.
  GCObject **newhash = luaM_newvector(L, newsize, GCObject *);
  stringtable *tb = &G(L)->strt;
  for (int i = 0; i < newsize; i++) newhash[i] = NULL;
  // Entries of both kinds are rehashed from their stored hash.
  for (int i = 0; i < tb->size; i++) {
    GCObject *p = tb->hash[i];
    while (p) {
      GCObject *next = p->gch.next;
      lu_int32 h = gcotots(p)->tsv.hash;
      // With 8 buckets growing to 16, hash 13 moves from bucket 5 to bucket 13.
      int h1 = lmod(h, newsize);
      p->gch.next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, TString *);
  tb->size = newsize;
  tb->hash = newhash;
}

static void linkstring(lua_State *L, TString *ts, lu_int32 h) {
  stringtable *tb = &G(L)->strt;
  h = lmod(h, tb->size);
  ts->tsv.next = tb->hash[h];
  tb->hash[h] = valtogco(ts);
  tb->nuse++;
  // With 32 buckets, the 33rd string triggers growth to 64. The MAX_INT test keeps the doubled
  // size from overflowing.
  if (tb->nuse > static_cast<lu_int32>(tb->size) && tb->size <= MAX_INT / 2)
    luaS_resize(L, tb->size * 2);
}

static TString *newlstr(lua_State *L, const char *str, size_t l, lu_int32 h) {
  TString *ts = static_cast<TString *>(luaM_malloc(L, sizestring(l)));
  ts->tsv.len = l;
  ts->tsv.hash = h;
  ts->tsv.marked = 0;
  ts->tsv.tt = LUA_TSTRING;
  ts->tsv.reserved = 0;
  memcpy(ts + 1, str, l * sizeof(char));
  // The terminator lies outside len, so strings may contain zero bytes and still end like C
  // strings.
  reinterpret_cast<char *>(ts + 1)[l] = '\0';
  linkstring(L, ts, h);
  return ts;
}

TString *luaS_newlstr(lua_State *L, const char *str, size_t l) {
  lu_int32 h = static_cast<lu_int32>(l);
  size_t step = (l >> 5) + 1;  // long strings are hashed on a sample
  // Up to 31 bytes the step is 1 and every byte counts. For 100 bytes it is 4, visiting indexes
  // 99, 95 and so on down to 3.
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + static_cast<unsigned char>(str[l1 - 1]));
  for (GCObject *o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != NULL; o = o->gch.next) {
    TString *ts = gcotots(o);
    if (ts->tsv.tt == LUA_TSTRING && ts->tsv.len == l && memcmp(str, getstr(ts), l) == 0)
      return ts;
  }
  return newlstr(L, str, l, h);
}

size_t luaS_wstrlen(const lua_WChar *s) {
  size_t l = 0;
  while (s[l] != 0) l++;
  return l;
}

TString *luaS_newlwstr(lua_State *L, const lua_WChar *str, size_t l) {
  lu_int32 h = static_cast<lu_int32>(l);
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + static_cast<lu_int32>(str[l1 - 1]));
  for (GCObject *o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != NULL; o = o->gch.next) {
    TString *ts = gcotots(o);
    // Length is in units, not bytes. Testing l == 0 first keeps memcmp away from str for an empty
    // string.
    if (ts->tsv.tt == LUA_TWSTRING && ts->tsv.len == l &&
        (l == 0 || memcmp(str, getwstr(ts), l * sizeof(lua_WChar)) == 0))
      return ts;
  }
  TString *ts = static_cast<TString *>(luaM_malloc(L, sizewstring(l)));
  ts->tsv.len = l;
  ts->tsv.hash = h;
  ts->tsv.marked = 0;
  ts->tsv.tt = LUA_TWSTRING;
  ts->tsv.reserved = 0;
  lua_WChar *units = reinterpret_cast<lua_WChar *>(ts + 1);
  if (l > 0) memcpy(units, str, l * sizeof(lua_WChar));
  units[l] = 0;
  linkstring(L, ts, h);
  return ts;
}

static Udata *newudata(lua_State *L, size_t blocksize, size_t recordedlen) {
  if (blocksize > MAX_SIZET - sizeof(union Udata)) luaM_realloc(L, NULL, 0, MAX_SIZET);
  Udata *u = static_cast<Udata *>(luaM_malloc(L, sizeudata(blocksize)));
  u->uv.marked = 0;  // not finalized yet
  u->uv.tt = LUA_TUSERDATA;
  u->uv.len = recordedlen;
  const TObject *mt = typemeta(L, LUA_TUSERDATA);
  // Falls back to the shared default when the userdata type has no table of its own.
  u->uv.metatable = ttistable(mt) ? hvalue(mt) : hvalue(defaultmeta(L));
  // Userdata live on their own list so the collector can find finalizers quickly.
  u->uv.next = G(L)->rootudata;
  G(L)->rootudata = valtogco(u);
  return u;
}

Udata *luaS_newudata(lua_State *L, size_t s) {
  // The extra 1 leaves room for rounding up to even below: 5 becomes 6, 6 stays 6.
  if (s > MAX_SIZET - sizeof(union Udata) - 1) luaM_realloc(L, NULL, 0, MAX_SIZET);
  s = (s + 1) & ~static_cast<size_t>(1);
  return newudata(L, s, s);
}

Udata *luaS_newudatabox(lua_State *L, void *p) {
  // The block holds just the pointer, and len receives UDATA_BOXLEN instead of the block size.
  Udata *u = newudata(L, sizeof(void *), UDATA_BOXLEN);
  *static_cast<void **>(udatablock(u)) = p;
  return u;
}
