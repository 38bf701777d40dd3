// Loader of compiled chunks: every count is checked against the bytes left before anything
// is allocated, and every function passes the code verifier before it can run.
#include "lundump.h"

#include <cstring>
#include <vector>

#include "ldebug.h"
#include "lfunc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstring.h"
#include "lvm.h"
#include "lzio.h"

// Turns a compiled chunk into a tree of Proto objects for the interpreter. luaU_undump reads the
// whole stream into memory, LoadHeader settles byte order and format, and LoadFunction walks the
// records recursively, with child functions stored inside their parent's constants section. The
// loaders share one LoadState cursor and must consume fields in the exact order of the format.
// Problems found while loading are raised as script errors, whereas luaU_checkcode just answers 0
// or 1; it runs on each function before luaV_specialize may rewrite its opcodes.
#define LUA_SIGNATURE "\033Lua"

namespace {

// Nested function records deeper than the parser can produce are refused.
constexpr int kMaxNesting = 200;
// Smallest encoding of a function record: null source, four ints, four bytes, six counts.
constexpr size_t kMinFunctionSize = 4 + 4 + 4 + 6 * 4;

struct LoadState {
  lua_State *L;
  const unsigned char *p;  // next unread byte
  size_t left;             // bytes still unread
  int swap;                // the chunk's byte order differs from ours
  // Chunk name for error messages, without a leading '@' or '='.
  const char *name;
  // Number of LoadFunction calls now open; the main function counts as 1.
  int depth;
};

[[noreturn]] void Fail(LoadState *S, const char *what) {
  luaG_runerror(S->L, "%s in %s", what, S->name);
}

[[noreturn]] void Unexpected(LoadState *S) { Fail(S, "unexpected end of file"); }

void Need(LoadState *S, size_t n) {
  if (n > S->left) Unexpected(S);
}

// Refuses a count of elements that cannot all fit in what is left.
void NeedCount(LoadState *S, size_t n, size_t minSize) {
  // Dividing avoids the overflow that n * minSize could cause. With 10 bytes left and minSize 4,
  // 10 / 4 gives 2, so a count of 3 is refused.
  if (n > S->left / minSize) Unexpected(S);
}

// Copies n bytes and advances the cursor. When the byte order differs, each group of swapUnit
// bytes is reversed, so n must be a multiple of swapUnit: with a unit of 4, 00 00 01 02 becomes 02
// 01 00 00.
void LoadBlock(LoadState *S, void *b, size_t n, int swapUnit) {
  if (n == 0) return;
  Need(S, n);
  unsigned char *dst = static_cast<unsigned char *>(b);
  if (S->swap && swapUnit > 1) {
    for (size_t i = 0; i < n; i += swapUnit)
      for (int j = 0; j < swapUnit; ++j) dst[i + j] = S->p[i + swapUnit - 1 - j];
  } else {
    std::memcpy(dst, S->p, n);
  }
  S->p += n;
  S->left -= n;
}

int LoadByte(LoadState *S) {
  Need(S, 1);
  int c = *S->p++;
  S->left--;
  return c;
}

uint32_t LoadU32(LoadState *S) {
  uint32_t x;
  LoadBlock(S, &x, 4, 4);
  return x;
}

int LoadInt(LoadState *S) {
  int32_t x = static_cast<int32_t>(LoadU32(S));
  // Negative values are refused here, so callers can cast a count to size_t without it turning
  // into a huge number.
  if (x < 0) Fail(S, "bad integer");
  return x;
}

lua_Number LoadNumber(LoadState *S) {
  double x;
  LoadBlock(S, &x, 8, 8);
  return x;
}

TString *LoadString(LoadState *S) {
  size_t size = LoadU32(S);
  if (size == 0) return nullptr;
  Need(S, size);
  // The stored size includes a final zero byte that is not part of the text: "abc" is stored with
  // size 4 and yields length 3. Size 0 means no string at all, which differs from size 1, the
  // empty string.
  TString *ts = luaS_newlstr(S->L, reinterpret_cast<const char *>(S->p), size - 1);
  S->p += size;
  S->left -= size;
  return ts;
}

// Names of locals and upvalues are never absent; a null one reads as empty.
TString *LoadName(LoadState *S) {
  TString *ts = LoadString(S);
  return ts ? ts : luaS_newlstr(S->L, "", 0);
}

TString *LoadWString(LoadState *S) {
  int m = LoadInt(S);
  NeedCount(S, static_cast<size_t>(m), 2);
  // At least one unit is kept so that data() points at real storage even for a count of 0. The
  // count includes the closing zero unit: 4 means 8 bytes read and a length of 3.
  std::vector<lua_WChar> units(m > 0 ? static_cast<size_t>(m) : 1, 0);
  if (m > 0) LoadBlock(S, units.data(), 2 * static_cast<size_t>(m), 2);
  size_t len = m > 0 ? static_cast<size_t>(m) - 1 : 0;
  return luaS_newlwstr(S->L, units.data(), len);
}

Proto *LoadFunction(LoadState *S, TString *p);

void LoadLines(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  NeedCount(S, static_cast<size_t>(n), 4);
  f->lineinfo = luaM_newvector(S->L, n, int);
  f->sizelineinfo = n;
  LoadBlock(S, f->lineinfo, 4 * static_cast<size_t>(n), 4);
}

void LoadLocals(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  // Smallest record is 12 bytes: an empty name's 4-byte size and two 4-byte ints.
  NeedCount(S, static_cast<size_t>(n), 12);
  f->locvars = luaM_newvector(S->L, n, LocVar);
  // LoadName can raise an error midway, so names not reached yet must hold null rather than
  // leftover memory.
  for (int i = 0; i < n; i++) f->locvars[i].varname = nullptr;
  f->sizelocvars = n;
  for (int i = 0; i < n; i++) {
    f->locvars[i].varname = LoadName(S);
    f->locvars[i].startpc = LoadInt(S);
    f->locvars[i].endpc = LoadInt(S);
  }
}

void LoadUpvalues(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  // The names may be left out altogether (count 0), but a partial list is refused. This needs
  // f->nups, which LoadFunction has read before coming here.
  if (n != 0 && n != f->nups)
    luaG_runerror(S->L, "bad nupvalues in %s: read %d; expected %d", S->name, n, f->nups);
  NeedCount(S, static_cast<size_t>(n), 4);
  f->upvalues = luaM_newvector(S->L, n, TString *);
  for (int i = 0; i < n; i++) f->upvalues[i] = nullptr;
  f->sizeupvalues = n;
  for (int i = 0; i < n; i++) f->upvalues[i] = LoadName(S);
}

void LoadConstants(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  // One byte is the minimum because a nil constant is only its type tag.
  NeedCount(S, static_cast<size_t>(n), 1);
  f->k = luaM_newvector(S->L, n, TObject);
  for (int i = 0; i < n; i++) setnilvalue(&f->k[i]);
  f->sizek = n;
  for (int i = 0; i < n; i++) {
    TObject *o = &f->k[i];
    int t = LoadByte(S);
    switch (t) {
      case LUA_TNUMBER:
        setnvalue(o, LoadNumber(S));
        break;
      case LUA_TSTRING: {
        TString *ts = LoadString(S);
        if (ts == nullptr) ts = luaS_newlstr(S->L, "", 0);
        setsvalue(o, ts);
        break;
      }
      case LUA_TWSTRING:
        setwsvalue(o, LoadWString(S));
        break;
      case LUA_TNIL:
        setnilvalue(o);
        break;
      default:
        luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
    }
  }
  n = LoadInt(S);
  // Checked against the smallest function record, 36 bytes: with 100 bytes left at most 2 nested
  // functions are accepted.
  NeedCount(S, static_cast<size_t>(n), kMinFunctionSize);
  f->p = luaM_newvector(S->L, n, Proto *);
  for (int i = 0; i < n; i++) f->p[i] = nullptr;
  f->sizep = n;
  // Recursion happens here, so children are fully loaded, verified and specialized before their
  // parent's code is read. A child without a source name takes this function's.
  for (int i = 0; i < n; i++) f->p[i] = LoadFunction(S, f->source);
}

void LoadCode(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  NeedCount(S, static_cast<size_t>(n), 4);
  f->code = luaM_newvector(S->L, n, Instruction);
  f->sizecode = n;
  LoadBlock(S, f->code, 4 * static_cast<size_t>(n), 4);
}

Proto *LoadFunction(LoadState *S, TString *p) {
  // The main function is depth 1, so 200 levels load and the 201st is refused. This bounds the
  // native stack used by the recursion.
  if (++S->depth > kMaxNesting) Fail(S, "bad code");
  Proto *f = luaF_newproto(S->L);
  f->source = LoadString(S);
  if (f->source == nullptr) f->source = p;
  f->lineDefined = LoadInt(S);
  f->nups = static_cast<lu_byte>(LoadByte(S));
  f->numparams = static_cast<lu_byte>(LoadByte(S));
  f->is_vararg = static_cast<lu_byte>(LoadByte(S));
  f->maxstacksize = static_cast<lu_byte>(LoadByte(S));
  LoadLines(S, f);
  LoadLocals(S, f);
  LoadUpvalues(S, f);
  LoadConstants(S, f);
  LoadCode(S, f);
  // Chunks hold the language's opcodes only.
  for (int pc = 0; pc < f->sizecode; pc++) {
    // Tests the raw code, since luaU_checkcode would accept a machine variant whose operands fit.
    // Raw 39, the first variant, is already refused here.
    if (GET_RAWOP(f->code[pc]) >= NUM_OPCODES) Fail(S, "bad code");
  }
  if (!luaU_checkcode(f)) Fail(S, "bad code");
  // Must follow the verifier: specializing indexes constants and nested functions by operand
  // without checking the range.
  luaV_specialize(f);
  S->depth--;
  return f;
}

void LoadSignature(LoadState *S) {
  const char *s = LUA_SIGNATURE;
  while (*s != 0 && LoadByte(S) == static_cast<unsigned char>(*s)) ++s;
  if (*s != 0) Fail(S, "bad signature");
}

void TestSize(LoadState *S, int s, const char *what) {
  int r = LoadByte(S);
  if (r != s)
    luaG_runerror(S->L, "virtual machine mismatch in %s: size of %s is %d but read %d", S->name,
                  what, s, r);
}

// Expands to two arguments, the major and minor digits for "%d.%d": 0x50 is 80, giving 5 and 0.
#define V(v) (v) / 16, (v) % 16

void LoadHeader(LoadState *S) {
  LoadSignature(S);
  int version = LoadByte(S);
  if (version > VERSION)
    luaG_runerror(S->L, "%s too new: read version %d.%d; expected at most %d.%d", S->name,
                  V(version), V(VERSION));
  if (version < VERSION0)
    luaG_runerror(S->L, "%s too old: read version %d.%d; expected at least %d.%d", S->name,
                  V(version), V(VERSION0));
  // Must be set before the first multi-byte value is read; what comes earlier in the header is
  // single bytes, which have no order.
  S->swap = (luaU_endianness() != LoadByte(S));
  TestSize(S, 4, "int");
  TestSize(S, 4, "size_t");
  TestSize(S, 4, "Instruction");
  TestSize(S, SIZE_OP, "OP");
  TestSize(S, SIZE_A, "A");
  TestSize(S, SIZE_B, "B");
  TestSize(S, SIZE_C, "C");
  TestSize(S, 8, "number");
  // Doubles as a test of the swap setting and the number format, as a wrongly ordered or encoded
  // double would not land in this range.
  lua_Number x = LoadNumber(S);
  // the integer parts must agree (compared without converting an arbitrary double)
  if (!(x >= 31415926.0 && x < 31415927.0)) Fail(S, "unknown number format");
}

}  // namespace

int luaU_endianness(void) {
  int x = 1;
  // Looks at the byte at the lowest address of the int 1: it is 1 on a little-endian host and 0 on
  // a big-endian one.
  return *reinterpret_cast<char *>(&x);
}

Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff) {
  (void)buff;
  // The whole chunk is read first so every count can be checked against what is left.
  std::vector<unsigned char> bytes;
  for (;;) {
    unsigned char block[1024];
    // luaZ_read returns how many bytes it could not supply, so nonzero means the end. A 2500-byte
    // chunk gives two full blocks, then 452 bytes with 572 missing.
    size_t missing = luaZ_read(Z, block, sizeof(block));
    bytes.insert(bytes.end(), block, block + (sizeof(block) - missing));
    if (missing) break;
  }
  const char *s = zname(Z);
  LoadState S;
  if (*s == '@' || *s == '=')
    S.name = s + 1;
  else if (*s == LUA_SIGNATURE[0])
    S.name = "binary string";
  else
    S.name = s;
  S.L = L;
  // The cursor points into bytes, which must not be resized while S is in use.
  S.p = bytes.data();
  S.left = bytes.size();
  S.swap = 0;
  S.depth = 0;
  LoadHeader(&S);
  Proto *f = LoadFunction(&S, nullptr);
  if (f->source == nullptr) f->source = luaS_new(L, s);
  // The main function is wrapped in a closure without upvalues.
  if (f->nups != 0) Fail(&S, "bad code");
  return f;
}

// ---- the code verifier ----

namespace {

bool ValidRK(const Proto *pt, int r) {
  // An operand is either a register below this function's own stack size or a constant at MAXSTACK
  // plus its index: MAXSTACK + 3 means k[3] and needs sizek of at least 4. Values in between are
  // refused.
  return r < pt->maxstacksize || (r >= MAXSTACK && r - MAXSTACK < pt->sizek);
}

bool IsOpenConsumer(Instruction i) {
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
    case OP_RETURN:
      // B of 0 means the values run up to L->top, as left by the previous instruction, rather than
      // a fixed count.
      return GETARG_B(i) == 0;
    case OP_SETLISTO:
      return true;
    default:
      return false;
  }
}

}  // namespace

int luaU_checkcode(const Proto *pt) {
  const int size = pt->sizecode;
  const int stack = pt->maxstacksize;
  if (stack > MAXSTACK) return 0;
  if (pt->numparams + (pt->is_vararg ? 1 : 0) > stack) return 0;  // room for the parameters
  if (!(pt->sizelineinfo == size || pt->sizelineinfo == 0)) return 0;
  if (pt->sizeupvalues != 0 && pt->sizeupvalues != pt->nups) return 0;
  // Ending in a return keeps execution from running off the array. The size test comes first so
  // that code[size - 1] exists.
  if (size <= 0 || GET_OPCODE(pt->code[size - 1]) != OP_RETURN) return 0;
  for (int pc = 0; pc < size; pc++) {
    const Instruction i = pt->code[pc];
    const int opi = GET_RAWOP(i);
    const OpCode op = GET_OPCODE(i);
    if (op >= NUM_OPCODES) return 0;
    const int a = GETARG_A(i);
    int b = 0, c = 0;
    if (a >= stack) return 0;
    switch (getOpMode(op)) {
      case iABC:
        b = GETARG_B(i);
        c = GETARG_C(i);
        if (testOpMode(op, OpModeBreg)) {
          if (b >= stack) return 0;
        } else if (testOpMode(op, OpModeBrk)) {
          if (!ValidRK(pt, b)) return 0;
        }
        if (testOpMode(op, OpModeCrk) && !ValidRK(pt, c)) return 0;
        break;
      case iABx:
        b = GETARG_Bx(i);
        if (testOpMode(op, OpModeK) && b >= pt->sizek) return 0;
        break;
      case iAsBx: {
        b = GETARG_sBx(i);
        // Jumps are relative to the following instruction, as the interpreter has already advanced
        // pc: at pc 10 an offset of -4 leads to 7.
        int dest = pc + 1 + b;
        if (dest < 0 || dest >= size) return 0;
        break;
      }
    }
    if (testOpMode(op, OpModeT)) {
      // The interpreter reads the jump offset straight from the next instruction, or skips it.
      // Skipping stays within the code because the last instruction is a return, so the jump
      // cannot be last.
      if (pc + 1 >= size || GET_OPCODE(pt->code[pc + 1]) != OP_JMP) return 0;
    }
    switch (op) {
      case OP_LOADBOOL:
        if (c != 0 && pc + 2 >= size) return 0;  // it skips the next instruction
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        if (b >= pt->nups) return 0;
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        // The interpreter uses this constant as a string key without testing its type.
        if (!ttisstring(&pt->k[b])) return 0;
        break;
      case OP_NEWTABLE:
        // Sizes just above the table limits are the compiler's way to a "table overflow"
        // (capped size hints); anything larger is refused here.
        if ((b >> 3) > 22 || fb2int(static_cast<unsigned>(b)) > (5u << 22)) return 0;
        if (c > 25) return 0;
        break;
      case OP_SELF:
        if (a + 1 >= stack) return 0;
        break;
      case OP_CONCAT:
        // Joins registers b to c, so b < c guarantees the two operands that luaV_concat reads at
        // least.
        if (c >= stack || b >= c) return 0;
        break;
      case OP_TFORLOOP:
        // The iterator call is set up above the loop variables. With a = 0 and c = 1 there are 2
        // variables, the call base is register 4 and its last argument is register 6, which is a +
        // c + 5.
        if (a + c + 5 >= stack) return 0;
        break;
      case OP_FORLOOP:
        if (a + 2 >= stack) return 0;
        break;
      case OP_TFORPREP:
        if (a + 1 >= stack) return 0;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        // B counts the function and its arguments, so the last one sits in a + b - 1.
        if (b != 0 && a + b - 1 >= stack) return 0;
        if (c == 0) {
          // Zero C leaves a variable number of results marked only by L->top, so the very next
          // instruction has to consume them.
          if (pc + 1 >= size || !IsOpenConsumer(pt->code[pc + 1])) return 0;
        } else if (c >= 2 && a + c - 2 >= stack) {
          return 0;
        }
        break;
      case OP_RETURN:
        // B is the number of values plus one: b = 3 returns registers a and a + 1.
        if (b >= 2 && a + b - 2 >= stack) return 0;
        break;
      case OP_SETLIST:
        // The low bits of the operand hold the item count minus one; items start at a + 1, so the
        // last is in a + count.
        if (a + (b & (LFIELDS_PER_FLUSH - 1)) + 1 >= stack) return 0;
        break;
      case OP_CLOSURE: {
        if (b >= pt->sizep || pt->p[b] == nullptr) return 0;
        const int nup = pt->p[b]->nups;
        // One pseudo-instruction per upvalue follows, and a real instruction must remain after
        // them. Each names where the new closure finds its upvalue: this function's upvalues or
        // its registers.
        if (pc + nup >= size) return 0;
        for (int j = 1; j <= nup; j++) {
          const Instruction u = pt->code[pc + j];
          const OpCode uop = GET_OPCODE(u);
          if (uop == OP_GETUPVAL) {
            if (GETARG_B(u) >= pt->nups) return 0;
          } else if (uop == OP_MOVE) {
            if (GETARG_B(u) >= stack) return 0;
          } else {
            return 0;
          }
        }
        break;
      }
      default:
        break;
    }
    // A machine variant (code in memory) stands only where its operands allow it.
    if (opi != op && luaV_variant(pt, i) != opi) return 0;
  }
  return 1;
}
