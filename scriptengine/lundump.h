// Loading and saving compiled chunks.
#ifndef lundump_h
#define lundump_h

#include "lobject.h"
#include "lzio.h"

// Loads one compiled chunk; errors are raised as script errors.
Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff);

// Byte order of this host: 1 little-endian, 0 big-endian.
int luaU_endianness(void);

// Writes a function as a chunk in this host's byte order.
int luaU_dump(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data);

// Writes a function as a chunk in the given byte order (1 little, 0 big).
int luaU_dumpendian(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data,
                    int endianness);

// The code verifier: 1 when every operand of every instruction is in range.
int luaU_checkcode(const Proto *pt);

// Chunk header constants.
#define VERSION 0x50
#define VERSION0 0x50
#define TEST_NUMBER static_cast<lua_Number>(3.14159265358979323846E7)

#endif
