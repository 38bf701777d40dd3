// Helpers for the tests that run script text in a state of their own.
#ifndef tests_scriptengine_run_support_h
#define tests_scriptengine_run_support_h

#include <string>

#include <gtest/gtest.h>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace runtest {

// Runs text as a chunk of the given name; returns "" or the error message.
inline std::string Run(lua_State *L, const std::string &text, const char *chunkName) {
  int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status == 0) return "";
  const char *msg = lua_tostring(L, -1);
  std::string out = msg ? msg : "(no message)";
  lua_pop(L, 1);
  return out;
}

// A global as a string, or "(nil)".
inline std::string GlobalString(lua_State *L, const char *name) {
  lua_getglobal(L, name);
  const char *s = lua_tostring(L, -1);
  std::string out = s ? s : "(nil)";
  lua_pop(L, 1);
  return out;
}

// A fresh state with the base, string and table libraries open and an empty stack.
class LibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    lua_settop(L, 0);
  }
  void TearDown() override { lua_close(L); }

  lua_State *L = nullptr;
};

}  // namespace runtest

#endif
