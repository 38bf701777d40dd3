// Debug information: the call stack as seen by hooks and messages, and the names of the
// values that runtime errors complain about.
#include "ldebug.h"

#include <cstdarg>
#include <cstring>

#include "lapi.h"
#include "ldo.h"
#include "lfunc.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lvm.h"

static const char *getfuncname(CallInfo *ci, const char **name);

// The u.l part of a call record is meaningful only when this holds, so test it before reading a pc
// or a tail call count.
#define isLua(ci) (!((ci)->state & CI_C))

// Gives an instruction index, or -1 for a C function. It also writes: while the frame is live in
// the interpreter, the pc is fetched through u.l.pc and stored in savedpc, and luaG_inithooks
// calls it for that effect alone.
static int currentpc(CallInfo *ci) {
  if (!isLua(ci)) return -1;
  if (ci->state & CI_HASFRAME) ci->u.l.savedpc = *ci->u.l.pc;  // the live pc
  return pcRel(ci->u.l.savedpc, ci_func(ci)->l.p);
}

static int currentline(CallInfo *ci) {
  int pc = currentpc(ci);
  if (pc < 0) return -1;
  return getfuncline(ci_func(ci)->l.p, pc);
}

// luaG_traceexec compares against savedpc to detect a new line, so stale values in the active
// frames would give false events. The base record is left out, and hookinit keeps this from
// running again until the next lua_sethook.
void luaG_inithooks(lua_State *L) {
  for (CallInfo *ci = L->ci; ci != L->base_ci; ci--) currentpc(ci);  // refresh saved pcs
  L->hookinit = 1;
}

int lua_sethook(lua_State *L, lua_Hook func, int mask, int count) {
  // Either a null function or an empty mask turns hooks off completely, so a set mask never goes
  // with a null hook.
  if (func == NULL || mask == 0) {
    mask = 0;
    func = NULL;
  }
  L->hook = func;
  L->basehookcount = count;
  // Refills the running counter from basehookcount, so it must follow the assignment above.
  resethookcount(L);
  L->hookmask = static_cast<lu_byte>(mask);
  L->hookinit = 0;
  return 1;
}

// Charges n units of work to the count hook at once. With 100 left, n = 30 leaves 70. With 40
// left, n = 250 calls the hook once and restarts the full count; the excess is dropped.
void lua_countwork(lua_State *L, int n) {
  if (!(L->hookmask & LUA_MASKCOUNT) || L->basehookcount <= 0 || n <= 0) return;
  if (L->hookcount > n) {  // the interpreter fires at exactly 0, so never leave it below
    L->hookcount -= n;
    return;
  }
  resethookcount(L);
  L->nCcalls++;  // a yield from here is refused
  luaD_callhook(L, LUA_HOOKCOUNT, -1);
  L->nCcalls--;
}

lua_Hook lua_gethook(lua_State *L) { return L->hook; }
int lua_gethookmask(lua_State *L) { return L->hookmask; }
int lua_gethookcount(lua_State *L) { return L->basehookcount; }

// Level 0 is the running function. If it has 2 lost tail calls, level 1 ends at -2 and is reported
// as a tail call, while level 3 ends at 0 on its caller. Running out of records returns 0 and
// leaves ar alone.
int lua_getstack(lua_State *L, int level, lua_Debug *ar) {
  CallInfo *ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (!(ci->state & CI_C)) level -= ci->u.l.tailcalls;  // lost tail calls count too
  }
  if (level > 0 || ci == L->base_ci) return 0;
  // An index stays valid if the call record array moves. Index 0 is the base record, which is
  // never a real level, so it is free to mark a lost tail call.
  ar->i_ci = (level < 0) ? 0 : static_cast<int>(ci - L->base_ci);
  return 1;
}

static Proto *getluaproto(CallInfo *ci) { return isLua(ci) ? ci_func(ci)->l.p : NULL; }

const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  Proto *fp = getluaproto(ci);
  if (fp == NULL) return NULL;
  // Locals count from 1 and registers from 0, hence n - 1 below. The value is pushed only when a
  // name is found, so a NULL result leaves the stack as it was.
  const char *name = luaF_getlocalname(fp, n, currentpc(ci));
  if (name) luaA_pushobject(L, ci->base + (n - 1));
  return name;
}

const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  Proto *fp = getluaproto(ci);
  const char *name = NULL;
  if (fp) {
    name = luaF_getlocalname(fp, n, currentpc(ci));
    if (!name || name[0] == '(')  // names in parentheses are the compiler's own
      name = NULL;
    else
      setobjs2s(ci->base + (n - 1), L->top - 1);
  }
  // The value is popped on failure too, so the caller's stack balance does not depend on the
  // result.
  L->top--;
  return name;
}

static void funcinfo(lua_Debug *ar, StkId func) {
  Closure *cl = clvalue(func);
  if (cl->c.isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    ar->source = getstr(cl->l.p->source);
    ar->linedefined = cl->l.p->lineDefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

// A global name under which the function is stored, if any.
static const char *travglobals(lua_State *L, const TObject *o) {
  // Walks the hash part backwards with raw equality, so no metamethod runs. A function stored
  // under several names gets whichever is met first, and the cost grows with the table.
  Table *g = hvalue(gt(L));
  int i = sizenode(g);
  while (i--) {
    Node *n = gnode(g, i);
    if (luaO_rawequalObj(o, gval(n)) && ttisstring(gkey(n))) return svalue(gkey(n));
  }
  return NULL;
}

static void info_tailcall(lua_State *, lua_Debug *ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

// ci is NULL when the function came from the stack and not from a call; it then has no current
// line and only a global name can be found. An unknown letter makes the result 0, but the
// remaining letters are still answered.
static int getinfo(lua_State *L, const char *what, lua_Debug *ar, StkId f, CallInfo *ci) {
  int status = 1;
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        funcinfo(ar, f);
        break;
      case 'l':
        ar->currentline = (ci) ? currentline(ci) : -1;
        break;
      case 'u':
        ar->nups = clvalue(f)->c.nupvalues;
        break;
      case 'n':
        ar->namewhat = (ci) ? getfuncname(ci, &ar->name) : NULL;
        if (ar->namewhat == NULL) {
          if ((ar->name = travglobals(L, f)) != NULL)
            ar->namewhat = "global";
          else
            ar->namewhat = "";
        }
        break;
      case 'f':
        luaA_pushobject(L, f);
        break;
      default:
        status = 0;
    }
  }
  return status;
}

int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar) {
  int status = 1;
  if (*what == '>') {
    StkId f = L->top - 1;
    if (!ttisfunction(f)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    // A copy is needed because the popped slot is the first one that an 'f' request overwrites.
    TObject fcopy;
    setobj(&fcopy, f);
    L->top--;  // the function leaves the stack before anything is pushed
    status = getinfo(L, what + 1, ar, &fcopy, NULL);
  } else if (ar->i_ci != 0) {
    CallInfo *ci = L->base_ci + ar->i_ci;
    lua_assert(ttisfunction(ci->base - 1));
    status = getinfo(L, what, ar, ci->base - 1, ci);
  } else {
    info_tailcall(L, ar);
  }
  if (strchr(what, 'f')) {
    // 'f' was answered above for real frames; a tail call has no function to push
    if (ar->i_ci == 0 && *what != '>') luaA_pushobject(L, &luaO_nilobject);
  }
  return status;
}

// The instruction that last set register reg before lastpc, following forward jumps that
// stay before lastpc; 0 (a MOVE of nothing useful) when none is found.
static Instruction findsetreg(const Proto *p, int lastpc, int reg) {
  Instruction last = CREATE_ABC(OP_RETURN, 0, 1, 0);  // names nothing
  // One forward pass in which a later write replaces an earlier one, so the last match before
  // lastpc wins.
  for (int pc = 0; pc < lastpc && pc < p->sizecode; pc++) {
    Instruction i = p->code[pc];
    OpCode op = GET_OPCODE(i);
    if (static_cast<int>(op) >= NUM_OPCODES) continue;
    int a = GETARG_A(i);
    switch (op) {
      case OP_LOADNIL:
        if (a <= reg && reg <= GETARG_B(i)) last = i;
        break;
      case OP_TFORLOOP:
        if (reg >= a + 2) last = i;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        // A call may leave results in its function register and upwards, so every register from A
        // on counts as set by it.
        if (reg >= a) last = i;
        break;
      case OP_FORLOOP:
      case OP_TFORPREP:  // jumps as well
      case OP_JMP: {
        int dest = pc + 1 + GETARG_sBx(i);
        // With pc = 4 and an offset of 3, dest is 8; pc becomes 7 and the loop's increment lands
        // on 8. If lastpc were 6, the jump would pass it, so the scan goes straight on. Backward
        // jumps are ignored.
        if (pc < dest && dest <= lastpc) pc = dest - 1;  // follow the jump
        break;
      }
      case OP_CLOSURE:
        if (a == reg) last = i;
        // Those instructions only describe captures; read as ordinary ones they would look like
        // register writes.
        pc += p->p[GETARG_Bx(i)]->nups;  // skip the upvalue pseudo-instructions
        break;
      case OP_SETLIST:
      case OP_SETLISTO:
        break;
      default:
        if (testOpMode(op, OpModesetA) && a == reg) last = i;
        break;
    }
  }
  return last;
}

static const char *kname(const Proto *p, int c) {
  // Operands from MAXSTACK up are constants: MAXSTACK + 2 means k[2]. A smaller operand is a
  // register, goes negative here and yields "?", as does a constant that is not a string.
  c = c - MAXSTACK;
  if (c >= 0 && c < p->sizek && ttisstring(&p->k[c])) return svalue(&p->k[c]);
  return "?";
}

// Tries the local variable active at the current pc first, then the instruction that last set the
// register. A NULL result means there is nothing useful to call the value.
static const char *getobjname(CallInfo *ci, int stackpos, const char **name) {
  if (!isLua(ci)) return NULL;
  const Proto *p = ci_func(ci)->l.p;
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  Instruction i = findsetreg(p, pc, stackpos);
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (g < p->sizek && ttisstring(&p->k[g])) {
        *name = svalue(&p->k[g]);
        return "global";
      }
      break;
    }
    case OP_MOVE: {
      int a = GETARG_A(i);
      int b = GETARG_B(i);
      // Demanding a lower register each time guarantees that the recursion ends.
      if (b < a) return getobjname(ci, b, name);  // the value came from a lower register
      break;
    }
    case OP_GETTABLE:
    case OP_SELF:
      *name = kname(p, GETARG_C(i));
      return (GET_OPCODE(i) == OP_GETTABLE) ? "field" : "method";
    default:
      break;
  }
  return NULL;
}

static const char *getfuncname(CallInfo *ci, const char **name) {
  // After a tail call the record below is not the one that made the call, and a C caller has no
  // instruction to inspect.
  if ((isLua(ci) && ci->u.l.tailcalls > 0) || !isLua(ci - 1)) return NULL;
  ci--;  // the caller
  const Proto *p = ci_func(ci)->l.p;
  int pc = currentpc(ci);
  if (pc < 0 || pc >= p->sizecode) return NULL;
  Instruction i = p->code[pc];
  // The caller may be at another kind of instruction, such as one that triggered a metamethod; its
  // A field would then not be the called function.
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL)
    return getobjname(ci, GETARG_A(i), name);
  return NULL;
}

static int isinstack(CallInfo *ci, const TObject *o) {
  // Compares slot by slot because o may point outside the stack, at a constant or an upvalue,
  // where ordering the pointers would mean nothing.
  for (StkId p = ci->base; p < ci->top; p++)
    if (o == p) return 1;
  return 0;
}

void luaG_typeerror(lua_State *L, const TObject *o, const char *op) {
  const char *name = NULL;
  const char *t = luaT_typenames[ttype(o)];
  // Only a value in the current frame has a register number, its distance from L->base, to look a
  // name up by. Others get the shorter message with just the type.
  const char *kind = isinstack(L->ci, o) ? getobjname(L->ci, static_cast<int>(o - L->base), &name) : NULL;
  if (kind)
    luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  else
    luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State *L, StkId p1, StkId p2) {
  if (ttisstring(p1)) p1 = p2;  // a narrow string on the left: blame the right one
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State *L, const TObject *p1, const TObject *p2) {
  TObject temp;
  // Strings that convert to numbers are acceptable operands, so the test is conversion and not
  // type; temp is only scratch space.
  if (luaV_tonumber(p1, &temp) == NULL) p2 = p1;  // the first operand is the wrong one
  luaG_typeerror(L, p2, "perform arithmetic on");
}

int luaG_ordererror(lua_State *L, const TObject *p1, const TObject *p2) {
  const char *t1 = luaT_typenames[ttype(p1)];
  const char *t2 = luaT_typenames[ttype(p2)];
  // Compares the names and not the type tags, so the message never reads as one type against
  // itself.
  if (strcmp(t1, t2) == 0)
    luaG_runerror(L, "attempt to compare two %s values", t1);
  else
    luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

// Pushes the prefixed text above the original, where luaG_errormsg expects the message. In a C
// function there is no line, and the plain message stays on top.
static void addinfo(lua_State *L, const char *msg) {
  CallInfo *ci = L->ci;
  if (isLua(ci)) {
    char buff[LUA_IDSIZE];
    int line = currentline(ci);
    luaO_chunkid(buff, getstr(getluaproto(ci)->source), LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, line, msg);
  }
}

// Expects the message on top of the stack and does not return. L->errfunc is a stack offset, with
// 0 for no handler, and is turned into a pointer only when needed because the stack can move.
void luaG_errormsg(lua_State *L) {
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    setobjs2s(L->top, L->top - 1);  // the message becomes the argument
    // The handler goes under the copied message, giving the function-then-argument layout that
    // luaD_call needs. Its single result replaces both and becomes the error value.
    setobjs2s(L->top - 1, errfunc);
    incr_top(L);
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  addinfo(L, luaO_pushvfstring(L, fmt, argp));
  // Must come before luaG_errormsg, which leaves by a throw.
  va_end(argp);
  luaG_errormsg(L);
}

void luaG_traceexec(lua_State *L, const Instruction *pc) {
  lu_byte mask = L->hookmask;
  if (mask > LUA_MASKLINE) {  // a count hook is set
    if (L->hookcount == 0) {
      resethookcount(L);
      luaD_callhook(L, LUA_HOOKCOUNT, -1);
      return;
    }
  }
  if (mask & LUA_MASKLINE) {
    CallInfo *ci = L->ci;
    Proto *p = ci_func(ci)->l.p;
    const Instruction *cur = pc ? pc : *ci->u.l.pc;
    int newline = getfuncline(p, pcRel(cur, p));
    if (!L->hookinit) {
      luaG_inithooks(L);
      // The refresh has just moved savedpc to the current instruction, so there is no earlier
      // position to compare with, except at the start of a function, which counts as a new line.
      if (pcRel(cur, p) != 0) return;  // tracing starts with the next line
    }
    // Makes the first comparison below true, so entering a function gives a line event.
    if (pcRel(cur, p) == 0) ci->u.l.savedpc = cur;  // tracing may start here
    // A line event on entering a new line or on jumping back (a loop).
    if (cur <= ci->u.l.savedpc || newline != getfuncline(p, pcRel(ci->u.l.savedpc, p))) {
      luaD_callhook(L, LUA_HOOKLINE, newline);
      // The hook can make calls that reallocate the call records, so the old pointer may dangle.
      ci = L->ci;
    }
    ci->u.l.savedpc = cur;
  }
}

const char *lua_getupvalue(lua_State *L, int funcindex, int n) {
  TObject *fi = luaA_indexAcceptable(L, funcindex);
  if (fi == NULL || !ttisfunction(fi)) return NULL;
  Closure *f = clvalue(fi);
  if (f->c.isC) {
    if (n < 1 || n > f->c.nupvalues) return NULL;
    luaA_pushobject(L, &f->c.upvalue[n - 1]);
    return "";
  }
  Proto *p = f->l.p;
  // Both limits matter: a function without debug names can have upvalues but a sizeupvalues of 0,
  // and then no name exists to return.
  if (n < 1 || n > p->sizeupvalues || n > f->l.nupvalues) return NULL;
  // v leads to the variable wherever it lives, on the stack while open or in the upvalue once
  // closed.
  luaA_pushobject(L, f->l.upvals[n - 1]->v);
  return getstr(p->upvalues[n - 1]);
}

const char *lua_setupvalue(lua_State *L, int funcindex, int n) {
  // The index is resolved while the new value is still on top, so a function just below it is -2.
  TObject *fi = luaA_indexAcceptable(L, funcindex);
  const char *name = NULL;
  if (fi != NULL && ttisfunction(fi)) {
    Closure *f = clvalue(fi);
    if (f->c.isC) {
      if (n >= 1 && n <= f->c.nupvalues) {
        setobj(&f->c.upvalue[n - 1], L->top - 1);
        name = "";
      }
    } else {
      Proto *p = f->l.p;
      if (n >= 1 && n <= p->sizeupvalues && n <= f->l.nupvalues) {
        // Writes through the shared upvalue, so other closures that captured the same variable see
        // the change.
        setobj(f->l.upvals[n - 1]->v, L->top - 1);
        name = getstr(p->upvalues[n - 1]);
      }
    }
  }
  // Popped whether or not anything was assigned, as in lua_setlocal.
  L->top--;
  return name;
}
