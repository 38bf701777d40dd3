// Memory management: every allocation of the engine goes through luaM_realloc, which
// keeps the collector's byte count.
#ifndef lmem_h
#define lmem_h

#include <cstddef>

#include "llimits.h"
#include "lua.h"

#define MEMERRMSG "not enough memory"

// Resizes a block; size 0 frees it. Raises the memory error when the memory runs out.
void *luaM_realloc(lua_State *L, void *oldblock, lu_mem oldsize, lu_mem size);
// Releases the small-block pool of a closed state.
void luaM_freepool(struct global_State *g);
// Grows a vector (at least doubling) up to limit; errormsg is raised past the limit.
void *luaM_growaux(lua_State *L, void *block, int *size, int size_elem, int limit,
                   const char *errormsg);

#define luaM_free(L, b, s) luaM_realloc(L, (b), (s), 0)
#define luaM_freelem(L, b) luaM_realloc(L, (b), sizeof(*(b)), 0)
#define luaM_freearray(L, b, n, t) luaM_realloc(L, (b), cast(lu_mem, n) * cast(lu_mem, sizeof(t)), 0)

#define luaM_malloc(L, t) luaM_realloc(L, NULL, 0, (t))
#define luaM_new(L, t) static_cast<t *>(luaM_malloc(L, sizeof(t)))
#define luaM_newvector(L, n, t) static_cast<t *>(luaM_malloc(L, cast(lu_mem, n) * cast(lu_mem, sizeof(t))))

#define luaM_growvector(L, v, nelems, size, t, limit, e) \
  if (((nelems) + 1) > (size)) ((v) = static_cast<t *>(luaM_growaux(L, v, &(size), sizeof(t), limit, e)))

#define luaM_reallocvector(L, v, oldn, n, t)                                          \
  ((v) = static_cast<t *>(luaM_realloc(L, v, cast(lu_mem, oldn) * cast(lu_mem, sizeof(t)), \
                                       cast(lu_mem, n) * cast(lu_mem, sizeof(t)))))

#endif
