// Lexical analyser: 8-bit and UTF-16 sources, wide literals, hexadecimal numerals.
#include "llex.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ldo.h"
#include "llimits.h"
#include "lobject.h"
#include "lparser.h"
#include "lstate.h"
#include "lstring.h"
#include "lzio.h"

// chunk id length in syntax messages
#define MAXSRC 80

namespace {

// Turns a character stream into tokens for one LexState. luaX_init numbers the reserved words
// once, luaX_setinput loads the first character, and each luaX_lex call then returns one token
// code, with any number or string left in seminfo. The scanners share one rule: ls->current holds
// the next character not yet consumed, so they look ahead by one and leave the character after the
// token there. Token text gathers in ls->buff, counted by ls->nbuff, and is overwritten by later
// tokens, so names and strings are turned into TStrings before returning. Errors leave through
// luaD_throw.
const char *const kTokens[] = {
    "and",   "break", "continue", "do",     "else",   "elseif", "end",     "false",
    "for",   "function", "if",    "in",     "local",  "nil",    "not",     "or",
    "repeat", "return", "then",   "true",   "until",  "while",  "*name",   "..",
    "...",   "==",    ">=",       "<=",     "~=",     "*number", "*string", "*wstring",
    "<<",    ">>",    "<eof>"};

// This compares only the number of entries. Two swapped names would still compile, so the order
// has to be kept by hand to match the RESERVED enum.
static_assert(sizeof(kTokens) / sizeof(kTokens[0]) == TK_EOS - FIRST_RESERVED + 1,
              "token table out of step with the token codes");

// Character classes by fixed ranges: the locale never changes what a script means.
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(int c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The argument must already have passed IsHexDigit, because whatever is not a digit or a
// lower-case letter is treated as `A' to `F'.
inline int HexValue(int c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
inline bool IsAlpha(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool IsAlnum(int c) { return IsAlpha(c) || IsDigit(c); }
inline bool IsSpace(int c) { return (c >= 9 && c <= 13) || c == 32; }

// One character: a byte, or a little-endian unit in a wide source (an odd last byte is dropped).
inline void Next(LexState *ls) {
  int c = zgetc(ls->z);
  if (c != EOZ && ls->z->wide) {
    // The low byte comes first, so the bytes 0x41 0x04 give the unit 0x0441.
    int hi = zgetc(ls->z);
    c = (hi == EOZ) ? EOZ : ((hi << 8) | c);
  }
  ls->current = c;
}

inline void ResetBuffer(LexState *ls) { ls->nbuff = 0; }

// Appends one byte, doubling the buffer when it is full: from 0 to 32, then 64 and so on. Growing
// may move the storage, so a pointer from luaZ_buffer must be fetched after the last save, not
// before it.
void SaveByte(LexState *ls, int c) {
  Mbuffer *b = ls->buff;
  if (ls->nbuff + 1 > luaZ_sizebuffer(b)) {
    size_t newsize = luaZ_sizebuffer(b) * 2;
    if (newsize < 32) newsize = 32;
    // Stopping at half of MAX_SIZET keeps the next doubling from wrapping round.
    if (newsize > MAX_SIZET / 2) luaX_syntaxerror(ls, "lexical element too long");
    luaZ_openspace(ls->L, b, newsize);
  }
  luaZ_buffer(b)[ls->nbuff++] = static_cast<char>(c & 0xFF);
}

// Wide literal text is kept little-endian in the buffer, so read as bytes it shows its
// opening quote.
void SaveUnit(LexState *ls, int u) {
  SaveByte(ls, u & 0xFF);
  SaveByte(ls, (u >> 8) & 0xFF);
}

inline void SaveAndNext(LexState *ls) {
  SaveByte(ls, ls->current);
  Next(ls);
}

// Puts a zero after the text so that it can be read as a C string. As nbuff does not count it, the
// next saved byte overwrites it.
inline void TerminateBuffer(LexState *ls) {
  SaveByte(ls, 0);
  ls->nbuff--;  // the terminator is not part of the text
}

// Shows the text gathered so far as the offending token. At the end of the source that text would
// mislead, so the name `<eof>' is shown instead.
[[noreturn]] void LexError(LexState *ls, const char *msg, int token) {
  if (token == TK_EOS) luaX_errorline(ls, msg, luaX_token2str(ls, token), ls->linenumber);
  TerminateBuffer(ls);
  luaX_errorline(ls, msg, luaZ_buffer(ls->buff), ls->linenumber);
}

void IncLineNumber(LexState *ls) {
  Next(ls);  // skip the newline
  ++ls->linenumber;
  // MAX_INT lies two below INT_MAX, so the limit is reported before the counter can overflow.
  luaX_checklimit(ls, ls->linenumber, MAX_INT, "lines in a chunk");
}

// Works the value out itself instead of using luaO_str2d. At most eight digits are taken, so the
// value fits 32 bits: `0xFF' gives 15 * 16 + 15 = 255, and a ninth digit is left for the next
// token.
void ReadHexNumeral(LexState *ls, SemInfo *seminfo) {
  // current is the `x' after a saved `0'
  SaveAndNext(ls);
  uint32_t value = 0;
  int count = 0;
  // The first character after `x' is taken even when it is no digit.
  do {
    int c = ls->current;
    if (c == EOZ) break;
    if (IsHexDigit(c)) value = value * 16u + static_cast<uint32_t>(HexValue(c));
    SaveAndNext(ls);
    ++count;
  } while (count < 8 && IsHexDigit(ls->current));
  TerminateBuffer(ls);
  seminfo->r = static_cast<lua_Number>(value);
}

// Gathers the text first and converts it at the end. With startsWithPoint the caller has already
// consumed the point, so it is put back into the buffer by hand.
void ReadNumeral(LexState *ls, bool startsWithPoint, SemInfo *seminfo) {
  ResetBuffer(ls);
  bool integral = !startsWithPoint;
  if (startsWithPoint) SaveByte(ls, '.');
  if (!startsWithPoint && ls->current == '0') {
    SaveAndNext(ls);
    if (ls->current == 'x') {
      ReadHexNumeral(ls, seminfo);
      return;
    }
  }
  while (IsDigit(ls->current)) SaveAndNext(ls);
  if (ls->current == '.') {
    integral = false;
    SaveAndNext(ls);
    // In `1..2' the second point could belong to a number or to a concatenation, so it is refused;
    // `1 ..2' reads as a concatenation.
    if (ls->current == '.') {
      SaveAndNext(ls);
      LexError(ls, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (IsDigit(ls->current)) SaveAndNext(ls);
  if (ls->current == 'e' || ls->current == 'E') {
    integral = false;
    SaveAndNext(ls);
    if (ls->current == '+' || ls->current == '-') SaveAndNext(ls);
    while (IsDigit(ls->current)) SaveAndNext(ls);
  }
  TerminateBuffer(ls);
  // Both kinds go through the same conversion, and integral only picks the wording of the error.
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r))
    LexError(ls, integral ? "malformed integer" : "malformed number", TK_NUMBER);
}

// Reads a long string, or a long comment when seminfo is null. The caller has consumed the first
// `[' and current is the second. Inner pairs nest, so `[[a[[b]]c]]' is one string holding
// `a[[b]]c'.
void ReadLongString(LexState *ls, SemInfo *seminfo) {
  int nesting = 0;
  ResetBuffer(ls);
  SaveByte(ls, '[');
  SaveAndNext(ls);  // the second `['
  // A newline right after the opening brackets is counted as a line but is not part of the string.
  if (ls->current == '\n') IncLineNumber(ls);
  for (;;) {
    switch (ls->current) {
      case EOZ:
        LexError(ls, seminfo ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        SaveAndNext(ls);
        if (ls->current == '[') {
          ++nesting;
          SaveAndNext(ls);
        }
        continue;
      case ']':
        SaveAndNext(ls);
        if (ls->current == ']') {
          // With no inner pair open, this is the end. The second `]' is still current here and is
          // saved after the loop.
          if (nesting == 0) goto done;
          --nesting;
          SaveAndNext(ls);
        }
        continue;
      case '\n':
        SaveByte(ls, '\n');
        IncLineNumber(ls);
        // Emptying the buffer at each line keeps a long comment from growing it to the size of the
        // whole comment.
        if (!seminfo) ResetBuffer(ls);  // a comment's text is never used
        continue;
      default:
        SaveAndNext(ls);
    }
  }
done:
  SaveAndNext(ls);  // the last `]'
  TerminateBuffer(ls);
  // The buffer holds both pairs of brackets: `[[hi]]' is 6 bytes, so the text starts at 2 and is 6
  // - 4 = 2 long.
  if (seminfo) seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, ls->nbuff - 4);
}

// Reads an escape after the backslash; returns the value to store or -1 when nothing is
// stored here (backslash-newline has stored and counted already). maxHex is 2 for narrow
// literals and 4 for wide ones.
int ReadEscape(LexState *ls, int maxHex, bool wide) {
  int c = ls->current;
  switch (c) {
    case 'a': Next(ls); return '\a';
    case 'b': Next(ls); return '\b';
    case 'f': Next(ls); return '\f';
    case 'n': Next(ls); return '\n';
    case 'r': Next(ls); return '\r';
    case 't': Next(ls); return '\t';
    case 'v': Next(ls); return '\v';
    case '\n':
      // A wide literal needs both bytes even here, because ReadWString finds its length by halving
      // nbuff.
      if (wide) SaveUnit(ls, '\n'); else SaveByte(ls, '\n');
      IncLineNumber(ls);
      return -1;
    case EOZ:
      return -1;  // the caller reports the unfinished string
    case 'x': {
      Next(ls);
      // Without a hex digit after it, `\x' is a plain `x', and the character that follows is read
      // as ordinary text.
      if (!IsHexDigit(ls->current)) return 'x';
      int value = 0;
      // With maxHex 2, `\x414' gives 0x41 and leaves the `4' as text; with maxHex 4 all three
      // digits are taken, giving 0x414.
      for (int i = 0; i < maxHex && IsHexDigit(ls->current); ++i) {
        value = value * 16 + HexValue(ls->current);
        Next(ls);
      }
      return value;
    }
    default: {
      if (!IsDigit(c)) {
        Next(ls);
        return c;
      }
      int value = 0;
      int i = 0;
      // Takes one to three decimal digits, so `\0651' is 65 followed by the character `1'. The
      // limit of 255 holds for wide literals too.
      do {
        value = 10 * value + (ls->current - '0');
        Next(ls);
      } while (++i < 3 && IsDigit(ls->current));
      if (value > 255) LexError(ls, "escape sequence too large", TK_STRING);
      return value;
    }
  }
}

// Keeps both delimiters in the buffer, so an error message shows the literal from its opening
// quote. They are cut off when the string is made: `'ab'' is 4 bytes, giving a length of 2 from
// offset 1.
void ReadString(LexState *ls, int del, SemInfo *seminfo) {
  ResetBuffer(ls);
  SaveAndNext(ls);  // the delimiter
  while (ls->current != del) {
    switch (ls->current) {
      case EOZ:
        LexError(ls, "unfinished string", TK_EOS);
      case '\n':
        LexError(ls, "unfinished string", TK_STRING);
      case '\\': {
        Next(ls);
        int c = ReadEscape(ls, 2, false);
        // A test for zero or more, not for non-zero, lets `\0' store a zero byte.
        if (c >= 0) SaveByte(ls, c);
        break;
      }
      default:
        SaveAndNext(ls);
    }
  }
  SaveAndNext(ls);  // the closing delimiter
  seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 1, ls->nbuff - 2);
}

// Called with current on the quote after `L'. The reset drops the saved `L', so the buffer starts
// on a whole unit.
void ReadWString(LexState *ls, SemInfo *seminfo) {
  ResetBuffer(ls);
  SaveUnit(ls, '"');
  Next(ls);
  while (ls->current != '"') {
    switch (ls->current) {
      case EOZ:
        LexError(ls, "unfinished string", TK_EOS);
      case '\n':
        LexError(ls, "unfinished string", TK_STRING);
      case '\\': {
        Next(ls);
        int c = ReadEscape(ls, 4, true);
        if (c >= 0) SaveUnit(ls, c);
        break;
      }
      default:
        SaveUnit(ls, ls->current);
        Next(ls);
    }
  }
  Next(ls);  // the closing quote
  // Only the opening quote was saved, not the closing one: L"ab" leaves 6 bytes, and 6 / 2 - 1 = 2
  // units.
  size_t n = ls->nbuff / 2 - 1;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(luaZ_buffer(ls->buff)) + 2;
  // The units are put together from bytes, so neither the buffer's alignment nor the machine's
  // byte order matters. The extra element stays zero and ends the text.
  std::vector<unsigned short> units(n + 1);
  for (size_t i = 0; i < n; ++i)
    units[i] = static_cast<unsigned short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  seminfo->ts = luaS_newlwstr(ls->L, units.data(), n);
}

}  // namespace

// Has to run before any source is scanned, since luaX_lex tells a reserved word from a name only
// by this mark.
void luaX_init(lua_State *L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    TString *ts = luaS_new(L, kTokens[i]);
    luaS_fix(ts);
    // Zero means an ordinary name, hence the + 1: `if' has index 10, is marked 11, and luaX_lex
    // turns that back into 10 + FIRST_RESERVED = TK_IF.
    ts->tsv.reserved = static_cast<lu_byte>(i + 1);
  }
}

void luaX_checklimit(LexState *ls, int val, int limit, const char *msg) {
  if (val > limit) {
    msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", msg, limit);
    luaX_syntaxerror(ls, msg);
  }
}

void luaX_errorline(LexState *ls, const char *s, const char *token, int line) {
  lua_State *L = ls->L;
  char buff[MAXSRC];
  luaO_chunkid(buff, getstr(ls->source), MAXSRC);
  // The message is left on the Lua stack before the throw.
  luaO_pushfstring(L, "%s:%d: %s near `%s'", buff, line, s, token);
  luaD_throw(L, LUA_ERRSYNTAX);
}

void luaX_syntaxerror(LexState *ls, const char *msg) {
  const char *lasttoken;
  switch (ls->t.token) {
    case TK_NAME:
      // The name comes from its TString, so it does not depend on what the buffer holds now.
      lasttoken = getstr(ls->t.seminfo.ts);
      break;
    case TK_STRING:
    case TK_NUMBER:
      TerminateBuffer(ls);
      lasttoken = luaZ_buffer(ls->buff);
      break;
    default:
      lasttoken = luaX_token2str(ls, ls->t.token);
      break;
  }
  luaX_errorline(ls, msg, lasttoken, ls->linenumber);
}

// Codes below FIRST_RESERVED are single characters, whose text is built on the Lua stack;
// unprintable ones show as a number, such as `char(7)'. The others point into the constant table.
const char *luaX_token2str(LexState *ls, int token) {
  if (token < FIRST_RESERVED) {
    if (token < 32 || token == 127) return luaO_pushfstring(ls->L, "char(%d)", token);
    return luaO_pushfstring(ls->L, "%c", token);
  }
  return kTokens[token - FIRST_RESERVED];
}

// Sets neither buff nor nestlevel, so the caller must supply the buffer before the first token is
// read.
void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, TString *source) {
  ls->L = L;
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  ls->nbuff = 0;
  Next(ls);
  if (ls->current == '#') {  // first line of an executable script
    do {
      // Stops on the newline without consuming it, so luaX_lex counts it and the next line is
      // number 2.
      Next(ls);
    } while (ls->current != '\n' && ls->current != EOZ);
  }
}

int luaX_lex(LexState *ls, SemInfo *seminfo) {
  for (;;) {
    switch (ls->current) {
      case '\n':
        IncLineNumber(ls);
        continue;
      case '-':
        Next(ls);
        if (ls->current != '-') return '-';
        Next(ls);
        // Only `--[[' opens a long comment. After `--[' and anything else, the rest of the line is
        // skipped as usual.
        if (ls->current == '[') {
          Next(ls);
          if (ls->current == '[') {
            ReadLongString(ls, nullptr);
            continue;
          }
        }
        while (ls->current != '\n' && ls->current != EOZ) Next(ls);
        continue;
      case '[':
        Next(ls);
        if (ls->current != '[') return '[';
        ReadLongString(ls, seminfo);
        return TK_STRING;
      case '=':
        Next(ls);
        if (ls->current != '=') return '=';
        Next(ls);
        return TK_EQ;
      case '<':
        Next(ls);
        if (ls->current == '<') {
          Next(ls);
          return TK_SHL;
        }
        if (ls->current != '=') return '<';
        Next(ls);
        return TK_LE;
      case '>':
        Next(ls);
        if (ls->current == '>') {
          Next(ls);
          return TK_SHR;
        }
        if (ls->current != '=') return '>';
        Next(ls);
        return TK_GE;
      case '~':
        Next(ls);
        if (ls->current != '=') return '~';
        Next(ls);
        return TK_NE;
      case '"':
      case '\'':
        ReadString(ls, ls->current, seminfo);
        return TK_STRING;
      case '.':
        Next(ls);
        if (ls->current == '.') {
          Next(ls);
          if (ls->current == '.') {
            Next(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        // A point followed by a digit starts a number, so `.5' is one token while `a.b' gives
        // three.
        if (!IsDigit(ls->current)) return '.';
        ReadNumeral(ls, true, seminfo);
        return TK_NUMBER;
      case EOZ:
        return TK_EOS;
      default: {
        int c = ls->current;
        if (IsSpace(c)) {
          Next(ls);
          continue;
        }
        if (IsDigit(c)) {
          ReadNumeral(ls, false, seminfo);
          return TK_NUMBER;
        }
        if (IsAlpha(c)) {
          ResetBuffer(ls);
          SaveAndNext(ls);
          // Tested after one letter only, so `L' must be the whole prefix: in `XL"a"' the name XL
          // is followed by a narrow string.
          if (c == 'L' && ls->current == '"') {
            ReadWString(ls, seminfo);
            return TK_WSTRING;
          }
          while (IsAlnum(ls->current)) SaveAndNext(ls);
          TString *ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), ls->nbuff);
          // Interned reserved words carry their mark, so one field test replaces a search of the
          // table.
          if (ts->tsv.reserved > 0) return ts->tsv.reserved - 1 + FIRST_RESERVED;
          seminfo->ts = ts;
          return TK_NAME;
        }
        // Accepted characters stay below 255 and so cannot collide with token codes, which start
        // at 257. Codes from 128 to 254 pass as single-character tokens and are left to the
        // parser.
        if (c >= 255 || c < 32 || c == 127) {
          char buff[24];
          std::snprintf(buff, sizeof(buff), "char(%d)", c);
          luaX_errorline(ls, c >= 255 ? "invalid wide char" : "invalid control char", buff,
                         ls->linenumber);
        }
        Next(ls);
        return c;  // single-character tokens
      }
    }
  }
}
