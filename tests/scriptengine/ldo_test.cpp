// The call machinery's limits on native nesting: every recursion that goes through native
// calls ends in a script error, by count or by the native stack actually left, on the main
// thread and on a thread with a small stack alike.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

struct TRecursion {
  const char *name;
  const char *script;
  const char *message;  // a part of the error message
};

// Each recursion nests a native call per level: metamethods, library callbacks, pcall and
// resumes of coroutines made by coroutines.
const TRecursion kRecursions[] = {
    {"__index", "local t = setmetatable({}, {}) getmetatable(t).__index = function(t, k) return t[k] end "
                "return t.x",
     "C stack overflow"},
    {"gsub", "local function f(s) return (string.gsub(s, '.', f)) end return f('x')", "C stack overflow"},
    {"tostring", "local t = setmetatable({}, {__tostring = function(v) return tostring(v) end}) "
                 "return tostring(t)",
     "C stack overflow"},
    {"sort", "local function cmp(a, b) table.sort({3, 2, 1}, cmp) return a < b end table.sort({3, 2, 1}, cmp)",
     "C stack overflow"},
    {"pcall", "local function f() local ok, e = pcall(f) if not ok then error(e, 0) end end f()",
     "C stack overflow"},
    {"__concat", "local mt = {} mt.__concat = function(a, b) return a .. b end "
                 "local t = setmetatable({}, mt) return t .. 'x'",
     "C stack overflow"},
    {"__eq", "local mt = {} mt.__eq = function(a, b) return a == b end "
             "local a, b = setmetatable({}, mt), setmetatable({}, mt) return a == b",
     "C stack overflow"},
    {"coroutine.resume", "local function f() local ok, e = coroutine.resume(coroutine.create(f)) "
                         "if not ok then error(e, 0) end end f()",
     "C stack overflow"},
    {"coroutine.wrap", "local function f() coroutine.wrap(f)() end f()", "C stack overflow"},
    {"erroring handler", "local ok, e = xpcall(function() error('x') end, function(m) error(m) end) error(e, 0)",
     "error in error handling"},
};

// Runs every recursion in a fresh state; returns one line per case that did not end in its
// error, so an empty result means all held.
std::string RunRecursions() {
  std::string failures;
  for (const TRecursion &r : kRecursions) {
    lua_State *L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    lua_settop(L, 0);
    std::string error = runtest::Run(L, r.script, "=test");
    if (error.find(r.message) == std::string::npos)
      failures += std::string(r.name) + ": \"" + error + "\"\n";
    // The state stays usable.
    std::string after = runtest::Run(L, "local s = string.rep('x', 3) .. 'y'", "=after");
    if (!after.empty()) failures += std::string(r.name) + " after: " + after + "\n";
    lua_close(L);
  }
  return failures;
}

void *RunRecursionsOnThread(void *out) {
  *static_cast<std::string *>(out) = RunRecursions();
  return nullptr;
}

TEST(NativeNesting, EveryRecursionThroughNativeCallsEndsInAScriptError) {
  EXPECT_EQ(RunRecursions(), "");
}

// Far fewer than 200 levels fit into such a stack: only the guard by the room left holds.
// Sanitizer frames are many times larger, so that build gets a larger (still too small) one.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LDO_TEST_LARGE_FRAMES 1
#endif
#endif
#ifdef LDO_TEST_LARGE_FRAMES
const size_t kSmallStack = 2 * 1024 * 1024;
#else
const size_t kSmallStack = 64 * 1024;
#endif

TEST(NativeNesting, ASmallThreadStackIsGuardedByTheRoomLeft) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
  std::string failures = "(thread did not run)";
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, RunRecursionsOnThread, &failures), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(failures, "");
}

class NestedResumes : public runtest::LibTest {};

TEST_F(NestedResumes, ABombThatIgnoresTheFailedResumesRunsToItsEnd) {
  EXPECT_EQ(runtest::Run(L, "local function f() local co = coroutine.create(f) coroutine.resume(co) end f()",
                         "=test"),
            "");
}

// A resume counts as one native level, and the levels of all coroutines add up.
TEST_F(NestedResumes, CountTowardTheNativeLimitAcrossCoroutines) {
  ASSERT_EQ(runtest::Run(L,
                         "local function f() n = n + 1 coroutine.resume(coroutine.create(f)) end\n"
                         "n = 0 f() resumes = n\n"
                         "local function g() n = n + 1 pcall(coroutine.resume, coroutine.create(g)) end\n"
                         "n = 0 g() withpcall = n\n",
                         "=test"),
            "");
  EXPECT_LE(std::stoi(runtest::GlobalString(L, "resumes")), 200);
  EXPECT_LE(std::stoi(runtest::GlobalString(L, "withpcall")), 100);
}

TEST_F(NestedResumes, ARefusedCoroutineStaysSuspendedForAShallowerResume) {
  const char *script =
      "local function dive()\n"
      "  local co = coroutine.create(function(a) return 'ran ' .. a end)\n"
      "  local ok, msg = coroutine.resume(co, 'deep')\n"
      "  if not ok then refused, why = co, msg return end\n"
      "  coroutine.resume(coroutine.create(dive))\n"
      "end\n"
      "dive()\n"
      "status = coroutine.status(refused)\n"
      "ok, result = coroutine.resume(refused, 'later')\n";
  ASSERT_EQ(runtest::Run(L, script, "=test"), "");
  EXPECT_EQ(runtest::GlobalString(L, "why"), "C stack overflow");
  EXPECT_EQ(runtest::GlobalString(L, "status"), "suspended");
  lua_getglobal(L, "ok");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(runtest::GlobalString(L, "result"), "ran later");
}

}  // namespace
