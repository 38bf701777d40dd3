// Tables: an array part for keys 1..n and a chained scatter hash part.
#ifndef ltable_h
#define ltable_h

#include "lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key)
#define gval(n) (&(n)->i_val)

const TObject *luaH_getnum(Table *t, int key);
TObject *luaH_setnum(lua_State *L, Table *t, int key);
const TObject *luaH_getstr(Table *t, TString *key);
const TObject *luaH_get(Table *t, const TObject *key);
TObject *luaH_set(lua_State *L, Table *t, const TObject *key);
// The node that holds key, or NULL (array entries and absent keys).
Node *luaH_getkey(Table *t, const TObject *key);
Table *luaH_new(lua_State *L, int narray, int lnhash);
void luaH_free(lua_State *L, Table *t);
// Replaces the key at `key' (the stack slot) by the next key and stores the value above it;
// 0 at the end.
int luaH_next(lua_State *L, Table *t, StkId key);

// Exported for the debugging aid and the tests.
Node *luaH_mainposition(const Table *t, const TObject *key);

#endif
