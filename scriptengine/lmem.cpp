// The one allocation routine of the engine, with the collector's byte count.
#include "lmem.h"

#include <cstdlib>

#include "ldebug.h"
#include "ldo.h"
#include "lobject.h"
#include "lstate.h"

#define MINSIZEARRAY 4

void *luaM_growaux(lua_State *L, void *block, int *size, int size_elems, int limit,
                   const char *errormsg) {
  int newsize;
  if (*size >= limit / 2) {
    if (*size >= limit - MINSIZEARRAY) luaG_runerror(L, "%s", errormsg);
    newsize = limit;  // still room for a few more
  } else {
    newsize = (*size) * 2;
    if (newsize < MINSIZEARRAY) newsize = MINSIZEARRAY;
  }
  void *newblock = luaM_realloc(L, block, cast(lu_mem, *size) * cast(lu_mem, size_elems),
                                cast(lu_mem, newsize) * cast(lu_mem, size_elems));
  *size = newsize;
  return newblock;
}

void *luaM_realloc(lua_State *L, void *block, lu_mem oldsize, lu_mem size) {
  lua_assert((oldsize == 0) == (block == NULL));
  if (size == 0) {
    if (block != NULL) {
      free(block);
      block = NULL;
    } else {
      return NULL;
    }
  } else if (size >= MAX_SIZET) {
    luaG_runerror(L, "memory allocation error: block too big");
  } else {
    // A new block (most are) skips realloc's look at the old one.
    void *nb = block == NULL ? malloc(size) : realloc(block, size);
    if (nb == NULL) {
      if (L) luaD_throw(L, LUA_ERRMEM);
      return NULL;
    }
    block = nb;
  }
  if (L) {
    lua_assert(G(L) != NULL && G(L)->nblocks > 0);
    G(L)->nblocks -= oldsize;
    G(L)->nblocks += size;
  }
  return block;
}
