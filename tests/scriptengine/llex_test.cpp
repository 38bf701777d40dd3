// Lexer: UTF-16 sources, hexadecimal numerals, escapes, wide literals and the messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_support.h"

using compiletest::Instructions;
using compiletest::TState;

namespace {

// UTF-16 little-endian text of 8-bit text, with the byte-order mark when asked.
std::string Utf16(const std::string &text, bool mark = true) {
  std::string out;
  if (mark) out += "\xFF\xFE";
  // Each byte becomes one unit, low byte first with a zero high byte. Going through unsigned char,
  // the text is copied byte by byte and not decoded, so it can only yield units up to 0xFF.
  for (unsigned char c : text) {
    out += static_cast<char>(c);
    out += '\0';
  }
  return out;
}

// Returns a pointer into the constant table of the function just loaded, so it is good only as
// long as s keeps that function. A failed load or an index past the table gives null.
const TObject *Constant(TState &s, const std::string &src, int i) {
  if (s.Load(src) != 0) return nullptr;
  const Proto *f = s.TopProto();
  return i < f->sizek ? &f->k[i] : nullptr;
}

std::string NarrowConstant(TState &s, const std::string &src, int i) {
  const TObject *o = Constant(s, src, i);
  if (!o || !ttisstring(o)) return "<not a string>";
  // Built with the stored length, so that zero bytes inside a constant are not taken for its end.
  return std::string(svalue(o), tsvalue(o)->tsv.len);
}

std::vector<unsigned> WideConstant(TState &s, const std::string &src, int i) {
  const TObject *o = Constant(s, src, i);
  if (!o || !ttiswstring(o)) return {};
  const TString *ts = tsvalue(o);
  return std::vector<unsigned>(getwstr(ts), getwstr(ts) + ts->tsv.len);
}

TEST(Lexer, HexadecimalNumerals) {
  TState s;
  ASSERT_EQ(s.Load("return 0x10, 0xFF, 0xff, 0xffffffff, 0x"), 0) << s.Message();
  // 0xFF and 0xff share constant 1, so the case of the digits does not matter, and 0x without
  // digits reads as 0. The 6 in the first RETURN means five values, one less than the operand; the
  // second RETURN is the one that closes each function.
  EXPECT_EQ(Instructions(s.TopProto()),
            (std::vector<std::string>{"LOADK 0 0 ; 16", "LOADK 1 1 ; 255", "LOADK 2 1 ; 255",
                                      "LOADK 3 2 ; 4294967295", "LOADK 4 3 ; 0", "RETURN 0 6 0",
                                      "RETURN 0 1 0"}));
  // at most eight digits: the ninth starts a new numeral
  EXPECT_EQ(s.LoadError("x = 0x123456789"), "test:1: unexpected symbol near `9'");
  // upper-case X does not start a hexadecimal numeral: 0 and then the name X1
  EXPECT_EQ(s.LoadError("x = 0X1"), "test:1: `=' expected near `<eof>'");
}

TEST(Lexer, NarrowEscapes) {
  TState s;
  // A narrow \x takes at most two digits and may take one: \x4 before the quote is byte 4. With no
  // digit after it, as in \xg, the x stands for itself. In \x4142 the 42 is left as plain text.
  EXPECT_EQ(NarrowConstant(s, "return '\\x41\\x4'", 0), std::string("A\x04"));
  EXPECT_EQ(NarrowConstant(s, "return '\\xg'", 0), "xg");
  EXPECT_EQ(NarrowConstant(s, "return '\\x4142'", 0), "A42");
  // A backslash before a line break puts the newline into the string, and \65 is decimal, giving
  // A.
  EXPECT_EQ(NarrowConstant(s, "return 'a\\\nb\\65\\t'", 0), "a\nbA\t");
  EXPECT_EQ(s.LoadError("x = '\\256'"), "test:1: escape sequence too large near `''");
}

TEST(Lexer, WideLiterals) {
  TState s;
  // In a wide literal \x takes up to four digits, so \xFFFFF gives the unit 0xFFFF followed by the
  // letter F. Decimal escapes work as in narrow strings.
  EXPECT_EQ(WideConstant(s, "return L\"\\x263A\"", 0), (std::vector<unsigned>{0x263A}));
  EXPECT_EQ(WideConstant(s, "return L\"a\\65\\x\"", 0), (std::vector<unsigned>{'a', 'A', 'x'}));
  EXPECT_EQ(WideConstant(s, "return L\"\\xFFFFF\"", 0), (std::vector<unsigned>{0xFFFF, 'F'}));
  EXPECT_EQ(WideConstant(s, "return L\"\"", 0), (std::vector<unsigned>{}));
  // bytes above 127 of an 8-bit source become units of the same value
  EXPECT_EQ(WideConstant(s, "return L\"\xE9\"", 0), (std::vector<unsigned>{0xE9}));
  // L before a single quote is the name L called with a narrow string
  ASSERT_EQ(s.Load("return L'x'"), 0);
  // Loading the global L first shows that the text was parsed as a call with a string argument,
  // not as a wide literal.
  EXPECT_EQ(Instructions(s.TopProto())[0], "GETGLOBAL 0 0 ; L");
  // L alone, Lx and L1 are names
  EXPECT_EQ(s.LoadError("local L, Lx, L1 = 1, 2, 3 return L + Lx + L1"), "");
}

TEST(Lexer, Utf16SourceReadsLikeItsNarrowForm) {
  TState s;
  const std::string text = "local a = L\"abc\" -- note\nreturn a, 'abc', 0x1F";
  ASSERT_EQ(s.Load(text), 0) << s.Message();
  const Proto *narrow = s.TopProto();
  ASSERT_EQ(s.Load(Utf16(text)), 0) << s.Message();
  const Proto *wide = s.TopProto();
  // The same instructions must come out whether the text arrives as bytes or as units.
  EXPECT_EQ(Instructions(narrow), Instructions(wide));
  ASSERT_EQ(narrow->sizek, wide->sizek);
  for (int i = 0; i < narrow->sizek; i++) {
    EXPECT_EQ(ttype(&narrow->k[i]), ttype(&wide->k[i]));
    if (iscollectable(&narrow->k[i])) {
      // Equal strings are shared within a state, so string constants from both sources must be the
      // very same object, not just equal text.
      EXPECT_EQ(gcvalue(&narrow->k[i]), gcvalue(&wide->k[i]));
    }
  }
  EXPECT_EQ(wide->lineinfo[wide->sizecode - 1], 2);
  const std::string program = "local s = '' for i = 1, 3 do s = s .. i end return s, 6 ^ 3";
  EXPECT_EQ(compiletest::RunText(Utf16(program)), compiletest::RunText(program));
  // The loop builds 123, and ^ is exclusive or in this dialect: 6 is 110, 3 is 011, and the result
  // 101 is 5.
  EXPECT_EQ(compiletest::RunText(Utf16(program)), "123 5");
}

TEST(Lexer, Utf16UnitsAboveByteRange) {
  TState s;
  std::string src = Utf16("return L\"x\"");
  // replace the unit x by U+263A
  size_t at = src.find(std::string("x\0", 2));
  // The word return has no x, so the first match is the unit inside the literal.
  ASSERT_NE(at, std::string::npos);
  // Low byte first: 3A and then 26 make the unit 0x263A, which the message below shows in decimal
  // as 9786.
  src[at] = '\x3A';
  src[at + 1] = '\x26';
  EXPECT_EQ(WideConstant(s, src, 0), (std::vector<unsigned>{0x263A}));
  // such a unit outside a literal is refused
  std::string bad = Utf16("x = 1 ");
  bad += std::string("\x3A\x26", 2);
  EXPECT_EQ(s.LoadError(bad), "test:1: invalid wide char near `char(9786)'");
  // an odd trailing byte is dropped
  EXPECT_EQ(s.LoadError(Utf16("x = 1") + "x"), "");
}

TEST(Lexer, SourcesWithoutTheMarkAreEightBit) {
  TState s;
  // Without the mark the text is read byte by byte: x is a name, and the zero after it is the
  // first character refused.
  EXPECT_EQ(s.LoadError(Utf16("x = 1", false)), "test:1: invalid control char near `char(0)'");
  // big-endian UTF-16 and UTF-8 marks are single-character tokens the parser refuses
  EXPECT_EQ(s.LoadError("\xFE\xFFx = 1"), "test:1: unexpected symbol near `\xFE'");
  EXPECT_EQ(s.LoadError("\xEF\xBB\xBFx = 1"), "test:1: unexpected symbol near `\xEF'");
  EXPECT_EQ(s.LoadError("x = \x80"), "test:1: unexpected symbol near `\x80'");
  // Byte 0xFF is refused by the lexer itself and shown by number, whereas 0x80, 0xFE and 0xEF
  // above reach the parser as tokens and are quoted raw.
  EXPECT_EQ(s.LoadError("x = \xFF"), "test:1: invalid wide char near `char(255)'");
  EXPECT_EQ(s.LoadError("x = \x01"), "test:1: invalid control char near `char(1)'");
  // a one-byte source is 8-bit text
  EXPECT_EQ(s.LoadError("\xFF"), "test:1: invalid wide char near `char(255)'");
}

TEST(Lexer, ShiftTokens) {
  TState s;
  // The mix of <<, >= and >> checks that the longer tokens are told apart. Both shifts are emitted
  // ahead of the comparison, so they bind tighter than it.
  ASSERT_EQ(s.Load("local a local b = a << 1 >= a >> 2"), 0) << s.Message();
  std::vector<std::string> code = Instructions(s.TopProto());
  // Operands from 250 up name constants: 250 is the first one, the number 1, and 251 the second,
  // the number 2.
  EXPECT_EQ(code[1], "SHL 1 0 250 ; - 1");
  EXPECT_EQ(code[2], "SHR 2 0 251 ; - 2");
  // With a space between them, the two characters are separate comparison tokens, and the second
  // one has no operand before it.
  EXPECT_EQ(s.LoadError("x = 1 < < 2"), "test:1: unexpected symbol near `<'");
  EXPECT_EQ(s.LoadError("x = 1 > > 2"), "test:1: unexpected symbol near `>'");
}

TEST(Lexer, Messages) {
  const struct {
    const char *mSource;
    const char *mMessage;
  } cases[] = {
      {"x = \"abc", "test:1: unfinished string near `<eof>'"},
      {"x = \"abc\ny\"", "test:1: unfinished string near `\"abc'"},
      {"x = L\"abc\ny\"", "test:1: unfinished string near `\"'"},
      {"x = L\"abc", "test:1: unfinished string near `<eof>'"},
      {"x = [[a", "test:1: unfinished long string near `<eof>'"},
      {"--[[ x\n", "test:2: unfinished long comment near `<eof>'"},
      {"x = 3..4", "test:1: ambiguous syntax (decimal point x string concatenation) near `3..'"},
      {"x = 1e", "test:1: malformed number near `1e'"},
      {"x = 1\n\n\nx = = 2", "test:4: unexpected symbol near `='"},
      {"x = 'ing' 'y'", "test:1: unexpected symbol near `'y''"},
  };
  for (const auto &c : cases) {
    // A new state for each case keeps one failed load from affecting the next.
    TState s;
    EXPECT_EQ(s.LoadError(c.mSource), c.mMessage) << c.mSource;
  }
}

TEST(Lexer, LongStringsAndFirstLine) {
  TState s;
  // The newline right after the opening brackets is dropped, and nested bracket pairs are
  // balanced, so the inner ]] does not end the string.
  EXPECT_EQ(NarrowConstant(s, "return [[\nab[[c]]d]]", 0), "ab[[c]]d");
  // long strings stay narrow in a wide source
  EXPECT_EQ(NarrowConstant(s, Utf16("return [[ab]]"), 0), "ab");
  EXPECT_EQ(s.LoadError("#!/usr/bin/qlua\nreturn 1"), "");
  EXPECT_EQ(s.LoadError("# x = = \nreturn = 1"), "test:2: unexpected symbol near `='");
}

}  // namespace
