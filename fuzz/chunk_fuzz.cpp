// The chunk loader and code verifier over arbitrary bytes; what loads is listed, dumped in
// both byte orders and loaded again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lobject.h"
#include "lprint.h"
#include "lstate.h"
#include "lua.h"
#include "lundump.h"
#include "luafuzz.h"

using luafuzz::Append;
using luafuzz::Load;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lua_State *L = lua_open();
  if (!L) return 0;
  // Chunks start with the escape byte; put it there so every input reaches the loader.
  std::string chunk(1, '\033');
  chunk.append(reinterpret_cast<const char *>(data), size);
  if (Load(L, chunk.data(), chunk.size()) == 0) {
    const Proto *f = clvalue(L->top - 1)->l.p;
    if (!luaU_checkcode(f)) __builtin_trap();
    (void)luaU_listing(f, false);
    for (int endianness = 0; endianness <= 1; endianness++) {
      std::string out;
      luaU_dumpendian(L, f, Append, &out, endianness);
      if (Load(L, out.data(), out.size()) != 0) __builtin_trap();
      lua_settop(L, 1);
    }
  }
  lua_close(L);
  return 0;
}
