// The one allocation routine of the engine, with the collector's byte count.
#include "lmem.h"

#include <cstdlib>
#include <cstring>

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

// Small blocks come from per-state free lists filled from slabs, which saves the general
// allocator's work on the many short-lived objects. Every block carries one header word:
// its size class (16 bytes each, up to kSmallMax with the header) or 0 for a block malloc
// made alone. The collector's count stays that of the sizes asked for. The sanitizers see
// every block on its own, so that they still catch faults within objects.
#if defined(__SANITIZE_ADDRESS__)
#define SMALLPOOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMALLPOOL 0
#endif
#endif
#ifndef SMALLPOOL
#define SMALLPOOL 1
#endif

#if SMALLPOOL
namespace {
const size_t kHeader = sizeof(L_Umaxalign);
const size_t kClassSize = 16;
const size_t kClasses = 16;
const size_t kSmallMax = kClassSize * kClasses;
const size_t kSlab = 16 * 1024;

static_assert(sizeof(static_cast<global_State *>(nullptr)->smallfree) / sizeof(void *) == kClasses,
              "one free list per class");

size_t &header(void *block) { return *static_cast<size_t *>(block); }
void *&link(void *block) { return *static_cast<void **>(block); }

bool refill(global_State *g, size_t c) {
  char *slab = static_cast<char *>(malloc(kSlab));
  if (slab == NULL) return false;
  link(slab) = g->smallslabs;
  g->smallslabs = slab;
  size_t bs = c * kClassSize;
  for (char *b = slab + kClassSize; b + bs <= slab + kSlab; b += bs) {
    link(b) = g->smallfree[c - 1];
    g->smallfree[c - 1] = b;
  }
  return true;
}

// A new block for size bytes, or NULL when the memory runs out.
void *allocblock(global_State *g, size_t size) {
  size_t total = size + kHeader;
  if (g != NULL && total <= kSmallMax) {
    size_t c = (total + kClassSize - 1) / kClassSize;
    if (g->smallfree[c - 1] == NULL && !refill(g, c)) return NULL;
    void *b = g->smallfree[c - 1];
    g->smallfree[c - 1] = link(b);
    header(b) = c;
    return static_cast<char *>(b) + kHeader;
  }
  if (total < size) return NULL;
  void *b = malloc(total);
  if (b == NULL) return NULL;
  header(b) = 0;
  return static_cast<char *>(b) + kHeader;
}

void freeblock(global_State *g, void *p) {
  void *b = static_cast<char *>(p) - kHeader;
  size_t c = header(b);
  if (c == 0) {
    free(b);
  } else if (g != NULL) {  // without a state the block waits for its slab to go
    link(b) = g->smallfree[c - 1];
    g->smallfree[c - 1] = b;
  }
}

void *resizeblock(global_State *g, void *p, size_t size) {
  void *b = static_cast<char *>(p) - kHeader;
  size_t c = header(b);
  size_t total = size + kHeader;
  if (c == 0 && total > kSmallMax && total > size) {
    void *nb = realloc(b, total);
    return nb == NULL ? NULL : static_cast<char *>(nb) + kHeader;
  }
  if (c != 0 && total <= c * kClassSize) return p;  // still fits its class
  void *np = allocblock(g, size);
  if (np == NULL) return NULL;
  // A small block holds at most its class; a large one holds more than any small one.
  size_t room = c != 0 ? c * kClassSize - kHeader : size;
  memcpy(np, p, room < size ? room : size);
  freeblock(g, p);
  return np;
}
}  // namespace

void luaM_freepool(global_State *g) {
  while (g->smallslabs != NULL) {
    void *slab = g->smallslabs;
    g->smallslabs = link(slab);
    free(slab);
  }
  for (void *&f : g->smallfree) f = NULL;
}
#else
void luaM_freepool(global_State *) {}
#endif

#if SMALLPOOL
// Everything but taking and giving back a small block of a state: growing, large blocks,
// refilling the pool, running out of memory.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
static void *reallocgeneral(lua_State *L, void *block, lu_mem oldsize, lu_mem size) {
  lua_assert((oldsize == 0) == (block == NULL));
  global_State *g = L ? G(L) : NULL;
  if (size == 0) {
    if (block == NULL) return NULL;
    freeblock(g, block);
    block = NULL;
  } else if (size >= MAX_SIZET) {
    luaG_runerror(L, "memory allocation error: block too big");
  } else {
    void *nb = block == NULL ? allocblock(g, size) : resizeblock(g, block, size);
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

void *luaM_realloc(lua_State *L, void *block, lu_mem oldsize, lu_mem size) {
  if (L != NULL) {
    global_State *g = G(L);
    if (block == NULL && size != 0 && size <= kSmallMax - kHeader) {
      size_t c = (size + kHeader + kClassSize - 1) / kClassSize;
      void *b = g->smallfree[c - 1];
      if (b != NULL) {
        g->smallfree[c - 1] = link(b);
        header(b) = c;
        g->nblocks += size;
        return static_cast<char *>(b) + kHeader;
      }
    } else if (size == 0 && block != NULL) {
      void *b = static_cast<char *>(block) - kHeader;
      size_t c = header(b);
      if (c != 0) {
        link(b) = g->smallfree[c - 1];
        g->smallfree[c - 1] = b;
        g->nblocks -= oldsize;
        return NULL;
      }
    }
  }
  return reallocgeneral(L, block, oldsize, size);
}
#else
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
#endif
