// Binding conversions of the framework string.
#include <gtest/gtest.h>

#include "core/base/str.h"
#include "lauxlib.h"
#include "lpcdstr.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Takes str by value in one method and by const reference in the other, so both parameter forms go
// through the binding.
class TGreeter {
 public:
  str Greet(str name) { return str("hello ") + name; }
  int Length(const str &s) { return static_cast<int>(s.length()); }
};

str gLast;
void Remember(str s) { gLast = s; }

TEST(LuaStrBinding, StringArgumentsAndResults) {
  lua_State *L = lua_open();
  luaopen_base(L);
  lua_settop(L, 0);
  TGreeter g;
  lua_pushstring(L, "greet");
  lua_pushdirectclosure(L, &g, &TGreeter::Greet, 0u);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "len");
  lua_pushdirectclosure(L, &g, &TGreeter::Length, 0u);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "remember");
  lua_pushdirectclosure(L, &Remember, 0u);
  lua_settable(L, LUA_GLOBALSINDEX);
  const char *script =
      "a = greet('you'); b = greet(12); c = len({}); d = len(nil); e = len('four')\n"
      "remember(1.5)";
  ASSERT_EQ(luaL_loadbuffer(L, script, strlen(script), "=t"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  // The text is copied into a std::string before the pop, because the pointer from lua_tostring is
  // only good while the value is on the stack. A global without a text form reads as (nil).
  auto global = [L](const char *name) {
    lua_getglobal(L, name);
    std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
    lua_pop(L, 1);
    return s;
  };
  EXPECT_EQ(global("a"), "hello you");
  // A Lua number arrives as its text, so 12 is joined on as "12"; 1.5 reaches the free function
  // the same way.
  EXPECT_EQ(global("b"), "hello 12");
  EXPECT_EQ(global("c"), "0");  // neither string nor number: the empty string
  EXPECT_EQ(global("d"), "0");
  EXPECT_EQ(global("e"), "4");
  EXPECT_STREQ(gLast.c_str(), "1.5");
  // Empties the global so that no text from this script outlives the test.
  gLast = str();
  lua_close(L);
}

}  // namespace
