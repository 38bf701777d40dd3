// The string library's byte records and wide-string edges: unpack never reads outside its
// data, pack sections are bounded, and wide strings reaching narrow-only paths are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Drives the string library both through script text and by direct calls from C++, with fixed
// cases for exact limits and random ones for breadth. The helpers leave results or an error
// message on the Lua stack, where the tests read them by index. A test that makes several calls
// clears the stack between them, so that index 1 is again the first result. The random tests use
// constant seeds, which keeps a failing round repeatable with the same standard library.
class StrLibTest : public runtest::LibTest {
 protected:
  // The library table is removed from under the function, leaving one value on the stack, ready
  // for arguments. Calling this way lets a test pass raw bytes without escaping them in script
  // source.
  void PushStringFunction(const char *name) {
    lua_getglobal(L, "string");
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
  }

  // A load error and a run error come back the same way, as a nonzero status with the message on
  // top. On success, all results stay on the stack.
  int Run(const std::string &text) {
    int status = luaL_loadbuffer(L, text.data(), text.size(), "=test");
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    return status;
  }

  std::string TopString() {
    const char *s = lua_tostring(L, -1);
    return s ? s : "<not a string>";
  }
};

std::string RandomFormat(std::mt19937 &rng) {
  static const char kAlphabet[] = "bcBhHilILfdnAzpPaw<>=@: ,0123456789";
  // Both bounds are inclusive and sizeof counts the terminating zero, so the last valid index is
  // sizeof minus 2.
  std::uniform_int_distribution<int> len(0, 12), pick(0, sizeof(kAlphabet) - 2);
  std::string f;
  for (int i = len(rng); i > 0; i--) f += kAlphabet[pick(rng)];
  return f;
}

std::string RandomBytes(std::mt19937 &rng) {
  std::uniform_int_distribution<int> len(0, 24), byte(0, 255), small(0, 3);
  std::string s;
  // About one byte in four is forced to zero, far more than an even spread over 256 values would
  // give.
  for (int i = len(rng); i > 0; i--) s += static_cast<char>(small(rng) == 0 ? 0 : byte(rng));
  return s;
}

TEST_F(StrLibTest, UnpackStaysInsideTheDataForAnyFormat) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 20000; round++) {
    std::string data = RandomBytes(rng);
    std::string fmt = RandomFormat(rng);
    // Data has at most 24 bytes, so starts up to 30 also cover positions beyond its end.
    int init = std::uniform_int_distribution<int>(1, 30)(rng);
    lua_settop(L, 0);
    PushStringFunction("unpack");
    lua_pushlstring(L, data.data(), data.size());
    lua_pushlstring(L, fmt.data(), fmt.size());
    lua_pushnumber(L, init);
    int status = lua_pcall(L, 3, LUA_MULTRET, 0);
    if (status != 0) {
      // Only unknown codes are errors; short data never is.
      EXPECT_NE(TopString().find("bad code"), std::string::npos) << fmt << ": " << TopString();
      continue;
    }
    ASSERT_GE(lua_gettop(L), 1);
    double pos = lua_tonumber(L, 1);
    // Positions count from 1, and size + 1 is the place just after the last byte: for 3 bytes, a
    // start at 4 is still in range. From there the returned position may not move back or pass the
    // end.
    if (init <= static_cast<int>(data.size()) + 1) {
      EXPECT_GE(pos, init) << fmt;
      EXPECT_LE(pos, data.size() + 1.0) << fmt;
    } else {
      // A start further out is handed back unchanged.
      EXPECT_EQ(pos, init);
    }
  }
}

TEST_F(StrLibTest, PackAcceptsAnyFormatOrFailsCleanly) {
  std::mt19937 rng(99);
  for (int round = 0; round < 5000; round++) {
    std::string fmt = RandomFormat(rng);
    lua_settop(L, 0);
    PushStringFunction("pack");
    lua_pushlstring(L, fmt.data(), fmt.size());
    // The count includes the format, so the loop pushes from none to six values of random types.
    // Many will not fit their codes, and an error is then an accepted outcome.
    int nargs = 1 + std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 1; i < nargs; i++) {
      switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0: lua_pushnumber(L, std::uniform_real_distribution<double>(-1e10, 1e10)(rng)); break;
        case 1: lua_pushstring(L, "str"); break;
        case 2: lua_pushboolean(L, 1); break;
        default: {
          // The array has no terminating zero, so the length is passed explicitly.
          static const lua_WChar w[] = {'w', 0x263A};
          lua_pushlwstring(L, w, 2);
        }
      }
    }
    if (lua_pcall(L, nargs, 1, 0) == 0) {
      EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
      EXPECT_LE(lua_strlen(L, -1), 16u * 1024 * 1024 * 3);
    }
  }
}

TEST_F(StrLibTest, PackSectionsAreCappedAt16MiB) {
  // 16777216 is 16 * 1024 * 1024, the largest width accepted; the next call asks for one more and
  // must fail.
  ASSERT_EQ(Run("return string.len(string.pack('@16777216:1 A @', 'x'))"), 0) << TopString();
  EXPECT_EQ(lua_tonumber(L, -1), 16777216);
  lua_settop(L, 0);
  EXPECT_EQ(Run("return string.pack('@16777217A@', 'x')"), LUA_ERRRUN);
  EXPECT_NE(TopString().find("section longer than 16 MiB"), std::string::npos) << TopString();
  lua_settop(L, 0);
  // This width does not fit in 64 bits. It must be refused too, not wrapped round to a small
  // number that passes the limit.
  EXPECT_EQ(Run("return string.pack('@99999999999999999999A@', 'x')"), LUA_ERRRUN);
}

// Once a buffer has flushed, its pieces sit on the stack where a missing argument would be:
// reading one copies text that the next flush joins and frees. A missing argument must be
// reported as missing however much output came before it.
TEST_F(StrLibTest, MissingArgumentsAfterAFlushAreReportedNotReadFromTheBuffer) {
  // Argument numbers include the format as #1. The first missing value is therefore #2, except
  // where 'x' is passed as #2 and the next item lacks #3.
  struct {
    const char *text;
    const char *message;
  } cases[] = {
      {"return string.pack('@2000:65@A')", "test:1: bad argument #2 to `pack' (string expected, got no value)"},
      {"return string.pack('@2000:65@wz')", "test:1: bad argument #2 to `pack' (wstring expected, got no value)"},
      {"return string.pack('@2000:49@i')", "test:1: bad argument #2 to `pack' (number expected, got no value)"},
      {"return string.pack('@2000@B')", "test:1: bad argument #2 to `pack' (expected a boolean)"},
      {"return string.pack('@600000@pA', 'x')", "test:1: bad argument #3 to `pack' (string expected, got no value)"},
      {"return string.format(string.rep('x', 2000) .. '%s')",
       "test:1: bad argument #2 to `format' (string expected, got no value)"},
      {"return string.format(string.rep('1', 2000) .. '%d')",
       "test:1: bad argument #2 to `format' (number expected, got no value)"},
      {"return string.format(string.rep('x', 2000) .. '%Q')",
       "test:1: bad argument #2 to `format' (string expected, got no value)"},
      {"return string.format(string.rep('x', 2000) .. '%B')",
       "test:1: bad argument #2 to `format' (boolean expected, got no value)"},
  };
  for (const auto &c : cases) {
    lua_settop(L, 0);
    // A tiny threshold makes the collector run while the buffer grows.
    lua_setgcthreshold(L, 0);
    EXPECT_EQ(Run(c.text), LUA_ERRRUN) << c.text;
    EXPECT_EQ(TopString(), c.message) << c.text;
  }
}

// The fuzzer's input: a 606,606-byte section, then a string item with no argument left.
TEST_F(StrLibTest, PackOfTheFuzzedSectionFormatReportsTheMissingString) {
  // The last byte is outside ASCII, so it is written as an escape and the format is pushed with
  // its length.
  const std::string format = "@P@606606@@@P@606606@\xbb";
  lua_settop(L, 0);
  PushStringFunction("pack");
  lua_pushlstring(L, format.data(), format.size());
  lua_pushlstring(L, "", 0);
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(lua_pcall(L, 2, 1, 0), LUA_ERRRUN);
  // The call comes straight from C++, so there is no script line to put before the message and no
  // name for the function.
  EXPECT_EQ(TopString(), "bad argument #3 to `?' (string expected, got no value)");
}

TEST_F(StrLibTest, FloatsBeyondSinglePrecisionBecomeInfinities) {
  ASSERT_EQ(Run("return string.pack('<f<f', 1e300, -1e300), string.format('%bf', 1e300)"), 0)
      << TopString();
  // These are the little-endian bytes of 0x7F800000 and 0xFF800000, the two single-precision
  // infinities. They contain zeros, so the strings are built with explicit lengths.
  EXPECT_EQ(std::string(lua_tostring(L, 1), lua_strlen(L, 1)), std::string("\0\0\x80\x7f\0\0\x80\xff", 8));
  EXPECT_EQ(std::string(lua_tostring(L, 2), lua_strlen(L, 2)), std::string("\0\0\x80\x7f", 4));
}

TEST_F(StrLibTest, UnpackLengthsBeyondTheDataStop) {
  // Lengths that would overflow a position: 0xFFFFFFFF units after a 4-byte prefix.
  ASSERT_EQ(Run("return string.unpack('\\255\\255\\255\\255ab', 'wa')"), 0) << TopString();
  // Only the position comes back. It is still 1, so the item that could not be read in full did
  // not consume its prefix either.
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tonumber(L, 1), 1);
  lua_settop(L, 0);
  ASSERT_EQ(Run("return string.unpack('abc', 'A4294967295')"), 0) << TopString();
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);
  // Positions start at 1, so a start of 0 is an error, unlike one past the end.
  EXPECT_EQ(Run("return string.unpack('abc', 'b', 0)"), LUA_ERRRUN);
}

TEST_F(StrLibTest, WideValuesOnNarrowPathsAreErrorsNotCrashes) {
  const char *cases[] = {
      "return table.concat({'a', L\"b\"})",
      "return string.gsub('abc', 'b', function() return L\"x\" end)",
      "return string.gsub('abc', 'b', L\"x\")",
      "return string.find(L\"abc\", 'b')",
      "return string.format('%s', L\"x\")",
      "return string.rep(L\"x\", 2)",
  };
  for (const char *c : cases) {
    lua_settop(L, 0);
    // Only the status is compared, so the wording of these messages is free to change.
    EXPECT_EQ(Run(c), LUA_ERRRUN) << c;
  }
}

TEST_F(StrLibTest, StringsTakeTheLibraryAsMethods) {
  ASSERT_EQ(Run("local s = 'abc' return s:upper(), ('%d'):format(7), s:len(), s.len == string.len"),
            0) << TopString();
  EXPECT_STREQ(lua_tostring(L, 1), "ABC");
  EXPECT_STREQ(lua_tostring(L, 2), "7");
  EXPECT_EQ(lua_tonumber(L, 3), 3);
  EXPECT_TRUE(lua_toboolean(L, 4));
}

TEST_F(StrLibTest, DeepPatternsAreRefusedNotOverflowed) {
  std::string pattern;
  // Each optional item that matches can lead to a further nested match, and the subject has an 'a'
  // for each of the 5000. The depth limit has to stop this before the C stack runs out.
  for (int i = 0; i < 5000; i++) pattern += "a?";
  lua_settop(L, 0);
  PushStringFunction("find");
  // Lua copies the text during the call, so the temporary string may end with the statement.
  lua_pushstring(L, std::string(5000, 'a').c_str());
  lua_pushstring(L, pattern.c_str());
  EXPECT_EQ(lua_pcall(L, 2, 1, 0), LUA_ERRRUN);
  EXPECT_NE(TopString().find("pattern too complex"), std::string::npos) << TopString();
}

}  // namespace
