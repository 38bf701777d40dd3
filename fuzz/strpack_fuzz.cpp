// Byte records and escapes of the string library over arbitrary input: the first byte gives
// the length of a format, the rest is the record. unpack must stay inside the record, and
// the escape and quoting functions must take any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

lua_State *State() {
  static lua_State *L = [] {
    lua_State *s = lua_open();
    luaopen_base(s);
    luaopen_string(s);
    lua_settop(s, 0);
    return s;
  }();
  return L;
}

// Calls string.<name> with the pushed arguments, protected; the stack is emptied after.
void Call(lua_State *L, const char *name, const std::string &a, const std::string &b, bool third) {
  lua_settop(L, 0);
  lua_getglobal(L, "string");
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  lua_remove(L, 1);
  lua_pushlstring(L, a.data(), a.size());
  lua_pushlstring(L, b.data(), b.size());
  if (third) lua_pushnumber(L, 1);
  lua_pcall(L, third ? 3 : 2, LUA_MULTRET, 0);
  lua_settop(L, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  size_t flen = data[0] < size - 1 ? data[0] : size - 1;
  std::string format(reinterpret_cast<const char *>(data + 1), flen);
  std::string record(reinterpret_cast<const char *>(data + 1 + flen), size - 1 - flen);
  lua_State *L = State();
  Call(L, "unpack", record, format, true);
  Call(L, "lualex", record, "1", false);
  Call(L, "format", "%Q%q%s", record, true);
  // pack with the record's bytes as string arguments.
  Call(L, "pack", format, record, false);
  return 0;
}
