// The count hook as a host uses it to stop a runaway script: it fires in script loops, in
// the coroutines a script makes and inside long library work, and an error raised from it
// ends the script; results too large to build are refused outright.
#include <gtest/gtest.h>

#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

int gHookCalls = 0;
int gStopAfter = 0;

// Stands in for a host's deadline: the script is stopped after a fixed number of hook calls.
void StopHook(lua_State *L, lua_Debug *) {
  if (++gHookCalls >= gStopAfter) luaL_error(L, "stopped by the hook");
}

class CountHook : public runtest::LibTest {
 protected:
  void Arm(int calls, int count = 1000) {
    gHookCalls = 0;
    gStopAfter = calls;
    lua_sethook(L, StopHook, LUA_MASKCOUNT, count);
  }
};

TEST_F(CountHook, StopsEndlessScriptLoopsAndCoroutines) {
  const char *scripts[] = {
      "while true do end",
      "local i = 0 repeat i = i + 1 until false",
      "local function f() return f() end f()",
      "coroutine.wrap(function() while true do end end)()",
      ("local co = coroutine.create(function() while true do end end) "
       "local ok, e = coroutine.resume(co) error(e, 0)"),
  };
  for (const char *s : scripts) {
    Arm(20);
    EXPECT_NE(runtest::Run(L, s, "=test").find("stopped by the hook"), std::string::npos) << s;
    EXPECT_EQ(gHookCalls, 20) << s;
  }
  // Once the hook is gone, the state runs scripts as before.
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(runtest::Run(L, "local s = 0 for i = 1, 10000 do s = s + i end", "=test"), "");
}

// Each of these is one library call that runs far longer than any script loop of its size.
TEST_F(CountHook, ReachesLongLibraryWork) {
  const char *scripts[] = {
      "string.find(string.rep('a', 1000000), '.-.-b')",
      "string.gsub(string.rep('a', 1000000), '.-.-b', '')",
      "for w in string.gfind(string.rep('a', 1000000), '.-.-b') do end",
      "string.find(string.rep('a', 1000000), string.rep('a', 500000) .. 'b', 1, true)",
      "string.rep('ab', 30000000)",
      "local t = {} for i = 1, 50000 do t[i] = string.rep('x', 1000) end table.concat(t)",
      "local t = {} for i = 1, 200000 do t[i] = -i end table.sort(t)",
  };
  for (const char *s : scripts) {
    // The script's own loops stay well below the limit of hook calls.
    Arm(300, 10000);
    EXPECT_NE(runtest::Run(L, s, "=test").find("stopped by the hook"), std::string::npos) << s;
  }
}

// A native function cannot be suspended halfway, so a yield from the hook there is an error.
TEST_F(CountHook, AYieldInsideLibraryWorkIsRefused) {
  lua_State *co = lua_newthread(L);
  lua_sethook(co, [](lua_State *T, lua_Debug *) { lua_yield(T, 0); }, LUA_MASKCOUNT, 1000);
  ASSERT_EQ(luaL_loadbuffer(co, "return string.find(string.rep('a', 100000), '.-b')", 50, "=test"), 0);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_NE(std::string(lua_tostring(co, -1)).find("attempt to yield across"), std::string::npos)
      << lua_tostring(co, -1);
}

TEST_F(CountHook, ResultsPastTheLongestStringAreRefused) {
  struct {
    const char *script;
    const char *message;
  } cases[] = {
      {"string.rep('x', 2147483648)", "test:1: string size overflow"},
      {"string.rep('abc', 1073741824)", "test:1: string size overflow"},
      {"local s = 'x' for i = 1, 40 do s = s .. s end", "test:1: string size overflow"},
      {"local y = string.rep('y', 2048) string.gsub(string.rep('x', 65536), 'x', function() return y end)",
       "test:1: string size overflow"},
      {"local t = {} for i = 1, 100 do t[i] = string.rep('x', 1048576) end table.concat(t)",
       "test:1: string size overflow"},
      {"local s = towstring(string.rep('x', 1048576)) for i = 1, 6 do s = s .. s end",
       "test:1: string size overflow"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(runtest::Run(L, c.script, "=test"), c.message) << c.script;
    lua_settop(L, 0);
  }
  // Up to the limit, results are built as before.
  EXPECT_EQ(runtest::Run(L, "assert(string.len(string.rep('ab', 2097152)) == 4194304) "
                            "assert(string.rep('x', 0) == '' and string.rep('', 2147483648) == '')",
                         "=test"),
            "");
}

int gCounted = 0;
std::string gLines;

void CountingHook(lua_State *, lua_Debug *) { gCounted++; }

void LineHook(lua_State *L, lua_Debug *ar) {
  lua_getinfo(L, "l", ar);
  gLines += std::to_string(ar->currentline) + " ";
}

// Native functions that switch hooks on and off in the middle of a running script.
int HookOn(lua_State *L) {
  lua_sethook(L, CountingHook, LUA_MASKCOUNT, 1);
  return 0;
}
int HookOff(lua_State *L) {
  lua_sethook(L, nullptr, 0, 0);
  return 0;
}
int LinesOn(lua_State *L) {
  lua_sethook(L, LineHook, LUA_MASKLINE, 0);
  return 0;
}

// A hook set while a function runs takes effect at its next instruction, and one removed
// there stops at once, whether the change comes from a call or a metamethod.
TEST_F(CountHook, HooksSetDuringARunApplyFromTheNextInstruction) {
  lua_register(L, "hookon", HookOn);
  lua_register(L, "hookoff", HookOff);
  lua_register(L, "lineson", LinesOn);
  gCounted = 0;
  EXPECT_EQ(runtest::Run(L, "local a = 1 hookon() a = a + 1 a = a + 1 hookoff() a = a + 1", "=t"), "");
  int during = gCounted;
  EXPECT_GT(during, 3);
  EXPECT_LT(during, 12);
  EXPECT_EQ(runtest::Run(L, "local s = 0 for i = 1, 1000 do s = s + i end", "=t"), "");
  EXPECT_EQ(gCounted, during);  // off stays off

  gCounted = 0;
  EXPECT_EQ(runtest::Run(L,
                         "local t = setmetatable({}, {__index = function() hookon() return 1 end})\n"
                         "local x = t.k\n"
                         "for i = 1, 100 do x = x + i end\n"
                         "hookoff()",
                         "=t"),
            "");
  EXPECT_GE(gCounted, 200);  // both instructions of each of the loop's rounds

  gLines.clear();
  EXPECT_EQ(runtest::Run(L, "lineson()\nlocal a = 1\nlocal b = 2\n\nlocal c = 3\nhookoff()", "=t"), "");
  EXPECT_EQ(gLines, "3 5 6 ");  // from the first new line after the one that set it
}

}  // namespace
