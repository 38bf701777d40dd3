// Tables and strings at the level of the runtime: hashes, main positions, part sizes after a
// rehash, traversal order, and interning of wide strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "lua.h"

namespace {

// Calls the runtime's internal table and string functions directly, without running a script, and
// compares what they give with fixed numbers. The fixture opens a new state for every test and
// closes it afterwards, which frees what the test made in it. NewTable leaves its table on the
// stack and SetNum writes number keys through luaH_set, so a test can then read part sizes, nodes
// and traversal order from the structures themselves.
class TTableTest : public ::testing::Test {
 protected:
  void SetUp() override { L = lua_open(); }
  void TearDown() override { lua_close(L); }

  // A table anchored on the stack.
  Table *NewTable(int narray, int lnhash) {
    Table *t = luaH_new(L, narray, lnhash);
    sethvalue(L->top, t);
    L->top++;
    return t;
  }

  // luaH_set hands back the slot for the key and adds the key when it is absent. Adding may
  // rehash, so a slot fetched earlier must not be used after this call.
  void SetNum(Table *t, double key, double value) {
    TObject k;
    setnvalue(&k, key);
    setnvalue(luaH_set(L, t, &k), value);
  }

  lua_State *L = nullptr;
};

TEST_F(TTableTest, StringHashesMatchTheStockFunction) {
  struct Case {
    const char *text;
    lu_int32 hash;
  };
  // The hash starts from the length and mixes in the units from last to first: h ^ ((h << 5) + (h
  // >> 2) + unit). For "a" that is 1 ^ (32 + 0 + 97) = 128; for "ab", 2 becomes 160 and then 5161.
  const Case cases[] = {{"", 0u}, {"a", 128u}, {"ab", 5161u}, {"hello", 287972584u}, {"__index", 1981674606u}};
  for (const Case &c : cases) {
    TString *ts = luaS_new(L, c.text);
    EXPECT_EQ(ts->tsv.hash, c.hash) << c.text;
    // A wide string with the same units hashes alike but is another object.
    std::vector<lua_WChar> units(c.text, c.text + strlen(c.text));
    TString *ws = luaS_newlwstr(L, units.data(), units.size());
    EXPECT_EQ(ws->tsv.hash, c.hash) << c.text;
    EXPECT_NE(ws, ts);
    EXPECT_EQ(ws->tsv.tt, LUA_TWSTRING);
    EXPECT_EQ(ws->tsv.reserved, 0);
    EXPECT_EQ(ws, luaS_newlwstr(L, units.data(), units.size()));
    EXPECT_EQ(ts, luaS_newlstr(L, c.text, strlen(c.text)));
  }
}

TEST_F(TTableTest, StringTableGrowsAndKeepsBothKinds) {
  std::vector<TString *> narrow, wide;
  for (int i = 0; i < 500; i++) {
    std::string s = "k" + std::to_string(i);
    std::vector<lua_WChar> u(s.begin(), s.end());
    narrow.push_back(luaS_newlstr(L, s.data(), s.size()));
    wide.push_back(luaS_newlwstr(L, u.data(), u.size()));
  }
  // 500 narrow and 500 wide strings are live, so this size shows that the buckets grew with them;
  // the second loop must still find the same objects.
  EXPECT_GE(G(L)->strt.size, 1000);
  for (int i = 0; i < 500; i++) {
    std::string s = "k" + std::to_string(i);
    std::vector<lua_WChar> u(s.begin(), s.end());
    EXPECT_EQ(narrow[i], luaS_newlstr(L, s.data(), s.size()));
    EXPECT_EQ(wide[i], luaS_newlwstr(L, u.data(), u.size()));
  }
}

TEST_F(TTableTest, NumberKeysTakeTheStockMainPositions) {
  Table *t = NewTable(0, 3);  // 8 nodes
  struct Case {
    double key;
    int node;
  };
  // The key plus one is split into two 32-bit halves, and their sum is taken modulo 7, the odd
  // divisor for 8 nodes. Key 1 gives 2.0, halves 0x40000000 and 0, and 1073741824 % 7 = 1. Keys 1
  // and 100 collide.
  const Case cases[] = {{1, 1}, {2, 3}, {0.5, 6}, {-1, 0}, {100, 1}};
  for (const Case &c : cases) {
    TObject k;
    setnvalue(&k, c.key);
    EXPECT_EQ(luaH_mainposition(t, &k) - t->node, c.node) << c.key;
  }
  TObject b;
  setbvalue(&b, 1);
  EXPECT_EQ(luaH_mainposition(t, &b) - t->node, 1);
}

TEST_F(TTableTest, RehashChoosesTheStockArraySize) {
  struct Case {
    std::vector<double> keys;
    int sizearray;
  };
  // The array part takes the largest power of two that is at least half full. Key 2 alone fills
  // half of 2, and ten keys fill over half of 16, but reaching 100 would take 64 keys in 128
  // slots.
  const std::vector<Case> cases = {
      {{1}, 1}, {{2}, 2}, {{1, 2, 3}, 4}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 16}, {{1, 100}, 1},
  };
  for (const Case &c : cases) {
    Table *t = NewTable(0, 0);
    for (double k : c.keys) SetNum(t, k, k);
    EXPECT_EQ(t->sizearray, c.sizearray) << c.keys.size();
    for (double k : c.keys) {
      TObject key;
      setnvalue(&key, k);
      EXPECT_EQ(nvalue(luaH_get(t, &key)), k);
    }
    L->top--;
  }
}

TEST_F(TTableTest, NextVisitsTheArrayThenTheNodes) {
  Table *t = NewTable(0, 0);
  for (int i = 1; i <= 4; i++) SetNum(t, i, i);
  SetNum(t, 0.5, 0);
  SetNum(t, -1, 0);
  TObject k;
  setsvalue(&k, luaS_new(L, "name"));
  setnvalue(luaH_set(L, t, &k), 9);
  std::vector<std::string> order;
  // A nil key starts the traversal. luaH_next replaces the key with the next one and puts its
  // value in the slot above, hence the two slots reserved here.
  setnilvalue(L->top);
  StkId key = L->top;
  L->top += 2;
  while (luaH_next(L, t, key)) {
    if (ttisnumber(key))
      order.push_back(std::to_string(nvalue(key)).substr(0, 4));
    else
      order.push_back(svalue(key));
  }
  ASSERT_GE(order.size(), 7u);
  // The array part comes first, in index order.
  EXPECT_EQ(order[0], "1.00");
  EXPECT_EQ(order[3], "4.00");
  EXPECT_EQ(order.size(), 7u);
  // A removed field keeps its place during a traversal.
  setnilvalue(const_cast<TObject *>(luaH_get(t, &k)));
  // luaH_next looks up the given key to know where to go on and raises an error if it is not
  // found, so the emptied entry must still be there.
  setobj(key, &k);
  EXPECT_NO_THROW(luaH_next(L, t, key));
}

TEST_F(TTableTest, NilKeysAreNeverFoundAndRawGetsOfNumbersUseTheArray) {
  Table *t = NewTable(4, 0);
  EXPECT_TRUE(ttisnil(luaH_get(t, &luaO_nilobject)));
  EXPECT_EQ(luaH_getkey(t, &luaO_nilobject), nullptr);
  SetNum(t, 2, 20);
  TObject k;
  setnvalue(&k, 2);
  EXPECT_EQ(luaH_getkey(t, &k), nullptr);  // lives in the array part
  EXPECT_EQ(nvalue(luaH_getnum(t, 2)), 20);
  SetNum(t, 2.5, 25);
  setnvalue(&k, 2.5);
  ASSERT_NE(luaH_getkey(t, &k), nullptr);
  EXPECT_EQ(nvalue(gval(luaH_getkey(t, &k))), 25);
  // Huge and NaN-like numbers are plain hash keys, not array indices.
  SetNum(t, 1e300, 1);
  SetNum(t, -1e300, 2);
  // 2^32 does not fit a 32-bit int, so it must not be cut down to an array index.
  SetNum(t, 4294967296.0, 3);
  setnvalue(&k, 4294967296.0);
  EXPECT_EQ(nvalue(luaH_get(t, &k)), 3);
}

TEST_F(TTableTest, UserdataRecordEvenLengths) {
  struct Case {
    size_t in;
    size_t recorded;
  };
  const Case cases[] = {{0, 0}, {1, 2}, {5, 6}, {6, 6}};
  for (const Case &c : cases) EXPECT_EQ(luaS_newudata(L, c.in)->uv.len, c.recorded) << c.in;
  int x = 0;
  Udata *box = luaS_newudatabox(L, &x);
  // Length 1 is odd, unlike the lengths recorded for the plain userdata above.
  EXPECT_EQ(box->uv.len, 1u);
  EXPECT_TRUE(isudatabox(box));
}

}  // namespace
