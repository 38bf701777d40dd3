// Buffered input stream over a chunk reader.
#include "lzio.h"

#include <cstring>

#include "llimits.h"
#include "lmem.h"
#include "lstate.h"

int luaZ_fill(ZIO *z) {
  size_t size;
  const char *buff = z->reader(nullptr, z->data, &size);
  if (buff == nullptr || size == 0) return EOZ;
  z->n = size - 1;
  z->p = buff;
  return char2int(*(z->p++));
}

int luaZ_lookahead(ZIO *z) {
  if (z->n == 0) {
    if (luaZ_fill(z) == EOZ) return EOZ;
    z->n++;  // put the byte back
    z->p--;
  }
  return char2int(*z->p);
}

int luaZ_lookahead_2(ZIO *z) {
  if (z->n == 0) {
    if (luaZ_fill(z) == EOZ) return -1;
    z->n++;
    z->p--;
  }
  // A block of a single byte cannot be joined with the next one without consuming it;
  // only a one-byte source meets this, and that is read as 8-bit text.
  if (z->n < 2) return -1;
  return char2int(z->p[0]) | (char2int(z->p[1]) << 8);
}

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name) {
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = 0;
}

size_t luaZ_read(ZIO *z, void *b, size_t n) {
  char *dst = static_cast<char *>(b);
  while (n) {
    if (z->n == 0) {
      if (luaZ_fill(z) == EOZ) return n;
      ++z->n;
      --z->p;
    }
    size_t m = (n <= z->n) ? n : z->n;
    std::memcpy(dst, z->p, m);
    z->n -= m;
    z->p += m;
    dst += m;
    n -= m;
  }
  return 0;
}

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n) {
  if (n > buff->buffsize) {
    if (n < LUA_MINBUFFER) n = LUA_MINBUFFER;
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}
