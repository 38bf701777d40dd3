// The native interface: index rules, pushes and stack growth, registry and upvalue
// pseudo-indices, wide strings, boxes, metatables, protected calls and coroutines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Each test gets its own state with an empty stack, so absolute indices start at 1. No library is
// open until a test calls OpenLibs.
class TStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    ASSERT_NE(L, nullptr);
  }
  void TearDown() override { lua_close(L); }

  // Opening a library leaves values on the stack, and the final settop removes them. It also
  // removes whatever the test had pushed, so call this while the stack holds nothing of use.
  void OpenLibs() {
    luaopen_base(L);
    luaopen_table(L);
    luaopen_string(L);
    lua_settop(L, 0);
  }

  // Runs text; returns "" or the error message.
  std::string Run(const std::string &text) { return runtest::Run(L, text, "=test"); }

  // A value without a string form comes back as "(nil)", booleans included, so that result does
  // not prove that the global is nil.
  std::string GlobalString(const char *name) { return runtest::GlobalString(L, name); }

  lua_State *L = nullptr;
};

// Ends in a 0 unit so it works with and without a length. kAbc + 3 therefore points at an empty
// wide string.
const lua_WChar kAbc[] = {'a', 'b', 'c', 0};

TEST_F(TStateTest, IndexRulesCoverStackPseudoIndicesAndNoValue) {
  lua_pushnumber(L, 10);
  lua_pushstring(L, "x");
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_EQ(lua_type(L, 1), LUA_TNUMBER);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(lua_type(L, -2), LUA_TNUMBER);
  // With two values on the stack, 3 and -3 are the first indices outside it on either side. Both
  // answer "none", which is different from nil.
  EXPECT_EQ(lua_type(L, 3), LUA_TNONE);   // above the top
  EXPECT_EQ(lua_type(L, -3), LUA_TNONE);  // below the frame
  EXPECT_EQ(lua_type(L, 0), LUA_TNONE);
  EXPECT_EQ(lua_type(L, LUA_REGISTRYINDEX), LUA_TTABLE);
  EXPECT_EQ(lua_type(L, LUA_GLOBALSINDEX), LUA_TTABLE);
  EXPECT_STREQ(lua_typename(L, LUA_TNONE), "no value");
  EXPECT_STREQ(lua_typename(L, LUA_TWSTRING), "wstring");
  EXPECT_STREQ(lua_typename(L, LUA_TLIGHTUSERDATA), "userdata");
  // Reading functions answer "no value" alike.
  EXPECT_EQ(lua_tonumber(L, 5), 0);
  EXPECT_EQ(lua_tostring(L, 5), nullptr);
  EXPECT_EQ(lua_toboolean(L, 5), 0);
  EXPECT_EQ(lua_strlen(L, 5), 0u);
  EXPECT_EQ(lua_touserdata(L, 5), nullptr);
  EXPECT_EQ(lua_towstring(L, 5), nullptr);
  EXPECT_EQ(lua_getmetatable(L, 5), 0);
  // None of the reads above pushed anything, not even lua_getmetatable, which leaves the stack
  // alone when it returns 0.
  EXPECT_EQ(lua_gettop(L), 2);
}

TEST_F(TStateTest, RegistrySlotIndexReadsIntegerKeysRaw) {
  // A slot index is -40000 minus the key, so key 1 is -40001 and key 7 is -40007. An absent slot
  // reads as nil, not as "none".
  EXPECT_EQ(lua_type(L, lua_registryslotindex(1)), LUA_TNIL);
  EXPECT_EQ(lua_type(L, -40001), LUA_TNIL);
  // Reading an absent slot creates nothing.
  lua_rawgeti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  lua_newtable(L);
  lua_rawseti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_EQ(lua_type(L, -40001), LUA_TTABLE);
  // Writing through a slot index creates or replaces the key.
  lua_pushstring(L, "seven");
  // lua_replace pops the string and stores it under registry key 7, as the raw read that follows
  // confirms.
  lua_replace(L, lua_registryslotindex(7));
  lua_rawgeti(L, LUA_REGISTRYINDEX, 7);
  EXPECT_STREQ(lua_tostring(L, -1), "seven");
  lua_pushvalue(L, -40007);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  // The most negative index is still a valid (absent) slot.
  EXPECT_EQ(lua_type(L, INT_MIN), LUA_TNIL);
}

int UpvalueProbe(lua_State *L) {
  lua_pushnumber(L, lua_type(L, lua_upvalueindex(1)));
  lua_pushnumber(L, lua_type(L, lua_upvalueindex(2)));
  // The closure has one upvalue, so this index gives "none". Had it been taken for a registry
  // slot, the answer would be nil, which is how the test tells the two ranges apart.
  lua_pushnumber(L, lua_type(L, -40000 + 1));  // still an upvalue index: -39999
  lua_pushvalue(L, lua_upvalueindex(1));
  return 4;
}

TEST_F(TStateTest, UpvalueIndicesOfTheRunningNativeClosure) {
  lua_pushstring(L, "up");
  lua_pushcclosure(L, UpvalueProbe, 1);
  ASSERT_EQ(lua_pcall(L, 0, 4, 0), 0);
  EXPECT_EQ(lua_tonumber(L, 1), LUA_TSTRING);
  EXPECT_EQ(lua_tonumber(L, 2), LUA_TNONE);
  EXPECT_EQ(lua_tonumber(L, 3), LUA_TNONE);
  EXPECT_STREQ(lua_tostring(L, 4), "up");
}

// Pushes far more than the stack space a native function is promised, without lua_checkstack.
// Numbers, strings and tables are tried because each has its own push function.
int PushHundred(lua_State *L) {
  for (int i = 0; i < 100; i++) lua_pushnumber(L, i);
  for (int i = 0; i < 100; i++) lua_pushstring(L, "s");
  for (int i = 0; i < 100; i++) lua_newtable(L);
  lua_pushnumber(L, lua_gettop(L));
  return 1;
}

int ReadBackHundred(lua_State *L) {
  for (int i = 0; i < 1000; i++) lua_pushnumber(L, i);
  // Reads every slot after the last growth, so a value lost when the stack was moved is reported
  // with its position.
  for (int i = 0; i < 1000; i++) {
    if (lua_tonumber(L, i + 1) != i) return luaL_error(L, "slot %d", i + 1);
  }
  lua_pushboolean(L, 1);
  return 1;
}

TEST_F(TStateTest, PushesGrowTheStackWithoutCheckstack) {
  lua_pushcfunction(L, PushHundred);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 300);
  lua_pop(L, 1);
  lua_pushcfunction(L, ReadBackHundred);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  // The base level too.
  for (int i = 0; i < 500; i++) lua_pushnumber(L, i);
  EXPECT_EQ(lua_gettop(L), 500);
  EXPECT_EQ(lua_tonumber(L, 500), 499);
  EXPECT_EQ(lua_checkstack(L, 10), 1);
  // A request that is too large is refused with 0; it raises no error, which outside a protected
  // call would be fatal.
  EXPECT_EQ(lua_checkstack(L, 5000), 0);
}

TEST_F(TStateTest, StackManipulation) {
  for (int i = 1; i <= 5; i++) lua_pushnumber(L, i);
  lua_remove(L, 1);      // 2 3 4 5
  lua_insert(L, 1);      // 5 2 3 4
  lua_pushnumber(L, 9);
  lua_replace(L, 2);     // 5 9 3 4
  std::vector<double> got;
  for (int i = 1; i <= lua_gettop(L); i++) got.push_back(lua_tonumber(L, i));
  EXPECT_EQ(got, (std::vector<double>{5, 9, 3, 4}));
  // Growing from four values to six fills the new slots with nil. The settop(-3) below then keeps
  // 6 - 3 + 1 = 4 values.
  lua_settop(L, 6);
  EXPECT_TRUE(lua_isnil(L, 6));
  lua_settop(L, -3);
  EXPECT_EQ(lua_gettop(L), 4);
  // The new thread is pushed as the fifth value, so the two moved values are the 4 and the thread,
  // which ends up on its own stack.
  lua_State *L1 = lua_newthread(L);
  lua_xmove(L, L1, 2);   // the thread and the 4
  EXPECT_EQ(lua_gettop(L), 3);
  EXPECT_EQ(lua_gettop(L1), 2);
  EXPECT_EQ(lua_tonumber(L1, 1), 4);
  EXPECT_EQ(lua_type(L1, 2), LUA_TTHREAD);
}

TEST_F(TStateTest, ConversionsAndClampedIntegers) {
  lua_pushnumber(L, 1.5);
  EXPECT_TRUE(lua_isstring(L, -1));
  // Asking for the length turns the number in the slot into a string, and the next line sees the
  // changed type.
  EXPECT_EQ(lua_strlen(L, -1), 3u);  // converted in place
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_STREQ(lua_tostring(L, -1), "1.5");
  lua_pushstring(L, " 0x10 ");
  EXPECT_TRUE(lua_isnumber(L, -1));
  EXPECT_EQ(lua_tonumber(L, -1), 16);
  // Any true value reads back as exactly 1, whatever integer was pushed.
  lua_pushboolean(L, 5);
  EXPECT_EQ(lua_toboolean(L, -1), 1);
  EXPECT_EQ(lua_tostring(L, -1), nullptr);
  lua_pushstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));

  struct Case {
    double in;
    int asint;
    unsigned int asunsigned;
  };
  // Fractions are cut toward zero and the result is then held within the target range: -1.9 gives
  // -1 as int but 0 as unsigned, and 3e9 is capped as int while it fits unsigned. NaN gives 0.
  const Case cases[] = {
      {0.0, 0, 0u},
      {-1.9, -1, 0u},
      {2.9, 2, 2u},
      {3e9, 2147483647, 3000000000u},
      {-3e9, -2147483647 - 1, 0u},
      {1e300, 2147483647, 4294967295u},
      {4294967295.0, 2147483647, 4294967295u},
      {4294967296.0, 2147483647, 4294967295u},
      {NAN, 0, 0u},
      {INFINITY, 2147483647, 4294967295u},
      {-INFINITY, -2147483647 - 1, 0u},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(lua_number2intclamped(c.in), c.asint) << c.in;
    EXPECT_EQ(lua_number2unsignedclamped(c.in), c.asunsigned) << c.in;
  }
}

TEST_F(TStateTest, WideStringsAreInternedApartFromNarrowStrings) {
  lua_pushlwstring(L, kAbc, 3);
  lua_pushwstring(L, kAbc);
  lua_pushstring(L, "abc");
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  // Raw equality of strings compares objects, so this shows that both ways of pushing found the
  // same interned string.
  EXPECT_TRUE(lua_rawequal(L, 1, 2));   // one object
  EXPECT_FALSE(lua_rawequal(L, 1, 3));  // same bytes, other kind
  EXPECT_TRUE(lua_isstring(L, 1));
  EXPECT_EQ(lua_tostring(L, 1), nullptr);
  EXPECT_EQ(lua_strlen(L, 1), 3u);
  EXPECT_EQ(lua_towstring(L, 1), lua_towstring(L, 2));
  EXPECT_EQ(lua_towstring(L, 3), nullptr);  // narrow strings are not converted
  const lua_WChar *w = lua_towstring(L, 1);
  EXPECT_EQ(w[0], 'a');
  EXPECT_EQ(w[3], 0);
  lua_pushwstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);

  // Units are taken as they come: a 0 unit inside, the full 16-bit range.
  const lua_WChar odd[] = {0xFFFF, 0, 0xD800, 'x'};
  lua_pushlwstring(L, odd, 4);
  EXPECT_EQ(lua_strlen(L, 1), 4u);
  EXPECT_EQ(lua_towstring(L, 1)[2], 0xD800);
  EXPECT_EQ(lua_towstring(L, 1)[4], 0);
  // The first unit alone is a different string, so the length takes part in the interning.
  lua_pushlwstring(L, odd, 1);
  EXPECT_FALSE(lua_rawequal(L, 1, 2));

  // One empty wide string per state, distinct from the empty string.
  lua_pushlwstring(L, kAbc, 0);
  lua_pushwstring(L, kAbc + 3);
  lua_pushstring(L, "");
  EXPECT_TRUE(lua_rawequal(L, 3, 4));
  EXPECT_FALSE(lua_rawequal(L, 3, 5));
  EXPECT_EQ(lua_strlen(L, 3), 0u);
}

TEST_F(TStateTest, NumbersConvertInPlaceToWideStrings) {
  lua_pushnumber(L, 1.5);
  // The conversion replaces the number in its slot, as lua_tostring does, but leaves a wide
  // string. It is interned too, hence equal to the one pushed directly below.
  const lua_WChar *w = lua_towstring(L, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w[0], '1');
  EXPECT_EQ(w[1], '.');
  EXPECT_EQ(w[2], '5');
  EXPECT_EQ(w[3], 0);
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  const lua_WChar digits[] = {'1', '.', '5'};
  lua_pushlwstring(L, digits, 3);
  EXPECT_TRUE(lua_rawequal(L, 1, 2));
  lua_pushnil(L);
  EXPECT_EQ(lua_towstring(L, 3), nullptr);
  // A wide string that reads as a number converts like a narrow one.
  const lua_WChar num[] = {'4', '2', 0};
  lua_pushwstring(L, num);
  EXPECT_TRUE(lua_isnumber(L, -1));
  EXPECT_EQ(lua_tonumber(L, -1), 42);
}

TEST_F(TStateTest, WideAndNarrowKeysAreSeparateEntries) {
  lua_newtable(L);
  lua_pushstring(L, "abc");
  lua_pushnumber(L, 1);
  lua_settable(L, 1);
  lua_pushwstring(L, kAbc);
  lua_pushnumber(L, 2);
  lua_settable(L, 1);
  lua_pushstring(L, "abc");
  lua_gettable(L, 1);
  EXPECT_EQ(lua_tonumber(L, -1), 1);
  lua_pushwstring(L, kAbc);
  // The narrow key was read with lua_gettable and this one is read raw, so both ways of access
  // keep the two kinds apart.
  lua_rawget(L, 1);
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_settop(L, 1);
  int count = 0;
  int kinds = 0;
  lua_pushnil(L);
  // lua_next needs the previous key on top, so only the value is popped. The key's type is
  // collected as a bit, which proves that one key of each kind was seen.
  while (lua_next(L, 1)) {
    count++;
    kinds |= 1 << lua_type(L, -2);
    lua_pop(L, 1);
  }
  EXPECT_EQ(count, 2);
  EXPECT_EQ(kinds, (1 << LUA_TSTRING) | (1 << LUA_TWSTRING));
}

TEST_F(TStateTest, UserdataLengthsAndBoxes) {
  int object = 0;
  void *block = lua_newuserdata(L, 3);
  EXPECT_EQ(lua_touserdata(L, -1), block);
  EXPECT_EQ(lua_topointer(L, -1), block);
  // A box stores a pointer to an object that lives elsewhere. lua_touserdata returns that pointer,
  // not the address of the box, so a caller cannot tell it from light userdata this way.
  lua_newuserdatabox(L, &object);
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  EXPECT_EQ(lua_touserdata(L, -1), &object);
  EXPECT_EQ(lua_topointer(L, -1), &object);
  lua_pushlightuserdata(L, &object);
  EXPECT_EQ(lua_touserdata(L, -1), &object);
  EXPECT_TRUE(lua_isuserdata(L, -1));
  lua_pushwstring(L, kAbc);
  EXPECT_EQ(lua_topointer(L, -1), nullptr);
  // Every new userdata takes the userdata type's default metatable.
  lua_getdefaultmetatable(L, LUA_TUSERDATA);
  // The default metatable is at index 5 and each lua_getmetatable pushes one more, so it is -2 in
  // the first comparison and -3 in the second.
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  ASSERT_EQ(lua_getmetatable(L, 2), 1);
  EXPECT_TRUE(lua_rawequal(L, -1, -3));
}

TEST_F(TStateTest, TypeDefaultMetatables) {
  // Ten distinct tables after start-up, each with the shared default metatable.
  std::vector<const void *> seen;
  // The shared table has no getter of its own, so its address is taken from the metatable of one
  // type's default metatable.
  lua_getdefaultmetatable(L, LUA_TBOOLEAN);
  lua_getmetatable(L, -1);
  const void *shared = lua_topointer(L, -1);
  lua_settop(L, 0);
  for (int tag = 1; tag <= 10; tag++) {
    lua_getdefaultmetatable(L, tag);
    ASSERT_EQ(lua_type(L, -1), LUA_TTABLE) << tag;
    lua_pushnil(L);
    // At the end of a table lua_next pops the key and pushes nothing, so the metatable is on top
    // again for the next check.
    EXPECT_EQ(lua_next(L, -2), 0) << tag;  // empty
    ASSERT_EQ(lua_getmetatable(L, -1), 1);
    EXPECT_EQ(lua_topointer(L, -1), shared);
    lua_pop(L, 1);
    // Pointers are compared because ten empty tables could not be told apart by their content.
    for (const void *p : seen) EXPECT_NE(p, lua_topointer(L, -1));
    seen.push_back(lua_topointer(L, -1));
    lua_pop(L, 1);
  }
  lua_getdefaultmetatable(L, LUA_TNIL);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);

  // Values without their own metatable show their type's.
  lua_pushnumber(L, 1);
  ASSERT_EQ(lua_getmetatable(L, -1), 1);
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  lua_newtable(L);
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  lua_getdefaultmetatable(L, LUA_TTABLE);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pushnil(L);
  EXPECT_EQ(lua_getmetatable(L, -1), 0);
  lua_settop(L, 0);

  // Replacing a slot: a number on the top is popped and changes nothing.
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  const void *before = lua_topointer(L, -1);
  lua_pop(L, 1);
  // A number is no metatable: it is consumed, so the stack stays balanced, and the old table
  // remains in the slot.
  lua_pushnumber(L, 3);
  lua_setdefaultmetatable(L, LUA_TNUMBER);
  EXPECT_EQ(lua_gettop(L), 0);
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  EXPECT_EQ(lua_topointer(L, -1), before);
  lua_pop(L, 1);
  lua_newtable(L);
  const void *fresh = lua_topointer(L, -1);
  lua_setdefaultmetatable(L, LUA_TNUMBER);
  // The replacement applies to the type as a whole, so a plain number shows the new table at once.
  lua_pushnumber(L, 2);
  lua_getmetatable(L, -1);
  EXPECT_EQ(lua_topointer(L, -1), fresh);
  lua_settop(L, 0);

  // Setting nil installs the shared default metatable, not the table type's.
  lua_newtable(L);
  lua_pushnil(L);
  EXPECT_EQ(lua_setmetatable(L, 1), 1);
  lua_getmetatable(L, 1);
  EXPECT_EQ(lua_topointer(L, -1), shared);
  lua_settop(L, 0);
  lua_pushnumber(L, 1);
  lua_newtable(L);
  // A number cannot carry a metatable of its own, so the call reports 0. The table is popped all
  // the same, which leaves just the number.
  EXPECT_EQ(lua_setmetatable(L, 1), 0);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(TStateTest, TableTypeDefaultMetatableReachesNewTables) {
  OpenLibs();
  lua_getdefaultmetatable(L, LUA_TTABLE);
  lua_pushstring(L, "__index");
  // The table pushed here becomes the __index value: the first settable puts fallback = 7 into it,
  // the second stores it in the default metatable.
  lua_newtable(L);
  lua_pushstring(L, "fallback");
  lua_pushnumber(L, 7);
  lua_settable(L, -3);
  lua_settable(L, -3);
  lua_pop(L, 1);
  EXPECT_EQ(Run("x = ({}).fallback"), "");
  EXPECT_EQ(GlobalString("x"), "7");
  EXPECT_EQ(Run("y = getmetatable({}) ~= nil"), "");
  EXPECT_EQ(GlobalString("y"), "(nil)");  // booleans have no string form
  lua_getglobal(L, "y");
  EXPECT_TRUE(lua_toboolean(L, -1));
}

TEST_F(TStateTest, NonTableValuesIndexTheirTypeDefaultMetatable) {
  OpenLibs();
  // The string has no fields, so the method is found through the string type's default metatable,
  // where opening the string library made it reachable.
  EXPECT_EQ(Run("s = ('abc'):upper()"), "");
  EXPECT_EQ(GlobalString("s"), "ABC");
  // Assigning a field of a string stores it in the string type's default metatable.
  EXPECT_EQ(Run("local s = 'q'; s.extra = 5; n = ('z').extra"), "");
  EXPECT_EQ(GlobalString("n"), "5");
  // Binary events see a table where a handler is expected: the stock error.
  EXPECT_NE(Run("local t = setmetatable({}, {__add = function() return 1 end}); local r = 1 + t")
                .find("attempt to perform arithmetic"),
            std::string::npos);
  // Ordering two booleans calls the boolean type's default metatable.
  EXPECT_NE(Run("local r = true < false").find("attempt to call"), std::string::npos);
}

int Thrower(lua_State *L) {
  lua_pushstring(L, "native failure");
  // lua_error does not return; it jumps to the enclosing protected call. The return only satisfies
  // the function's signature.
  return lua_error(L);
}

// Runs with the error value at index 1. The prefix is slipped below it so that the concatenation
// gives "handled: " followed by the message.
int Handler(lua_State *L) {
  lua_pushstring(L, "handled: ");
  lua_insert(L, 1);
  lua_concat(L, 2);
  return 1;
}

TEST_F(TStateTest, ProtectedCallsCatchErrors) {
  lua_pushcfunction(L, Thrower);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "native failure");
  lua_settop(L, 0);

  lua_pushcfunction(L, Handler);
  lua_pushcfunction(L, Thrower);
  // The last argument is the stack index of the handler, which must lie below the called function.
  // The call removes only the function, so the handler and the message remain, two values.
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "handled: native failure");
  EXPECT_EQ(lua_gettop(L), 2);
  lua_settop(L, 0);

  // A handler that is not a function.
  lua_pushnumber(L, 1);
  lua_pushcfunction(L, Thrower);
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
  EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");
  lua_settop(L, 0);

  // Any value can be the error object.
  OpenLibs();
  lua_pushnil(L);
  // 17 is the length of the script without its terminator.
  EXPECT_EQ(luaL_loadbuffer(L, "error({code = 3})", 17, "=t"), 0);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_EQ(lua_type(L, -1), LUA_TTABLE);
  lua_settop(L, 0);

  // Errors carry the position of the Lua code and name the culprit.
  EXPECT_EQ(Run("local t = nil\nlocal x = t.field"), "test:2: attempt to index local `t' (a nil value)");
  EXPECT_EQ(Run("undefinedfn()"), "test:1: attempt to call global `undefinedfn' (a nil value)");
  EXPECT_EQ(Run("local t = {}\nt.a.b = 1"), "test:2: attempt to index field `a' (a nil value)");
  EXPECT_EQ(Run("local s = {} .. 'x'"), "test:1: attempt to concatenate a table value");
  EXPECT_EQ(Run("local t = {}; t:nomethod()"), "test:1: attempt to call method `nomethod' (a nil value)");
  EXPECT_EQ(Run("local a = {} < {}"), "test:1: attempt to compare two table values");
  EXPECT_EQ(Run("local a = 1 < 'x'"), "test:1: attempt to compare number with string");
  EXPECT_EQ(Run("local t = {}; t[nil] = 1"), "test:1: table index is nil");
  EXPECT_EQ(Run("local t = {}; t[0/0] = 1"), "test:1: table index is NaN");
  // The addition after the call keeps it from being a tail call, so each level needs a new frame
  // and the recursion must hit the limit.
  EXPECT_EQ(Run("local function f() return f() + 1 end f()").find("stack overflow") != std::string::npos,
            true);
  // The state stays usable after an overflow.
  EXPECT_EQ(Run("local x = 1 + 1"), "");
  lua_settop(L, 0);
  lua_pushcfunction(L, Thrower);
  EXPECT_EQ(lua_cpcall(L, Thrower, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "native failure");
}

int HugeUserdata(lua_State *L) {
  // The largest size there is, so no header can be added to it. The failure must come as an
  // ordinary run error with a message, not as a memory error status.
  lua_newuserdata(L, static_cast<size_t>(-1));
  return 1;
}

TEST_F(TStateTest, ImpossibleAllocationsAreScriptErrors) {
  lua_pushcfunction(L, HugeUserdata);
  EXPECT_EQ(lua_pcall(L, 0, 1, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "memory allocation error: block too big");
  lua_settop(L, 0);
  OpenLibs();
  EXPECT_EQ(Run("local s = string.rep('x', 10) .. 'y'"), "");
}

TEST_F(TStateTest, MessagesNameTheFunctionsAndValues) {
  OpenLibs();
  struct Case {
    const char *script;
    const char *message;
  };
  // The name in a message comes from the calling expression, not from the function: string.rep is
  // called f or r after the field or local used. A method call does not count the object, so
  // s:rep() complains about argument 1 when the count is missing. Level 0 in error() leaves out
  // the position, hence the bare "plain".
  const Case cases[] = {
      {"string.rep()", "test:1: bad argument #1 to `rep' (string expected, got no value)"},
      {"local s = 'x'; s:rep()", "test:1: bad argument #1 to `rep' (number expected, got no value)"},
      {"local t = {f = string.rep}; t.f()", "test:1: bad argument #1 to `f' (string expected, got no value)"},
      {"local r = string.rep; r({})", "test:1: bad argument #1 to `r' (string expected, got table)"},
      {"pcall(string.rep); error(select and 1 or 'plain', 0)", "plain"},
      {"local a = {}; a.b.c()", "test:1: attempt to index field `b' (a nil value)"},
      {"local up; (function() return up.x end)()", "test:1: attempt to index a nil value"},
      {"local t = {}; t[1]()", "test:1: attempt to call field `?' (a nil value)"},
      {"local x = 1 + {}", "test:1: attempt to perform arithmetic on a table value"},
      {"local t = {}; local x = t.n + 1", "test:1: attempt to perform arithmetic on field `n' (a nil value)"},
      {"local a = 'x' .. nil", "test:1: attempt to concatenate a nil value"},
      {"local s = '' for k, v in nil, {10, 20} do if k == 2 then continue end s = s .. v end",
       "test:1: attempt to call a nil value"},
      {"local w = towstring('a'); local x = w .. 'b'", "test:1: attempt to concatenate local `w' (a wstring value)"},
      {"local w = towstring('a'); local x = 'b' .. w", "test:1: attempt to concatenate local `w' (a wstring value)"},
  };
  for (const Case &c : cases) EXPECT_EQ(Run(c.script), c.message) << c.script;
  // Level 0 is this function itself. Its name is worked out from the instruction that called it,
  // so one function reports three names below, depending on whether it is called as a global, a
  // method or a local.
  lua_pushcfunction(L, [](lua_State *L) -> int {
    lua_Debug ar;
    lua_getstack(L, 0, &ar);
    lua_getinfo(L, "n", &ar);
    lua_pushstring(L, ar.name ? ar.name : "(none)");
    lua_pushstring(L, ar.namewhat);
    return 2;
  });
  lua_setglobal(L, "whoami");
  ASSERT_EQ(Run("n1, w1 = whoami(); local t = {m = whoami}; n2, w2 = t:m(); local l = whoami; n3, w3 = l()"), "");
  EXPECT_EQ(GlobalString("n1") + "/" + GlobalString("w1"), "whoami/global");
  EXPECT_EQ(GlobalString("n2") + "/" + GlobalString("w2"), "m/method");
  EXPECT_EQ(GlobalString("n3") + "/" + GlobalString("w3"), "l/local");
}

int YieldTwo(lua_State *L) {
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  // The result of lua_yield has to be returned directly; the two values on top are handed to
  // whoever resumed the coroutine.
  return lua_yield(L, 2);
}

TEST_F(TStateTest, CoroutinesResumeAndYield) {
  OpenLibs();
  lua_register(L, "yieldtwo", YieldTwo);
  ASSERT_EQ(Run("function body(a) local x, y = yieldtwo(); local z = coroutine.yield(a + x + y); "
                "return z * 2 end"),
            "");
  // The thread stays on L's stack for the rest of the test, which keeps it from being collected.
  lua_State *co = lua_newthread(L);
  lua_getglobal(co, "body");
  lua_pushnumber(co, 10);
  // 0 is returned both for a yield and for a normal end, so the values on the stack show how far
  // the body has come.
  ASSERT_EQ(lua_resume(co, 1), 0);
  ASSERT_EQ(lua_gettop(co), 2);  // the values of the native yield
  EXPECT_EQ(lua_tonumber(co, 1), 1);
  EXPECT_EQ(lua_tonumber(co, 2), 2);
  // What the next resume passes becomes the results of the native yield.
  lua_settop(co, 0);
  lua_pushnumber(co, 1);
  lua_pushnumber(co, 2);
  ASSERT_EQ(lua_resume(co, 2), 0);
  ASSERT_EQ(lua_gettop(co), 1);
  // a is 10 and the native yield returned 1 and 2, which makes 13. The 21 passed next becomes z
  // and the body returns 42.
  EXPECT_EQ(lua_tonumber(co, 1), 13);
  lua_settop(co, 0);
  lua_pushnumber(co, 21);
  ASSERT_EQ(lua_resume(co, 1), 0);
  EXPECT_EQ(lua_tonumber(co, -1), 42);
  lua_settop(co, 0);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot resume dead coroutine");

  // An error kills the coroutine and is returned as its status.
  EXPECT_EQ(Run("co = coroutine.create(function() coroutine.yield(1); error('inside') end)\n"
                "ok1, v1 = coroutine.resume(co)\nok2, v2 = coroutine.resume(co)\n"
                "ok3, v3 = coroutine.resume(co)\nst = coroutine.status(co)"),
            "");
  EXPECT_EQ(GlobalString("v1"), "1");
  EXPECT_EQ(GlobalString("v2"), "test:1: inside");
  EXPECT_EQ(GlobalString("v3"), "cannot resume dead coroutine");
  EXPECT_EQ(GlobalString("st"), "dead");
  // Yielding across a protected call is refused.
  EXPECT_EQ(Run("co = coroutine.create(function() return pcall(coroutine.yield, 1) end)\n"
                "a, b, c = coroutine.resume(co)"),
            "");
  // The resume itself succeeds, so a is true, b is the false of the inner pcall and c its message.
  EXPECT_EQ(GlobalString("c"), "attempt to yield across metamethod/C-call boundary");
  // Yielding from the main thread.
  EXPECT_NE(Run("coroutine.yield()").find("attempt to yield"), std::string::npos);
}

TEST_F(TStateTest, UpvaluesShareAndCloseAcrossCalls) {
  OpenLibs();
  // Both closures share one n, so get sees the two increments. In the loop every pass has its own
  // j, which gives 1 + 2 * 10 + 3 * 100 = 321.
  EXPECT_EQ(Run("local function counter() local n = 0; return function() n = n + 1; return n end, "
                "function() return n end end\n"
                "local inc, get = counter(); inc(); inc(); r = get()\n"
                "local fs = {}; for i = 1, 3 do local j = i; fs[i] = function() return j end end\n"
                "r2 = fs[1]() + fs[2]() * 10 + fs[3]() * 100"),
            "");
  EXPECT_EQ(GlobalString("r"), "2");
  EXPECT_EQ(GlobalString("r2"), "321");
}

TEST_F(TStateTest, VarargsAndCallMetamethod) {
  OpenLibs();
  // arg.n counts only the values beyond the named parameter, 2 of the 3 here. __call receives the
  // called table first, so x is 21.
  EXPECT_EQ(Run("local function f(a, ...) return arg.n, a end; n, a = f(1, 2, 3)\n"
                "local c = setmetatable({}, {__call = function(self, x) return x * 2 end}); d = c(21)"),
            "");
  EXPECT_EQ(GlobalString("n"), "2");
  EXPECT_EQ(GlobalString("a"), "1");
  EXPECT_EQ(GlobalString("d"), "42");
}

TEST_F(TStateTest, ConcatAndFormattedStrings) {
  // Joining zero values pushes an empty string, so the stack grows by one.
  lua_concat(L, 0);
  EXPECT_STREQ(lua_tostring(L, -1), "");
  lua_pushstring(L, "a");
  lua_pushnumber(L, 2);
  lua_pushstring(L, "c");
  lua_concat(L, 3);
  EXPECT_STREQ(lua_tostring(L, -1), "a2c");
  EXPECT_STREQ(lua_pushfstring(L, "%s=%d %f %c%%", "k", 42, 0.5, 'z'), "k=42 0.5 z%");
  // An unknown conversion is kept as text and leaves the stack in order.
  int top = lua_gettop(L);
  // Covers both an unknown letter and a lone percent sign at the end of the format. Exactly one
  // value may be added, whatever pieces were built on the way.
  EXPECT_STREQ(lua_pushfstring(L, "a%qb%"), "a%qb%");
  EXPECT_EQ(lua_gettop(L), top + 1);
}

TEST_F(TStateTest, DebugInformation) {
  OpenLibs();
  ASSERT_EQ(Run("function outer() return inner() end\n"
                "function inner()\n  local level = 1\n  return probe()\nend"),
            "");
  lua_register(L, "probe", [](lua_State *L) -> int {
    lua_Debug ar;
    // Level 0 is the probe and level 1 the Lua function that called it, here inner at its fourth
    // line.
    if (!lua_getstack(L, 1, &ar)) return 0;
    lua_getinfo(L, "Sln", &ar);
    lua_pushstring(L, ar.short_src);
    lua_pushnumber(L, ar.currentline);
    lua_pushstring(L, ar.what);
    const char *local = lua_getlocal(L, &ar, 1);
    lua_pushstring(L, local ? local : "(none)");
    // lua_getlocal pushed the local's value before its name was pushed. Removing it leaves the
    // four strings and numbers that are returned.
    lua_remove(L, -2);
    return 4;
  });
  ASSERT_EQ(Run("src, line, what, loc = outer()"), "");
  EXPECT_EQ(GlobalString("src"), "test");
  EXPECT_EQ(GlobalString("line"), "4");
  EXPECT_EQ(GlobalString("what"), "Lua");
  EXPECT_EQ(GlobalString("loc"), "level");
  lua_Debug ar;
  EXPECT_EQ(lua_getstack(L, 0, &ar), 0);  // nothing runs
}

// The counters are globals because a hook is a plain function pointer and a lambda that captures
// cannot become one.
int gCalls = 0;
int gReturns = 0;

TEST_F(TStateTest, CallAndReturnHooksAndYieldsFromHooks) {
  OpenLibs();
  gCalls = gReturns = 0;
  ASSERT_EQ(Run("function g() return 1 end\nfunction f() return g() + g() end"), "");
  lua_sethook(L, [](lua_State *, lua_Debug *ar) {
    if (ar->event == LUA_HOOKCALL) gCalls++;
    if (ar->event == LUA_HOOKRET) gReturns++;
  }, LUA_MASKCALL | LUA_MASKRET, 0);
  lua_getglobal(L, "f");
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  // Taken off before the counts are read and before the next script runs, which would otherwise be
  // counted as well.
  lua_sethook(L, nullptr, 0, 0);
  // One call of f and two of g. The sum after the calls rules out a tail call, so each of the
  // three also returns.
  EXPECT_EQ(gCalls, 3);
  EXPECT_EQ(gReturns, 3);

  // A count hook may suspend a coroutine; resuming carries on where it stopped.
  ASSERT_EQ(Run("function busy() local s = 0; for i = 1, 1000 do s = s + i end; result = s end"), "");
  lua_State *co = lua_newthread(L);
  // The hook fires every 100 instructions and yields without values. It is set on the coroutine,
  // since a yield on the main thread is an error.
  lua_sethook(co, [](lua_State *L, lua_Debug *) { lua_yield(L, 0); }, LUA_MASKCOUNT, 100);
  lua_getglobal(co, "busy");
  int resumes = 0;
  int status;
  lua_Debug ar;
  do {
    status = lua_resume(co, 0);
    // Status 0 alone does not tell a yield from the end, so the loop also asks whether a function
    // is still active. The limit stops a coroutine that never finishes.
    resumes++;
  } while (status == 0 && lua_getstack(co, 0, &ar) && resumes < 1000);
  EXPECT_EQ(status, 0);
  // A thousand passes of at least two instructions each are 2000 or more, so the hook must have
  // stopped the loop well over ten times. The sum shows that no step was lost or repeated.
  EXPECT_GT(resumes, 10);
  EXPECT_EQ(GlobalString("result"), "500500");
}

int gHookLines = 0;

TEST_F(TStateTest, LineHooks) {
  OpenLibs();
  gHookLines = 0;
  lua_sethook(L, [](lua_State *, lua_Debug *ar) { if (ar->event == LUA_HOOKLINE) gHookLines++; },
              LUA_MASKLINE, 0);
  EXPECT_EQ(Run("local a = 1\nlocal b = 2\nlocal c = 3"), "");
  lua_sethook(L, nullptr, 0, 0);
  // One event for each line that is run, not one for each instruction.
  EXPECT_EQ(gHookLines, 3);
}

}  // namespace
