// Parser: the statements.
#include <cmath>

#include "lcode.h"
#include "llex.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lparseaux.h"
#include "lparser.h"

// Loop levels that break and continue may name.
#define MAXLOOPLEVEL 100

namespace lparse {

static int block_follow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS:
      return 1;
    default:
      return 0;
  }
}

static void block(LexState *ls) {
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, 0);
  chunk(ls);
  lua_assert(bl.breaklist == NO_JUMP);
  leaveblock(fs);
}

// Targets of a multiple assignment, chained from the last one.
struct LHS_assign {
  LHS_assign *prev;
  expdesc v;
};

// A local assigned later that an earlier indexed target uses is copied first, so the
// earlier store sees its old value.
static void check_conflict(LexState *ls, LHS_assign *lh, expdesc *v) {
  FuncState *fs = ls->fs;
  int extra = fs->freereg;
  int conflict = 0;
  for (; lh; lh = lh->prev) {
    if (lh->v.k == VINDEXED) {
      if (lh->v.info == v->info) {
        conflict = 1;
        lh->v.info = extra;
      }
      if (lh->v.aux == v->info) {
        conflict = 1;
        lh->v.aux = extra;
      }
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->info, 0);
    luaK_reserveregs(fs, 1);
  }
}

static void assignment(LexState *ls, LHS_assign *lh, int nvars) {
  expdesc e;
  check_condition(ls, VLOCAL <= lh->v.k && lh->v.k <= VINDEXED, "syntax error");
  if (testnext(ls, ',')) {
    LHS_assign nv;
    nv.prev = lh;
    primaryexp(ls, &nv.v);
    if (nv.v.k == VLOCAL) check_conflict(ls, lh, &nv.v);
    assignment(ls, &nv, nvars + 1);
  } else {
    check(ls, '=');
    int nexps = explist1(ls, &e);
    if (nexps != nvars) {
      adjust_assign(ls, nvars, nexps, &e);
      if (nexps > nvars) ls->fs->freereg -= nexps - nvars;  // drop the surplus values
    } else {
      luaK_setcallreturns(ls->fs, &e, 1);
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
  }
  init_exp(&e, VNONRELOC, ls->fs->freereg - 1);
  luaK_storevar(ls->fs, &lh->v, &e);
}

static void cond(LexState *ls, expdesc *v) {
  expr(ls, v);
  if (v->k == VNIL) v->k = VFALSE;  // all falses are equal here
  luaK_goiftrue(ls->fs, v);
  luaK_patchtohere(ls->fs, v->t);
}

// The condition of a while loop is compiled first, then moved after the body.
#define MAXEXPWHILE 100
// luaK_goiffalse may add at most this many instructions
#define EXTRAEXP 5

static void whilestat(LexState *ls, int line) {
  // whilestat -> WHILE cond DO block END
  Instruction codeexp[MAXEXPWHILE + EXTRAEXP];
  FuncState *fs = ls->fs;
  expdesc v;
  BlockCnt bl;
  next(ls);
  int whileinit = luaK_jump(fs);  // to the condition
  int expinit = luaK_getlabel(fs);
  expr(ls, &v);
  if (v.k == VK) v.k = VTRUE;  // all trues are equal here
  int lineexp = ls->linenumber;
  luaK_goiffalse(fs, &v);
  luaK_concat(fs, &v.f, fs->jpc);
  fs->jpc = NO_JUMP;
  int sizeexp = fs->pc - expinit;
  if (sizeexp > MAXEXPWHILE) luaX_syntaxerror(ls, "`while' condition too complex");
  for (int i = 0; i < sizeexp; i++) codeexp[i] = fs->f->code[expinit + i];
  fs->pc = expinit;  // take the condition out
  enterblock(fs, &bl, 1);
  check(ls, TK_DO);
  int blockinit = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, whileinit);
  luaK_patchtohere(fs, bl.continuelist);  // continue re-tests the condition
  bl.continuelist = NO_JUMP;
  if (v.t != NO_JUMP) v.t += fs->pc - expinit;
  if (v.f != NO_JUMP) v.f += fs->pc - expinit;
  for (int i = 0; i < sizeexp; i++) luaK_code(fs, codeexp[i], lineexp);
  check_match(ls, TK_END, TK_WHILE, line);
  leaveblock(fs);
  luaK_patchlist(fs, v.t, blockinit);  // true goes back into the loop
  luaK_patchtohere(fs, v.f);
}

static void repeatstat(LexState *ls, int line) {
  // repeatstat -> REPEAT block UNTIL cond
  FuncState *fs = ls->fs;
  int repeat_init = luaK_getlabel(fs);
  expdesc v;
  BlockCnt bl;
  enterblock(fs, &bl, 1);
  next(ls);
  block(ls);
  check_match(ls, TK_UNTIL, TK_REPEAT, line);
  luaK_patchtohere(fs, bl.continuelist);  // continue evaluates the condition
  bl.continuelist = NO_JUMP;
  cond(ls, &v);
  luaK_patchlist(fs, v.f, repeat_init);
  leaveblock(fs);
}

static int exp1(LexState *ls) {
  expdesc e;
  expr(ls, &e);
  int k = e.k;
  luaK_exp2nextreg(ls->fs, &e);
  return k;
}

static void forbody(LexState *ls, int base, int line, int nvars, int isnum) {
  FuncState *fs = ls->fs;
  BlockCnt *loop = fs->bl;
  adjustlocalvars(ls, nvars);
  check(ls, TK_DO);
  int prep = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, prep - 1);
  luaK_patchtohere(fs, loop->continuelist);  // continue takes the next step
  loop->continuelist = NO_JUMP;
  int endfor = isnum ? luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP)
                     : luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars - 3);
  luaK_fixline(fs, line);  // the loop instruction belongs to the `for' line
  luaK_patchlist(fs, isnum ? endfor : luaK_jump(fs), prep);
}

static void fornum(LexState *ls, TString *varname, int line) {
  // fornum -> NAME = exp1,exp1[,exp1] DO body
  FuncState *fs = ls->fs;
  int base = fs->freereg;
  new_localvar(ls, varname, 0);
  new_localvarstr(ls, "(for limit)", 1);
  new_localvarstr(ls, "(for step)", 2);
  check(ls, '=');
  exp1(ls);  // initial value
  check(ls, ',');
  exp1(ls);  // limit
  if (testnext(ls, ',')) {
    exp1(ls);  // step
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, luaK_numberK(fs, 1));
    luaK_reserveregs(fs, 1);
  }
  // FORLOOP adds the step before its first test
  luaK_codeABC(fs, OP_SUB, fs->freereg - 3, fs->freereg - 3, fs->freereg - 1);
  luaK_jump(fs);
  forbody(ls, base, line, 3, 1);
}

static void forlist(LexState *ls, TString *indexname) {
  // forlist -> NAME {,NAME} IN explist1 DO body
  FuncState *fs = ls->fs;
  expdesc e;
  int nvars = 0;
  int base = fs->freereg;
  new_localvarstr(ls, "(for generator)", nvars++);
  new_localvarstr(ls, "(for state)", nvars++);
  new_localvar(ls, indexname, nvars++);
  while (testnext(ls, ',')) new_localvar(ls, str_checkname(ls), nvars++);
  check(ls, TK_IN);
  int line = ls->linenumber;
  adjust_assign(ls, nvars, explist1(ls, &e), &e);
  luaK_checkstack(fs, 3);  // room to call the generator
  luaK_codeAsBx(fs, OP_TFORPREP, base, NO_JUMP);
  forbody(ls, base, line, nvars, 0);
}

static void forstat(LexState *ls, int line) {
  // forstat -> FOR (fornum | forlist) END
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, 1);
  next(ls);
  TString *varname = str_checkname(ls);
  switch (ls->t.token) {
    case '=':
      fornum(ls, varname, line);
      break;
    case ',':
    case TK_IN:
      forlist(ls, varname);
      break;
    default:
      luaX_syntaxerror(ls, "`=' or `in' expected");
  }
  check_match(ls, TK_END, TK_FOR, line);
  leaveblock(fs);
}

static void test_then_block(LexState *ls, expdesc *v) {
  // test_then_block -> [IF | ELSEIF] cond THEN block
  next(ls);
  cond(ls, v);
  check(ls, TK_THEN);
  block(ls);
}

static void ifstat(LexState *ls, int line) {
  // ifstat -> IF cond THEN block {ELSEIF cond THEN block} [ELSE block] END
  FuncState *fs = ls->fs;
  expdesc v;
  int escapelist = NO_JUMP;
  test_then_block(ls, &v);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    test_then_block(ls, &v);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    next(ls);  // after the patch, for the line information
    block(ls);
  } else {
    luaK_concat(fs, &escapelist, v.f);
  }
  luaK_patchtohere(fs, escapelist);
  check_match(ls, TK_END, TK_IF, line);
}

static void localfunc(LexState *ls) {
  expdesc v, b;
  FuncState *fs = ls->fs;
  new_localvar(ls, str_checkname(ls), 0);
  init_exp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  adjustlocalvars(ls, 1);
  body(ls, &b, 0, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  // the debug information sees the variable only from here
  getlocvar(fs, fs->nactvar - 1).startpc = fs->pc;
}

static void localstat(LexState *ls) {
  // stat -> LOCAL NAME {',' NAME} ['=' explist1]
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    new_localvar(ls, str_checkname(ls), nvars++);
  } while (testnext(ls, ','));
  if (testnext(ls, '=')) {
    nexps = explist1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  adjust_assign(ls, nvars, nexps, &e);
  adjustlocalvars(ls, nvars);
}

static int funcname(LexState *ls, expdesc *v) {
  // funcname -> NAME {field} [':' NAME]
  int needself = 0;
  singlevar(ls, v, 1);
  while (ls->t.token == '.') field(ls, v);
  if (ls->t.token == ':') {
    needself = 1;
    field(ls, v);
  }
  return needself;
}

static void funcstat(LexState *ls, int line) {
  // funcstat -> FUNCTION funcname body
  expdesc v, b;
  next(ls);
  int needself = funcname(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  luaK_fixline(ls->fs, line);  // the definition happens on the `function' line
}

static void exprstat(LexState *ls) {
  // stat -> func | assignment
  FuncState *fs = ls->fs;
  LHS_assign v;
  primaryexp(ls, &v.v);
  if (v.v.k == VCALL) {
    luaK_setcallreturns(fs, &v.v, 0);  // a call statement keeps no results
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

static void retstat(LexState *ls) {
  // stat -> RETURN explist
  FuncState *fs = ls->fs;
  expdesc e;
  int first, nret;
  next(ls);
  if (block_follow(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = explist1(ls, &e);
    if (e.k == VCALL) {
      luaK_setcallreturns(fs, &e, LUA_MULTRET);
      if (nret == 1) {  // a tail call
        SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
        lua_assert(GETARG_A(getcode(fs, &e)) == fs->nactvar);
      }
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e);  // the values go to consecutive registers
      first = fs->nactvar;
      lua_assert(nret == fs->freereg - first);
    }
  }
  luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0);
}

// The optional loop level after break and continue.
static int looplevel(LexState *ls) {
  if (ls->t.token != TK_NUMBER) return 1;
  lua_Number r = ls->t.seminfo.r;
  next(ls);
  if (!(r == std::floor(r))) luaX_syntaxerror(ls, "loop block number must be integer");
  if (r < 1 || r > MAXLOOPLEVEL) luaX_syntaxerror(ls, "loop block number out of range");
  return static_cast<int>(r);
}

// break [N] and continue [N]. A jump that leaves captured locals closes them first, so each
// pass of a loop keeps its own copies.
static void jumpstat(LexState *ls, bool isbreak) {
  FuncState *fs = ls->fs;
  next(ls);  // skip the keyword
  int level = looplevel(ls);
  int needclose = 0;
  int loops = 0;
  int inner = fs->nactvar;   // locals active inside the block being looked at
  int closelevel = fs->nactvar;
  BlockCnt *bl = fs->bl;
  for (; bl; bl = bl->previous) {
    int declares = inner > bl->nactvar;
    inner = bl->nactvar;
    if (bl->isbreakable && ++loops == level) break;
    closelevel = bl->nactvar;
    if (loops == 0) {
      // Inside the innermost loop a capture after this statement cannot have happened
      // in the current pass, so the block flags as they stand now are enough.
      if (!bl->isbreakable) needclose |= bl->upval;
    } else if (declares) {
      // Outside the innermost loop a closure of an earlier inner pass, written after this
      // statement, may hold these locals: close them in any case.
      needclose = 1;
    }
  }
  if (!bl) luaX_syntaxerror(ls, isbreak ? "no loop to break" : "no loop to continue");
  if (isbreak) {
    if (needclose) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
    luaK_concat(fs, &bl->breaklist, luaK_jump(fs));
  } else {
    // The target loop and its own variables live on; only the blocks inside it end.
    if (needclose) luaK_codeABC(fs, OP_CLOSE, closelevel, 0, 0);
    luaK_concat(fs, &bl->continuelist, luaK_jump(fs));
  }
}

static int statement(LexState *ls) {
  int line = ls->linenumber;
  switch (ls->t.token) {
    case TK_IF:
      ifstat(ls, line);
      return 0;
    case TK_WHILE:
      whilestat(ls, line);
      return 0;
    case TK_DO:
      next(ls);
      block(ls);
      check_match(ls, TK_END, TK_DO, line);
      return 0;
    case TK_FOR:
      forstat(ls, line);
      return 0;
    case TK_REPEAT:
      repeatstat(ls, line);
      return 0;
    case TK_FUNCTION:
      funcstat(ls, line);
      return 0;
    case TK_LOCAL:
      next(ls);
      if (testnext(ls, TK_FUNCTION))
        localfunc(ls);
      else
        localstat(ls);
      return 0;
    case TK_RETURN:
      retstat(ls);
      return 1;
    case TK_BREAK:
      jumpstat(ls, true);
      return 1;
    case TK_CONTINUE:
      jumpstat(ls, false);
      return 1;
    default:
      exprstat(ls);
      return 0;
  }
}

void chunk(LexState *ls) {
  // chunk -> { stat [';'] }
  int islast = 0;
  enterlevel(ls);
  while (!islast && !block_follow(ls->t.token)) {
    islast = statement(ls);
    testnext(ls, ';');
    lua_assert(ls->fs->freereg >= ls->fs->nactvar);
    ls->fs->freereg = ls->fs->nactvar;
  }
  leavelevel(ls);
}

}  // namespace lparse
