// Compiled chunks: round trips in both byte orders, loader messages and the code verifier.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "compile_support.h"
#include "lopcodes.h"

using compiletest::DumpChunk;
using compiletest::TState;

namespace {

// Checks that compiled chunks survive being written and read in both byte orders, and that damaged
// or invalid ones are refused with the right message. One group of tests compiles these programs,
// dumps them with DumpChunk and loads or runs the result. The other builds chunks byte by byte: a
// TFunc describes a function, MakeChunk writes the header, and PutFunction appends the function
// and its nested ones. Such a chunk has to pass the loader, which reports a bad layout, and then
// the verifier, which answers "bad code" for instructions it does not accept.
const char *const kPrograms[] = {
    "local t = {&4 &8; 1, 2, x = L\"w\\x263A\"} return t[1] + t[2], t.x",
    "local function f(a, ...) return a & 6 | 1, arg.n end return f(7, 'a', 'b')",
    "local s = 0 for i = 1, 10 do if i == 3 then continue end s = s + (i ^ 1) end return s",
    "local r = {} for k, v in pairs({a = 1}) do r[k] = function() return v end end return r.a()",
    "while true do while true do break 2 end end return L\"\", '', nil, -0.5, 1e300",
};

std::string Listing(const Proto *f) { return luaU_listing(f, false); }

TEST(Chunks, RoundTripGivesTheSameListingInBothByteOrders) {
  for (const char *src : kPrograms) {
    for (int endianness = 0; endianness <= 1; endianness++) {
      TState s;
      ASSERT_EQ(s.Load(src), 0) << s.Message();
      const Proto *f = s.TopProto();
      std::string chunk = DumpChunk(s.L(), f, endianness);
      // The header takes 22 bytes: signature (4), version, byte order, eight sizes and an
      // eight-byte test number. Anything longer holds function data too.
      ASSERT_GT(chunk.size(), 22u);
      EXPECT_EQ(chunk[5], static_cast<char>(endianness));
      // The sizes of int, size_t and an instruction, the bits of the opcode and of A, B and C,
      // then the size of a number. The size_t entry is expected to be 4 even on a 64-bit host.
      EXPECT_EQ(chunk.substr(6, 8), std::string("\x04\x04\x04\x06\x08\x09\x09\x08", 8));
      ASSERT_EQ(s.Load(chunk), 0) << s.Message() << " for " << src;
      const Proto *g = s.TopProto();
      EXPECT_EQ(Listing(f), Listing(g)) << src;
      ASSERT_EQ(f->sizek, g->sizek);
      for (int i = 0; i < f->sizek; i++) {
        EXPECT_EQ(ttype(&f->k[i]), ttype(&g->k[i]));
        // strings of both kinds are interned: the loaded constant is the same object
        if (iscollectable(&f->k[i])) {
          EXPECT_EQ(gcvalue(&f->k[i]), gcvalue(&g->k[i]));
        }
      }
      EXPECT_EQ(DumpChunk(s.L(), g, endianness), chunk);
    }
  }
}

TEST(Chunks, LoadedChunksBehaveLikeTheirSource) {
  for (const char *src : kPrograms) {
    std::string expected = compiletest::RunText(src);
    // Two failures with the same message would compare equal below, so the run from source has to
    // succeed first.
    EXPECT_EQ(expected.find("load:"), std::string::npos) << expected;
    EXPECT_EQ(expected.find("run:"), std::string::npos) << expected;
    for (int endianness = 0; endianness <= 1; endianness++) {
      TState s;
      ASSERT_EQ(s.Load(src), 0);
      EXPECT_EQ(compiletest::RunText(DumpChunk(s.L(), s.TopProto(), endianness)), expected) << src;
    }
  }
  // `^` is exclusive or here: 1 to 10 without 3 give 0 + 3 + 5 + 4 + 7 + 6 + 9 + 8 + 11 = 53,
  // where first powers would give 52.
  EXPECT_EQ(compiletest::RunText(kPrograms[2]), "53");
}

TEST(Chunks, LittleAndBigEndianChunksDifferOnlyInByteOrder) {
  TState s;
  ASSERT_EQ(s.Load("return 1"), 0);
  std::string le = DumpChunk(s.L(), s.TopProto(), 1);
  std::string be = DumpChunk(s.L(), s.TopProto(), 0);
  ASSERT_EQ(le.size(), be.size());
  // the test number, reversed
  EXPECT_EQ(le.substr(14, 8), std::string("\xB6\x09\x93\x68\xE7\xF5\x7D\x41", 8));
  EXPECT_EQ(be.substr(14, 8), std::string("\x41\x7D\xF5\xE7\x68\x93\x09\xB6", 8));
  // the last instruction, RETURN 0 1 0
  EXPECT_EQ(le.substr(le.size() - 4), std::string("\x1F\x80\x00\x00", 4));
  // The word is 0x0000801F: opcode 31 in the low six bits and B = 1 at bit 15, which is 0x8000.
  EXPECT_EQ(be.substr(be.size() - 4), std::string("\x00\x00\x80\x1F", 4));
}

TEST(Chunks, WideConstantsAreWrittenAsUnits) {
  TState s;
  ASSERT_EQ(s.Load("return L\"ab\", L\"\""), 0);
  std::string le = DumpChunk(s.L(), s.TopProto(), 1);
  std::string be = DumpChunk(s.L(), s.TopProto(), 0);
  // Type byte 9, a unit count that includes the terminator (3 for "ab"), then two bytes per unit:
  // 1 + 4 + 6 = 11. The literal is split because \x00a would take the letter as another hex digit,
  // and the explicit length keeps the zero bytes.
  EXPECT_NE(le.find(std::string("\x09\x03\x00\x00\x00" "a\0b\0\0\0", 11)), std::string::npos);
  EXPECT_NE(le.find(std::string("\x09\x01\x00\x00\x00\x00\x00", 7)), std::string::npos);
  EXPECT_NE(be.find(std::string("\x09\x00\x00\x00\x03" "\0a\0b\0\0", 11)), std::string::npos);
}

// ---- hand-made chunks ----

struct TFunc {
  int mNups = 0;
  int mParams = 0;
  int mVararg = 0;
  // Gives registers 0 and 1, so a register operand of 2 is already out of range.
  int mStack = 2;
  std::vector<Instruction> mCode;
  std::vector<double> mNumbers;        // constants, in order
  std::vector<std::string> mStrings;   // further constants, after the numbers
  std::vector<TFunc> mNested;
};

void PutInt(std::string &out, uint32_t x) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((x >> (8 * i)) & 0xFF);
}

// Appends the fields in the order the loader reads them, with the nested functions before the
// code. Another order would shift everything after it.
void PutFunction(std::string &out, const TFunc &f, bool main) {
  if (main) {
    // The length counts the terminating zero, 5 + 1 for "=test". A length of 0 stands for no
    // string, so nested functions carry no name of their own.
    PutInt(out, 6);
    out += std::string("=test", 5) + '\0';
  } else {
    PutInt(out, 0);
  }
  PutInt(out, 0);  // line defined
  out += static_cast<char>(f.mNups);
  out += static_cast<char>(f.mParams);
  out += static_cast<char>(f.mVararg);
  out += static_cast<char>(f.mStack);
  PutInt(out, 0);  // line info
  PutInt(out, 0);  // locals
  PutInt(out, 0);  // upvalue names
  PutInt(out, static_cast<uint32_t>(f.mNumbers.size() + f.mStrings.size()));
  for (double d : f.mNumbers) {
    out += '\x03';
    char b[8];
    std::memcpy(b, &d, 8);
    out.append(b, 8);
  }
  for (const std::string &str : f.mStrings) {
    out += '\x04';
    PutInt(out, static_cast<uint32_t>(str.size() + 1));
    out += str;
    out += '\0';
  }
  PutInt(out, static_cast<uint32_t>(f.mNested.size()));
  for (const TFunc &n : f.mNested) PutFunction(out, n, false);
  PutInt(out, static_cast<uint32_t>(f.mCode.size()));
  for (Instruction i : f.mCode) PutInt(out, i);
}

// A little-endian chunk; only valid on a little-endian host, like the test itself.
std::string MakeChunk(const TFunc &f) {
  std::string out("\x1BLua\x50\x01\x04\x04\x04\x06\x08\x09\x09\x08", 14);
  double test = 3.14159265358979323846e7;
  char b[8];
  std::memcpy(b, &test, 8);
  out.append(b, 8);
  PutFunction(out, f, true);
  return out;
}

Instruction ABC(OpCode o, int a, int b, int c) { return CREATE_ABC(o, a, b, c); }
Instruction ABx(OpCode o, int a, int bx) { return CREATE_ABx(o, a, bx); }
// The offset is stored with MAXARG_sBx added, because the Bx field holds no negative values: -1
// becomes MAXARG_sBx - 1.
Instruction AsBx(OpCode o, int a, int sbx) { return CREATE_ABx(o, a, sbx + MAXARG_sBx); }

// B is the number of returned values plus one, so 1 returns nothing and the 2 in the next test
// returns one value.
const Instruction kReturn = CREATE_ABC(OP_RETURN, 0, 1, 0);

TEST(Chunks, HandMadeChunkLoads) {
  ASSERT_EQ(luaU_endianness(), 1) << "the hand-made chunks are little-endian";
  TFunc f;
  f.mNumbers = {2};
  f.mCode = {ABx(OP_LOADK, 0, 0), ABC(OP_RETURN, 0, 2, 0), kReturn};
  TState s;
  EXPECT_EQ(s.LoadError(MakeChunk(f)), "");
}

TEST(Chunks, LoaderMessages) {
  TState s;
  ASSERT_EQ(s.Load("return 1"), 0);
  const std::string good = DumpChunk(s.L(), s.TopProto(), luaU_endianness());
  // Changes one byte of a good chunk. Offset 3 ends the signature, 4 is the version, 6 to 13 are
  // the sizes and 14 to 21 the test number, so the offset picks the check that fails.
  auto with = [&](size_t at, char c) {
    std::string bad = good;
    bad[at] = c;
    return bad;
  };
  EXPECT_EQ(s.LoadError(with(3, 'b')), "bad signature in test");
  EXPECT_EQ(s.LoadError(with(4, 0x51)), "test too new: read version 5.1; expected at most 5.0");
  EXPECT_EQ(s.LoadError(with(4, 0x40)), "test too old: read version 4.0; expected at least 5.0");
  EXPECT_EQ(s.LoadError(with(6, 8)), "virtual machine mismatch in test: size of int is 4 but read 8");
  EXPECT_EQ(s.LoadError(with(7, 8)),
            "virtual machine mismatch in test: size of size_t is 4 but read 8");
  EXPECT_EQ(s.LoadError(with(13, 4)),
            "virtual machine mismatch in test: size of number is 8 but read 4");
  EXPECT_EQ(s.LoadError(with(20, 0)), "unknown number format in test");
  EXPECT_EQ(s.LoadError(good, "@dir/file.lua"), "");
  EXPECT_EQ(s.LoadError(with(3, 'b'), "@dir/file.lua"), "bad signature in dir/file.lua");
  // A chunk name that starts with the escape byte is itself a chunk, and the message calls it a
  // binary string instead of printing it.
  EXPECT_EQ(s.LoadError(with(3, 'b'), with(3, 'b').c_str()), "bad signature in binary string");
  // loader errors are run-time errors, syntax errors have their own status
  EXPECT_EQ(s.Load(with(3, 'b')), LUA_ERRRUN);
  lua_settop(s.L(), 0);
  EXPECT_EQ(s.Load("x ="), LUA_ERRSYNTAX);
}

TEST(Chunks, ChunkCutShortAnywhere) {
  TState s;
  ASSERT_EQ(s.Load(kPrograms[0]), 0);
  const std::string good = DumpChunk(s.L(), s.TopProto(), 1);
  // Starts at 1 because the first byte is what tells a chunk from source text, and an empty input
  // has none.
  for (size_t n = 1; n < good.size(); n++)
    EXPECT_EQ(s.LoadError(good.substr(0, n)), "unexpected end of file in test") << n;
}

TEST(Chunks, CountsBeyondTheInputAreRefusedBeforeAllocating) {
  TFunc f;
  f.mCode = {kReturn};
  std::string chunk = MakeChunk(f);
  // the code count sits right before the single instruction
  size_t at = chunk.size() - 8;
  // 0x7FFFFFFF would ask for almost 8 GiB of instructions, while 2 is just one more than the chunk
  // holds.
  for (uint32_t count : {0x7FFFFFFFu, 0x10000u, 2u}) {
    std::string bad = chunk;
    for (int i = 0; i < 4; i++) bad[at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    TState s;
    EXPECT_EQ(s.LoadError(bad), "unexpected end of file in test") << count;
  }
  std::string negative = chunk;
  // This is the highest byte of the little-endian count, and 0x80 sets its sign bit.
  negative[at + 3] = '\x80';
  TState s;
  EXPECT_EQ(s.LoadError(negative), "bad integer in test");
}

TEST(Chunks, BadConstantTypeAndUpvalueNames) {
  TFunc f;
  f.mNumbers = {1};
  f.mCode = {kReturn};
  std::string chunk = MakeChunk(f);
  // The search starts after the header and the source name. From there to the constant the bytes
  // are zeros, the stack size 2 and the constant count 1, so the first 3 found is the type.
  size_t at = chunk.find('\x03', 22 + 10);  // the constant's type byte
  ASSERT_NE(at, std::string::npos);
  chunk[at] = 7;
  TState s;
  EXPECT_EQ(s.LoadError(chunk), "bad constant type (7) in test");

  TFunc g;
  g.mCode = {kReturn};
  std::string names = MakeChunk(g);
  // upvalue-name count: after source (4+6), line (4), four bytes, line info and locals counts
  size_t count = 22 + 10 + 4 + 4 + 4 + 4;
  // The function declares no upvalues, and a name count has to be 0 or equal to that number.
  names[count] = 3;
  EXPECT_EQ(s.LoadError(names), "bad nupvalues in test: read 3; expected 0");
}

TEST(Verifier, RefusesOutOfRangeOperands) {
  struct TCase {
    const char *mWhat;
    TFunc mFunc;
  };
  auto fn = [](std::vector<Instruction> code, int stack = 2) {
    TFunc f;
    f.mCode = code;
    f.mStack = stack;
    return f;
  };
  // Registers stop at the stack size, and RK operands from 250 up name constants, so 251 asks for
  // constant 1 and 100 for a register. Jumps count from the next instruction: at position 0, an
  // offset of 5 leads to 6 and -2 leads to -1, both outside the code.
  std::vector<TCase> cases = {
      {"register", fn({ABC(OP_MOVE, 0, 5, 0), kReturn})},
      {"target register", fn({ABC(OP_LOADNIL, 2, 2, 0), kReturn})},
      {"constant", fn({ABx(OP_LOADK, 0, 0), kReturn})},
      {"RK constant", fn({ABC(OP_ADD, 0, 0, 251), kReturn})},
      {"RK register", fn({ABC(OP_ADD, 0, 0, 100), kReturn})},
      {"upvalue", fn({ABC(OP_GETUPVAL, 0, 0, 0), kReturn})},
      {"prototype", fn({ABx(OP_CLOSURE, 0, 0), kReturn})},
      {"jump forward", fn({AsBx(OP_JMP, 0, 5), kReturn})},
      {"jump backward", fn({AsBx(OP_JMP, 0, -2), kReturn})},
      {"for loop jump", fn({AsBx(OP_FORLOOP, 0, 9), kReturn}, 3)},
      {"for loop registers", fn({AsBx(OP_FORLOOP, 0, -1), kReturn}, 2)},
      {"test without jump", fn({ABC(OP_EQ, 0, 0, 1), kReturn, kReturn})},
      {"test at the end", fn({ABC(OP_TEST, 0, 0, 1), kReturn})},
      {"skip past the end", fn({ABC(OP_LOADBOOL, 0, 1, 1), kReturn})},
      {"unknown opcode", fn({static_cast<Instruction>(50), kReturn})},
      {"machine variant", fn({ABC(static_cast<OpCode>(OP_ADD_RR), 0, 0, 1), kReturn})},
      {"no final return", fn({ABC(OP_MOVE, 0, 1, 0)})},
      {"empty code", fn({})},
      {"open call without consumer", fn({ABC(OP_CALL, 0, 1, 0), kReturn, kReturn})},
      {"call arguments", fn({ABC(OP_CALL, 0, 5, 1), kReturn})},
      {"call results", fn({ABC(OP_CALL, 0, 1, 5), kReturn})},
      {"return values", fn({ABC(OP_RETURN, 1, 3, 0), kReturn})},
      {"concat order", fn({ABC(OP_CONCAT, 0, 1, 1), kReturn})},
      {"concat constant", fn({ABC(OP_CONCAT, 0, 0, 251), kReturn})},
      {"self registers", fn({ABC(OP_SELF, 1, 0, 0), kReturn})},
      {"setlist registers", fn({ABx(OP_SETLIST, 0, 3), kReturn})},
      {"tforloop registers", fn({ABC(OP_TFORLOOP, 0, 0, 0), AsBx(OP_JMP, 0, -2), kReturn}, 5)},
      {"huge array part", fn({ABC(OP_NEWTABLE, 0, 511, 0), kReturn})},
      {"array part past the cap", fn({ABC(OP_NEWTABLE, 0, 182, 0), kReturn})},
      {"huge hash part", fn({ABC(OP_NEWTABLE, 0, 0, 40), kReturn})},
      {"stack above the limit", fn({kReturn}, 251)},
  };
  TFunc global = fn({ABx(OP_GETGLOBAL, 0, 0), kReturn});
  global.mNumbers = {1};
  cases.push_back({"global name not a string", global});
  // Two parameters and the arg table of a vararg function need three registers, and the stack has
  // two.
  TFunc params = fn({kReturn});
  params.mParams = 2;
  params.mVararg = 1;
  cases.push_back({"parameters beyond the stack", params});
  TFunc withUpvalue = fn({kReturn});
  withUpvalue.mNups = 1;
  cases.push_back({"main function with upvalues", withUpvalue});
  // CLOSURE must be followed by one MOVE or GETUPVAL per upvalue of the new function. The first
  // case has RETURN there; the second shares upvalue 0 of a main function that has none.
  TFunc inner = fn({ABC(OP_GETUPVAL, 0, 0, 0), kReturn});
  inner.mNups = 1;
  TFunc shortClosure = fn({ABx(OP_CLOSURE, 0, 0), kReturn});
  shortClosure.mNested = {inner};
  cases.push_back({"closure without its upvalue instruction", shortClosure});
  TFunc badPseudo = fn({ABx(OP_CLOSURE, 0, 0), ABC(OP_GETUPVAL, 0, 0, 0), kReturn});
  badPseudo.mNested = {inner};
  cases.push_back({"closure sharing a missing upvalue", badPseudo});
  TFunc badInner = fn({ABx(OP_CLOSURE, 0, 0), kReturn});
  badInner.mNested = {fn({ABC(OP_MOVE, 0, 9, 0), kReturn})};
  cases.push_back({"nested function", badInner});

  for (const TCase &c : cases) {
    TState s;
    EXPECT_EQ(s.LoadError(MakeChunk(c.mFunc)), "bad code in test") << c.mWhat;
  }

  // the same shapes with operands in range load
  TFunc closure = fn({ABx(OP_CLOSURE, 0, 0), ABC(OP_MOVE, 0, 1, 0), kReturn});
  closure.mNested = {inner};
  TState s;
  EXPECT_EQ(s.LoadError(MakeChunk(closure)), "");
  // In the floating-point byte of Lua 5.0, 181 stands for 5 * 2^22 array slots and 182 for 6 *
  // 2^22, so the cap lies between the two.
  EXPECT_EQ(s.LoadError(MakeChunk(fn({ABC(OP_NEWTABLE, 0, 181, 25), kReturn}))), "");
  // An offset of -1 makes the jump its own target, position 0, which is still inside the code.
  EXPECT_EQ(s.LoadError(MakeChunk(fn({AsBx(OP_JMP, 0, -1), kReturn}))), "");
}

TEST(Verifier, AcceptsEverythingTheCompilerWrites) {
  for (const char *src : kPrograms) {
    TState s;
    ASSERT_EQ(s.Load(src), 0) << s.Message();
    EXPECT_TRUE(luaU_checkcode(s.TopProto())) << src;
  }
}

}  // namespace
