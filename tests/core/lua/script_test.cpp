// The script host: protected runs with the error reporter, coroutines resumed by the
// task, wrappers that keep values alive, compiled script files.
#include "core/lua/script.h"

#include <string>

#include <gtest/gtest.h>

#include "core/asset/assetmanager.h"
#include "core/lua/luatable.h"
#include "core/asset/scriptcode.h"
#include "core/base/tasklist.h"
#include "lauxlib.h"
#include "lcostate.h"
#include "lua.h"
#include "../vfsfixture.h"

namespace {

// Reads a global as text and leaves the stack as it was. Booleans are tested first because
// lua_tostring gives null for them; numbers come out as text, an unset global as "nil", and
// anything else as its type name, so a function reads "function".
std::string Global(lua_State* L, const char* name)
{
  lua_getglobal(L, name);
  if (lua_isboolean(L, -1))
  {
    bool b = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return b ? "true" : "false";
  }
  const char* s = lua_tostring(L, -1);
  std::string result = s ? s : (lua_isnil(L, -1) ? "nil" : lua_typename(L, lua_type(L, -1)));
  lua_pop(L, 1);
  return result;
}

void Lua(TScript& host, const char* text)
{
  host.DoLuaString(text);
}

// Counts the live entries of the weak table `weak` in the state.
int LiveWeakEntries(lua_State* L)
{
  // A threshold of zero makes Lua collect at once, which clears the entries whose values nobody
  // else holds. Without it the count could still include dead values.
  lua_setgcthreshold(L, 0);
  lua_getglobal(L, "weak");
  int n = 0;
  lua_pushnil(L);
  // lua_next takes the key and pushes the next key with its value. Popping only the value leaves
  // the key for the following step; at the end the key is gone too, and just the table remains to
  // be popped.
  while (lua_next(L, -2))
  {
    ++n;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return n;
}

// Gives each test an asset manager on top of the file fixture. The manager is created after the
// base is set up and deleted before the base is torn down, so the fixture outlives it.
class ScriptTest : public VfsTest
{
protected:
  void SetUp() override
  {
    VfsTest::SetUp();
    mAssets = new TAssetManager;
  }
  void TearDown() override
  {
    delete mAssets;
    VfsTest::TearDown();
  }
  TAssetManager* mAssets = nullptr;
};

}  // namespace

TEST(TScript, GlobalsOfEveryHost)
{
  TScript host;
  lua_State* L = host.GetState();
  EXPECT_EQ(Global(L, "_ALERT"), "function");
  EXPECT_EQ(Global(L, "DebugOut"), "function");
  EXPECT_EQ(Global(L, "DumpTable"), "function");
  lua_getglobal(L, "_SCRIPT");
  // The global holds the address of the host itself, which lets native code called from a script
  // find its host from the state alone.
  EXPECT_EQ(lua_touserdata(L, -1), &host);
  lua_pop(L, 1);
  // DumpTable formats into a scratch global and hands the text to DebugOut, which drops it.
  testing::internal::CaptureStderr();
  Lua(host, "DumpTable({ 1, 'two', sub = { deep = { deeper = { deepest = { x = 1 } } } } })");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Global(L, "_accumulated_table_data"), "");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(TScript, PopStringAndPopColor)
{
  TScript host;
  lua_State* L = host.GetState();
  Lua(host, "c = {1, 0.5}");
  lua_getglobal(L, "c");
  // The table has only two entries, so red and green are 1 and 0.5 and the two missing components
  // become 0. The table is taken off the stack, as the final stack check shows.
  TColor c = host.PopColor();
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 0.0f);
  lua_pushnumber(L, 12);
  EXPECT_EQ(host.PopString(), "12");
  lua_newtable(L);
  // A table has no text form and gives the empty string, yet it is still popped.
  EXPECT_EQ(host.PopString(), "");
  EXPECT_EQ(lua_gettop(L), 0);
  host.SetGlobalString("greeting", "hello");
  EXPECT_EQ(Global(L, "greeting"), "hello");
}

TEST(TScript, RunErrorsGoThroughTheReporter)
{
  TScript host;
  lua_State* L = host.GetState();
  // The length, 13, must match the chunk text exactly. The leading '=' in the chunk name tells Lua
  // to use the rest as it stands, which is why the message below begins with "t:1:".
  luaL_loadbuffer(L, "error('boom')", 13, "=t");
  testing::internal::CaptureStderr();
  int status = host.RunFunction(0, 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(log.find("Lua error: t:1: boom"), std::string::npos) << log;
  // The reporter returns nothing, so the error value is nil.
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);

  luaL_loadbuffer(L, "return 1, 2", 11, "=t");
  EXPECT_EQ(host.RunFunction(0, 2), 0);
  EXPECT_EQ(lua_gettop(L), 2);
  lua_settop(L, 0);

  luaL_loadbuffer(L, "error('x')", 10, "=t");
  testing::internal::CaptureStderr();
  // Three results are asked for, but the chunk fails before it returns any. The log line names
  // both the requested count, 3, and the status, 1, which is LUA_ERRRUN.
  host.RunFunction(0, 3);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TScript::RunFunction failure. Too many return results? (3, FAILURE CODE 1)"),
            std::string::npos)
    << log;
}

TEST(TScript, DoLuaStringReportsParseErrorsWithoutTheText)
{
  TScript host;
  lua_State* L = host.GetState();
  // The host calls this global with the message of a load error; the script keeps the message in
  // seen so that the test can compare it with the log.
  Lua(host, "function LuaErrorMessage(msg) seen = msg end");
  testing::internal::CaptureStderr();
  // The assignment stands first on the line because Lua quotes the start of a chunk's text when
  // that text serves as the chunk name. The word would then show up in the message, which the
  // checks below rule out for both the log and the hook.
  Lua(host, "password = 'secret' x = = 1");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("DoLuaString Lua Error: "), std::string::npos) << log;
  EXPECT_NE(log.find("\n\twhen parsing"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret"), std::string::npos) << log;
  std::string seen = Global(L, "seen");
  EXPECT_EQ(seen.find("secret"), std::string::npos) << seen;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(seen.rfind("Lua Error: ", 0), 0u) << seen;
  EXPECT_NE(seen.find("\n\twhen parsing"), std::string::npos) << seen;
  // The load error value stays on the stack.
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);

  // Run errors were reported by the reporter; their error value is nil.
  Lua(host, "seen = nil");
  testing::internal::CaptureStderr();
  Lua(host, "error('late')");
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Lua error: "), std::string::npos) << log;
  // Only load errors reach LuaErrorMessage. A run error goes to the reporter alone, so seen keeps
  // the nil it was given above.
  EXPECT_EQ(Global(L, "seen"), "nil");
  lua_settop(L, 0);
}

TEST(TScript, FailingErrorHandlersAreLoggedNotFatal)
{
  TScript host;
  lua_State* L = host.GetState();
  Lua(host, "function LuaErrorMessage(msg) error('handler broke') end");
  testing::internal::CaptureStderr();
  // The syntax error makes the host call the hook, which raises an error of its own. That second
  // error has to end up in the log instead of escaping from the protected run.
  Lua(host, "x = = 1");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("handler broke"), std::string::npos) << log;
  lua_settop(L, 0);

  // A reporter that fails itself, as the error handler of a call and on its own.
  Lua(host, "_ALERT = function(m) error('alert broke') end");
  luaL_loadbuffer(L, "error('boom')", 13, "=t");
  testing::internal::CaptureStderr();
  EXPECT_NE(host.RunFunction(0, 0), 0);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Lua error in _ALERT: "), std::string::npos) << log;
  EXPECT_NE(log.find("alert broke"), std::string::npos) << log;
  lua_settop(L, 0);
  // With no reporter left in the globals, the call must still fail with a status. What is logged
  // in this case is left open: the output is captured but not compared.
  Lua(host, "_ALERT = nil");
  luaL_loadbuffer(L, "error('boom')", 13, "=t");
  testing::internal::CaptureStderr();
  EXPECT_NE(host.RunFunction(0, 0), 0);
  testing::internal::GetCapturedStderr();
  lua_settop(L, 0);
  Lua(host, "after = 1");
  EXPECT_EQ(Global(L, "after"), "1");
}

TEST_F(ScriptTest, RunScriptOnMissingFileIsQuiet)
{
  TScript host;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(host.RunScript("missing.lua"));
  EXPECT_FALSE(host.RunScript(""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ScriptTest, RunScriptFailures)
{
  Put("assets/bad.lua", "x = = 1\n");
  Put("assets/fails.lua", "error('fails here')\n");
  Put("assets/good.lua", "ran = (ran or 0) + 1\n");
  // The scan comes after the files are written, so that it can find them.
  TFile::ScanForResources();
  TScript host;
  lua_State* L = host.GetState();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(host.RunScript("bad.lua"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Lua error: "), std::string::npos) << log;
  EXPECT_NE(log.find("bad.lua"), std::string::npos) << log;

  testing::internal::CaptureStderr();
  EXPECT_FALSE(host.RunScript("fails.lua"));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("fails here"), std::string::npos) << log;
  // The 1 at the end is the status of the run, LUA_ERRRUN. The syntax error above never gets as
  // far as running.
  EXPECT_NE(log.find("Failed to run script fails.lua: 1"), std::string::npos) << log;

  EXPECT_TRUE(host.RunScript("good.lua"));
  EXPECT_EQ(Global(L, "ran"), "1");
  // Two failures and one success leave nothing behind. This differs from DoLuaString, which keeps
  // a load error's value on the stack.
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, ScriptCodeIsCompiledOnceWhileHeld)
{
  Put("assets/count.lua", "runs = (runs or 0) + 1\n");
  Put("assets/broken.lua", "x = = 1\n");
  TFile::ScanForResources();
  str error;
  boost::shared_ptr<TScriptCode> held = TScriptCode::Get("count.lua", "", &error);
  ASSERT_TRUE(held);
  // Escape is the first byte of Lua's precompiled chunk signature, so the asset holds bytecode and
  // not the source text.
  EXPECT_EQ(held->GetBytes()[0], '\033');
  EXPECT_EQ(TScriptCode::Get("count.lua", "", &error), held);
  TScript host;
  EXPECT_TRUE(host.RunScript("count.lua"));
  EXPECT_TRUE(host.RunScript("count.lua"));
  // Sharing the compiled code does not share its effect: the chunk is executed on each run, so
  // runs goes from nil to 1 and then to 2.
  EXPECT_EQ(Global(host.GetState(), "runs"), "2");
  EXPECT_EQ(mAssets->GetAsset("count.lua"), held);

  // Without an owner the next request compiles again.
  TScriptCode* first = held.get();
  held.reset();
  // The manager finds the code only while somebody else holds it; it does not keep the asset alive
  // by itself.
  EXPECT_FALSE(mAssets->GetAsset("count.lua"));
  boost::shared_ptr<TScriptCode> again = TScriptCode::Get("count.lua", "", &error);
  ASSERT_TRUE(again);
  (void)first;

  EXPECT_FALSE(TScriptCode::Get("broken.lua", "", &error));
  EXPECT_GT(error.length(), 0u);
  EXPECT_FALSE(TScriptCode::Get("", "", &error));
}

TEST_F(ScriptTest, MainChunkReturningAFunctionRunsAsCoroutine)
{
  Put("assets/wait.lua",
      "return function()\n"
      "  step = 1\n"
      "  coroutine.yield()\n"
      "  step = 2\n"
      "  coroutine.yield()\n"
      "  step = 3\n"
      "end\n");
  TFile::ScanForResources();
  TScript host;
  lua_State* L = host.GetState();
  // While no coroutine is waiting, the time until ready is -1, which means the task has nothing to
  // do.
  EXPECT_EQ(host.GetTimeUntilReady(), -1);
  EXPECT_FALSE(host.CoroutineActive());
  // The main chunk returns a function, and the host starts it as a coroutine before RunScript
  // returns. The body has therefore already run up to its first yield, and step is 1.
  ASSERT_TRUE(host.RunScript("wait.lua"));
  EXPECT_EQ(Global(L, "step"), "1");
  EXPECT_TRUE(host.CoroutineActive());
  // Firing on every pass now.
  EXPECT_GE(host.GetTimeUntilReady(), 0);
  EXPECT_TRUE(host.Animate());
  EXPECT_EQ(Global(L, "step"), "2");
  EXPECT_TRUE(host.CoroutineActive());
  // The last resume runs to the end of the function. Animate still returns true; that the
  // coroutine is over shows in CoroutineActive and in the time going back to -1.
  EXPECT_TRUE(host.Animate());
  EXPECT_EQ(Global(L, "step"), "3");
  EXPECT_FALSE(host.CoroutineActive());
  EXPECT_EQ(host.GetTimeUntilReady(), -1);
}

TEST(TScript, CallsWhileSuspendedRunThroughTheClosureWrapper)
{
  TScript host;
  lua_State* L = host.GetState();
  // Each argument passes through tostring, because table.concat rejects nil. An argument that gets
  // lost thus appears as the word nil in the result.
  Lua(host,
      "function record(a, b, c, d, e, f, g) got = table.concat({tostring(a), tostring(b), "
      "tostring(c), tostring(d), tostring(e), tostring(f), tostring(g)}, ',') end");
  const char* text = "return function() coroutine.yield() done = true end";
  luaL_loadbuffer(L, text, strlen(text), "=co");
  // One result is requested so that the returned function reaches the host, which runs it up to
  // the yield.
  ASSERT_EQ(host.RunFunction(0, 1), 0);
  ASSERT_TRUE(host.CoroutineActive());

  lua_getglobal(L, "record");
  for (int i = 1; i <= 7; ++i) lua_pushnumber(L, i);
  EXPECT_EQ(host.RunFunction(7, 0), 0);
  // The base host declines the injection, so the call ran at once; a seventh argument is lost.
  EXPECT_EQ(Global(L, "got"), "1,2,3,4,5,6,nil");
  EXPECT_TRUE(host.CoroutineActive());
  // The call made in between has not disturbed the suspended coroutine: this resume continues
  // after its yield and finishes it.
  host.Animate();
  EXPECT_EQ(Global(L, "done"), "true");
  EXPECT_FALSE(host.CoroutineActive());
}

TEST(TScript, CoroutineThatFailsPausesTheTask)
{
  TScript host;
  lua_State* L = host.GetState();
  const char* text = "return function() coroutine.yield() error('inside') end";
  luaL_loadbuffer(L, text, strlen(text), "=co");
  ASSERT_EQ(host.RunFunction(0, 1), 0);
  lua_settop(L, 0);
  testing::internal::CaptureStderr();
  // The return value is true even though the coroutine fails. The failure is logged, the coroutine
  // is dropped and the time of -1 shows the task as paused.
  EXPECT_TRUE(host.Animate());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("lua_resume ERROR: "), std::string::npos) << log;
  EXPECT_FALSE(host.CoroutineActive());
  EXPECT_EQ(host.GetTimeUntilReady(), -1);
}

TEST(TLuaTable, ReadsAndReleases)
{
  TScript host;
  lua_State* L = host.GetState();
  // The weak table does not keep its values alive, so its entry tells whether anything else still
  // refers to t.
  Lua(host,
      "weak = setmetatable({}, {__mode = 'v'})\n"
      "t = {'one', 2.5, {1, 0.5}, {7}}\n"
      "weak[1] = t");
  lua_getglobal(L, "t");
  // The constructor takes the table off the stack and holds a reference of its own. Once the
  // global is cleared, that reference alone keeps the table alive.
  TLuaTable* table = new TLuaTable(L);
  EXPECT_EQ(lua_gettop(L), 0);
  Lua(host, "t = nil");
  EXPECT_EQ(LiveWeakEntries(L), 1);

  EXPECT_EQ(table->GetString(1, "d"), "one");
  EXPECT_EQ(table->GetString(2, "d"), "2.5");
  EXPECT_EQ(table->GetString(9, "d"), "d");
  EXPECT_DOUBLE_EQ(table->GetNumber(2, -1), 2.5);
  // The default is used only for a missing entry. Index 1 exists but holds 'one', so the result is
  // 0, while index 9 is absent and gives -1.
  EXPECT_DOUBLE_EQ(table->GetNumber(1, -1), 0);  // not a number
  EXPECT_DOUBLE_EQ(table->GetNumber(9, -1), -1);
  EXPECT_EQ(table->GetTable(1), nullptr);
  // The inner table comes back as a new wrapper that the caller must delete; an entry that is not
  // a table gives null.
  TLuaTable* inner = table->GetTable(4);
  ASSERT_NE(inner, nullptr);
  EXPECT_DOUBLE_EQ(inner->GetNumber(1, 0), 7);
  delete inner;
  TColor def = {0.1f, 0.2f, 0.3f, 0.4f};
  // Entry 3 is {1, 0.5}, so blue and alpha come from the default, unlike PopColor, which fills
  // them with 0. An entry that is no table gives the default color.
  TColor c = table->GetColor(3, def);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.3f);
  EXPECT_FLOAT_EQ(c.a, 0.4f);
  c = table->GetColor(1, def);
  EXPECT_FLOAT_EQ(c.r, 0.1f);
  // On failure nothing is pushed, so the caller must pop only after a true result.
  EXPECT_FALSE(table->PushValue(9));
  EXPECT_TRUE(table->PushValue(1));
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);

  delete table;
  EXPECT_EQ(LiveWeakEntries(L), 0);
}

TEST(TLuaTable, DeferredDeletionWaitsForTheNextRun)
{
  TScript host;
  lua_State* L = host.GetState();
  Lua(host, "weak = setmetatable({}, {__mode = 'v'}) t = {} weak[1] = t");
  lua_getglobal(L, "t");
  TLuaTable::DeferDelete(new TLuaTable(L));
  Lua(host, "t = nil");  // this run deletes the deferred wrapper first
  EXPECT_EQ(LiveWeakEntries(L), 0);

  Lua(host, "t = {} weak[1] = t");
  lua_getglobal(L, "t");
  TLuaTable::DeferDelete(new TLuaTable(L));
  // The global is cleared through the C API because running a script, even one that only assigns
  // nil, would delete the deferred wrapper first.
  lua_pushnil(L);
  lua_setglobal(L, "t");
  EXPECT_EQ(LiveWeakEntries(L), 1);  // still held until the script runs again
}

TEST(TLuaObjectWrapper, FunctionsStayAliveUntilDeleted)
{
  TScript host;
  lua_State* L = host.GetState();
  Lua(host, "weak = setmetatable({}, {__mode = 'v'}) f = function() return 42 end weak[1] = f");
  lua_getglobal(L, "f");
  TLuaFunction* f = new TLuaFunction(L);
  Lua(host, "f = nil");
  EXPECT_EQ(LiveWeakEntries(L), 1);
  // Puts the held function back on the stack, where RunFunction expects it. The wrapper keeps its
  // reference, so deleting it is still what releases the function.
  f->Push();
  ASSERT_EQ(host.RunFunction(0, 1), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  lua_settop(L, 0);
  delete f;
  EXPECT_EQ(LiveWeakEntries(L), 0);
}

TEST(TScript, ThreadHostsShareGlobalsAndReleaseTheirThread)
{
  TScript host;
  lua_State* L = host.GetState();
  Lua(host, "shared = 'main'");
  TScript* thread = host.NewThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(thread->GetState(), L);
  lua_getglobal(L, "_SCRIPT");
  // Creating the thread host points the shared _SCRIPT global at the newcomer; deleting it has to
  // put the first host back.
  EXPECT_EQ(lua_touserdata(L, -1), thread);
  lua_pop(L, 1);
  thread->DoLuaString("seen = shared");
  EXPECT_EQ(Global(L, "seen"), "main");

  const char* text = "return function() coroutine.yield() threaddone = true end";
  luaL_loadbuffer(thread->GetState(), text, strlen(text), "=co");
  ASSERT_EQ(thread->RunFunction(0, 1), 0);
  EXPECT_TRUE(thread->CoroutineActive());
  EXPECT_FALSE(host.CoroutineActive());
  thread->Animate();
  EXPECT_EQ(Global(L, "threaddone"), "true");

  delete thread;
  // _SCRIPT never names a deleted host.
  lua_getglobal(L, "_SCRIPT");
  EXPECT_EQ(lua_touserdata(L, -1), &host);
  lua_pop(L, 1);
  // Forces a collection after the thread host is gone, so that its Lua thread can be reclaimed
  // before the first host runs again.
  lua_setgcthreshold(L, 0);
  Lua(host, "still = 1");
  EXPECT_EQ(Global(L, "still"), "1");
}

TEST(TScript, EveryThreadHostDefinesTheDumpHelpersAgain)
{
  TScript host;
  lua_State* L = host.GetState();
  for (int i = 0; i < 2; ++i)
  {
    // Removes the helper and dirties the scratch text, so the checks below can only pass if
    // NewThread sets up both again.
    Lua(host, "DumpTable = nil _accumulated_table_data = 'left over'");
    TScript* thread = host.NewThread();
    EXPECT_EQ(Global(L, "DumpTable"), "function") << "thread " << i;
    EXPECT_EQ(Global(L, "_accumulated_table_data"), "") << "thread " << i;
    testing::internal::CaptureStderr();
    thread->DoLuaString("DumpTable({ a = { b = 1 } })");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Global(L, "_accumulated_table_data"), "");
    EXPECT_EQ(lua_gettop(thread->GetState()), 0);
    delete thread;
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(TScript, TheTaskResumesTheCoroutineOnEveryPassUntilItEnds)
{
  TTaskList tasks;
  TScript* host = new TScript;
  tasks.AdoptTask(host);
  lua_State* L = host->GetState();
  const char* text = "return function() for i = 1, 3 do passes = i coroutine.yield() end finished = true end";
  luaL_loadbuffer(L, text, strlen(text), "=co");
  ASSERT_EQ(host->RunFunction(0, 1), 0);
  lua_settop(L, 0);
  // RunFunction itself runs the first round of the loop, so passes is 1 before the task list has
  // done anything.
  EXPECT_EQ(Global(L, "passes"), "1");
  tasks.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(Global(L, "passes"), "2");
  tasks.DoAll(TTask::kDrawPass);  // animation tasks run in the event-loop pass only
  EXPECT_EQ(Global(L, "passes"), "2");
  tasks.DoAll(TTask::kEventLoopPass);
  // The pass before sets passes to 3 and yields once more. This one resumes after that yield,
  // leaves the loop and sets finished.
  tasks.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(Global(L, "finished"), "true");
  EXPECT_EQ(host->GetTimeUntilReady(), -1);
  // Paused, the host stays on the list and is not resumed again.
  testing::internal::CaptureStderr();
  tasks.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(tasks.Contains(host));
}

TEST(TScript, NestedNativeCallsAreCounted)
{
  TScript host;
  lua_State* L = host.GetState();
  EXPECT_EQ(lua_nestedcalls(L), 0);
  lua_pushstring(L, "probe");
  lua_pushcfunction(L, [](lua_State* S) -> int {
    lua_pushnumber(S, lua_nestedcalls(S));
    return 1;
  });
  lua_settable(L, LUA_GLOBALSINDEX);
  // pcall is a native function, so the probe inside it runs at least one native call deeper than
  // the direct one.
  Lua(host, "direct = probe() nested = pcall(function() inner = probe() end)");
  lua_getglobal(L, "inner");
  lua_getglobal(L, "direct");
  EXPECT_GT(lua_tonumber(L, -2), lua_tonumber(L, -1));
  lua_settop(L, 0);
}

// Coroutines that create and resume coroutines without end once took the process down;
// now the nesting ends in a script error the host reports, and the host goes on.
TEST(TScript, NestedCoroutineBombsEndInAScriptError)
{
  TScript host;
  testing::internal::CaptureStderr();
  // Each level raises the failure of the level below again. Level 0 keeps Lua from adding a
  // position each time, so the innermost message reaches the host unchanged.
  Lua(host,
      "local function f() local ok, e = coroutine.resume(coroutine.create(f)) if not ok then error(e, 0) end end "
      "f()");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Lua error: "), std::string::npos) << log;
  EXPECT_NE(log.find("C stack overflow"), std::string::npos) << log;
  // The failed resumes are the script's own business when it ignores them.
  testing::internal::CaptureStderr();
  Lua(host, "local function f() local co = coroutine.create(f) coroutine.resume(co) end f() survived = 1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Global(host.GetState(), "survived"), "1");
}
