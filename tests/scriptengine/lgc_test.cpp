// The collector: weak tables, finalizers, memory accounting and collections at arbitrary
// points of a running script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Gives each test a state of its own with only the base, table and string libraries. Tests
// allocate through Run or the C API, force collections with FullCollect and read the outcome back
// through Global. A test may close the state itself, provided it then sets L to null so that
// TearDown does not close it again.
class TCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    ASSERT_NE(L, nullptr);
    luaopen_base(L);
    luaopen_table(L);
    luaopen_string(L);
    // Drops whatever the library openers left on the stack, so nothing there counts as a root and
    // indices start at 1.
    lua_settop(L, 0);
  }
  void TearDown() override {
    if (L) lua_close(L);
  }

  std::string Run(const std::string &text) { return runtest::Run(L, text, "=gc"); }

  std::string Global(const char *name) { return runtest::GlobalString(L, name); }

  // With a threshold of zero the memory in use is already past the limit, so Lua runs a complete
  // collection before this call returns. The collection then sets a new threshold, so the zero
  // does not persist.
  void FullCollect() { lua_setgcthreshold(L, 0); }

  lua_State *L = nullptr;
};

TEST_F(TCollectorTest, WeakTablesLoseOnlyCollectableEntries) {
  ASSERT_EQ(Run("wk = setmetatable({}, {__mode = 'k'})\n"
                "wv = setmetatable({}, {__mode = 'v'})\n"
                "wkv = setmetatable({}, {__mode = 'kv'})\n"
                "keep = {}\n"
                "wk[{}] = 1; wk[keep] = 2; wk['s'] = 3; wk[1] = {}\n"
                "wv[1] = {}; wv[2] = keep; wv[3] = 'str'; wv.x = {}; wv.n = 5\n"
                "wkv[{}] = 1; wkv[1] = {}; wkv.k = keep; wkv[keep] = 'v'"),
            "");
  // Collecting between two chunks means that the first chunk's temporaries are no longer held by a
  // running function.
  FullCollect();
  ASSERT_EQ(Run("local function count(t) local n = 0; for k, v in pairs(t) do n = n + 1 end; return n end\n"
                "a = count(wk); b = count(wv); c = count(wkv)\n"
                "ok = wk[keep] == 2 and wk.s == 3 and type(wk[1]) == 'table' and wv[2] == keep and "
                "wv[3] == 'str' and wv.n == 5 and wv[1] == nil and wv.x == nil and wkv.k == keep and "
                "wkv[keep] == 'v'"),
            "");
  // wk loses only the entry with the fresh table as key; wk[1] stays because its value is strong,
  // leaving keep, s and 1. wv loses 1 and x, leaving 2, 3 and n. wkv loses both entries that
  // involve a fresh table, leaving k and keep.
  EXPECT_EQ(Global("a"), "3");
  EXPECT_EQ(Global("b"), "3");
  EXPECT_EQ(Global("c"), "2");
  lua_getglobal(L, "ok");
  EXPECT_TRUE(lua_toboolean(L, -1));
}

TEST_F(TCollectorTest, WeakKeyedTablesKeepWideStringKeys) {
  // The same four letters are also stored as a narrow key below. The two must remain separate
  // keys, with the values 1 and 2.
  const lua_WChar units[] = {'w', 'i', 'd', 'e', 0};
  ASSERT_EQ(Run("wk = setmetatable({}, {__mode = 'k'})"), "");
  lua_getglobal(L, "wk");
  lua_pushwstring(L, units);
  lua_pushnumber(L, 1);
  lua_settable(L, -3);
  lua_pushlstring(L, "wide", 4);
  lua_pushnumber(L, 2);
  lua_settable(L, -3);
  // With the table off the stack, the keys are referenced from nowhere else in this test but the
  // weak table, so their survival depends on strings not being treated as weak references.
  lua_pop(L, 1);
  FullCollect();
  FullCollect();
  lua_getglobal(L, "wk");
  // The key is pushed anew, so the lookup succeeds only if the entry is still there and the new
  // wide string equals the stored key.
  lua_pushwstring(L, units);
  lua_rawget(L, -2);
  EXPECT_EQ(lua_tonumber(L, -1), 1);
  lua_pop(L, 1);
  lua_pushstring(L, "wide");
  lua_rawget(L, -2);
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_pop(L, 2);
}

// Ids in the order in which the finalizers ran. It is shared by the tests and outlives each state,
// so a test clears it before creating objects.
std::vector<int> gFinalized;

int RecordFinalizer(lua_State *L) {
  gFinalized.push_back(*static_cast<int *>(lua_touserdata(L, 1)));
  return 0;
}

// Leaves the new userdata on the stack; the caller decides whether to pop it, making it garbage,
// or to keep it referenced. The id lives in the userdata's own block, where RecordFinalizer reads
// it. Each object gets its own metatable, which lua_setmetatable pops.
void NewFinalizable(lua_State *L, int id) {
  *static_cast<int *>(lua_newuserdata(L, sizeof(int))) = id;
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, RecordFinalizer);
  lua_settable(L, -3);
  lua_setmetatable(L, -2);
}

TEST_F(TCollectorTest, FinalizersRunOnceNewestFirst) {
  gFinalized.clear();
  for (int id = 1; id <= 3; id++) {
    NewFinalizable(L, id);
    lua_pop(L, 1);
  }
  NewFinalizable(L, 4);  // still referenced
  FullCollect();
  EXPECT_EQ(gFinalized, (std::vector<int>{3, 2, 1}));
  // A second collection must add nothing: the first three have been finalized, and 4 is still on
  // the stack.
  FullCollect();
  EXPECT_EQ(gFinalized, (std::vector<int>{3, 2, 1}));
  lua_pop(L, 1);
  FullCollect();
  EXPECT_EQ(gFinalized, (std::vector<int>{3, 2, 1, 4}));
  FullCollect();
  EXPECT_EQ(gFinalized.size(), 4u);
}

TEST_F(TCollectorTest, ClosingTheStateRunsPendingFinalizers) {
  gFinalized.clear();
  // Object 7 stays reachable through a global while 8 is garbage that was not explicitly
  // collected. Closing must finalize both.
  NewFinalizable(L, 7);
  lua_setglobal(L, "kept");
  NewFinalizable(L, 8);
  lua_pop(L, 1);
  lua_close(L);
  // Keeps TearDown from closing the state a second time.
  L = nullptr;
  ASSERT_EQ(gFinalized.size(), 2u);
  // The sum 7 + 8 shows that both ran without fixing their order.
  EXPECT_EQ(gFinalized[0] + gFinalized[1], 15);
}

TEST_F(TCollectorTest, ResurrectedObjectsSurviveTheirFinalizer) {
  // newproxy(true) makes a userdata with a fresh metatable. Its finalizer stores the object in the
  // global saved, making it reachable again, and adds the two letters gc to log, so a log length
  // of 2 means exactly one run.
  ASSERT_EQ(Run("saved = nil; log = ''\n"
                "local mt = {__gc = function(u) saved = u; log = log .. 'gc' end}\n"
                "function make() local u = newproxy(true); getmetatable(u).__gc = mt.__gc; "
                "getmetatable(u).payload = {1, 2, 3}; return u end\n"
                "local w = setmetatable({}, {__mode = 'v'}); weak = w\n"
                "local wk = setmetatable({}, {__mode = 'k'}); weakk = wk\n"
                "local u = make(); w[1] = u; wk[u] = 'key'; u = nil"),
            "");
  FullCollect();
  // The finalizer ran and kept the userdata; its metatable (and what that holds) survived.
  ASSERT_EQ(Run("n = string.len(log); v = weak[1]; k = 0; for key, val in pairs(weakk) do k = k + 1 end\n"
                "p = getmetatable(saved).payload[3]"),
            "");
  EXPECT_EQ(Global("n"), "2");
  EXPECT_EQ(Global("v"), "(nil)");  // weak values awaiting finalization are cleared first
  EXPECT_EQ(Global("k"), "1");      // weak keys are cleared after resurrection
  EXPECT_EQ(Global("p"), "3");
  FullCollect();
  // Dropping the last reference makes the userdata garbage again. The next collection may free it
  // but must not call the finalizer again, or the log would grow to 4.
  ASSERT_EQ(Run("saved = nil"), "");
  FullCollect();
  ASSERT_EQ(Run("n = string.len(log)"), "");
  EXPECT_EQ(Global("n"), "2");  // never twice
}

TEST_F(TCollectorTest, GarbageReturnsMemory) {
  FullCollect();
  // The baseline is taken after a collection, so garbage from opening the libraries does not
  // inflate it. The count is in kilobytes.
  int before = lua_getgccount(L);
  // All the tables, strings, closures and suspended coroutines hang from locals of the chunk, so
  // they become garbage once it returns.
  ASSERT_EQ(Run("local t = {}\n"
                "for i = 1, 20000 do t[i] = {i, tostring(i), function() return i end} end\n"
                "local co = {}\n"
                "for i = 1, 200 do co[i] = coroutine.create(function(a) local x = a; "
                "coroutine.yield(function() return x end) end); coroutine.resume(co[i], i) end"),
            "");
  EXPECT_GT(lua_getgccount(L), before + 500);
  // The string table halves once per collection.
  for (int i = 0; i < 8; i++) FullCollect();
  // The 20000 number strings made the string table grow. Eight halvings can shrink it by a factor
  // of 256, and the 8 KB of slack covers small leftovers.
  EXPECT_LE(lua_getgccount(L), before + 8);
  EXPECT_GE(lua_getgcthreshold(L), lua_getgccount(L));
}

TEST_F(TCollectorTest, ClosuresOutliveTheThreadThatHeldTheirUpvalues) {
  // The inner closure captures a local of a coroutine that is suspended and then dropped:
  // when the thread goes, its open upvalue must be closed with a live value.
  ASSERT_EQ(Run("local co = coroutine.create(function() local v = {tag = 'alive'}; "
                "coroutine.yield(function() return v end) end)\n"
                "local ok, f = coroutine.resume(co); getter = f; co = nil"),
            "");
  FullCollect();
  // Fresh allocations may reuse the memory of the dropped coroutine, so an upvalue still pointing
  // into its stack would probably show a wrong value afterwards.
  ASSERT_EQ(Run("local s = string.rep('x', 100) .. 'y'; for i = 1, 1000 do local t = {i} end"), "");
  FullCollect();
  ASSERT_EQ(Run("tag = getter().tag"), "");
  EXPECT_EQ(Global("tag"), "alive");
}

TEST_F(TCollectorTest, UnreachableCyclesAndWeakTablesAreFreed) {
  FullCollect();
  int before = lua_getgccount(L);
  // Each round links two tables in a cycle and also makes one of them the key, the other the
  // value, of a weak-keyed table. Only tracing from the roots can tell that all three are dead.
  ASSERT_EQ(Run("for i = 1, 3000 do local a, b = {}, {}; a.b = b; b.a = a; "
                "local w = setmetatable({}, {__mode = 'k'}); w[a] = b end"),
            "");
  FullCollect();
  ASSERT_EQ(Run("for i = 1, 3000 do local w = setmetatable({}, {__mode = 'v'}); w[1] = {} end\n"
                "collectgarbage()"),
            "");
  FullCollect();
  // Weak tables that a collection once reached are freed too.
  EXPECT_LE(lua_getgccount(L), before + 8);
}

TEST_F(TCollectorTest, ClosingTheStateFreesSuspendedCoroutinesAndTheirUpvalues) {
  // Each getter captures v of a suspended coroutine. Since keep is overwritten from round 11 on,
  // only coroutine 20 is still referenced at the end; the others can be collected while their
  // getters live on.
  ASSERT_EQ(Run("getters = {}\n"
                "for i = 1, 20 do local co = coroutine.create(function() local v = {i}; "
                "coroutine.yield(function() return v end) end)\n"
                "local ok, f = coroutine.resume(co); getters[i] = f; if i > 10 then keep = co end end"),
            "");
  FullCollect();
  ASSERT_EQ(Run("local s = 0; for i = 1, 20 do s = s + getters[i]()[1] end; sum = s"), "");
  // The sum of 1 to 20 is 210, so every getter still sees its own table after the collection.
  EXPECT_EQ(Global("sum"), "210");
  lua_close(L);  // the leak checker of the sanitizer flavour sees what is left
  L = nullptr;
}

// Number of instructions between two calls of CollectHook; 1 means a collection at each one.
int gCollectEvery = 1;

// Collects at every instruction of the script through a count hook.
void CollectHook(lua_State *L, lua_Debug *) { lua_setgcthreshold(L, 0); }

// Anything the interpreter holds without a reference the collector can see would be freed under it
// here. The script therefore mixes coroutines, closures, string building, weak tables, recursion
// and a caught error, and condenses the outcome into one string.
TEST_F(TCollectorTest, CollectingAtEveryInstructionKeepsScriptsRight) {
  lua_sethook(L, CollectHook, LUA_MASKCOUNT, gCollectEvery);
  std::string script =
      "local wide = towstring('w')\n"
      "local log = {}\n"
      "local function gen(n) return coroutine.wrap(function() for i = 1, n do "
      "coroutine.yield(i, {i}, 'k' .. i) end end) end\n"
      "for a, b, c in gen(30) do log[c] = b; table.insert(log, a) end\n"
      "local weak = setmetatable({}, {__mode = 'v'})\n"
      "for i = 1, 50 do weak[i] = {}; local s = string.rep('ab', i) .. i; log[s] = i end\n"
      "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
      "local t = {}\n"
      "for i = 1, 40 do local j = i; t[i] = function() return j + fib(5) end end\n"
      "local sum = 0\n"
      "for i = 1, 40 do sum = sum + t[i]() end\n"
      "local ok, err = pcall(function() local x = {} .. 1 end)\n"
      "local keys = 0\n"
      "for k, v in pairs(log) do keys = keys + 1 end\n"
      "result = sum .. ',' .. keys .. ',' .. log.k7[1] .. ',' .. tostring(ok) .. ',' .. "
      "tostring(wide == towstring('w'))\n";
  ASSERT_EQ(Run(script), "");
  // The hook goes before the result is read, so later calls on the state run without forced
  // collections.
  lua_sethook(L, nullptr, 0, 0);
  // The sum is 1 to 40, or 820, plus 40 times fib(5) = 5, giving 1020. The log holds 30 k-keys, 30
  // inserted numbers and 50 built strings, 110 in all. The concatenation with a table fails, hence
  // false, and the two wide strings compare equal.
  EXPECT_EQ(Global("result"), "1020,110,7,false,true");
}

}  // namespace
