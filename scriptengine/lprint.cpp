// Listings of compiled code in the style of `luac -l'.
#include "lprint.h"

#include <cstdarg>
#include <cstdio>

#include "lopcodes.h"
#include "lstate.h"

namespace {

// Turns compiled prototypes into readable text, either one instruction or a whole function with
// its nested ones. For each instruction the opcode name comes first, then the raw operands chosen
// by the opcode's mode, then a comment that resolves constants, upvalue names and jump targets.
// The helpers append to one string passed down by reference, and nothing here changes the
// prototype.
void Append(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

void Append(std::string &out, const char *fmt, ...) {
  char buff[128];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buff, sizeof(buff), fmt, ap);
  va_end(ap);
  // vsnprintf returns the length the full text needed, not what it stored. A result of 200
  // therefore appends the 127 characters that fit, and a negative one appends nothing.
  if (n > 0) out.append(buff, static_cast<size_t>(n) < sizeof(buff) ? n : sizeof(buff) - 1);
}

void AppendQuoted(std::string &out, const TString *ts) {
  const char *s = getstr(ts);
  out += '"';
  // Stops at the first zero byte even when the stored length goes further.
  for (size_t i = 0; i < ts->tsv.len && s[i] != 0; i++) {
    switch (s[i]) {
      case '"': out += "\\\""; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default: out += s[i]; break;
    }
  }
  out += '"';
}

void AppendWQuoted(std::string &out, const TString *ts) {
  const lua_WChar *s = getwstr(ts);
  out += "L\"";
  // Runs on the length alone, so an embedded zero does not end the text but prints as \x0000.
  for (size_t i = 0; i < ts->tsv.len; i++) {
    unsigned u = s[i];
    if (u == '"' || u == '\\')
      Append(out, "\\%c", static_cast<char>(u));
    else if (u >= 32 && u < 127)
      out += static_cast<char>(u);
    else
      Append(out, "\\x%04X", u);
  }
  out += '"';
}

void AppendConstant(std::string &out, const Proto *f, int i) {
  const TObject *o = &f->k[i];
  switch (ttype(o)) {
    case LUA_TNUMBER: Append(out, "%.14g", nvalue(o)); break;
    case LUA_TSTRING: AppendQuoted(out, tsvalue(o)); break;
    case LUA_TWSTRING: AppendWQuoted(out, tsvalue(o)); break;
    case LUA_TNIL: out += "nil"; break;
    default: out += "?"; break;
  }
}

// Operands from MAXSTACK up name constants: MAXSTACK + 3 prints k[3]. Registers, and indexes past
// the constant table, print as a dash.
void AppendRK(std::string &out, const Proto *f, int x) {
  if (x >= MAXSTACK && x - MAXSTACK < f->sizek)
    AppendConstant(out, f, x - MAXSTACK);
  else
    out += '-';
}

// The comment of an instruction, empty when it has none.
std::string Comment(const Proto *f, int pc, bool withAddresses) {
  Instruction i = f->code[pc];
  OpCode o = GET_OPCODE(i);
  int b = GETARG_B(i);
  int c = GETARG_C(i);
  int bx = GETARG_Bx(i);
  int sbx = GETARG_sBx(i);
  std::string out;
  switch (o) {
    case OP_LOADK:
      if (bx < f->sizek) AppendConstant(out, f, bx);
      break;
    case OP_GETUPVAL:
    case OP_SETUPVAL:
      // The name array can be empty or have unset slots, so a dash stands in for a missing name.
      if (f->sizeupvalues > 0 && b < f->sizeupvalues && f->upvalues[b])
        out += getstr(f->upvalues[b]);
      else
        out += '-';
      break;
    case OP_GETGLOBAL:
    case OP_SETGLOBAL:
      if (bx < f->sizek && ttisstring(&f->k[bx])) out += svalue(&f->k[bx]);
      break;
    case OP_GETTABLE:
    case OP_SELF:
      if (c >= MAXSTACK) AppendRK(out, f, c);
      break;
    case OP_SETTABLE:
    case OP_ADD:
    case OP_SUB:
    case OP_MUL:
    case OP_DIV:
    case OP_BAND:
    case OP_BOR:
    case OP_SHL:
    case OP_SHR:
    case OP_POW:
    case OP_EQ:
    case OP_LT:
    case OP_LE:
      // With two register operands there is nothing to resolve and the comment stays empty. A
      // register b with a constant c of 5 gives "- 5".
      if (b >= MAXSTACK || c >= MAXSTACK) {
        AppendRK(out, f, b);
        out += ' ';
        if (c >= MAXSTACK) AppendRK(out, f, c);
      }
      break;
    case OP_JMP:
    case OP_FORLOOP:
    case OP_TFORPREP:
      // Jumps count from the following instruction, and the listing numbers from 1, hence the 2.
      // At pc 4 with sbx 3 the target is index 8, listed as 9.
      Append(out, "to %d", sbx + pc + 2);
      break;
    case OP_CLOSURE:
      // The same address appears in the nested function's own header, which ties the closure to
      // its listing.
      if (withAddresses && bx < f->sizep) Append(out, "%p", static_cast<const void *>(f->p[bx]));
      break;
    default:
      break;
  }
  return out;
}

std::string Operands(const Proto *f, int pc) {
  Instruction i = f->code[pc];
  OpCode o = GET_OPCODE(i);
  std::string out;
  switch (getOpMode(o)) {
    case iABC: Append(out, "%d %d %d", GETARG_A(i), GETARG_B(i), GETARG_C(i)); break;
    case iABx: Append(out, "%d %d", GETARG_A(i), GETARG_Bx(i)); break;
    case iAsBx: Append(out, "%d %d", GETARG_A(i), GETARG_sBx(i)); break;
  }
  return out;
}

const char *SourceName(const Proto *f) {
  const char *s = f->source ? getstr(f->source) : "=?";
  // The first character tells the kind of source: "@a.lua" yields "a.lua", and a missing source
  // yields "?". Without a marker the source is the chunk's own text, so a fixed label replaces it.
  // The result may point into the prototype's string, so it must not outlive it.
  if (*s == '@' || *s == '=') return s + 1;
  if (*s == '\033') return "(bstring)";
  return "(string)";
}

#define S(n) ((n) == 1 ? "" : "s")

void ListFunction(std::string &out, const Proto *f, bool withAddresses, bool isMain) {
  int n = f->sizecode;
  Append(out, "\n%s <%s:%d> (%d instruction%s, %d bytes", isMain ? "main" : "function",
         SourceName(f), f->lineDefined, n, S(n), n * 4);
  if (withAddresses) Append(out, " at %p", static_cast<const void *>(f));
  out += ")\n";
  Append(out, "%d%s param%s, %d stack%s, %d upvalue%s, ", f->numparams, f->is_vararg ? "+" : "",
         S(f->numparams), f->maxstacksize, S(f->maxstacksize), f->nups, S(f->nups));
  Append(out, "%d local%s, %d constant%s, %d function%s\n", f->sizelocvars, S(f->sizelocvars),
         f->sizek, S(f->sizek), f->sizep, S(f->sizep));
  for (int pc = 0; pc < n; pc++) {
    Append(out, "\t%d\t", pc + 1);
    // Line information may be shorter than the code or absent; such instructions show [-].
    if (f->sizelineinfo > pc)
      Append(out, "[%d]\t", f->lineinfo[pc]);
    else
      out += "[-]\t";
    Append(out, "%-9s\t", luaP_opnames[GET_OPCODE(f->code[pc])]);
    out += Operands(f, pc);
    std::string comment = Comment(f, pc, withAddresses);
    if (!comment.empty()) out += "\t; " + comment;
    out += '\n';
  }
  // Nested functions follow their parent depth first, and empty slots are skipped.
  for (int i = 0; i < f->sizep; i++)
    if (f->p[i]) ListFunction(out, f->p[i], withAddresses, false);
}

}  // namespace

// The caller must pass a pc inside the code array, as it is not checked here. Addresses are left
// out of the comment.
std::string luaU_listinstruction(const Proto *f, int pc) {
  std::string out = luaP_opnames[GET_OPCODE(f->code[pc])];
  out += ' ';
  out += Operands(f, pc);
  std::string comment = Comment(f, pc, false);
  if (!comment.empty()) out += " ; " + comment;
  return out;
}

std::string luaU_listing(const Proto *f, bool withAddresses) {
  std::string out;
  ListFunction(out, f, withAddresses, true);
  return out;
}
