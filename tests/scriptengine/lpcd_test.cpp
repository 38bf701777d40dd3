// The binding convention: member, free and raw functions called from scripts, argument and
// result conversions, bindings of deleted objects, and checked unboxing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lauxlib.h"
#include "lpcd.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Binds C++ functions as script globals, runs short scripts that call them, and checks both the
// script's globals and the C++ object's fields. A counter object records what its members
// received, so a test can see an argument after conversion even when the script gets only one
// result. The fixture opens a fresh Lua state for each test and supplies the steps of binding,
// running and reading back. Bindings hold the object's address, so an object deleted while scripts
// can still call it must have its bindings invalidated first.
class TCounter {
 public:
  virtual ~TCounter() = default;
  void Add(int n) { mTotal += n; }
  int Total() const { return mTotal; }
  virtual int Kind() { return 1; }
  unsigned int Mask(unsigned int a, unsigned int b) { return a | b; }
  float Scale(float f) { return f * 2.0f; }
  bool Flip(bool b) { return !b; }
  // The unsigned and float arguments are stored because the single result carries only the bool
  // and the int.
  int Mix(bool b, int i, unsigned int u, float f) {
    mLastUnsigned = u;
    mLastFloat = f;
    return (b ? 1000 : 0) + i;
  }
  // The stack height is pushed first, so it counts just the script's arguments. The return value
  // tells Lua that two results lie on top.
  int Raw(lua_State *L) {
    lua_pushnumber(L, lua_gettop(L));
    lua_pushvalue(L, lua_upvalueindex(2));
    return 2;
  }

  int mTotal = 0;
  unsigned int mLastUnsigned = 0;
  float mLastFloat = 0;
};

class TSpecialCounter : public TCounter {
 public:
  int Kind() override { return 2; }
};

int gFreeCalls = 0;
int FreeTwice(int n) {
  gFreeCalls++;
  return n * 2;
}
void FreeNothing() { gFreeCalls++; }

class TBindingTest : public ::testing::Test {
 protected:
  // Clearing the stack drops whatever the library openers left, so tests can rely on absolute
  // indices starting at 1.
  void SetUp() override {
    L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    lua_settop(L, 0);
  }
  void TearDown() override { lua_close(L); }

  // The pack holds an optional object, the function and the count of extra upvalues. The name goes
  // below the closure because lua_settable takes the key and then the value from the top, and pops
  // both.
  template <class... A>
  void Bind(const char *name, A... args) {
    lua_pushstring(L, name);
    lua_pushdirectclosure(L, args...);
    lua_settable(L, LUA_GLOBALSINDEX);
  }

  std::string Run(const std::string &text) { return runtest::Run(L, text, "=bind"); }

  // A missing or non-numeric global reads as 0, so an expected 0 does not prove that the script
  // set it.
  double Number(const char *name) {
    lua_getglobal(L, name);
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
  }

  lua_State *L = nullptr;
};

TEST_F(TBindingTest, MemberFunctionsConvertArgumentsAndResults) {
  TCounter c;
  Bind("add", &c, &TCounter::Add, 0u);
  Bind("total", &c, &TCounter::Total, 0u);
  Bind("mask", &c, &TCounter::Mask, 0u);
  Bind("scale", &c, &TCounter::Scale, 0u);
  Bind("flip", &c, &TCounter::Flip, 0u);
  Bind("mix", &c, &TCounter::Mix, 0u);
  ASSERT_EQ(Run("add(5); add(2.9); add('3'); add(); add(1, 'extra')\n"
                "t = total(); m = mask(1, 6); s = scale(1.25)\n"
                "f1 = flip(nil) and 1 or 0; f2 = flip(0) and 1 or 0\n"
                "x = mix(true, -7.9, 3e9, 0.5); y = mix(false)"),
            "");
  EXPECT_EQ(c.mTotal, 11);  // 5 + 2 + 3 + 0 + 1
  EXPECT_EQ(Number("t"), 11);
  EXPECT_EQ(Number("m"), 7);
  EXPECT_EQ(Number("s"), 2.5);
  EXPECT_EQ(Number("f1"), 1);
  EXPECT_EQ(Number("f2"), 0);  // 0 is true in scripts
  // The fraction is cut towards zero: -7.9 becomes -7, and 1000 - 7 is 993. Rounding down would
  // give 992.
  EXPECT_EQ(Number("x"), 993);
  EXPECT_EQ(Number("y"), 0);
  // The second mix call passes no float, so its 0 has replaced the 0.5 of the first.
  EXPECT_EQ(c.mLastFloat, 0.0f);
}

TEST_F(TBindingTest, IntegerArgumentsAreClamped) {
  TCounter c;
  Bind("mask", &c, &TCounter::Mask, 0u);
  Bind("mix", &c, &TCounter::Mix, 0u);
  struct Case {
    const char *expr;
    double asint;
    unsigned int asunsigned;
  };
  // Negative values become 0 as unsigned instead of wrapping, so -5 does not turn into 4294967291.
  // NaN and a table give 0 for both types.
  const Case cases[] = {
      {"1e300", 2147483647, 4294967295u}, {"-1e300", -2147483648.0, 0u},
      {"0/0", 0, 0u},                     {"-5", -5, 0u},
      {"4294967295", 2147483647, 4294967295u}, {"4294967296", 2147483647, 4294967295u},
      {"'12.7'", 12, 12u},                {"{}", 0, 0u},
  };
  for (const Case &cs : cases) {
    // One expression fills the int, unsigned and float places. With false as the first argument,
    // the result is the converted int alone.
    std::string script = std::string("r = mix(false, ") + cs.expr + ", " + cs.expr + ", " + cs.expr + ")";
    ASSERT_EQ(Run(script), "") << cs.expr;
    EXPECT_EQ(Number("r"), cs.asint) << cs.expr;
    EXPECT_EQ(c.mLastUnsigned, cs.asunsigned) << cs.expr;
  }
  // Unsigned results keep their unsigned value.
  ASSERT_EQ(Run("u = mask(4294967295, 0)"), "");
  EXPECT_EQ(Number("u"), 4294967295.0);
  // Floats beyond the single range become infinities instead of undefined values.
  ASSERT_EQ(Run("mix(false, 0, 0, 1e300)"), "");
  EXPECT_TRUE(std::isinf(c.mLastFloat));
  EXPECT_GT(c.mLastFloat, 0);
}

TEST_F(TBindingTest, VirtualMembersReachOverrides) {
  TSpecialCounter special;
  // The binding sees only the base type, so the 2 can come only from virtual dispatch.
  TCounter *base = &special;
  Bind("kind", base, &TCounter::Kind, 0u);
  ASSERT_EQ(Run("k = kind()"), "");
  EXPECT_EQ(Number("k"), 2);
}

TEST_F(TBindingTest, FreeAndRawFunctions) {
  // The count is global and outlives a test, so it starts again here.
  gFreeCalls = 0;
  Bind("twice", &FreeTwice, 0u);
  Bind("nothing", &FreeNothing, 0u);
  ASSERT_EQ(Run("a = twice(21); nothing(); b = nothing()"), "");
  EXPECT_EQ(Number("a"), 42);
  EXPECT_EQ(gFreeCalls, 3);
  lua_getglobal(L, "b");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);

  // A raw member sees the stack as it is; an extra upvalue sits above the binding's.
  TCounter c;
  // Bind is not used here: the extra upvalue has to be on top of the stack when the closure is
  // made, with the name below it.
  lua_pushstring(L, "raw");
  lua_pushstring(L, "extra upvalue");
  lua_pushdirectclosure(L, &c, &TCounter::Raw, 1u);
  lua_settable(L, LUA_GLOBALSINDEX);
  ASSERT_EQ(Run("n, up = raw(1, nil, 3)"), "");
  EXPECT_EQ(Number("n"), 3);
  lua_getglobal(L, "up");
  EXPECT_STREQ(lua_tostring(L, -1), "extra upvalue");
}

TEST_F(TBindingTest, BindingsOfDeletedObjectsRaiseAScriptError) {
  auto *c = new TCounter;
  Bind("add", c, &TCounter::Add, 0u);
  ASSERT_EQ(Run("add(1)"), "");
  EXPECT_EQ(c->mTotal, 1);
  // Invalidation comes before the delete, while the address still belongs to this object.
  LPCD::InvalidateBindings(c);
  delete c;
  EXPECT_EQ(Run("add(2)"), "bind:1: attempt to call a function bound to a deleted object");
  EXPECT_EQ(Run("local ok = pcall(add, 3); assert(not ok)"), "");

  // Rebinding a live object at an address that was invalidated works, old closures stay dead.
  TCounter d;
  Bind("first", &d, &TCounter::Add, 0u);
  LPCD::InvalidateBindings(&d);
  Bind("second", &d, &TCounter::Add, 0u);
  EXPECT_EQ(Run("second(4)"), "");
  EXPECT_NE(Run("first(5)"), "");
  EXPECT_EQ(d.mTotal, 4);
  LPCD::InvalidateBindings(&d);
}

TEST_F(TBindingTest, BoxesAreUnboxedOnlyWithTheExpectedMetatable) {
  int message = 0;
  luaL_newmetatable(L, "hbMessageMetatable");
  // The metatable stays in the registry. Popping it here lets the first box land at index 1.
  lua_pop(L, 1);
  lua_newuserdatabox(L, &message);
  luaL_getmetatable(L, "hbMessageMetatable");
  lua_setmetatable(L, -2);                   // 1: a message box
  lua_newuserdatabox(L, &message);           // 2: a box with the default metatable
  *static_cast<void **>(lua_newuserdata(L, sizeof(void *))) = &message;
  luaL_getmetatable(L, "hbMessageMetatable");
  lua_setmetatable(L, -2);                   // 3: not a box, right metatable
  lua_pushlightuserdata(L, &message);        // 4
  lua_pushnil(L);                            // 5
  EXPECT_EQ(LPCD::ToBox(L, 1, "hbMessageMetatable"), &message);
  EXPECT_EQ(LPCD::ToBox(L, 2, "hbMessageMetatable"), nullptr);
  EXPECT_EQ(LPCD::ToBox(L, 3, "hbMessageMetatable"), nullptr);
  EXPECT_EQ(LPCD::ToBox(L, 4, "hbMessageMetatable"), nullptr);
  EXPECT_EQ(LPCD::ToBox(L, 5, "hbMessageMetatable"), nullptr);
  // Five values are on the stack, so index 9 names no value at all and must still give null.
  EXPECT_EQ(LPCD::ToBox(L, 9, "hbMessageMetatable"), nullptr);
  EXPECT_EQ(LPCD::ToBox(L, 1, "otherMetatable"), nullptr);
}

}  // namespace
