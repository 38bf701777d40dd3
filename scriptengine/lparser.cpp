// Parser: the shared machinery, expressions, and the entry point.
#include "lparser.h"
#include "lparseaux.h"

#include <cstring>

#include "lcode.h"
#include "ldebug.h"
#include "lfunc.h"
#include "llex.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "lvm.h"

// Limits of the size hints of a constructor (the table limits).
#define MAXHINTSIZE (1 << 24)

namespace lparse {

// Recursive descent parser that emits bytecode while it reads, building no syntax tree. Each
// expression rule leaves an expdesc saying where its value is, and the luaK_ calls turn that into
// instructions and registers as late as they can. LexState carries the current token, one token of
// lookahead and the innermost FuncState; FuncStates link through prev, which is how names are
// resolved outward. luaY_parser opens the main function, reads the first token, parses the chunk
// and closes the function, and body repeats that cycle for each nested function before emitting
// its closure in the enclosing one.
void next(LexState *ls) {
  // Keeps the line of the token being left behind, which funcargs compares with the line of an
  // opening parenthesis.
  ls->lastline = ls->linenumber;
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    // TK_EOS marks the lookahead slot as empty.
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = luaX_lex(ls, &ls->t.seminfo);
  }
}

// Peeks one token past the current one. The slot must be empty, or the token waiting in it would
// be lost.
static void lookahead(LexState *ls) {
  lua_assert(ls->lookahead.token == TK_EOS);
  ls->lookahead.token = luaX_lex(ls, &ls->lookahead.seminfo);
}

[[noreturn]] static void error_expected(LexState *ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected", luaX_token2str(ls, token)));
}

int testnext(LexState *ls, int c) {
  if (ls->t.token == c) {
    next(ls);
    return 1;
  }
  return 0;
}

void check(LexState *ls, int c) {
  if (!testnext(ls, c)) error_expected(ls, c);
}

void check_match(LexState *ls, int what, int who, int where) {
  if (!testnext(ls, what)) {
    // When the opener is on the current line, naming that line would add nothing, so the short
    // message is used.
    if (where == ls->linenumber) error_expected(ls, what);
    luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected (to close `%s' at line %d)",
                                          luaX_token2str(ls, what), luaX_token2str(ls, who),
                                          where));
  }
}

TString *str_checkname(LexState *ls) {
  check_condition(ls, (ls->t.token == TK_NAME), "<name> expected");
  // The name is taken out first because next() overwrites the current token.
  TString *ts = ls->t.seminfo.ts;
  next(ls);
  return ts;
}

void init_exp(expdesc *e, expkind k, int i) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->info = i;
  e->aux = 0;
}

static void codestring(LexState *ls, expdesc *e, TString *s) {
  init_exp(e, VK, luaK_stringK(ls->fs, s));
}

static void checkname(LexState *ls, expdesc *e) { codestring(ls, e, str_checkname(ls)); }

// Adds a debug record for a local and returns its index in locvars. That index differs from the
// register: records stay after a scope ends, while registers are reused. New slots are cleared so
// that none holds an indeterminate pointer.
static int registerlocalvar(LexState *ls, TString *varname) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizelocvars;
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, LocVar, MAX_INT, "");
  while (oldsize < f->sizelocvars) f->locvars[oldsize++].varname = nullptr;
  f->locvars[fs->nlocvars].varname = varname;
  return fs->nlocvars++;
}

// Declares the n-th pending local without making it visible. searchvar looks only below nactvar,
// so until adjustlocalvars runs, the same name still finds an outer variable.
void new_localvar(LexState *ls, TString *name, int n) {
  FuncState *fs = ls->fs;
  luaX_checklimit(ls, fs->nactvar + n + 1, MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = registerlocalvar(ls, name);
}

void adjustlocalvars(LexState *ls, int nvars) {
  FuncState *fs = ls->fs;
  fs->nactvar += nvars;
  // The count is raised first, then the new entries are stamped in order: with 2 active and 3
  // added, indexes 2, 3 and 4 start at the current pc.
  for (; nvars; nvars--) getlocvar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

static void removevars(LexState *ls, int tolevel) {
  FuncState *fs = ls->fs;
  while (fs->nactvar > tolevel) getlocvar(fs, --fs->nactvar).endpc = fs->pc;
}

void new_localvarstr(LexState *ls, const char *name, int n) {
  new_localvar(ls, luaS_new(ls->L, name), n);
}

static void create_local(LexState *ls, const char *name) {
  new_localvarstr(ls, name, 0);
  adjustlocalvars(ls, 1);
}

// Returns the index of an upvalue, reusing an entry that has the same kind and index. The match
// ignores the name, since kind and index already identify the variable in the enclosing function.
static int indexupvalue(FuncState *fs, TString *name, expdesc *v) {
  Proto *f = fs->f;
  for (int i = 0; i < f->nups; i++) {
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->info) return i;
  }
  luaX_checklimit(fs->ls, f->nups + 1, MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, TString *, MAX_INT, "");
  while (oldsize < f->sizeupvalues) f->upvalues[oldsize++] = nullptr;
  f->upvalues[f->nups] = name;
  fs->upvalues[f->nups] = *v;
  return f->nups++;
}

static int searchvar(FuncState *fs, TString *n) {
  // Searching from the newest local backwards lets an inner declaration shadow an outer one. The
  // index found is also the variable's register.
  for (int i = fs->nactvar - 1; i >= 0; i--) {
    if (n == getlocvar(fs, i).varname) return i;
  }
  return -1;
}

// Marks the block that declares local `level' as holding a captured local.
static void markupval(FuncState *fs, int level) {
  // The declaring block is the nearest one entered with no more than `level' locals active. For
  // local 3 and blocks entered at 5, 2 and 0, it is the one at 2.
  BlockCnt *bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

// Resolves a name from the innermost function outward. base is 1 only for the function that uses
// the name. If C is inside B inside A and uses A's local x, A yields VLOCAL, B records an upvalue
// taken from that register, and C records one taken from B's upvalue, so every function in between
// passes the variable along.
static void singlevaraux(FuncState *fs, TString *n, expdesc *var, int base) {
  // The search went past the main function, so the name is global.
  if (fs == nullptr) {
    init_exp(var, VGLOBAL, NO_REG);
    return;
  }
  int v = searchvar(fs, n);
  if (v >= 0) {
    init_exp(var, VLOCAL, v);
    if (!base) markupval(fs, v);  // used by an inner function
    return;
  }
  singlevaraux(fs->prev, n, var, 0);
  if (var->k == VGLOBAL) {
    // The name constant goes only into the using function, because info indexes that function's
    // own constant table.
    if (base) var->info = luaK_stringK(fs, n);
  } else {
    // The entry must be recorded while var still describes the enclosing function's view; only
    // then does it become an upvalue of this one.
    var->info = indexupvalue(fs, n, var);
    var->k = VUPVAL;
  }
}

void singlevar(LexState *ls, expdesc *var, int base) {
  TString *varname = str_checkname(ls);
  singlevaraux(ls->fs, varname, var, base);
}

// Matches the values of an expression list to nvars targets. A final call supplies the difference:
// 3 variables and 1 call give extra = 3, so two more registers are reserved beside the one the
// call already holds. Without a call, missing values become nil.
void adjust_assign(LexState *ls, int nvars, int nexps, expdesc *e) {
  FuncState *fs = ls->fs;
  int extra = nvars - nexps;
  if (e->k == VCALL) {
    extra++;  // the call itself
    if (extra <= 0)
      extra = 0;
    else
      luaK_reserveregs(fs, extra - 1);
    luaK_setcallreturns(fs, e, extra);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      luaK_nil(fs, reg, extra);
    }
  }
}

static void code_params(LexState *ls, int nparams, int dots) {
  FuncState *fs = ls->fs;
  adjustlocalvars(ls, nparams);
  luaX_checklimit(ls, fs->nactvar, MAXPARAMS, "parameters");
  // The count is stored before "arg" is created, so that local gets a register without being
  // counted as a parameter. A "self" made earlier is included.
  fs->f->numparams = cast(lu_byte, fs->nactvar);
  fs->f->is_vararg = cast(lu_byte, dots);
  if (dots) create_local(ls, "arg");
  luaK_reserveregs(fs, fs->nactvar);
}

// Opens a scope. The caller owns bl, and it must stay alive until leaveblock because fs->bl points
// to it. No temporaries may be in use here, so freereg has to equal nactvar.
void enterblock(FuncState *fs, BlockCnt *bl, int isbreakable) {
  bl->breaklist = NO_JUMP;
  bl->continuelist = NO_JUMP;
  bl->isbreakable = isbreakable;
  bl->nactvar = fs->nactvar;
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
  lua_assert(fs->freereg == fs->nactvar);
}

void leaveblock(FuncState *fs) {
  BlockCnt *bl = fs->bl;
  fs->bl = bl->previous;
  removevars(fs->ls, bl->nactvar);
  if (bl->upval) {
    // A loop's own locals (the for variables) may have been captured in an earlier pass
    // of a loop that a break now leaves: the break lands on the CLOSE too.
    if (bl->isbreakable) {
      luaK_patchtohere(fs, bl->breaklist);
      // Emptied so that the patch at the end does not send these jumps past the CLOSE.
      bl->breaklist = NO_JUMP;
    }
    // Closes every upvalue from the block's first register up, detaching captured locals before
    // those registers are reused.
    luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  }
  lua_assert(bl->nactvar == fs->nactvar);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

// Emits the closure instruction in the enclosing function, so ls->fs must already be back to it.
// One pseudo instruction per upvalue must follow directly: MOVE names a register of the enclosing
// function, GETUPVAL one of its own upvalues.
static void pushclosure(LexState *ls, FuncState *func, expdesc *v) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, Proto *, MAXARG_Bx, "constant table overflow");
  while (oldsize < f->sizep) f->p[oldsize++] = nullptr;
  f->p[fs->np++] = func->f;
  init_exp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, fs->np - 1));
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = (func->upvalues[i].k == VLOCAL) ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

static void open_func(LexState *ls, FuncState *fs) {
  Proto *f = luaF_newproto(ls->L);
  fs->f = f;
  // The link is taken before ls->fs is replaced, or the new state would point to itself.
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = ls->L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = 0;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->h = luaH_new(ls->L, 0, 0);
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2;  // registers 0 and 1 are always valid
}

static void close_func(LexState *ls) {
  lua_State *L = ls->L;
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  removevars(ls, 0);
  // B = 1 returns no values. It is emitted even after an explicit return, so execution cannot run
  // off the end of the code.
  luaK_codeABC(fs, OP_RETURN, 0, 1, 0);  // final return
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc, Instruction);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc, int);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk, TObject);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np, Proto *);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars, LocVar);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, f->nups, TString *);
  f->sizeupvalues = f->nups;
  // Runs after trimming, when the code is complete and its recorded size is exact.
  luaV_specialize(f);
  lua_assert(fs->bl == nullptr);
  ls->fs = fs->prev;
}

// ---- rules for expressions ----

void field(LexState *ls, expdesc *v) {
  // field -> ['.' | ':'] NAME
  FuncState *fs = ls->fs;
  expdesc key;
  // An index operation reads its table from a register, so v is put in one before the key is
  // parsed.
  luaK_exp2anyreg(fs, v);
  next(ls);
  checkname(ls, &key);
  luaK_indexed(fs, v, &key);
}

static void yindex(LexState *ls, expdesc *v) {
  // index -> '[' expr ']'
  next(ls);
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  check(ls, ']');
}

// Progress of one table constructor. The latest list item stays in v until the next item or the
// end is seen, because only a call in last place may deliver all its results.
struct ConsControl {
  expdesc v;     // last list item read
  expdesc *t;    // the table
  int nh;        // record items
  int na;        // list items
  int tostore;   // list items not yet stored
};

static void recfield(LexState *ls, ConsControl *cc) {
  // recfield -> (NAME | '['exp1']') = exp1
  FuncState *fs = ls->fs;
  int reg = ls->fs->freereg;
  expdesc key, val;
  if (ls->t.token == TK_NAME) {
    luaX_checklimit(ls, cc->nh, MAX_INT, "items in a constructor");
    // Only named keys are counted, so `[k] = v' items do not raise the hash size passed to
    // NEWTABLE.
    cc->nh++;
    checkname(ls, &key);
  } else {
    yindex(ls, &key);
  }
  check(ls, '=');
  // The key is settled before the value is parsed, so its register, if it needs one, lies below
  // those of the value.
  luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->info, luaK_exp2RK(fs, &key), luaK_exp2RK(fs, &val));
  // Drops the key and value temporaries, keeping the pending list items in consecutive registers
  // after the table.
  fs->freereg = reg;
}

static void closelistfield(FuncState *fs, ConsControl *cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    // Bx is the index of the last item counted from 0. At 32 items it is 31, which stores elements
    // 1 to 32; at 64 it is 63, which stores 33 to 64.
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
    cc->tostore = 0;
    // The batch is in the table now, so its registers are free for the next one.
    fs->freereg = cc->t->info + 1;
  }
}

static void lastlistfield(FuncState *fs, ConsControl *cc) {
  if (cc->tostore == 0) return;
  if (cc->v.k == VCALL) {
    // A call in last place keeps all its results, and SETLISTO takes their number from the top. It
    // counts as one item in na.
    luaK_setcallreturns(fs, &cc->v, LUA_MULTRET);
    luaK_codeABx(fs, OP_SETLISTO, cc->t->info, cc->na - 1);
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
  }
  fs->freereg = cc->t->info + 1;
}

static void listfield(LexState *ls, ConsControl *cc) {
  expr(ls, &cc->v);
  luaX_checklimit(ls, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

// A size hint after `&': a number, truncated toward zero and kept within the table limits.
static int sizehint(LexState *ls, int line) {
  next(ls);  // skip `&'
  if (ls->t.token != TK_NUMBER)
    luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "size expected following & (line %d)", line));
  lua_Number r = ls->t.seminfo.r;
  next(ls);
  if (!(r > 0)) return 0;  // negatives and NaN
  // Checked before the cast, since converting a number outside the int range is undefined.
  // 16777216 passes unchanged and anything larger becomes 16777217.
  if (r > MAXHINTSIZE) return MAXHINTSIZE + 1;
  return static_cast<int>(r);
}

static void constructor(LexState *ls, expdesc *t) {
  // constructor -> '{' ['&' NUMBER ['&' NUMBER]] [fieldlist] '}'
  FuncState *fs = ls->fs;
  int line = ls->linenumber;
  // The sizes are unknown yet, so the instruction is emitted with zeros and patched at the end. It
  // is remembered by index because the code array may move as it grows.
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.t = t;
  init_exp(t, VRELOCABLE, pc);
  init_exp(&cc.v, VVOID, 0);
  luaK_exp2nextreg(ls->fs, t);  // the table sits at the stack top
  check(ls, '{');
  int hashhint = 0;
  int arrayhint = 0;
  if (ls->t.token == '&') {
    // The first hint sizes the hash part and the second the array part.
    hashhint = sizehint(ls, ls->linenumber);
    if (ls->t.token == '&') arrayhint = sizehint(ls, ls->linenumber);
  }
  do {
    lua_assert(cc.v.k == VVOID || cc.tostore > 0);
    testnext(ls, ';');
    if (ls->t.token == '}') break;
    closelistfield(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:
        // A name may start either `name = value' or a list expression, and only the token after it
        // tells which.
        lookahead(ls);
        if (ls->lookahead.token != '=')
          listfield(ls, &cc);
        else
          recfield(ls, &cc);
        break;
      case '[':
        recfield(ls, &cc);
        break;
      default:
        listfield(ls, &cc);
        break;
    }
  } while (testnext(ls, ',') || testnext(ls, ';'));
  check_match(ls, '}', '{', line);
  lastlistfield(fs, &cc);
  // Hints only enlarge the first allocation. A hint past the table limits is kept just
  // above them, so the new table is refused with "table overflow" instead of allocated.
  int narray = cc.na > arrayhint ? cc.na : arrayhint;
  int nhash = cc.nh > hashhint ? cc.nh : hashhint;
  if (narray > 0) SETARG_B(fs->f->code[pc], luaO_int2fb(static_cast<unsigned int>(narray)));
  // luaO_log2 gives -1 for 0, so no record items yield C = 0; 3 items yield 2 and 4 items yield 3.
  SETARG_C(fs->f->code[pc], luaO_log2(static_cast<unsigned int>(nhash)) + 1);
}

static void parlist(LexState *ls) {
  // parlist -> [ param { ',' param } ]
  int nparams = 0;
  int dots = 0;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_DOTS:
          dots = 1;
          next(ls);
          break;
        case TK_NAME:
          // Each parameter is declared at its offset from the active locals; code_params activates
          // them together.
          new_localvar(ls, str_checkname(ls), nparams++);
          break;
        default:
          luaX_syntaxerror(ls, "<name> or `...' expected");
      }
    } while (!dots && testnext(ls, ','));
  }
  code_params(ls, nparams, dots);
}

void body(LexState *ls, expdesc *e, int needself, int line) {
  // body -> '(' parlist ')' chunk END
  FuncState new_fs;
  open_func(ls, &new_fs);
  new_fs.f->lineDefined = line;
  check(ls, '(');
  // Created and activated before the list is read, so self takes register 0 and the written
  // parameters follow it.
  if (needself) create_local(ls, "self");
  parlist(ls);
  check(ls, ')');
  chunk(ls);
  check_match(ls, TK_END, TK_FUNCTION, line);
  // Closing restores ls->fs to the enclosing function, where pushclosure must emit. new_fs is
  // still needed afterwards for its upvalue list.
  close_func(ls);
  pushclosure(ls, &new_fs, e);
}

// Puts every expression but the last in consecutive registers and returns the count. The last
// stays open in v so the caller can still choose how many results a call there gives.
int explist1(LexState *ls, expdesc *v) {
  // explist1 -> expr { ',' expr }
  int n = 1;
  expr(ls, v);
  while (testnext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

static void funcargs(LexState *ls, expdesc *f) {
  FuncState *fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(':
      // A parenthesis on a new line could continue the call or begin another statement, so it is
      // refused rather than guessed.
      if (line != ls->lastline)
        luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      next(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        explist1(ls, &args);
        luaK_setcallreturns(fs, &args, LUA_MULTRET);
      }
      check_match(ls, ')', '(', line);
      break;
    case '{':
      constructor(ls, &args);
      break;
    case TK_STRING:
      codestring(ls, &args, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(&args, VK, luaK_wstringK(fs, ls->t.seminfo.ts));
      next(ls);
      break;
    default:
      luaX_syntaxerror(ls, "function arguments expected");
  }
  lua_assert(f->k == VNONRELOC);
  int base = f->info;  // the function's register
  int nparams;
  if (args.k == VCALL) {
    nparams = LUA_MULTRET;  // open call
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    // Arguments fill the registers after the function: with base 3 and freereg 6 there are two,
    // stored as B = 3. An open list gives B = 0, meaning up to the top. C = 2 asks for one result.
    nparams = fs->freereg - (base + 1);
  }
  init_exp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  // Charges the call to the line where its arguments start, not the line where they end.
  luaK_fixline(fs, line);
  fs->freereg = base + 1;  // the call leaves one result unless told otherwise
}

static void prefixexp(LexState *ls, expdesc *v) {
  // prefixexp -> NAME | '(' expr ')'
  switch (ls->t.token) {
    case '(': {
      int line = ls->linenumber;
      next(ls);
      expr(ls, v);
      check_match(ls, ')', '(', line);
      // Parentheses reduce the expression to one plain value, so `(f())' yields a single result.
      luaK_dischargevars(ls->fs, v);
      return;
    }
    case TK_NAME:
      singlevar(ls, v, 1);
      return;
    default:
      luaX_syntaxerror(ls, "unexpected symbol");
  }
}

// Applies suffixes from left to right, each one rewriting v to describe the result so far, until a
// token that cannot continue the expression.
void primaryexp(LexState *ls, expdesc *v) {
  // primaryexp -> prefixexp { '.' NAME | '[' exp ']' | ':' NAME funcargs | funcargs }
  FuncState *fs = ls->fs;
  prefixexp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.':
        field(ls, v);
        break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        yindex(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        next(ls);
        checkname(ls, &key);
        // Puts the method and its object in consecutive registers, so funcargs counts the object
        // as the first argument.
        luaK_self(fs, v, &key);
        funcargs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case TK_WSTRING:
      case '{':
        // The function must sit in the top register so that its arguments land directly after it.
        luaK_exp2nextreg(fs, v);
        funcargs(ls, v);
        break;
      default:
        return;
    }
  }
}

// Parses an operand without operators. Literal payloads are used before next() replaces the token;
// nil, true and false become expression kinds and take no constant here.
static void simpleexp(LexState *ls, expdesc *v) {
  switch (ls->t.token) {
    case TK_NUMBER:
      init_exp(v, VK, luaK_numberK(ls->fs, ls->t.seminfo.r));
      next(ls);
      break;
    case TK_STRING:
      codestring(ls, v, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(v, VK, luaK_wstringK(ls->fs, ls->t.seminfo.ts));
      next(ls);
      break;
    case TK_NIL:
      init_exp(v, VNIL, 0);
      next(ls);
      break;
    case TK_TRUE:
      init_exp(v, VTRUE, 0);
      next(ls);
      break;
    case TK_FALSE:
      init_exp(v, VFALSE, 0);
      next(ls);
      break;
    case '{':
      constructor(ls, v);
      break;
    case TK_FUNCTION:
      next(ls);
      body(ls, v, 0, ls->linenumber);
      break;
    default:
      primaryexp(ls, v);
      break;
  }
}

static UnOpr getunopr(int op) {
  switch (op) {
    case TK_NOT: return OPR_NOT;
    case '-': return OPR_MINUS;
    default: return OPR_NOUNOPR;
  }
}

static BinOpr getbinopr(int op) {
  switch (op) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MULT;
    case '/': return OPR_DIV;
    case '&': return OPR_BAND;
    case '|': return OPR_BOR;
    case TK_SHL: return OPR_SHL;
    case TK_SHR: return OPR_SHR;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NOBINOPR;
  }
}

// Indexed by BinOpr, so the rows must keep the order of that enumeration. A right priority below
// the left one groups to the right: in `a..b..c' the second operator has 5 > 4 and joins the right
// operand. In `a-b-c' 6 > 6 fails, so the left pair is combined first.
static const struct {
  lu_byte left;
  lu_byte right;
} priority[] = {
    {6, 6}, {6, 6}, {7, 7}, {7, 7},  // + - * /
    {8, 8}, {8, 8}, {8, 8}, {8, 8},  // & | << >>
    {10, 9}, {5, 4},                 // ^ and .. (right associative)
    {3, 3}, {3, 3},                  // ~= ==
    {3, 3}, {3, 3}, {3, 3}, {3, 3},  // < <= > >=
    {2, 2}, {1, 1}                   // and or
};

// Only `^' binds tighter than a unary operator: -a^b is -(a^b), while -a*b is (-a)*b.
#define UNARY_PRIORITY 8

// subexpr -> (simpleexp | unop subexpr) { binop subexpr }, binding operators above `limit'.
static BinOpr subexpr(LexState *ls, expdesc *v, int limit) {
  // Bounds the recursion on deeply nested input; leavelevel must balance it on the normal return.
  enterlevel(ls);
  UnOpr uop = getunopr(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    next(ls);
    subexpr(ls, v, UNARY_PRIORITY);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleexp(ls, v);
  }
  BinOpr op = getbinopr(ls->t.token);
  while (op != OPR_NOBINOPR && cast(int, priority[op].left) > limit) {
    expdesc v2;
    next(ls);
    // Runs before the right operand is parsed, because code for the left one, such as the jump of
    // `and', must come first.
    luaK_infix(ls->fs, op, v);
    // The recursive call returns the first operator too weak for it, which this loop then tests
    // against its own limit.
    BinOpr nextop = subexpr(ls, &v2, cast(int, priority[op].right));
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leavelevel(ls);
  return op;
}

// A limit of -1 is below every priority, so the whole expression is taken.
void expr(LexState *ls, expdesc *v) { subexpr(ls, v, -1); }

}  // namespace lparse

// Compiles one chunk and returns the prototype of its main function. Both state structures live on
// the C stack for the duration of the parse only.
Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  lexstate.nestlevel = 0;
  // Must precede open_func, which copies the source name and the current function link from the
  // lexer state.
  luaX_setinput(L, &lexstate, z, luaS_new(L, zname(z)));
  lparse::open_func(&lexstate, &funcstate);
  lparse::next(&lexstate);
  lparse::chunk(&lexstate);
  // The chunk ends at the first token it cannot use, so a stray `end' is reported here.
  check_condition(&lexstate, (lexstate.t.token == TK_EOS), "<eof> expected");
  lparse::close_func(&lexstate);
  lua_assert(funcstate.prev == nullptr);
  // Names not found in the main function become globals, so it cannot acquire upvalues.
  lua_assert(funcstate.f->nups == 0);
  lua_assert(lexstate.nestlevel == 0);
  return funcstate.f;
}
