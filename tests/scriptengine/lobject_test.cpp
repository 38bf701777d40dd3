// Generic value helpers: chunk names in messages, number reading, size encodings.
#include <gtest/gtest.h>

#include <string>

#include "lobject.h"

namespace {

// Checks number and name helpers that are called directly, without a Lua state. The tests are
// table-driven: the input that failed is streamed into the message, so a new case needs only a new
// row or list entry. They share no state and can run in any order.
TEST(ObjectHelpers, ChunkIdsFollowTheStockRules) {
  struct Case {
    std::string source;
    int size;
    std::string id;
  };
  const std::string longname(100, 'n');
  const std::string longtext(100, 't');
  // The size includes the terminating zero. With size 60, a long text gives 9 characters of
  // prefix, 43 of text and 5 of ending, so 57 in all.
  const Case cases[] = {
      {"=stdin", 60, "stdin"},
      {"=" + longname, 60, longname.substr(0, 59)},
      {"@script.lua", 60, "script.lua"},
      {"@" + longname, 60, "..." + longname.substr(100 - 52)},
      {"local a = 1", 60, "[string \"local a = 1\"]"},
      {"local a = 1\nlocal b", 60, "[string \"local a = 1...\"]"},
      {longtext, 60, "[string \"" + longtext.substr(0, 43) + "...\"]"},
      {longtext, 80, "[string \"" + longtext.substr(0, 63) + "...\"]"},
  };
  for (const Case &c : cases) {
    // The buffer must hold the largest size in the table, which is 80.
    char out[80];
    luaO_chunkid(out, c.source.c_str(), c.size);
    EXPECT_EQ(out, c.id) << c.source;
    EXPECT_LT(std::string(out).size(), static_cast<size_t>(c.size));
  }
}

TEST(ObjectHelpers, NarrowTextReadsAsNumbers) {
  struct Case {
    const char *text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"10", true, 10},     {" 0x10 ", true, 16}, {"1e2", true, 100}, {"-2.5", true, -2.5},
                        {"1e", false, 0},     {"", false, 0},       {"12a", false, 0},  {"  ", false, 0},
                        {"5 \t\n", true, 5}};
  for (const Case &c : cases) {
    lua_Number n = 0;
    EXPECT_EQ(luaO_str2d(c.text, &n) != 0, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.value) << c.text;
    }
  }
}

TEST(ObjectHelpers, FloatingPointBytesRoundUp) {
  for (unsigned int x : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1000u, 65536u}) {
    int fb = luaO_int2fb(x);
    EXPECT_GE(static_cast<unsigned int>(fb2int(fb)), x) << x;
    // The encoding may overshoot by about an eighth: 17 may decode to at most 17 + 2 + 1 = 20.
    EXPECT_LE(static_cast<unsigned int>(fb2int(fb)), x + x / 8 + 1) << x;
  }
  EXPECT_EQ(fb2int(luaO_int2fb(8)), 8);
  EXPECT_EQ(luaO_log2(1), 0);
  EXPECT_EQ(luaO_log2(2), 1);
  // The logarithm rounds down, so 255 stays at 7 and 256 is the first to give 8.
  EXPECT_EQ(luaO_log2(255), 7);
  EXPECT_EQ(luaO_log2(256), 8);
}

}  // namespace
