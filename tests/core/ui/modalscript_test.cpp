// A window script that does not compile: the modal opened for it closes again at once with
// one line naming the file, and the script that asked carries on and can open others.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "core/base/tasklist.h"
#include "core/io/file.h"
#include "core/ui/windowscript.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

struct TModalRun : TWindowRun
{
  TModalRun() { script = wm->GetScript(); }
  // The body runs before the members are destroyed, so each name is registered anew with null and
  // size 0 while the text it pointed to still exists.
  ~TModalRun()
  {
    for (const std::string& name : names) TFile::AddMemoryFile(name.c_str(), nullptr, 0);
  }
  void File(const std::string& name, const std::string& text)
  {
    // A list keeps its strings in place as it grows, so texts registered earlier keep their
    // address.
    files.push_back(text);
    names.push_back(name);
    TFile::AddMemoryFile(name.c_str(), &files.back()[0], unsigned(files.back().size()));
  }
  void Run(const std::string& text)
  {
    testing::internal::CaptureStderr();
    wm->DoLuaString(wm->GetTopModalWindow(), text.c_str());
    log += testing::internal::GetCapturedStderr();
  }
  std::string Global(const char* name)
  {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    // Tells nil and booleans apart before asking for a string, as lua_tostring gives null for
    // both. A table or function reads as "?".
    std::string value = lua_isnil(L, -1) ? "nil" : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                                         : (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    lua_pop(L, 1);
    return value;
  }
  // The screen itself counts, so 1 means that no dialog is open.
  int Depth() { return int(wm->GetModalStack().size()); }

  TWindowScript* script = nullptr;
  std::list<std::string> files, names;
  std::string log;
};

const char* const kDialog =
  "MakeDialog{ Window{ name = 'panel', x = 0, y = 0, w = 300, h = 200,\n"
  "  Button{ name = 'ok', x = 10, y = 100, w = 100, h = 30, close = true } } }\n";

TEST(TModalScript, AScriptThatDoesNotCompileClosesItsModalAndTheCallerGoesOn)
{
  TModalRun run;
  run.File("scripts/broken.lua", "function ( = {\n");
  run.File("scripts/dialog.lua", kDialog);
  // The globals set between the calls show how far the function got, both before and after each
  // modal.
  run.Run("return function()\n"
          "  broken = DoModal( 'scripts/broken.lua' )\n"
          "  after = true\n"
          "  result = DoModal( 'scripts/dialog.lua' )\n"
          "  done = true\n"
          "end");
  // Already true without any event: the broken modal closed during Run, and DoModal returned nil.
  EXPECT_EQ(run.Global("after"), "true");
  EXPECT_EQ(run.Global("broken"), "nil");
  int naming = 0;
  // Each search goes on behind the next line break, so two mentions on one line count once. After
  // a last line without a break the position becomes npos and the loop ends.
  for (size_t at = run.log.find("broken.lua"); at != std::string::npos; at = run.log.find("broken.lua", run.log.find('\n', at)))
    ++naming;
  EXPECT_EQ(naming, 1) << run.log;
  // The working dialog opens above the screen alone and closes as usual.
  ASSERT_EQ(run.Depth(), 2);
  // The point lies on the ok button, which covers (10, 100) to (110, 130) and closes the dialog.
  run.Click(20, 110);
  // The idle event lets the function waiting in DoModal resume. It then gets the name of the
  // closing button as its result.
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Global("done"), "true");
  EXPECT_EQ(run.Global("result"), "ok");
  EXPECT_EQ(run.Depth(), 1);
}

TEST(TModalScript, ReadFileTellsWhetherTheScriptWasRead)
{
  TModalRun run;
  run.File("scripts/broken.lua", "local = 1\n");
  run.File("scripts/fine.lua", "fineRan = true\n");
  // Both calls stand in one chunk, so bad is set only if the failed read returns instead of
  // raising an error.
  run.Run("good = ReadFile( 'scripts/fine.lua' ) bad = ReadFile( 'scripts/broken.lua' )");
  EXPECT_EQ(run.Global("good"), "true");
  // Shows that the file was also run, beyond being read and compiled.
  EXPECT_EQ(run.Global("fineRan"), "true");
  EXPECT_EQ(run.Global("bad"), "false");
  EXPECT_NE(run.log.find("scripts/broken.lua"), std::string::npos) << run.log;
}

}  // namespace
