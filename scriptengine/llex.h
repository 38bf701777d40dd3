// Lexical analyser of the script dialect.
#ifndef llex_h
#define llex_h

#include "lobject.h"
#include "lzio.h"

#define FIRST_RESERVED 257

// maximum length of a reserved word
#define TOKEN_LEN (sizeof("function") / sizeof(char))

// Keep the order: token2string and the reserved-word numbers follow it.
enum RESERVED {
  TK_AND = FIRST_RESERVED,
  TK_BREAK,
  TK_CONTINUE,
  TK_DO,
  TK_ELSE,
  TK_ELSEIF,
  TK_END,
  TK_FALSE,
  TK_FOR,
  TK_FUNCTION,
  TK_IF,
  TK_IN,
  TK_LOCAL,
  TK_NIL,
  TK_NOT,
  TK_OR,
  TK_REPEAT,
  TK_RETURN,
  TK_THEN,
  TK_TRUE,
  TK_UNTIL,
  TK_WHILE,
  // other terminal symbols
  TK_NAME,
  TK_CONCAT,
  TK_DOTS,
  TK_EQ,
  TK_GE,
  TK_LE,
  TK_NE,
  TK_NUMBER,
  TK_STRING,
  TK_WSTRING,
  TK_SHL,
  TK_SHR,
  TK_EOS
};

#define NUM_RESERVED (static_cast<int>(TK_WHILE - FIRST_RESERVED + 1))

struct SemInfo {
  lua_Number r;
  TString *ts;  // names, strings and wide strings
};

struct Token {
  int token;
  SemInfo seminfo;
};

struct FuncState;

struct LexState {
  int current;      // current character: byte, UTF-16 unit, or EOZ
  int linenumber;
  int lastline;     // line of the last token consumed
  Token t;          // current token
  Token lookahead;
  FuncState *fs;    // function being compiled
  lua_State *L;
  ZIO *z;
  Mbuffer *buff;    // token text
  size_t nbuff;     // bytes of token text in buff
  TString *source;
  int nestlevel;    // syntax nesting, against the recursion limit
};

void luaX_init(lua_State *L);
void luaX_setinput(lua_State *L, LexState *LS, ZIO *z, TString *source);
int luaX_lex(LexState *LS, SemInfo *seminfo);
void luaX_checklimit(LexState *ls, int val, int limit, const char *msg);
[[noreturn]] void luaX_syntaxerror(LexState *ls, const char *s);
[[noreturn]] void luaX_errorline(LexState *ls, const char *s, const char *token, int line);
const char *luaX_token2str(LexState *ls, int token);

#endif
