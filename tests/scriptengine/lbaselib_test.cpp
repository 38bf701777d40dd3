// The base library's dialect parts seen from program code: the registry entries of the
// type default metatables, wide output of print, tostring/towstring conversions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Both helpers work on the fixture's state L and leave its stack uncleared: results stay from
// index 1 up when the stack was empty, and after a failure the error message is on top. Output
// builds on Run and hands back only the captured bytes.
class BaseLibTest : public runtest::LibTest {
 protected:
  // Runs a chunk; returns its status with the results on the stack.
  int Run(const std::string &text) {
    // A chunk that fails to compile skips the call, so its syntax message is what stays on top.
    // The leading = makes Lua use the rest of the name verbatim, which is why messages begin with
    // test:1:.
    int status = luaL_loadbuffer(L, text.data(), text.size(), "=test");
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    return status;
  }

  // Runs a chunk and returns the bytes it wrote to standard output.
  std::string Output(const std::string &text) {
    // mkstemp fills in the X's in place, so this must be a writable array. Afterwards it holds the
    // real name, used below to read and remove the file.
    char tmpl[] = "/tmp/qluaprintXXXXXX";
    int fd = mkstemp(tmpl);
    // Text buffered before the switch has to leave now, or it would end up in the captured file.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    int status = Run(text);
    // This flush must come before the descriptor is restored. Bytes still held by stdio would
    // otherwise go to the real output and be missing from the result.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fd);
    std::ifstream in(tmpl, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(tmpl);
    // Checked only once standard output is back in place, so that a failure report is not
    // swallowed by the capture. The inner test guards against streaming a null pointer when the
    // top value has no text.
    EXPECT_EQ(status, 0) << (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
    return ss.str();
  }
};

TEST_F(BaseLibTest, RegistryHoldsTheDefaultsOfOpeningTime) {
  const struct {
    const char *name;
    int tag;
  } entries[] = {{"_boolean", LUA_TBOOLEAN}, {"_lightuserdata", LUA_TLIGHTUSERDATA},
                 {"_number", LUA_TNUMBER},   {"_table", LUA_TTABLE},
                 {"_function", LUA_TFUNCTION}, {"_userdata", LUA_TUSERDATA},
                 {"_thread", LUA_TTHREAD},   {"_wstring", LUA_TWSTRING}};
  for (const auto &e : entries) {
    lua_pushstring(L, e.name);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // The stack now holds the registry entry at -2 and the default metatable at -1. Raw equality
    // demands the same table, not merely one with equal contents.
    lua_getdefaultmetatable(L, e.tag);
    EXPECT_EQ(lua_type(L, -2), LUA_TTABLE) << e.name;
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << e.name;
    lua_settop(L, 0);
  }
  // The string library replaced the string default after the base library published it.
  lua_pushliteral(L, "_string");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_EQ(lua_type(L, -1), LUA_TTABLE);
  lua_getglobal(L, "string");
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
  // The new top is compared with the global string table right below it, no longer with the
  // _string entry at the bottom.
  lua_getdefaultmetatable(L, LUA_TSTRING);
  EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "strings index the string library";
  lua_pushliteral(L, "_nil");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(BaseLibTest, PrintWritesWideTextAfterNarrowTextAsUtf8) {
  EXPECT_EQ(Output("print(1, L\"ab\", 'c')"), "1\tab\tc\n");
  // U+263A takes three bytes in UTF-8 (E2 98 BA) and U+00E9 two (C3 A9). The doubled backslashes
  // leave the escapes to the Lua lexer, not to C++.
  EXPECT_EQ(Output("print('x', L\"\\x263A\\xe9\", 'y')"), "x\t\xe2\x98\xba\xc3\xa9\ty\n");
  // An empty wide argument adds no text but still gets its separator: the second call prints a, a
  // tab and the newline.
  EXPECT_EQ(Output("print(L\"\") print(L\"a\", L\"\")"), "\na\t\n");
  // Surrogate pairs become one character; a lone surrogate becomes U+FFFD.
  EXPECT_EQ(Output("print(L\"\\xD83D\\xDE00|\\xD800\")"), "\xf0\x9f\x98\x80|\xef\xbf\xbd\n");
  // Long wide texts are written whole.
  std::string expected;
  for (int i = 0; i < 3000; i++) expected += "ab";
  EXPECT_EQ(Output("print(towstring(string.rep('ab', 3000)) .. L\"!\")"), expected + "!\n");
}

TEST_F(BaseLibTest, TowstringWidensBytesWithoutSignExtension) {
  // These are decimal escapes for the bytes 0x80 and 0xFF. Widened through a signed char, the
  // first would come out as 0xFF80.
  ASSERT_EQ(Run("return towstring('\\128\\255A')"), 0);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, -1), 3u);
  const lua_WChar *w = lua_towstring(L, -1);
  EXPECT_EQ(w[0], 0x0080);
  EXPECT_EQ(w[1], 0x00FF);
  EXPECT_EQ(w[2], 'A');
}

TEST_F(BaseLibTest, TostringOfWideKeepsTheLowBytes) {
  ASSERT_EQ(Run("return tostring(L\"A\\x263A\"), tostring(L\"\")"), 0);
  ASSERT_EQ(lua_strlen(L, 1), 2u);
  // U+263A loses its high byte 0x26 and keeps 0x3A. The explicit length compares exactly two
  // bytes.
  EXPECT_EQ(std::string(lua_tostring(L, 1), 2), "A\x3a");
  EXPECT_EQ(lua_strlen(L, 2), 0u);
  EXPECT_EQ(lua_type(L, 2), LUA_TSTRING);
}

TEST_F(BaseLibTest, TowstringOfOtherTypes) {
  ASSERT_EQ(Run("return towstring(12.5), towstring(nil), towstring(print), towstring(newproxy())"), 0);
  const lua_WChar *w = lua_towstring(L, 1);
  ASSERT_NE(w, nullptr);
  // The cast relies on lua_WChar being as wide as char16_t, and the string constructor reads up to
  // a zero unit.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(w)), u"12.5");
  // In contrast to the number, nil comes back as a narrow string.
  EXPECT_EQ(lua_type(L, 2), LUA_TSTRING);
  EXPECT_STREQ(lua_tostring(L, 2), "nil");
  std::u16string fn(reinterpret_cast<const char16_t *>(lua_towstring(L, 3)));
  // rfind with position 0 matches only at the start, so the address after the prefix may vary.
  EXPECT_EQ(fn.rfind(u"function: ", 0), 0u);
  std::u16string ud(reinterpret_cast<const char16_t *>(lua_towstring(L, 4)));
  EXPECT_EQ(ud.rfind(u"userdata: ", 0), 0u);
  lua_settop(L, 0);
  // Only the address is pushed, as a value of the light userdata type. Such a value is refused
  // with an argument error, unlike the full userdata from newproxy above.
  lua_pushlightuserdata(L, &w);
  lua_setglobal(L, "light");
  EXPECT_EQ(Run("return towstring(light)"), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "test:1: bad argument #1 to `towstring' (value expected)");
}

}  // namespace
