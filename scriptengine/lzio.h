// Buffered input stream for the loader and the lexer, and the growable byte buffer.
#ifndef lzio_h
#define lzio_h

#include <cstddef>

#include "lua.h"

#define EOZ (-1)  // end of stream

typedef struct Zio ZIO;

#define char2int(c) static_cast<int>(static_cast<unsigned char>(c))

#define zgetc(z) (((z)->n--) > 0 ? char2int(*(z)->p++) : luaZ_fill(z))

#define zname(z) ((z)->name)

struct Zio {
  size_t n;               // bytes still unread in the current block
  const char *p;          // next byte of the current block
  lua_Chunkreader reader;
  void *data;             // passed to the reader
  const char *name;
  int wide;               // 1 for a UTF-16 little-endian source
};

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name);
size_t luaZ_read(ZIO *z, void *b, size_t n);  // returns the number of bytes missing
int luaZ_lookahead(ZIO *z);
// The next two bytes as one little-endian 16-bit value, not consumed; -1 when there are none.
int luaZ_lookahead_2(ZIO *z);
int luaZ_fill(ZIO *z);

struct Mbuffer {
  char *buffer;
  size_t buffsize;
};

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n);

#define luaZ_initbuffer(L, buff) ((buff)->buffer = NULL, (buff)->buffsize = 0)
#define luaZ_sizebuffer(buff) ((buff)->buffsize)
#define luaZ_buffer(buff) ((buff)->buffer)
#define luaZ_resizebuffer(L, buff, size) \
  (luaM_reallocvector(L, (buff)->buffer, (buff)->buffsize, size, char), (buff)->buffsize = size)
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)

#endif
