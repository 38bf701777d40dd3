// The lexer and parser over arbitrary text (8-bit or UTF-16); what compiles must pass the
// code verifier and survive a round trip through a chunk in both byte orders.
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
  // Text that starts with the escape byte is a chunk: that is the other fuzzer's job.
  if (size > 0 && data[0] == 0x1B) return 0;
  lua_State *L = lua_open();
  if (!L) return 0;
  if (Load(L, reinterpret_cast<const char *>(data), size) == 0) {
    const Proto *f = clvalue(L->top - 1)->l.p;
    if (!luaU_checkcode(f)) __builtin_trap();
    std::string listing = luaU_listing(f, false);
    for (int endianness = 0; endianness <= 1; endianness++) {
      std::string out;
      luaU_dumpendian(L, f, Append, &out, endianness);
      if (Load(L, out.data(), out.size()) != 0) __builtin_trap();
      if (luaU_listing(clvalue(L->top - 1)->l.p, false) != listing) __builtin_trap();
      lua_settop(L, 1);
    }
  }
  lua_close(L);
  return 0;
}
