// The script engine's files come through the virtual file system once the framework's
// reader is installed: resource names, native "::" paths, memory files in text mode (their
// carriage returns dropped) and compiled chunks read again unchanged.
#include "core/asset/scriptfilereader.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "../vfsfixture.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

int AppendChunk(lua_State*, const void* p, size_t size, void* out)
{
  static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
  return 0;
}

class ScriptFileReaderTest : public VfsTest
{
protected:
  void SetUp() override
  {
    VfsTest::SetUp();
    InstallScriptFileReader();
    L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    lua_settop(L, 0);
  }
  void TearDown() override
  {
    lua_close(L);
    luaL_setfilereader(nullptr);
    VfsTest::TearDown();
  }

  // Loads and runs a file; its one result as text, or the message of the failure.
  std::string RunFile(const std::string& name)
  {
    lua_settop(L, 0);
    int status = luaL_loadfile(L, name.c_str());
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    const char* s = lua_tostring(L, -1);
    return (status == 0 ? "" : "error: ") + std::string(s ? s : "(no text)");
  }

  lua_State* L = nullptr;
};

TEST_F(ScriptFileReaderTest, ResourceNamesAndNativePathsLoad)
{
  Put("assets/scripts/two.lua", "\n-- a blank line first\nreturn 1 + 1\n");
  Put("native.lua", "return 'native'");
  TFile::ScanForResources();
  EXPECT_EQ(RunFile("scripts/two.lua"), "2");
  EXPECT_EQ(RunFile("Assets/Scripts/TWO.lua"), "2");
  EXPECT_EQ(RunFile("::native.lua"), "native");
  EXPECT_EQ(RunFile("scripts/none.lua"),
            "error: cannot read scripts/none.lua: No such file or directory");
}

TEST_F(ScriptFileReaderTest, TextModeDropsCarriageReturnsAndChunksStayUnchanged)
{
  Mem("crlf.lua", "return [[a\r\nb]]\r\n");
  EXPECT_EQ(RunFile("crlf.lua"), "a\nb");

  // A chunk whose constant holds a carriage return must not lose it.
  const char* text = "return 'x\\ry'";
  ASSERT_EQ(luaL_loadbuffer(L, text, std::strlen(text), "=src"), 0);
  std::string chunk;
  ASSERT_EQ(lua_dump(L, AppendChunk, &chunk), 1);
  ASSERT_NE(chunk.find('\r'), std::string::npos);
  Mem("chunk.out", chunk);
  EXPECT_EQ(RunFile("chunk.out"), "x\ry");

  Mem("empty.lua", "");
  EXPECT_EQ(RunFile("empty.lua"), "(no text)");  // an empty chunk returns nothing
}

TEST_F(ScriptFileReaderTest, DofileAndLoadfileFromScripts)
{
  Put("lib.lua", "return 1");
  Put("mod.lua", "return {value = 42}");
  const char* script =
      "local f = loadfile('::lib.lua') "
      "local m = dofile('::mod.lua') "
      "return type(f), m.value, loadfile('::none.lua')";
  ASSERT_EQ(luaL_loadbuffer(L, script, std::strlen(script), "=s"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 4, 0), 0) << lua_tostring(L, -1);
  EXPECT_STREQ(lua_tostring(L, 1), "function");
  EXPECT_EQ(lua_tonumber(L, 2), 42);
  EXPECT_TRUE(lua_isnil(L, 3));
  EXPECT_NE(std::string(lua_tostring(L, 4)).find("cannot read ::none.lua"), std::string::npos);
}

}  // namespace
