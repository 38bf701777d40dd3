// The machine variants of instructions: whatever the operands turn out to be at run time,
// each gives what the instruction it stands for gives, and none leaves memory. Also the
// joining of numbers and text.
#include <string>

#include <gtest/gtest.h>

#include "compile_support.h"
#include "lopcodes.h"

using compiletest::DumpChunk;
using compiletest::TState;

namespace {

struct TCase {
  const char *mText;
  const char *mResult;
};

// Operands the fast paths do not take: strings read as numbers, metamethods, wrong types.
const TCase kCases[] = {
    {"local a = '10' return a + 1, a - 1, a * 2, a / 4", "11 9 20 2.5"},
    {"local a, b = '3', 4 return a + b, b - a, a * b, b / a", "7 1 12 1.3333333333333"},
    {"local t = setmetatable({}, {__add = function(x, y) return 'add' end}) return t + 1, t + t",
     "add add"},
    {"local t = {} return t.x * 2", "run: test:1: attempt to perform arithmetic on field `x' (a nil value)"},
    {"local a, b = 'a', 'b' return a < b, b <= a, 1 < 2, 2 <= 1", "true false true false"},
    {"local x = 5 return 2 < x, 7 <= x, x < 9, x <= 5", "true false true true"},
    {"local x = 'a' return x < 1", "run: test:1: attempt to compare string with number"},
    {"local x = 'a' return 1 <= x", "run: test:1: attempt to compare number with string"},
    {"local mt = {__lt = function() return true end, __le = function() return false end}\n"
     "local a, b = setmetatable({}, mt), setmetatable({}, mt) return a < b, a <= b",
     "true false"},
    {"local a, f return a == nil, a == false, f == a, 0 == -0, 'x' == 'x', 'x' == 'y'",
     "true false true true true false"},
    {"local t, u, b = true, 1, true return t == u, t == b, t == false", "false true false"},
    {"local mt = {__eq = function() return true end}\n"
     "local t, u, v = setmetatable({}, mt), setmetatable({}, mt), {} return t == u, t == v, t ~= u",
     "true false false"},
    {"local t = setmetatable({}, {__index = function(t, k) return k .. '!' end}) return t.x",
     "x!"},
    {"local s = 'abc' return type(s.len)", "function"},
    {"local t, i, s = {10, 20}, 2, '1' return t[i], t[3], t[s], t[i + 0.5]", "20 nil nil nil"},
    {"local t = setmetatable({}, {__index = function(t, k) return k * 3 end})\n"
     "local i = 2 return t[i]",
     "6"},
    {"local t = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v * 2) end})\n"
     "local i = 1 t[i] = 5 local first = t[1] t[i] = 7 return first, t[1]",
     "10 7"},
    {"local seen = ''\n"
     "local t = setmetatable({}, {__newindex = function(t, k, v) seen = seen .. k rawset(t, k, v) end})\n"
     "t.x = 1 t.x = 2 t.y = 3 return seen, t.x, t.y",
     "xy 2 3"},
    {"local n = 4 n.x = 1 return n.x", "1"},
    {"local Class = {} Class.__index = Class\n"
     "function Class:get() return self.n end\n"
     "local o = setmetatable({n = 3}, Class) return o:get(), o.get == Class.get",
     "3 true"},
    {"local o = setmetatable({}, {__index = function(t, k) return function() return k end end})\n"
     "return o:name()",
     "name"},
};

// Numbers joined to text: written straight into the result, or converted in place past the
// first few of one join; an operand that is neither leaves the first as a string.
const TCase kConcatCases[] = {
    {"local a, b = 5, 2.5 return a .. '', '' .. a, a .. b .. 'x'", "5 5 52.5x"},
    {"local a, b, c, d, e, f, g, h, i, j = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n"
     "return a .. b .. c .. d .. e .. f .. g .. h .. i .. j .. 'x' .. -1.5",
     "12345678910x-1.5"},
    {"local a, b, c, d, e, f = 0, 9, 10, 99, 100, -101\n"
     "return a .. ' ' .. b .. ' ' .. c .. ' ' .. d .. ' ' .. e .. ' ' .. f .. ' ' .. 99999999999999 .. ' ' .. 1e14",
     "0 9 10 99 100 -101 99999999999999 1e+14"},
    {"local n = 5 return n .. {}", "run: test:1: attempt to concatenate a table value"},
    {"local t = setmetatable({}, {__concat = function(a, b) return type(a) .. type(b) end})\n"
     "return t .. 5, t .. 'x'",
     "tablenumber tablestring"},
};

// The results of text joined by blanks (booleans and nil by name), or "run: " and the error.
std::string Results(const std::string &text) {
  TState s;
  luaopen_base(s.L());
  luaopen_string(s.L());
  lua_settop(s.L(), 0);
  if (s.Load(text) != 0) return "load: " + s.Message();
  if (lua_pcall(s.L(), 0, LUA_MULTRET, 0) != 0) return "run: " + s.Message();
  std::string out;
  for (int i = 1; i <= lua_gettop(s.L()); i++) {
    if (i > 1) out += ' ';
    int t = lua_type(s.L(), i);
    if (t == LUA_TBOOLEAN)
      out += lua_toboolean(s.L(), i) ? "true" : "false";
    else if (t == LUA_TNUMBER || t == LUA_TSTRING)
      out += lua_tostring(s.L(), i);
    else
      out += lua_typename(s.L(), t);
  }
  return out;
}

TEST(Variants, GiveWhatTheirInstructionGives) {
  for (const TCase &c : kCases) EXPECT_EQ(Results(c.mText), c.mResult) << c.mText;
}

TEST(Concat, NumbersJoinAsTheirText) {
  for (const TCase &c : kConcatCases) EXPECT_EQ(Results(c.mText), c.mResult) << c.mText;
}

bool HasVariant(const Proto *f) {
  for (int pc = 0; pc < f->sizecode; pc++)
    if (GET_RAWOP(f->code[pc]) >= NUM_OPCODES) return true;
  return false;
}

TEST(Variants, ChunksAndTheVerifierSeeTheLanguagesOpcodes) {
  const char *text = "local a, t = 1, {} t.x = a + 1 if a < 2 then t[a] = t.x end return t[a]";
  TState s;
  ASSERT_EQ(s.Load(text), 0) << s.Message();
  Proto *f = s.TopProto();
  ASSERT_TRUE(HasVariant(f));
  EXPECT_TRUE(luaU_checkcode(f));
  // The loader refuses variants, so a chunk that loads holds none; written again it is the same.
  const std::string chunk = DumpChunk(s.L(), f, 1);
  ASSERT_EQ(s.Load(chunk), 0) << s.Message();
  EXPECT_TRUE(HasVariant(s.TopProto()));
  EXPECT_EQ(DumpChunk(s.L(), s.TopProto(), 1), chunk);
  EXPECT_EQ(Results(chunk), "2");

  // A variant where its operands do not allow it is refused in memory too.
  int swapped = 0;
  for (int pc = 0; pc < f->sizecode; pc++) {
    if (GET_RAWOP(f->code[pc]) != OP_ADD_RN) continue;
    Instruction saved = f->code[pc];
    SET_OPCODE(f->code[pc], OP_ADD_RR);
    EXPECT_FALSE(luaU_checkcode(f));
    f->code[pc] = saved;
    swapped++;
  }
  EXPECT_EQ(swapped, 1);
  EXPECT_TRUE(luaU_checkcode(f));
}

}  // namespace
