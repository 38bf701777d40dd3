// The interpreter loop, with the conversions, comparisons, table access and concatenation
// the rest of the engine shares.
#include "lvm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"

// Chains of __index / __newindex handlers longer than this are taken for loops.
#define MAXTAGLOOP 100

// Longest result of a concatenation, in bytes (narrow) or units (wide).
#define MAXCONCAT (static_cast<double>(LUA_MAXSTRINGSIZE))
#define MAXWCONCAT (static_cast<double>(LUA_MAXSTRINGSIZE / 2))

// Reading a wide text as a number.

static bool wdigit(unsigned int c) { return c >= '0' && c <= '9'; }

static int whex(unsigned int c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

static bool wspace(unsigned int c) { return (c >= 9 && c <= 13) || c == 32; }

// Optional sign and decimal digits of an exponent (unsigned 32-bit, wrapping).
static const lua_WChar *wexponent(const lua_WChar *s, lu_int32 *e, bool *neg) {
  *neg = false;
  if (*s == '+' || *s == '-') {
    *neg = (*s == '-');
    s++;
  }
  lu_int32 v = 0;
  while (wdigit(*s)) v = v * 10u + static_cast<lu_int32>(*s++ - '0');
  *e = v;
  return s;
}

int luaO_wstr2d(const lua_WChar *s, lua_Number *result) {
  const lua_WChar *p = s;
  lua_Number m = 0, f = 0, base = 10;
  lu_int32 e = 0;
  bool eneg = false, negative = false;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 2;
    p += 2;
    int d;
    while ((d = whex(*p)) >= 0) {
      m = m * 16 + d;
      p++;
    }
    if (*p == '.') {
      p++;
      lua_Number scale = 1;
      while ((d = whex(*p)) >= 0) {
        scale *= 0.0625;
        f += d * scale;
        p++;
      }
      if (*p == 'p' || *p == 'P') p = wexponent(p + 1, &e, &eneg);
    }
  } else {
    if (*p == '-') negative = true;
    if (*p == '+' || *p == '-') p++;
    while (wdigit(*p)) m = m * 10 + (*p++ - '0');
    if (*p == '.') {
      p++;
      lua_Number scale = 1;
      while (wdigit(*p)) {
        scale /= 10;
        f += (*p++ - '0') * scale;
      }
    }
    if (*p == 'e' || *p == 'E') p = wexponent(p + 1, &e, &eneg);
  }
  if (p == s) return 0;  // nothing read
  lua_Number v = m + f;
  if (e != 0) {
    lua_Number scale = std::pow(base, static_cast<lua_Number>(e));
    v = eneg ? v / scale : v * scale;
  }
  if (negative) v = -v;
  while (wspace(*p)) p++;
  if (*p != 0) return 0;
  *result = v;
  return 1;
}

const TObject *luaV_tonumber(const TObject *obj, TObject *n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(wsvalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  return NULL;
}

// Whole numbers below 10^14 read the same in LUA_NUMBER_FMT as in plain decimal digits,
// which are much quicker to write; -0 keeps its sign through the general path.
static int wholetostr(lua_Number n, char *out) {
  if (!(n > -1e14 && n < 1e14)) return -1;
  long long v = static_cast<long long>(n);
  if (static_cast<lua_Number>(v) != n || (v == 0 && std::signbit(n))) return -1;
  // Two digits a step, written from the end.
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324"
      "25262728293031323334353637383940414243444546474849"
      "50515253545556575859606162636465666768697071727374"
      "75767778798081828384858687888990919293949596979899";
  char digits[20];
  char *p = digits + sizeof(digits);
  unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : v;
  while (u >= 100) {
    const char *d = kPairs + 2 * (u % 100);
    u /= 100;
    *--p = d[1];
    *--p = d[0];
  }
  if (u >= 10) {
    *--p = kPairs[2 * u + 1];
    *--p = kPairs[2 * u];
  } else {
    *--p = static_cast<char>('0' + u);
  }
  int pos = 0;
  if (v < 0) out[pos++] = '-';
  while (p < digits + sizeof(digits)) out[pos++] = *p++;
  out[pos] = '\0';
  return pos;
}

// The text of a number as tostring gives it, in s (32 bytes); its length.
static int numbertext(lua_Number x, char *s) {
  int n = wholetostr(x, s);
  if (n < 0) n = std::snprintf(s, 32, LUA_NUMBER_FMT, x);
  return n;
}

int luaV_tostring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = numbertext(nvalue(obj), s);
  setsvalue2s(obj, luaS_newlstr(L, s, static_cast<size_t>(n)));
  return 1;
}

int luaV_towstring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  lua_WChar w[32];
  int n = std::snprintf(s, sizeof(s), LUA_NUMBER_FMT, nvalue(obj));
  if (n < 0) n = 0;
  if (n > 31) n = 31;
  for (int i = 0; i < n; i++) w[i] = static_cast<unsigned char>(s[i]);
  setwsvalue(obj, luaS_newlwstr(L, w, static_cast<size_t>(n)));
  return 1;
}

// Calls f(p1, p2) with one result, left at L->top.
static void callTMres(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2) {
  setobj2s(L->top, f);
  setobj2s(L->top + 1, p1);
  setobj2s(L->top + 2, p2);
  luaD_checkstack(L, 3);  // not before: it could move p1 and p2
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  L->top--;
}

static void callTM(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2,
                   const TObject *p3) {
  setobj2s(L->top, f);
  setobj2s(L->top + 1, p1);
  setobj2s(L->top + 2, p2);
  setobj2s(L->top + 3, p3);
  luaD_checkstack(L, 4);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

// The __index handler of a table whose raw value was nil.
static const TObject *luaV_index(lua_State *L, const TObject *t, TObject *key, int loop) {
  Table *mt = hvalue(t)->metatable;
  const TObject *tm = mt ? fasttm(L, mt, TM_INDEX) : NULL;
  if (tm == NULL) return &luaO_nilobject;
  if (ttisfunction(tm)) {
    callTMres(L, tm, t, key);
    return L->top;
  }
  return luaV_gettable(L, tm, key, loop);
}

const TObject *luaV_getnotable(lua_State *L, const TObject *t, TObject *key, int loop) {
  const TObject *tm = luaT_gettmbyobj(L, t, TM_INDEX);
  TObject mtobj;
  if (ttisnil(tm)) {
    // No handler: read from the metatable itself (userdata without __index).
    Table *mt = luaT_getmetatable(L, t);
    if (mt == NULL) luaG_typeerror(L, t, "index");
    sethvalue(&mtobj, mt);
    tm = &mtobj;
  }
  if (ttisfunction(tm)) {
    callTMres(L, tm, t, key);
    return L->top;
  }
  return luaV_gettable(L, tm, key, loop);
}

const TObject *luaV_gettable(lua_State *L, const TObject *t, TObject *key, int loop) {
  if (loop > MAXTAGLOOP) luaG_runerror(L, "loop in gettable");
  if (ttistable(t)) {
    const TObject *v = luaH_get(hvalue(t), key);
    if (!ttisnil(v)) return v;
    return luaV_index(L, t, key, loop + 1);
  }
  return luaV_getnotable(L, t, key, loop + 1);
}

void luaV_settable(lua_State *L, const TObject *t, TObject *key, StkId val) {
  const TObject *tm;
  TObject tmobj;
  int loop = 0;
  do {
    if (ttistable(t)) {
      Table *h = hvalue(t);
      TObject *oldval = luaH_set(L, h, key);
      if (!ttisnil(oldval) || h->metatable == NULL ||
          (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == NULL) {
        setobj2t(oldval, val);
        return;
      }
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_NEWINDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, t, key, val);
      return;
    }
    setobj(&tmobj, tm);  // the handler may live in a table that changes
    t = &tmobj;
  } while (++loop <= MAXTAGLOOP);
  luaG_runerror(L, "loop in settable");
}

// Binary metamethod of the first operand, else of the second; 0 when neither is a function.
static int call_binTM(lua_State *L, const TObject *p1, const TObject *p2, StkId res,
                      TMS event) {
  ptrdiff_t result = savestack(L, res);
  const TObject *tm = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return 0;
  callTMres(L, tm, p1, p2);
  res = restorestack(L, result);
  setobjs2s(res, L->top);
  return 1;
}

static const TObject *get_compTM(lua_State *L, Table *mt1, Table *mt2, TMS event) {
  if (mt1 == NULL) return NULL;
  const TObject *tm1 = fasttm(L, mt1, event);
  if (tm1 == NULL) return NULL;
  if (mt1 == mt2) return tm1;
  if (mt2 == NULL) return NULL;
  const TObject *tm2 = fasttm(L, mt2, event);
  if (tm2 == NULL) return NULL;
  if (luaO_rawequalObj(tm1, tm2)) return tm1;
  return NULL;
}

// -1 when the two operands do not share the order metamethod.
static int call_orderTM(lua_State *L, const TObject *p1, const TObject *p2, TMS event) {
  const TObject *tm1 = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm1)) return -1;
  const TObject *tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  callTMres(L, tm1, p1, p2);
  return !l_isfalse(L->top);
}

// Collation order, piece by piece around embedded zero bytes.
static int luaV_strcmp(const TString *ls, const TString *rs) {
  const char *l = getstr(ls);
  size_t ll = ls->tsv.len;
  const char *r = getstr(rs);
  size_t lr = rs->tsv.len;
  for (;;) {
    int temp = std::strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = std::strlen(l);  // both equal up to this zero byte
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return luaV_strcmp(tsvalue(l), tsvalue(r)) < 0;
  if ((res = call_orderTM(L, l, r, TM_LT)) != -1) return res;
  return luaG_ordererror(L, l, r);
}

static int luaV_lessequal(lua_State *L, const TObject *l, const TObject *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return luaV_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  if ((res = call_orderTM(L, l, r, TM_LE)) != -1) return res;
  if ((res = call_orderTM(L, r, l, TM_LT)) != -1) return !res;  // a <= b as not (b < a)
  return luaG_ordererror(L, l, r);
}

int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2) {
  const TObject *tm;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA:
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->uv.metatable, uvalue(t2)->uv.metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default:
      return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == NULL) return 0;
  callTMres(L, tm, t1, t2);
  return !l_isfalse(L->top);
}

// Concatenation.

// The operands of one pass are the strings and numbers ending at top (the last two are
// known to be such). A number's text goes straight into the result, as a string of its own
// would be garbage at once; past kNumberTexts numbers they are converted in place.
static void concat_pass_narrow(lua_State *L, StkId top, int total, int *n) {
  const int kNumberTexts = 8;
  char texts[kNumberTexts][32];
  int textlen[kNumberTexts];
  int ntexts = 0;
  while (*n < total && (ttisstring(top - *n - 1) || ttisnumber(top - *n - 1))) (*n)++;
  lu_mem tl = 0;
  for (int i = *n; i > 0; i--) {
    StkId o = top - i;
    if (ttisnumber(o)) {
      if (ntexts < kNumberTexts) {
        textlen[ntexts] = numbertext(nvalue(o), texts[ntexts]);
        tl += static_cast<lu_mem>(textlen[ntexts++]);
        continue;
      }
      luaV_tostring(L, o);
    }
    tl += tsvalue(o)->tsv.len;
  }
  if (static_cast<double>(tl) > MAXCONCAT) luaG_runerror(L, "string size overflow");
  char *buffer = luaZ_openspace(L, &G(L)->buff, tl);
  tl = 0;
  ntexts = 0;
  for (int i = *n; i > 0; i--) {
    StkId o = top - i;
    if (ttisnumber(o)) {
      std::memcpy(buffer + tl, texts[ntexts], static_cast<size_t>(textlen[ntexts]));
      tl += static_cast<lu_mem>(textlen[ntexts++]);
    } else {
      size_t l = tsvalue(o)->tsv.len;
      std::memcpy(buffer + tl, svalue(o), l);
      tl += l;
    }
  }
  setsvalue2s(top - *n, luaS_newlstr(L, buffer, tl));
}

#define towstring(L, o) (ttiswstring(o) || luaV_towstring(L, o))

static void concat_pass_wide(lua_State *L, StkId top, int total, int *n) {
  lu_mem tl = static_cast<lu_mem>(tsvalue(top - 1)->tsv.len) + tsvalue(top - 2)->tsv.len;
  while (*n < total && towstring(L, top - *n - 1)) {
    tl += tsvalue(top - *n - 1)->tsv.len;
    (*n)++;
  }
  if (static_cast<double>(tl) > MAXWCONCAT) luaG_runerror(L, "string size overflow");
  char *buffer = luaZ_openspace(L, &G(L)->buff, tl * sizeof(lua_WChar));
  lu_mem pos = 0;
  for (int i = *n; i > 0; i--) {
    size_t l = tsvalue(top - i)->tsv.len;
    std::memcpy(buffer + pos, wsvalue(top - i), l * sizeof(lua_WChar));
    pos += l * sizeof(lua_WChar);
  }
  // The shared buffer is suitably aligned for units (it comes from the allocator).
  setwsvalue(top - *n, luaS_newlwstr(L, reinterpret_cast<const lua_WChar *>(buffer), tl));
}

#define textlike(o) (ttisstring(o) || ttisnumber(o))

void luaV_concat(lua_State *L, int total, int last) {
  // The last string of either kind decides the kind of the whole concatenation.
  bool wide = false;
  for (int i = 0; i < total; i++) {
    const TObject *o = L->base + last - i;
    if (ttisstring(o)) break;
    if (ttiswstring(o)) {
      wide = true;
      break;
    }
  }
  do {
    StkId top = L->base + last + 1;
    int n = 2;  // values joined by this pass
    bool ok;
    if (wide) {
      ok = towstring(L, top - 2) && towstring(L, top - 1);
    } else {
      ok = textlike(top - 2) && textlike(top - 1);
      // Refused at the second operand, the first is converted all the same: the handler
      // and the error message see it as a string.
      if (!ok && textlike(top - 2)) tostring(L, top - 2);
    }
    if (!ok) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT))
        luaG_concaterror(L, top - 2, top - 1);
    } else if (ttisstring(top - 1) && tsvalue(top - 1)->tsv.len == 0) {
      tostring(L, top - 2);  // the result is the first operand as a string
    } else if (wide) {
      concat_pass_wide(L, top, total, &n);
    } else {
      concat_pass_narrow(L, top, total, &n);
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// Arithmetic on values that are not both numbers (or the power event).
static void Arith(lua_State *L, StkId ra, const TObject *rb, const TObject *rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != NULL && (c = luaV_tonumber(rc, &tempc)) != NULL) {
    switch (op) {
      case TM_ADD: setnvalue(ra, nvalue(b) + nvalue(c)); break;
      case TM_SUB: setnvalue(ra, nvalue(b) - nvalue(c)); break;
      case TM_MUL: setnvalue(ra, nvalue(b) * nvalue(c)); break;
      case TM_DIV: setnvalue(ra, nvalue(b) / nvalue(c)); break;
      case TM_POW: {
        // Only reached when an operand is a numeric string: the global __pow decides.
        const TObject *f = luaH_getstr(hvalue(gt(L)), G(L)->tmname[TM_POW]);
        ptrdiff_t res = savestack(L, ra);
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        callTMres(L, f, b, c);
        ra = restorestack(L, res);
        setobjs2s(ra, L->top);
        break;
      }
      default:
        lua_assert(0);
        break;
    }
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

// Machine variants.

int luaV_variant(const Proto *f, Instruction i) {
  const OpCode op = GET_OPCODE(i);
  const int b = GETARG_B(i);
  const int c = GETARG_C(i);
  // B and C are register numbers unless the opcode takes a constant there.
  const bool breg = !testOpMode(op, OpModeBrk) || b < MAXSTACK;
  const bool creg = !testOpMode(op, OpModeCrk) || c < MAXSTACK;
  const bool bnum = !breg && ttisnumber(f->k + b - MAXSTACK);
  const bool bstr = !breg && ttisstring(f->k + b - MAXSTACK);
  const bool cnum = !creg && ttisnumber(f->k + c - MAXSTACK);
  const bool cstr = !creg && ttisstring(f->k + c - MAXSTACK);
  int v = -1;
  // Arithmetic and order: both registers, or a register and a number constant.
#define ARITH(o) \
  case OP_##o: v = !breg ? -1 : creg ? OP_##o##_RR : cnum ? OP_##o##_RN : -1; break;
  switch (op) {
    ARITH(ADD)
    ARITH(SUB)
    ARITH(MUL)
    ARITH(DIV)
    case OP_LT: v = breg ? (creg ? OP_LT_RR : cnum ? OP_LT_RN : -1) : (bnum && creg ? OP_LT_NR : -1); break;
    case OP_LE: v = breg ? (creg ? OP_LE_RR : cnum ? OP_LE_RN : -1) : (bnum && creg ? OP_LE_NR : -1); break;
    case OP_EQ: v = !breg ? -1 : creg ? OP_EQ_RR : OP_EQ_RK; break;
    case OP_GETTABLE: v = creg ? OP_GETTABLE_R : cstr ? OP_GETTABLE_S : -1; break;
    case OP_SELF: v = cstr ? OP_SELF_S : -1; break;
    case OP_SETTABLE: v = breg ? OP_SETTABLE_R : bstr ? OP_SETTABLE_S : -1; break;
    default: break;
  }
#undef ARITH
  return v >= 0 ? v : op;
}

void luaV_specialize(Proto *f) {
  for (int pc = 0; pc < f->sizecode; pc++) {
    Instruction i = f->code[pc];
    if (GET_OPCODE(i) == OP_CLOSURE) {
      pc += f->p[GETARG_Bx(i)]->nups;  // the upvalue pseudo-instructions stay as they are
      continue;
    }
    f->code[pc] = (i & ~MASK1(SIZE_OP, 0)) | static_cast<Instruction>(luaV_variant(f, i));
  }
}

// The interpreter.

// Checks that verified code always passes.
#define runtime_check(L, c) \
  {                         \
    if (!(c)) luaG_runerror(L, "invalid instruction operand"); \
  }

#define RA(i) (base + GETARG_A(i))
// Only after a call that may move the stack.
#define XRA(i) (L->base + GETARG_A(i))
// B and C as byte offsets of 16-byte values: one shift and one mask each.
static_assert(sizeof(TObject) == 16, "operand offsets assume 16-byte values");
#define OFSB(i) (((i) >> (POS_B - 4)) & (MASK1(SIZE_B, 0) << 4))
#define OFSC(i) (((i) >> (POS_C - 4)) & (MASK1(SIZE_C, 0) << 4))
#define KOFS (MAXSTACK * 16)
#define ATOFS(p, ofs) \
  (reinterpret_cast<TObject *>(reinterpret_cast<char *>(p) + static_cast<ptrdiff_t>(ofs)))
#define RB(i) ATOFS(base, OFSB(i))
#define RKB(i) ((OFSB(i) < KOFS) ? RB(i) : KB(i))
#define RC(i) ATOFS(base, OFSC(i))
#define RKC(i) ((OFSC(i) < KOFS) ? RC(i) : KC(i))
#define KBx(i) (k + GETARG_Bx(i))
// Operands a machine variant knows to be constants.
#define KB(i) ATOFS(k, static_cast<ptrdiff_t>(OFSB(i)) - KOFS)
#define KC(i) ATOFS(k, static_cast<ptrdiff_t>(OFSC(i)) - KOFS)

#define dojump(pc, i) ((pc) += (i))

// Arithmetic on two numbers is the case laid out first.
#if defined(__GNUC__)
#define vm_likely(x) __builtin_expect(!!(x), 1)
#else
#define vm_likely(x) (x)
#endif

// The array slot of an integer key within the array part, else NULL (the general look-up
// decides). Integer keys are never event names, so the metamethod cache stays valid.
static inline TObject *arrayslot(Table *h, const TObject *key) {
  if (!ttisnumber(key)) return NULL;
  lua_Number n = nvalue(key);
  if (!(n >= 1 && n <= h->sizearray)) return NULL;
  int k = static_cast<int>(n);
  if (static_cast<lua_Number>(k) != n) return NULL;
  return &h->array[k - 1];
}

// The value of a narrow string key in the hash part (the look-up every field access makes).
static inline const TObject *strslot(Table *h, TString *key) {
  // A main position always exists; the object is compared first, as most misses are other
  // strings.
  Node *n = gnode(h, lmod(key->tsv.hash, sizenode(h)));
  do {
    if (gcvalue(gkey(n)) == valtogco(key) && ttisstring(gkey(n))) return gval(n);
    n = n->next;
  } while (n != NULL);
  return &luaO_nilobject;
}

// The value of a string key, followed through __index tables (methods found through a
// class table); NULL when a handler function or a chain too long for this path is met.
static inline const TObject *strfield(lua_State *L, Table *h, TString *key) {
  for (int loop = 0; loop < 8; loop++) {
    const TObject *v = strslot(h, key);
    if (!ttisnil(v)) return v;
    Table *mt = h->metatable;
    if (mt == NULL || (mt->flags & (1u << TM_INDEX))) return v;
    const TObject *tm = strslot(mt, G(L)->tmname[TM_INDEX]);
    if (ttisnil(tm)) {
      mt->flags |= static_cast<lu_byte>(1u << TM_INDEX);  // as luaT_gettm caches it
      return v;
    }
    if (!ttistable(tm)) return NULL;
    h = hvalue(tm);
  }
  return NULL;
}

// The unsigned 32-bit view of a number taken by the bitwise operators.
static inline lu_int32 u32(lua_Number x) { return lua_number2unsignedclamped(x); }

// With GCC and Clang every instruction ends with its own jump to the next one.
#if defined(__GNUC__) && !defined(QUILLON_VM_SWITCH)
#define VM_COMPUTED_GOTO
#endif

// The debug interface reads the pc of the running frame through pcslot, and calls may move
// the stack or set hooks: whatever can raise an error, call out or collect runs inside
// Protect, which publishes the pc first and reloads base and the dispatch table after.
#define savepc() (pcslot = pc)
#define Protect(x) \
  {                \
    savepc();      \
    x;             \
    base = L->base; \
    vmrefresh();   \
  }
#define vmerror(msg)           \
  {                            \
    savepc();                  \
    luaG_runerror(L, msg);     \
  }

// The line and count hooks, between fetching an instruction and running it (the switch
// loop; the dispatch-table loop has the same at L_HOOK).
#define vmhookcheck()                                                          \
  if ((L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) &&                        \
      (--L->hookcount == 0 || (L->hookmask & LUA_MASKLINE))) {                 \
    savepc();                                                                  \
    luaG_traceexec(L, pc);                                                     \
    if (L->ci->state & CI_YIELD) { /* the hook yielded */                      \
      L->ci->u.l.savedpc = pc - 1;                                             \
      L->ci->state = CI_YIELD | CI_SAVEDPC;                                    \
      return NULL;                                                             \
    }                                                                          \
    base = L->base;                                                            \
    ra = RA(i);                                                                \
  }

#ifdef VM_COMPUTED_GOTO
// While a line or count hook is set every code dispatches to the hook check first (kHooked),
// so without hooks an instruction costs no test of them.
#define vmrefresh() (disp = (L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) ? kHooked : kDispatch)
#define vmfetch()  \
  {                \
    i = *pc++;     \
    ra = RA(i);    \
  }
#define VM_LOOP_BEGIN \
  vmfetch();          \
  goto *disp[GET_RAWOP(i)];
#define VM_LOOP_END                                                        \
  L_HOOK:                                                                  \
  if (!(L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT))) {                   \
    disp = kDispatch; /* the hooks are gone */                             \
  } else if (--L->hookcount == 0 || (L->hookmask & LUA_MASKLINE)) {        \
    savepc();                                                              \
    luaG_traceexec(L, pc);                                                 \
    if (L->ci->state & CI_YIELD) { /* the hook yielded */                  \
      L->ci->u.l.savedpc = pc - 1;                                         \
      L->ci->state = CI_YIELD | CI_SAVEDPC;                                \
      return NULL;                                                         \
    }                                                                      \
    base = L->base;                                                        \
    ra = RA(i);                                                            \
    vmrefresh(); /* the hook may have changed the hooks */                 \
  }                                                                        \
  goto *kDispatch[GET_RAWOP(i)];                                           \
  L_BADOP:                           \
  vmerror("invalid instruction");
#define vmcase(l) L_##l:
#define vmbreak                \
  {                            \
    vmfetch();                 \
    goto *disp[GET_RAWOP(i)];  \
  }
#else
#define vmrefresh() ((void)0)
#define vmfetch()  \
  {                \
    i = *pc++;     \
    ra = RA(i);    \
    vmhookcheck(); \
  }
#define VM_LOOP_BEGIN \
  for (;;) {          \
    vmfetch();        \
    switch (GET_RAWOP(i)) {
#define VM_LOOP_END                                   \
  default:                                            \
    vmerror("invalid instruction");                   \
    }                                                 \
    }
#define vmcase(l) case l:
#define vmbreak break
#endif

// Arithmetic on two numbers in place, anything else through Arith.
#define vm_arith(B, C, numbers, op, event)        \
  {                                               \
    TObject *rb = B;                              \
    TObject *rc = C;                              \
    if (vm_likely(numbers)) {                     \
      setnvalue(ra, nvalue(rb) op nvalue(rc));    \
    } else {                                      \
      Protect(Arith(L, ra, rb, rc, event));       \
    }                                             \
    vmbreak;                                      \
  }

// A test followed by its jump: the jump is taken when the result equals A.
#define vm_testjump(res)                 \
  {                                      \
    if ((res) != GETARG_A(i))            \
      pc++;                              \
    else                                 \
      dojump(pc, GETARG_sBx(*pc) + 1);   \
    vmbreak;                             \
  }

#define vm_order(B, C, numbers, op, slow)       \
  {                                             \
    TObject *rb = B;                            \
    TObject *rc = C;                            \
    int res;                                    \
    if (vm_likely(numbers))                     \
      res = nvalue(rb) op nvalue(rc);           \
    else                                        \
      Protect(res = slow(L, rb, rc));           \
    vm_testjump(res)                            \
  }

// Only tables and userdata may ask __eq; other values of one type compare in place.
#define vm_equal(B, C)                                                                \
  {                                                                                   \
    TObject *rb = B;                                                                  \
    TObject *rc = C;                                                                  \
    int res;                                                                          \
    if (ttype(rb) != ttype(rc))                                                       \
      res = 0;                                                                        \
    else if (ttisnumber(rb))                                                          \
      res = nvalue(rb) == nvalue(rc);                                                 \
    else if (ttisnil(rb))                                                             \
      res = 1;                                                                        \
    else if (ttisboolean(rb))                                                         \
      res = bvalue(rb) == bvalue(rc);                                                 \
    else if (pvalue(rb) == pvalue(rc))                                                \
      res = 1;                                                                        \
    else if (!ttistable(rb) && !ttisuserdata(rb))                                     \
      res = 0;                                                                        \
    else                                                                              \
      Protect(res = luaV_equalval(L, rb, rc));                                        \
    vm_testjump(res)                                                                  \
  }

StkId luaV_execute(lua_State *L) {
  LClosure *cl;
  TObject *k;
  // pc stays in a register; pcslot is the copy the debug interface reads through the call
  // record (kept current at the start of every instruction).
  const Instruction *pc;
  const Instruction *pcslot;
  Instruction i;
  StkId base, ra;
#ifdef VM_COMPUTED_GOTO
  // Same order as the opcode enumeration; codes past the last one are refused.
  static const void *const kDispatch[64] = {
      &&L_OP_MOVE,     &&L_OP_LOADK,    &&L_OP_LOADBOOL, &&L_OP_LOADNIL,  &&L_OP_GETUPVAL,
      &&L_OP_GETGLOBAL, &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE,
      &&L_OP_NEWTABLE, &&L_OP_SELF,     &&L_OP_ADD,      &&L_OP_SUB,      &&L_OP_MUL,
      &&L_OP_DIV,      &&L_OP_BAND,     &&L_OP_BOR,      &&L_OP_SHL,      &&L_OP_SHR,
      &&L_OP_POW,      &&L_OP_UNM,      &&L_OP_NOT,      &&L_OP_CONCAT,   &&L_OP_JMP,
      &&L_OP_EQ,       &&L_OP_LT,       &&L_OP_LE,       &&L_OP_TEST,     &&L_OP_CALL,
      &&L_OP_TAILCALL, &&L_OP_RETURN,   &&L_OP_FORLOOP,  &&L_OP_TFORLOOP, &&L_OP_TFORPREP,
      &&L_OP_SETLIST,  &&L_OP_SETLISTO, &&L_OP_CLOSE,    &&L_OP_CLOSURE,
      &&L_OP_ADD_RR,   &&L_OP_ADD_RN,   &&L_OP_SUB_RR,   &&L_OP_SUB_RN,   &&L_OP_MUL_RR,
      &&L_OP_MUL_RN,   &&L_OP_DIV_RR,   &&L_OP_DIV_RN,   &&L_OP_LT_RR,    &&L_OP_LT_RN,
      &&L_OP_LT_NR,    &&L_OP_LE_RR,    &&L_OP_LE_RN,    &&L_OP_LE_NR,    &&L_OP_EQ_RR,
      &&L_OP_EQ_RK,    &&L_OP_GETTABLE_R, &&L_OP_GETTABLE_S, &&L_OP_SETTABLE_R,
      &&L_OP_SETTABLE_S, &&L_OP_SELF_S,
      &&L_BADOP, &&L_BADOP, &&L_BADOP, &&L_BADOP};
  static_assert(NUM_OPCODES == 39 && OP_VM_END == 60, "the dispatch table lists every opcode");
#define HK &&L_HOOK
  static const void *const kHooked[64] = {
      HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK,
      HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK,
      HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK, HK};
#undef HK
  const void *const *disp;
#endif
callentry:  // a new Lua function starts here
  L->ci->u.l.pc = &pcslot;
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  vmrefresh();  // the hook may have changed the hooks
retentry:  // and a caller resumes here after its callee returned
  L->ci->state = CI_HASFRAME;
  pc = L->ci->u.l.savedpc;
  pcslot = pc;
  base = L->base;
  cl = &clvalue(base - 1)->l;
  k = cl->p->k;
  VM_LOOP_BEGIN
      vmcase(OP_MOVE)
        setobjs2s(ra, RB(i));
        vmbreak;
      vmcase(OP_LOADK)
        setobj2s(ra, KBx(i));
        vmbreak;
      vmcase(OP_LOADBOOL)
        setbvalue(ra, GETARG_B(i));
        if (GETARG_C(i)) pc++;
        vmbreak;
      vmcase(OP_LOADNIL) {
        TObject *rb = RB(i);
        do {
          setnilvalue(rb--);
        } while (rb >= ra);
        vmbreak;
      }
      vmcase(OP_GETUPVAL)
        setobj2s(ra, cl->upvals[GETARG_B(i)]->v);
        vmbreak;
      vmcase(OP_GETGLOBAL) {
        TObject *rb = KBx(i);
        const TObject *v = strslot(hvalue(&cl->g), tsvalue(rb));
        if (!ttisnil(v)) {
          setobj2s(ra, v);
        } else {
          Protect(v = luaV_index(L, &cl->g, rb, 0));
          setobj2s(XRA(i), v);
        }
        vmbreak;
      }
      vmcase(OP_GETTABLE_S) {
        StkId rb = RB(i);
        TObject *rc = KC(i);
        const TObject *v;
        if (vm_likely(ttistable(rb))) {
          v = strfield(L, hvalue(rb), tsvalue(rc));
          if (vm_likely(v != NULL)) {
            setobj2s(ra, v);
            vmbreak;
          }
          Protect(v = luaV_index(L, rb, rc, 0));
        } else {
          Protect(v = luaV_getnotable(L, rb, rc, 0));
        }
        setobj2s(XRA(i), v);
        vmbreak;
      }
      vmcase(OP_GETTABLE_R) {
        StkId rb = RB(i);
        TObject *rc = RC(i);
        if (vm_likely(ttistable(rb))) {
          const TObject *v = arrayslot(hvalue(rb), rc);
          if (v != NULL && !ttisnil(v)) {
            setobj2s(ra, v);
            vmbreak;
          }
        }
      }
        // fall through
      vmcase(OP_GETTABLE) {
        StkId rb = RB(i);
        TObject *rc = RKC(i);
        const TObject *v;
        if (ttistable(rb)) {
          if (ttisstring(rc)) {
            v = strfield(L, hvalue(rb), tsvalue(rc));
            if (v != NULL) {
              setobj2s(ra, v);
              vmbreak;
            }
            v = &luaO_nilobject;  // the general path below decides
          } else {
            v = arrayslot(hvalue(rb), rc);
            if (v == NULL) v = luaH_get(hvalue(rb), rc);
          }
          if (!ttisnil(v)) {
            setobj2s(ra, v);
            vmbreak;
          }
          Protect(v = luaV_index(L, rb, rc, 0));
        } else {
          Protect(v = luaV_getnotable(L, rb, rc, 0));
        }
        setobj2s(XRA(i), v);
        vmbreak;
      }
      vmcase(OP_SETGLOBAL)
        Protect(luaV_settable(L, &cl->g, KBx(i), ra));
        vmbreak;
      vmcase(OP_SETUPVAL) {
        UpVal *uv = cl->upvals[GETARG_B(i)];
        setobj(uv->v, ra);
        vmbreak;
      }
      vmcase(OP_SETTABLE_S) {
        TObject *rb = KB(i);
        if (vm_likely(ttistable(ra))) {
          // An existing field: __newindex is only asked about absent ones.
          TObject *field = const_cast<TObject *>(strslot(hvalue(ra), tsvalue(rb)));
          if (!ttisnil(field)) {
            setobj2t(field, RKC(i));
            vmbreak;
          }
        }
        Protect(luaV_settable(L, ra, rb, RKC(i)));
        vmbreak;
      }
      vmcase(OP_SETTABLE_R) {
        TObject *rb = RB(i);
        if (vm_likely(ttistable(ra) && ttisnumber(rb))) {
          Table *h = hvalue(ra);
          TObject *slot = arrayslot(h, rb);
          if (slot != NULL &&
              (!ttisnil(slot) || h->metatable == NULL || fasttm(L, h->metatable, TM_NEWINDEX) == NULL)) {
            setobj2t(slot, RKC(i));
            vmbreak;
          }
        }
      }
        // fall through
      vmcase(OP_SETTABLE) {
        TObject *rb = RKB(i);
        if (ttistable(ra)) {
          // An existing array entry, or any array slot of a table without __newindex.
          Table *h = hvalue(ra);
          if (ttisstring(rb)) {
            // An existing field: __newindex is only asked about absent ones.
            TObject *field = const_cast<TObject *>(strslot(h, tsvalue(rb)));
            if (!ttisnil(field)) {
              setobj2t(field, RKC(i));
              vmbreak;
            }
          }
          TObject *slot = arrayslot(h, rb);
          if (slot != NULL &&
              (!ttisnil(slot) || h->metatable == NULL || fasttm(L, h->metatable, TM_NEWINDEX) == NULL)) {
            setobj2t(slot, RKC(i));
            vmbreak;
          }
        }
        Protect(luaV_settable(L, ra, rb, RKC(i)));
        vmbreak;
      }
      vmcase(OP_NEWTABLE) {
        int b = fb2int(GETARG_B(i));
        Protect(sethvalue(ra, luaH_new(L, b, GETARG_C(i))); luaC_checkGC(L));
        vmbreak;
      }
      vmcase(OP_SELF_S) {
        StkId rb = RB(i);
        TObject *rc = KC(i);
        const TObject *v;
        setobjs2s(ra + 1, rb);
        if (vm_likely(ttistable(rb))) {
          v = strfield(L, hvalue(rb), tsvalue(rc));
          if (vm_likely(v != NULL)) {
            setobj2s(ra, v);
            vmbreak;
          }
          Protect(v = luaV_index(L, rb, rc, 0));
        } else {
          Protect(v = luaV_getnotable(L, rb, rc, 0));
        }
        setobj2s(XRA(i), v);
        vmbreak;
      }
      vmcase(OP_SELF) {
        StkId rb = RB(i);
        TObject *rc = RKC(i);
        const TObject *v;
        setobjs2s(ra + 1, rb);
        if (ttistable(rb)) {
          if (ttisstring(rc)) {
            v = strfield(L, hvalue(rb), tsvalue(rc));
            if (v != NULL) {
              setobj2s(ra, v);
              vmbreak;
            }
            v = &luaO_nilobject;
          } else {
            v = luaH_get(hvalue(rb), rc);
          }
          if (!ttisnil(v)) {
            setobj2s(ra, v);
            vmbreak;
          }
          Protect(v = luaV_index(L, rb, rc, 0));
        } else {
          Protect(v = luaV_getnotable(L, rb, rc, 0));
        }
        setobj2s(XRA(i), v);
        vmbreak;
      }
      vmcase(OP_ADD_RR) vm_arith(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), +, TM_ADD)
      vmcase(OP_ADD_RN) vm_arith(RB(i), KC(i), ttisnumber(rb), +, TM_ADD)
      vmcase(OP_ADD) vm_arith(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), +, TM_ADD)
      vmcase(OP_SUB_RR) vm_arith(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), -, TM_SUB)
      vmcase(OP_SUB_RN) vm_arith(RB(i), KC(i), ttisnumber(rb), -, TM_SUB)
      vmcase(OP_SUB) vm_arith(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), -, TM_SUB)
      vmcase(OP_MUL_RR) vm_arith(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), *, TM_MUL)
      vmcase(OP_MUL_RN) vm_arith(RB(i), KC(i), ttisnumber(rb), *, TM_MUL)
      vmcase(OP_MUL) vm_arith(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), *, TM_MUL)
      vmcase(OP_DIV_RR) vm_arith(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), /, TM_DIV)
      vmcase(OP_DIV_RN) vm_arith(RB(i), KC(i), ttisnumber(rb), /, TM_DIV)
      vmcase(OP_DIV) vm_arith(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), /, TM_DIV)
      vmcase(OP_BAND)
      vmcase(OP_BOR)
      vmcase(OP_SHL)
      vmcase(OP_SHR) {
        // Numbers only: strings are not converted, and there is no metamethod.
        TObject *rb = RKB(i);
        TObject *rc = RKC(i);
        if (!ttisnumber(rb) || !ttisnumber(rc)) {
          savepc();
          luaG_aritherror(L, rb, rc);
        }
        lu_int32 b = u32(nvalue(rb));
        lu_int32 c = u32(nvalue(rc));
        OpCode op = GET_OPCODE(i);
        lu_int32 r = op == OP_BAND ? (b & c)
                     : op == OP_BOR ? (b | c)
                     : op == OP_SHL ? (b << (c & 31))
                                    : (b >> (c & 31));
        setnvalue(ra, static_cast<lua_Number>(r));
        vmbreak;
      }
      vmcase(OP_POW) {
        // Between two numbers `^' is the exclusive or of their unsigned 32-bit values.
        TObject *rb = RKB(i);
        TObject *rc = RKC(i);
        if (vm_likely(ttisnumber(rb) && ttisnumber(rc))) {
          setnvalue(ra, static_cast<lua_Number>(u32(nvalue(rb)) ^ u32(nvalue(rc))));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_POW));
        }
        vmbreak;
      }
      vmcase(OP_UNM) {
        const TObject *rb = RB(i);
        TObject temp;
        if (tonumber(rb, &temp)) {
          setnvalue(ra, -nvalue(rb));
        } else {
          setnilvalue(&temp);
          savepc();
          if (!call_binTM(L, RB(i), &temp, ra, TM_UNM)) luaG_aritherror(L, RB(i), &temp);
          base = L->base;
          vmrefresh();
        }
        vmbreak;
      }
      vmcase(OP_NOT) {
        int res = l_isfalse(RB(i));
        setbvalue(ra, res);
        vmbreak;
      }
      vmcase(OP_CONCAT) {
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        Protect(luaV_concat(L, c - b + 1, c));
        setobjs2s(RA(i), base + b);
        Protect(luaC_checkGC(L));
        vmbreak;
      }
      vmcase(OP_JMP)
        dojump(pc, GETARG_sBx(i));
        vmbreak;
      vmcase(OP_EQ_RR) vm_equal(RB(i), RC(i))
      vmcase(OP_EQ_RK) vm_equal(RB(i), RKC(i))
      vmcase(OP_EQ) vm_equal(RKB(i), RKC(i))
      vmcase(OP_LT_RR) vm_order(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), <, luaV_lessthan)
      vmcase(OP_LT_RN) vm_order(RB(i), KC(i), ttisnumber(rb), <, luaV_lessthan)
      vmcase(OP_LT_NR) vm_order(KB(i), RC(i), ttisnumber(rc), <, luaV_lessthan)
      vmcase(OP_LT) vm_order(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), <, luaV_lessthan)
      vmcase(OP_LE_RR) vm_order(RB(i), RC(i), ttisnumber(rb) && ttisnumber(rc), <=, luaV_lessequal)
      vmcase(OP_LE_RN) vm_order(RB(i), KC(i), ttisnumber(rb), <=, luaV_lessequal)
      vmcase(OP_LE_NR) vm_order(KB(i), RC(i), ttisnumber(rc), <=, luaV_lessequal)
      vmcase(OP_LE) vm_order(RKB(i), RKC(i), ttisnumber(rb) && ttisnumber(rc), <=, luaV_lessequal)
      vmcase(OP_TEST) {
        TObject *rb = RB(i);
        if (l_isfalse(rb) == GETARG_C(i)) {
          pc++;
        } else {
          setobjs2s(ra, rb);
          dojump(pc, GETARG_sBx(*pc) + 1);
        }
        vmbreak;
      }
      vmcase(OP_CALL) {
        // A Lua function with fixed parameters, room on both stacks and no call hook starts
        // right here; everything else goes through the general precall below.
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b;  // else the previous instruction set the top
        if (ttisfunction(ra) && !clvalue(ra)->l.isC) {
          LClosure *ncl = &clvalue(ra)->l;
          Proto *p = ncl->p;
          if (!p->is_vararg && L->ci + 1 != L->end_ci && !(L->hookmask & LUA_MASKCALL) &&
              reinterpret_cast<char *>(L->stack_last) - reinterpret_cast<char *>(L->top) >
                  p->maxstacksize * static_cast<int>(sizeof(TObject))) {
            CallInfo *ci = L->ci;
            ci->u.l.savedpc = pc;
            ci->state = (CI_SAVEDPC | CI_CALLING);
            ci++;
            L->ci = ci;
            base = ra + 1;
            L->base = ci->base = base;
            StkId ftop = base + p->maxstacksize;
            ci->top = ftop;
            ci->u.l.savedpc = p->code;
            ci->u.l.pc = &pcslot;
            ci->u.l.tailcalls = 0;
            ci->state = CI_HASFRAME;
            for (StkId t = L->top; t < ftop; t++) setnilvalue(t);
            L->top = ftop;
            cl = ncl;
            k = p->k;
            pc = p->code;
            pcslot = pc;
            vmbreak;
          }
        }
      }
        // fall through
      vmcase(OP_TAILCALL) {
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b;  // else the previous instruction set the top
        int nresults = GETARG_C(i) - 1;
        savepc();
        StkId firstResult = luaD_precall(L, ra);
        if (firstResult) {
          if (firstResult > L->top) {  // the native function yielded
            (L->ci - 1)->u.l.savedpc = pc;
            (L->ci - 1)->state = CI_SAVEDPC;
            return NULL;
          }
          // A native function ran; place its results.
          luaD_poscall(L, nresults, firstResult);
          if (nresults >= 0) L->top = L->ci->top;
          base = L->base;
          vmrefresh();
        } else {  // a Lua function: run it in this loop
          if (GET_OPCODE(i) == OP_CALL) {
            (L->ci - 1)->u.l.savedpc = pc;
            (L->ci - 1)->state = (CI_SAVEDPC | CI_CALLING);
          } else {
            // Tail call: the new frame replaces the caller's.
            base = (L->ci - 1)->base;  // the precall may have moved the stack
            ra = RA(i);
            if (L->openupval) luaF_close(L, base);
            int aux;
            for (aux = 0; ra + aux < L->top; aux++) setobjs2s(base + aux - 1, ra + aux);
            (L->ci - 1)->top = L->top = base + aux;
            (L->ci - 1)->u.l.savedpc = L->ci->u.l.savedpc;
            (L->ci - 1)->u.l.tailcalls++;
            (L->ci - 1)->state = CI_SAVEDPC;
            L->ci--;
            L->base = L->ci->base;
          }
          goto callentry;
        }
        vmbreak;
      }
      vmcase(OP_RETURN) {
        CallInfo *ci = L->ci - 1;  // the caller
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b - 1;
        if (L->openupval && ngcotouv(L->openupval)->v >= base) luaF_close(L, base);
        if (vm_likely((ci->state & CI_CALLING) && !(L->hookmask & LUA_MASKRET))) {
          // The results go down to the function's slot; missing ones are nil.
          int nresults = GETARG_C(*(ci->u.l.savedpc - 1)) - 1;
          StkId res = base - 1;
          L->ci = ci;
          L->base = ci->base;
          if (nresults == 1 && b == 2) {  // one value returned and wanted
            setobjs2s(res, ra);
            L->top = ci->top;
            goto retentry;
          }
          if (nresults == 0) {  // a call made for its effect
            L->top = ci->top;
            goto retentry;
          }
          StkId top = L->top;
          int wanted = nresults;
          while (wanted != 0 && ra < top) {
            setobjs2s(res, ra);
            res++;
            ra++;
            wanted--;
          }
          while (wanted-- > 0) setnilvalue(res++);
          L->top = nresults >= 0 ? ci->top : res;
          goto retentry;
        }
        // The return hooks and a native caller may still look at this frame.
        L->ci->state = CI_SAVEDPC;
        L->ci->u.l.savedpc = pc;
        if (!(ci->state & CI_CALLING)) return ra;  // the caller is not in this loop
        int nresults = GETARG_C(*(ci->u.l.savedpc - 1)) - 1;
        luaD_poscall(L, nresults, ra);
        vmrefresh();
        if (nresults >= 0) L->top = L->ci->top;
        goto retentry;
      }
      vmcase(OP_FORLOOP) {
        if (vm_likely(ttisnumber(ra) && ttisnumber(ra + 1) && ttisnumber(ra + 2))) {
          lua_Number step = nvalue(ra + 2);
          lua_Number idx = nvalue(ra) + step;
          lua_Number limit = nvalue(ra + 1);
          if (step > 0 ? idx <= limit : idx >= limit) {
            dojump(pc, GETARG_sBx(i));
            chgnvalue(ra, idx);
          }
          vmbreak;
        }
        const TObject *plimit = ra + 1;
        const TObject *pstep = ra + 2;
        if (!ttisnumber(ra)) vmerror("`for' initial value must be a number");
        if (!tonumber(plimit, ra + 1)) vmerror("`for' limit must be a number");
        if (!tonumber(pstep, ra + 2)) vmerror("`for' step must be a number");
        // Converted values are kept in place.
        if (plimit != ra + 1) setobjs2s(ra + 1, plimit);
        if (pstep != ra + 2) setobjs2s(ra + 2, pstep);
        lua_Number step = nvalue(ra + 2);
        lua_Number idx = nvalue(ra) + step;
        lua_Number limit = nvalue(ra + 1);
        if (step > 0 ? idx <= limit : idx >= limit) {
          dojump(pc, GETARG_sBx(i));
          chgnvalue(ra, idx);
        }
        vmbreak;
      }
      vmcase(OP_TFORLOOP) {
        int nvar = GETARG_C(i) + 1;
        StkId cb = ra + nvar + 2;  // call base
        setobjs2s(cb, ra);
        setobjs2s(cb + 1, ra + 1);
        setobjs2s(cb + 2, ra + 2);
        L->top = cb + 3;  // iterator, state and control
        Protect(luaD_call(L, cb, nvar));
        L->top = L->ci->top;
        ra = XRA(i) + 2;  // where the first result goes
        cb = ra + nvar;
        do {
          nvar--;
          setobjs2s(ra + nvar, cb + nvar);
        } while (nvar > 0);
        if (ttisnil(ra))
          pc++;  // leave the loop
        else
          dojump(pc, GETARG_sBx(*pc) + 1);
        vmbreak;
      }
      vmcase(OP_TFORPREP) {
        // `for k, v in t' over a table walks it with the global next.
        if (ttistable(ra)) {
          savepc();
          setobjs2s(ra + 1, ra);
          const TObject *nx = luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next"));
          setobj2s(ra, nx);
        }
        dojump(pc, GETARG_sBx(i));
        vmbreak;
      }
      vmcase(OP_SETLIST)
      vmcase(OP_SETLISTO) {
        savepc();
        runtime_check(L, ttistable(ra));
        Table *h = hvalue(ra);
        int bc = GETARG_Bx(i);
        int n;
        if (GET_OPCODE(i) == OP_SETLIST) {
          n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
        } else {
          n = static_cast<int>(L->top - ra) - 1;
          L->top = L->ci->top;
        }
        bc &= ~(LFIELDS_PER_FLUSH - 1);
        for (; n > 0; n--) setobj2t(luaH_setnum(L, h, bc + n), ra + n);
        vmbreak;
      }
      vmcase(OP_CLOSE)
        luaF_close(L, ra);
        vmbreak;
      vmcase(OP_CLOSURE) {
        savepc();
        Proto *p = cl->p->p[GETARG_Bx(i)];
        int nup = p->nups;
        Closure *ncl = luaF_newLclosure(L, nup, &cl->g);
        ncl->l.p = p;
        for (int j = 0; j < nup; j++, pc++) {
          if (GET_OPCODE(*pc) == OP_GETUPVAL)
            ncl->l.upvals[j] = cl->upvals[GETARG_B(*pc)];
          else
            ncl->l.upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
        }
        setclvalue(ra, ncl);
        Protect(luaC_checkGC(L));
        vmbreak;
      }
  VM_LOOP_END
}
