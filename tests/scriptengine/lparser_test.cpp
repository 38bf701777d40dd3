// Code generated for the dialect's constructs, and the parser's error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_support.h"
#include "lopcodes.h"

using compiletest::Instructions;
using compiletest::TState;

namespace {

struct TCodeCase {
  const char *mSource;
  std::vector<std::string> mCode;  // the main function, final RETURN included
};

std::vector<std::string> MainCode(TState &s, const std::string &src) {
  if (s.Load(src) != 0) return {"load failed: " + s.Message()};
  return Instructions(s.TopProto());
}

TEST(ParserCode, NewConstructsCompileToTheExpectedInstructions) {
  const TCodeCase cases[] = {
      {"local a, b = 6, 3 local c = a & b",
       {"LOADK 0 0 ; 6", "LOADK 1 1 ; 3", "BAND 2 0 1", "RETURN 0 1 0"}},
      {"local a local b = a | 1", {"LOADNIL 0 0 0", "BOR 1 0 250 ; - 1", "RETURN 0 1 0"}},
      // bitwise operators associate to the left
      {"local a local b = a << 2 >> 1",
       {"LOADNIL 0 0 0", "SHL 1 0 250 ; - 2", "SHR 1 1 251 ; - 1", "RETURN 0 1 0"}},
      // and bind tighter than * and /
      {"local x = 2 * 3 & 1", {"BAND 0 251 252 ; 3 1", "MUL 0 250 0 ; 2 ", "RETURN 0 1 0"}},
      // but looser than ^
      {"local a, b, c = 1, 2, 3 local x = a & b ^ c",
       {"LOADK 0 0 ; 1", "LOADK 1 1 ; 2", "LOADK 2 2 ; 3", "POW 3 1 2", "BAND 3 0 3",
        "RETURN 0 1 0"}},
      // a unary minus binds tighter than a following bitwise operator
      {"local a, b local x = -a & b", {"LOADNIL 0 1 0", "UNM 2 0 0", "BAND 2 2 1", "RETURN 0 1 0"}},
      {"local x = 6 ^ 3", {"POW 0 250 251 ; 6 3", "RETURN 0 1 0"}},
      // the same wide literal is one constant, the narrow one another
      {"local a = L\"ab\" local b = L\"ab\" local c = \"ab\"",
       {"LOADK 0 0 ; L\"ab\"", "LOADK 1 0 ; L\"ab\"", "LOADK 2 1 ; \"ab\"", "RETURN 0 1 0"}},
      // a wide literal as the only argument of a call
      {"f L\"x\"", {"GETGLOBAL 0 0 ; f", "LOADK 1 1 ; L\"x\"", "CALL 0 2 1", "RETURN 0 1 0"}},
      // size hints: hash part 2^5 from the hint 16, no array part
      {"local t = {&16}", {"NEWTABLE 0 0 5", "RETURN 0 1 0"}},
      // array hint 100 with two items: B encodes 112 slots
      {"local t = {&0 &100; 1, 2}",
       {"NEWTABLE 0 39 0", "LOADK 1 0 ; 1", "LOADK 2 1 ; 2", "SETLIST 0 1", "RETURN 0 1 0"}},
      // hints never shrink what the items need
      {"local t = {&1 &1; 1, 2, x = 1, y = 2, z = 3}",
       {"NEWTABLE 0 2 2", "LOADK 1 0 ; 1", "LOADK 2 1 ; 2", "SETTABLE 0 252 250 ; \"x\" 1",
        "SETTABLE 0 253 251 ; \"y\" 2", "SETTABLE 0 254 255 ; \"z\" 3", "SETLIST 0 1",
        "RETURN 0 1 0"}},
      // a hash hint past 2^24 asks for a hash part the table refuses ("table overflow")
      {"local t = {&1e9}", {"NEWTABLE 0 0 25", "RETURN 0 1 0"}},
      // so does an array hint past 2^24 slots
      {"local t = {&0 &1e9}", {"NEWTABLE 0 181 0", "RETURN 0 1 0"}},
      {"local t = {&0 &16777216}", {"NEWTABLE 0 180 0", "RETURN 0 1 0"}},
      // continue in a while loop re-tests the condition
      {"local i = 0 while i < 3 do i = i + 1 if i == 2 then continue end end",
       {"LOADK 0 0 ; 0", "JMP 0 4 ; to 7", "ADD 0 0 252 ; - 1", "EQ 0 0 253 ; - 2",
        "JMP 0 1 ; to 7", "JMP 0 0 ; to 7", "LT 1 0 251 ; - 3", "JMP 0 -6 ; to 3",
        "RETURN 0 1 0"}},
      // continue in a numeric for runs the step
      {"for i = 1, 3 do continue end",
       {"LOADK 0 0 ; 1", "LOADK 1 1 ; 3", "LOADK 2 0 ; 1", "SUB 0 0 2", "JMP 0 1 ; to 7",
        "JMP 0 0 ; to 7", "FORLOOP 0 -2 ; to 6", "RETURN 0 1 0"}},
      // continue in a repeat loop evaluates the condition
      {"repeat continue until x",
       {"JMP 0 0 ; to 2", "GETGLOBAL 0 0 ; x", "TEST 0 0 0", "JMP 0 -4 ; to 1",
        "RETURN 0 1 0"}},
      // continue in a generic for calls the iterator
      {"for k in f do continue end",
       {"GETGLOBAL 0 0 ; f", "LOADNIL 1 2 0", "TFORPREP 0 1 ; to 5", "JMP 0 0 ; to 5",
        "TFORLOOP 0 0 0", "JMP 0 -3 ; to 4", "RETURN 0 1 0"}},
      // a captured local of a pass that ends by continue is closed on that path too
      {"for i = 1, 2 do local x = i f = function() return x end continue end",
       {"LOADK 0 0 ; 1", "LOADK 1 1 ; 2", "LOADK 2 0 ; 1", "SUB 0 0 2", "JMP 0 7 ; to 13",
        "MOVE 3 0 0", "CLOSURE 4 0", "MOVE 0 3 0", "SETGLOBAL 4 2 ; f", "CLOSE 3 0 0",
        "JMP 0 1 ; to 13", "CLOSE 3 0 0", "FORLOOP 0 -8 ; to 6", "RETURN 0 1 0"}},
      // break 2 leaves both loops
      {"while true do while true do break 2 end end",
       {"JMP 0 3 ; to 5", "JMP 0 1 ; to 4", "JMP 0 2 ; to 6", "JMP 0 -2 ; to 3",
        "JMP 0 -4 ; to 2", "RETURN 0 1 0"}},
      // continue 2 resumes the outer loop's next pass; the inner loop's variables, which a
      // closure of an earlier inner pass may hold, are closed on the way
      {"for i = 1, 2 do for j = 1, 2 do continue 2 end end",
       {"LOADK 0 0 ; 1", "LOADK 1 1 ; 2", "LOADK 2 0 ; 1", "SUB 0 0 2", "JMP 0 8 ; to 14",
        "LOADK 3 0 ; 1", "LOADK 4 1 ; 2", "LOADK 5 0 ; 1", "SUB 3 3 5", "JMP 0 2 ; to 13",
        "CLOSE 3 0 0", "JMP 0 1 ; to 14", "FORLOOP 3 -3 ; to 11", "FORLOOP 0 -9 ; to 6",
        "RETURN 0 1 0"}},
  };
  for (const TCodeCase &c : cases) {
    TState s;
    EXPECT_EQ(MainCode(s, c.mSource), c.mCode) << c.mSource;
  }
}

TEST(ParserCode, StockShapesAreKept) {
  const TCodeCase cases[] = {
      {"local t = {} t.a = 1", {"NEWTABLE 0 0 0", "SETTABLE 0 250 251 ; \"a\" 1", "RETURN 0 1 0"}},
      {"local x = {x=1, y=2, z=3, [1]=4, 5}",
       {"NEWTABLE 0 1 2", "SETTABLE 0 250 251 ; \"x\" 1", "SETTABLE 0 252 253 ; \"y\" 2",
        "SETTABLE 0 254 255 ; \"z\" 3", "SETTABLE 0 251 256 ; 1 4", "LOADK 1 7 ; 5",
        "SETLIST 0 0", "RETURN 0 1 0"}},
      {"local a, b local c = a < b",
       {"LOADNIL 0 1 0", "LT 1 0 1", "JMP 0 1 ; to 5", "LOADBOOL 2 0 1", "LOADBOOL 2 1 0",
        "RETURN 0 1 0"}},
      {"return f(x)", {"GETGLOBAL 0 0 ; f", "GETGLOBAL 1 1 ; x", "TAILCALL 0 2 0", "RETURN 0 0 0",
                       "RETURN 0 1 0"}},
      {"local a = -1", {"LOADK 0 1 ; -1", "RETURN 0 1 0"}},
      {"local a, b, c, d for k, v in f do end",
       {"LOADNIL 0 3 0", "GETGLOBAL 4 0 ; f", "LOADNIL 5 7 0", "TFORPREP 4 0 ; to 5",
        "TFORLOOP 4 0 1", "JMP 0 -2 ; to 5", "RETURN 0 1 0"}},
      {"local a if a then a = 1 elseif not a then a = 2 else a = 3 end",
       {"LOADNIL 0 0 0", "TEST 0 0 0", "JMP 0 2 ; to 6", "LOADK 0 0 ; 1", "JMP 0 5 ; to 11",
        "TEST 0 0 1", "JMP 0 2 ; to 10", "LOADK 0 1 ; 2", "JMP 0 1 ; to 11", "LOADK 0 2 ; 3",
        "RETURN 0 1 0"}},
  };
  for (const TCodeCase &c : cases) {
    TState s;
    EXPECT_EQ(MainCode(s, c.mSource), c.mCode) << c.mSource;
  }
}

TEST(ParserCode, ConstructorFlushesEvery32Items) {
  std::string src = "local t = {";
  for (int i = 1; i <= 40; i++) src += std::to_string(i) + ",";
  src += "}";
  TState s;
  std::vector<std::string> code = MainCode(s, src);
  ASSERT_GT(code.size(), 3u);
  EXPECT_EQ(code.front(), "NEWTABLE 0 29 0");
  EXPECT_EQ(code[33], "SETLIST 0 31");
  EXPECT_EQ(code[code.size() - 2], "SETLIST 0 39");
}

TEST(ParserCode, OpenCallEndsAConstructor) {
  std::string src = "local a local t = {";
  for (int i = 1; i <= 32; i++) src += std::to_string(i) + ",";
  src += "f()}";
  TState s;
  std::vector<std::string> code = MainCode(s, src);
  ASSERT_GT(code.size(), 5u);
  EXPECT_EQ(code[1], "NEWTABLE 1 29 0");
  EXPECT_EQ(code[34], "SETLIST 1 31");
  EXPECT_EQ(code[code.size() - 3], "CALL 2 1 0");
  EXPECT_EQ(code[code.size() - 2], "SETLISTO 1 32");
}

TEST(ParserCode, VarargFunctionDeclaresArg) {
  TState s;
  ASSERT_EQ(s.Load("function f(a, ...) return arg end"), 0);
  const Proto *f = s.TopProto()->p[0];
  EXPECT_EQ(f->numparams, 1);
  EXPECT_TRUE(f->is_vararg);
  ASSERT_EQ(f->sizelocvars, 2);
  EXPECT_STREQ(getstr(f->locvars[1].varname), "arg");
  EXPECT_EQ(Instructions(f).front(), "RETURN 1 2 0");
}

// Runs a chunk and gives its results joined by blanks, or the error message.
std::string RunChunk(const std::string &src) {
  TState s;
  if (s.Load(src) != 0) return "load: " + s.Message();
  if (lua_pcall(s.L(), 0, LUA_MULTRET, 0) != 0) return "run: " + s.Message();
  std::string out;
  for (int i = 1; i <= lua_gettop(s.L()); i++) {
    if (i > 1) out += ' ';
    const char *v = lua_tostring(s.L(), i);
    out += v ? v : lua_typename(s.L(), lua_type(s.L(), i));
  }
  return out;
}

TEST(ParserRuns, LoopJumps) {
  const struct {
    const char *mSource;
    const char *mResult;
  } cases[] = {
      {"local s = 0 for i = 1, 5 do if i == 3 then continue end s = s + i end return s", "12"},
      {"local i, s = 0, 0 while i < 5 do i = i + 1 if i == 2 or i == 4 then continue end "
       "s = s + i end return s",
       "9"},
      {"local n = 0 repeat n = n + 1 if n < 5 then continue end until true return n", "1"},
      {"local n = 0 repeat n = n + 1 if n < 5 then continue end until n >= 5 return n", "5"},
      {"local function it(t, k) k = k + 1 if t[k] then return k, t[k] end end "
       "local s = '' for k, v in it, {10, 20, 30}, 0 do if k == 2 then continue end "
       "s = s .. v end return s",
       "1030"},
      {"local s = '' for i = 1, 3 do for j = 1, 3 do if j == 2 then continue 2 end "
       "s = s .. i .. j end end return s",
       "112131"},
      {"local n = 0 while true do while true do n = n + 1 break 2 end n = 100 end return n", "1"},
      {"local n = 0 for i = 1, 3 do repeat n = n + 1 break 1 until false end return n", "3"},
      {"return 2 ^ 3, 6 & 3 | 8, 1 << 4 >> 2", "1 10 4"},
      {"local t = {&0 &100; 1, 2} return t[1], t[2]", "1 2"},
      {"local t = {&1e9} return 1", "run: test:1: table overflow"},
      {"local t = {&0 &1e9} return 1", "run: test:1: table overflow"},
  };
  for (const auto &c : cases) EXPECT_EQ(RunChunk(c.mSource), c.mResult) << c.mSource;
}

TEST(ParserRuns, EachPassKeepsItsOwnCapturedLocals) {
  const struct {
    const char *mSource;
    const char *mResult;
  } cases[] = {
      // falling off the end of the body (stock)
      {"local fs = {} for i = 1, 3 do local x = i fs[i] = function() return x end end "
       "return fs[1]() + fs[2]() * 10 + fs[3]() * 100",
       "321"},
      // a pass that ends by continue
      {"local fs = {} for i = 1, 3 do local x = i fs[i] = function() return x end continue end "
       "return fs[1]() + fs[2]() * 10 + fs[3]() * 100",
       "321"},
      {"local fs, i = {}, 0 while i < 3 do i = i + 1 local x = i "
       "fs[i] = function() return x end if x > 0 then continue end end "
       "return fs[1]() + fs[2]() * 10 + fs[3]() * 100",
       "321"},
      // continue 2 leaves the outer body's locals too
      {"local fs = {} for i = 1, 3 do local y = i fs[i] = function() return y end "
       "for j = 1, 1 do continue 2 end end return fs[1]() + fs[2]() * 10 + fs[3]() * 100",
       "321"},
      // an inner loop variable captured in an earlier inner pass, left by continue 2
      {"local fs = {} for i = 1, 2 do for j = 1, 3 do if j == 2 then continue 2 end "
       "fs[i] = function() return j end end end return fs[1]() + fs[2]() * 10",
       "22"},
      // a for variable captured in an earlier pass, left by break
      {"local f for i = 1, 3 do if i == 2 then break end f = function() return i end end "
       "local a, b, c = 7, 8, 9 return f()",
       "2"},
  };
  for (const auto &c : cases) EXPECT_EQ(RunChunk(c.mSource), c.mResult) << c.mSource;
}

TEST(ParserErrors, StockMessagesWithNearTokens) {
  const struct {
    const char *mSource;
    const char *mMessage;
  } cases[] = {
      {"x = 1 +", "test:1: unexpected symbol near `<eof>'"},
      {"break", "test:1: no loop to break near `<eof>'"},
      {"if x then", "test:1: `end' expected near `<eof>'"},
      {"if x then\n\n", "test:3: `end' expected (to close `if' at line 1) near `<eof>'"},
      {"return 1; x = 2", "test:1: <eof> expected near `x'"},
      {"(a) = 1", "test:1: syntax error near `='"},
      {"for i do end", "test:1: `=' or `in' expected near `do'"},
      {"f\n(g)", "test:2: ambiguous syntax (function call x new statement) near `('"},
      {"local function f(1) end", "test:1: <name> or `...' expected near `1'"},
      {"x = L\"a\" L\"b\"", "test:1: unexpected symbol near `*wstring'"},
  };
  for (const auto &c : cases) {
    TState s;
    EXPECT_EQ(s.LoadError(c.mSource), c.mMessage) << c.mSource;
  }
}

TEST(ParserErrors, LoopLevelsAndSizeHints) {
  const struct {
    const char *mSource;
    const char *mMessage;
  } cases[] = {
      {"while 1 do while 1 do break 3 end end", "test:1: no loop to break near `end'"},
      {"while 1 do break 0 end", "test:1: loop block number out of range near `end'"},
      {"while 1 do break 101 end", "test:1: loop block number out of range near `end'"},
      {"while 1 do break 1.5 end", "test:1: loop block number must be integer near `end'"},
      {"continue", "test:1: no loop to continue near `<eof>'"},
      {"while 1 do local function f() continue end end",
       "test:1: no loop to continue near `end'"},
      {"repeat continue 2 until 1", "test:1: no loop to continue near `until'"},
      {"while 1 do break x = 1 end", "test:1: `end' expected near `x'"},
      {"t = {&x}", "test:1: size expected following & (line 1) near `x'"},
      {"t = {&1 &\n}", "test:2: size expected following & (line 1) near `}'"},
  };
  for (const auto &c : cases) {
    TState s;
    EXPECT_EQ(s.LoadError(c.mSource), c.mMessage) << c.mSource;
  }
}

TEST(ParserErrors, Limits) {
  TState s;
  std::string deep = "x = ";
  for (int i = 0; i < 300; i++) deep += "(";
  EXPECT_NE(s.LoadError(deep).find("too many syntax levels"), std::string::npos);
  std::string locals = "local a0";
  for (int i = 1; i < 201; i++) locals += ", a" + std::to_string(i);
  EXPECT_EQ(s.LoadError(locals), "test:1: too many local variables (limit=200) near `<eof>'");
}

}  // namespace
