// Runaway scripts are stopped by the deadline of the outermost run: the platform's clock
// (a fake that moves at every reading) passes the time limit while the script loops, the
// hook raises a script error naming the script, and the host carries on.
#include "core/lua/scriptdeadline.h"

#include <cstring>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "../windowfixture.h"
#include "core/app/platform.h"
#include "core/io/file.h"
#include "core/lua/script.h"
#include "lua.h"

namespace {

struct TDeadlineRun : TWindowRun
{
  TDeadlineRun() : TWindowRun(false)
  {
    time->SetStepPerReading(100);
    host = new TScript;
  }
  ~TDeadlineRun()
  {
    delete host;
    TPlatform::SetConfig(TScriptDeadline::kLimitSetting, "");
  }

  // Runs a text; what it logged.
  std::string Run(const char* text)
  {
    testing::internal::CaptureStderr();
    host->DoLuaString(text);
    return testing::internal::GetCapturedStderr();
  }
  std::string Global(const char* name)
  {
    lua_State* L = host->GetState();
    lua_getglobal(L, name);
    const char* s = lua_tostring(L, -1);
    std::string value = s ? s : "nil";
    lua_pop(L, 1);
    return value;
  }
  void File(const char* name, const std::string& text)
  {
    files.push_back(text);
    TFile::AddMemoryFile(name, &files.back()[0], unsigned(files.back().size()));
  }

  TScript* host = nullptr;
  std::list<std::string> files;
};

const char* const kStopped = "ran for more than 5 seconds and was stopped";

TScript* gNestingHost = nullptr;

}  // namespace

TEST(TScriptDeadline, RunawayTextsFilesAndCoroutinesAreStoppedAndTheHostGoesOn)
{
  TDeadlineRun run;
  struct TCase
  {
    const char* text;
    const char* name;
  };
  const TCase cases[] = {
      {"while true do end", "(string)"},
      {"local n = 0 repeat n = n + 1 until false", "(string)"},
      {"coroutine.wrap(function() while true do end end)()", "(string)"},
      {"string.find(string.rep('a', 1000000), '.-.-b')", "(string)"},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    std::string log = run.Run(c.text);
    EXPECT_EQ(log.find("Lua error: (string):1: "), 0u) << log;
    EXPECT_NE(log.find(std::string("script (string) ") + kStopped), std::string::npos) << log;
    EXPECT_FALSE(TScriptDeadline::IsRunning());
    EXPECT_EQ(run.Run("after = 'ran'"), "");
    EXPECT_EQ(run.Global("after"), "ran");
    run.Run("after = nil");
  }

  // A script file, and the coroutine its main chunk starts, are named by the file.
  run.File("scripts/loop.lua", "local n = 0\nwhile true do n = n + 1 end\n");
  run.File("scripts/wait.lua", "return function()\n  while true do end\nend\n");
  for (const char* file : {"scripts/loop.lua", "scripts/wait.lua"})
  {
    SCOPED_TRACE(file);
    testing::internal::CaptureStderr();
    run.host->RunScript(file);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("script ") + file + " " + kStopped), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(file) + ":2: script " + file), std::string::npos) << log;
    EXPECT_FALSE(run.host->CoroutineActive());
  }
}

// A binding that runs script code of its own runs under the deadline of its caller, and
// once that has passed it runs nothing, so the stop reaches the loop that calls it.
TEST(TScriptDeadline, NestedRunsKeepTheDeadlineOfTheOutermost)
{
  TDeadlineRun run;
  gNestingHost = run.host;
  lua_State* L = run.host->GetState();
  lua_register(L, "Nested", [](lua_State*) -> int {
    gNestingHost->DoLuaString("local x = 0 for i = 1, 20000 do x = x + i end");
    return 0;
  });
  std::string log = run.Run("while true do Nested() end");
  EXPECT_NE(log.find(std::string("Lua error: (string):1: script (string) ") + kStopped),
            std::string::npos)
      << log;
  // Each nested run alone is short.
  EXPECT_EQ(run.Run("Nested() finished = 1"), "");
  EXPECT_EQ(run.Global("finished"), "1");
  gNestingHost = nullptr;
}

TEST(TScriptDeadline, TheTimeLimitIsASetting)
{
  TDeadlineRun run;
  run.time->SetStepPerReading(10);
  TPlatform::SetConfig(TScriptDeadline::kLimitSetting, "0.5");
  uint64_t before = run.time->Milliseconds();
  std::string log = run.Run("while true do end");
  uint64_t spent = run.time->Milliseconds() - before;
  EXPECT_NE(log.find("ran for more than 0.5 seconds"), std::string::npos) << log;
  EXPECT_GE(spent, 500u);
  EXPECT_LT(spent, 1000u);

  // A setting that is no number of seconds is reported once and the default holds.
  TPlatform::SetConfig(TScriptDeadline::kLimitSetting, "soon");
  testing::internal::CaptureStderr();
  EXPECT_EQ(TScriptDeadline::LimitSeconds(), TScriptDeadline::kDefaultSeconds);
  EXPECT_EQ(TScriptDeadline::LimitSeconds(), TScriptDeadline::kDefaultSeconds);
  std::string bad = testing::internal::GetCapturedStderr();
  EXPECT_NE(bad.find("Setting scripttimelimit: \"soon\" is not a number of seconds; using 5"),
            std::string::npos)
      << bad;
  EXPECT_EQ(bad.find("soon", bad.find("soon") + 4), std::string::npos) << bad;
  for (const char* value : {"-1", "0", "1e9", "5s"})
  {
    TPlatform::SetConfig(TScriptDeadline::kLimitSetting, value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TScriptDeadline::LimitSeconds(), TScriptDeadline::kDefaultSeconds) << value;
    testing::internal::GetCapturedStderr();
  }
}
