// Pieces the expression and statement halves of the parser share.
#ifndef lparseaux_h
#define lparseaux_h

#include "llex.h"
#include "lobject.h"
#include "lparser.h"

#define getlocvar(fs, i) ((fs)->f->locvars[(fs)->actvar[i]])

#define enterlevel(ls) \
  if (++(ls)->nestlevel > LUA_MAXPARSERLEVEL) luaX_syntaxerror(ls, "too many syntax levels");
#define leavelevel(ls) ((ls)->nestlevel--)

#define check_condition(ls, c, msg)        \
  {                                        \
    if (!(c)) luaX_syntaxerror(ls, msg);   \
  }

// One block of statements; loops are blocks too.
struct BlockCnt {
  BlockCnt *previous;
  int breaklist;     // jumps that leave this loop
  int continuelist;  // jumps to this loop's continue point
  int nactvar;       // active locals outside the block
  int upval;         // a local of this block is captured
  int isbreakable;   // the block is a loop
};

namespace lparse {

// tokens
void next(LexState *ls);
int testnext(LexState *ls, int c);
void check(LexState *ls, int c);
void check_match(LexState *ls, int what, int who, int where);
TString *str_checkname(LexState *ls);

// locals and blocks
void init_exp(expdesc *e, expkind k, int i);
void new_localvar(LexState *ls, TString *name, int n);
void new_localvarstr(LexState *ls, const char *name, int n);
void adjustlocalvars(LexState *ls, int nvars);
void adjust_assign(LexState *ls, int nvars, int nexps, expdesc *e);
void enterblock(FuncState *fs, BlockCnt *bl, int isbreakable);
void leaveblock(FuncState *fs);

// expressions (lparser.cpp)
void singlevar(LexState *ls, expdesc *var, int base);
void field(LexState *ls, expdesc *v);
void body(LexState *ls, expdesc *e, int needself, int line);
int explist1(LexState *ls, expdesc *v);
void primaryexp(LexState *ls, expdesc *v);
void expr(LexState *ls, expdesc *v);

// statements (lstatement.cpp)
void chunk(LexState *ls);

}  // namespace lparse

#endif
