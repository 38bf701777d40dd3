// Window descriptions read through the default style and its parent chain.
#include "core/ui/windowstyle.h"

#include <string>

#include <gtest/gtest.h>

#include "core/lua/luatable.h"
#include "core/lua/script.h"
#include "lua.h"

namespace {

// The fixture holds one script state whose default style heads a three-level chain: default, then
// mid, then grand. Font exists on all three levels, size only on the first, and only and deep only
// on the last, so the value a lookup returns tells which level answered.
class WindowStyleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    L = mHost.GetState();
    mHost.DoLuaString(
      "grand = { font = 'grand', only = 'grand', deep = 1 }\n"
      "mid = { parent = grand, font = 'mid' }\n"
      "gCurrentDefaultStyle = { parent = mid, font = 'default', size = 3 }\n");
  }
  // Runs before the members are destroyed, so the table goes while the script state it refers to
  // is still alive.
  void TearDown() override { delete mTable; }

  // Turns a Lua table constructor into a style by way of the global _t. The fixture owns the table
  // and deletes the previous one on each call, so only the newest style may be used.
  TWindowStyle Style(const std::string& table)
  {
    delete mTable;
    mHost.DoLuaString(("_t = " + table).c_str());
    lua_getglobal(L, "_t");
    mTable = new TLuaTable(L);
    return TWindowStyle(mTable);
  }

  TScript mHost;
  lua_State* L = nullptr;
  TLuaTable* mTable = nullptr;
};

}  // namespace

TEST_F(WindowStyleTest, FallsBackAlongTheDefaultStyleChain)
{
  TWindowStyle style = Style("{ font = 'own', parent = { only = 'ignored', extra = 'x' } }");
  EXPECT_EQ(style.GetString("font", "none"), "own");
  EXPECT_DOUBLE_EQ(style.GetNumber("size", 0), 3);
  // Two parents above the default style.
  EXPECT_EQ(style.GetString("only", "none"), "grand");
  EXPECT_EQ(style.GetInt("deep", 0), 1);
  // The window's own "parent" entry is never followed.
  EXPECT_EQ(style.GetString("extra", "none"), "none");
  // Lookups, found or not, must leave the Lua stack as they met it.
  EXPECT_EQ(lua_gettop(L), 0);

  // nil counts as absent.
  TWindowStyle explicitNil = Style("{ font = nil }");
  EXPECT_EQ(explicitNil.GetString("font", "none"), "default");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(WindowStyleTest, WithoutADefaultStyleDefaultsApply)
{
  mHost.DoLuaString("gCurrentDefaultStyle = nil");
  TWindowStyle style = Style("{}");
  EXPECT_TRUE(style.GetBool("alpha", true));
  EXPECT_EQ(style.GetString("font", "none"), "none");
  EXPECT_EQ(style.GetTable("font"), nullptr);
  EXPECT_EQ(style.GetFunction("font"), nullptr);
  // A default style that is not a table counts as none. The style object was made before this
  // change, so the global is read at each lookup.
  mHost.DoLuaString("gCurrentDefaultStyle = 7");
  EXPECT_EQ(style.GetInt("x", 5), 5);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(WindowStyleTest, Conversions)
{
  TWindowStyle style = Style(
    "{ n = 12, s = 'text', ns = '42.5', b = true, f = false, t = {1, 0.5, 0}, p = 7.9, m = -7.9,"
    "  fn = function() return 1 end, odd = {1, 'x'} }");
  EXPECT_EQ(style.GetString("n", "dflt"), "12");
  // A present value that has no text form gives an empty string, not the caller's default.
  EXPECT_EQ(style.GetString("b", "dflt"), "");
  EXPECT_EQ(style.GetString("t", "dflt"), "");
  EXPECT_DOUBLE_EQ(style.GetNumber("ns", 0), 42.5);
  // Text that is no number reads as 0, not as the default 9.
  EXPECT_DOUBLE_EQ(style.GetNumber("s", 9), 0);
  // Fractions are cut towards zero: 7.9 gives 7 and -7.9 gives -7.
  EXPECT_EQ(style.GetInt("p", 0), 7);
  EXPECT_EQ(style.GetInt("m", 0), -7);
  EXPECT_TRUE(style.GetBool("b", false));
  EXPECT_FALSE(style.GetBool("f", true));
  EXPECT_TRUE(style.GetBool("n", false));
  // The table has three entries, so alpha becomes 0 and not the default's 0.3.
  TColor c = style.GetColor("t", TColor{0.3f, 0.3f, 0.3f, 0.3f});
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_FLOAT_EQ(c.a, 0);
  c = style.GetColor("odd", TColor{0.3f, 0.3f, 0.3f, 0.3f});
  EXPECT_FLOAT_EQ(c.g, 0);

  testing::internal::CaptureStderr();
  // Unsuitable types are logged and read as false, even though the default is true.
  EXPECT_FALSE(style.GetBool("s", true));
  EXPECT_FALSE(style.GetBool("t", true));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("PopBool used on lua string text"), std::string::npos) << log;
  EXPECT_NE(log.find("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"),
            std::string::npos)
    << log;

  // The caller owns the objects from GetTable and GetFunction and deletes them.
  TLuaTable* table = style.GetTable("t");
  ASSERT_NE(table, nullptr);
  EXPECT_DOUBLE_EQ(table->GetNumber(2, 0), 0.5);
  delete table;
  TLuaFunction* fn = style.GetFunction("fn");
  ASSERT_NE(fn, nullptr);
  fn->Push();
  EXPECT_TRUE(lua_isfunction(L, -1));
  lua_pop(L, 1);
  delete fn;
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(WindowStyleTest, ChainsOfAnyDepthAndCycles)
{
  // Deeper than the stack a native function starts with.
  mHost.DoLuaString(
    "local s = { far = 'found' } for i = 1, 60 do s = { parent = s } end gCurrentDefaultStyle = s");
  TWindowStyle style = Style("{}");
  EXPECT_EQ(style.GetString("far", "none"), "found");
  EXPECT_EQ(lua_gettop(L), 0);
  // A default style that became its own parent.
  mHost.DoLuaString("local s = { here = 1 } s.parent = s gCurrentDefaultStyle = s");
  // The search must end on a cycle and give the default.
  EXPECT_EQ(style.GetString("missing", "none"), "none");
  EXPECT_EQ(style.GetInt("here", 0), 1);
  EXPECT_EQ(lua_gettop(L), 0);
}
