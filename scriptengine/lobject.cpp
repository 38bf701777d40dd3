// Generic operations on values: raw equality, number reading, message formatting, chunk ids.
#include "lobject.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ldo.h"
#include "lmem.h"
#include "lstate.h"
#include "lstring.h"
#include "lvm.h"

// Small value helpers that the rest of the engine leans on: size encoding, raw comparison, text to
// number conversion, and two routines that build text. The formatter works on the Lua stack,
// pushing each piece of the message as a value and joining them in one concatenation, while
// luaO_chunkid writes only into the caller's buffer.
const TObject luaO_nilobject = {LUA_TNIL, {NULL}};

int luaO_int2fb(unsigned int x) {
  // Halve (rounding up) until the value fits three bits; the halvings are the exponent.
  int e = 0;
  while (x >= 8u) {
    // Adding 1 before the shift rounds up, so the decoded size is not below the request: 9 becomes
    // 5 with e = 1, stored as 13, which fb2int reads as 5 << 1 = 10.
    x = (x + 1) >> 1;
    e++;
  }
  return (e << 3) | static_cast<int>(x);
}

int luaO_log2(unsigned int x) {
  // Table rehashes call this for every key; -1 for 0.
  return x == 0 ? -1 : 31 - __builtin_clz(x);
}

int luaO_rawequalObj(const TObject *t1, const TObject *t2) {
  if (ttype(t1) != ttype(t2)) return 0;
  switch (ttype(t1)) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    default:
      // Collectable values are equal only when they are the same object; no metamethod is
      // consulted.
      return gcvalue(t1) == gcvalue(t2);
  }
}

int luaO_str2d(const char *s, lua_Number *result) {
  char *endptr;
  lua_Number res = strtod(s, &endptr);
  if (endptr == s) return 0;
  while (isspace(static_cast<unsigned char>(*endptr))) endptr++;
  // Only white space may follow the number, so "12 " is accepted and "12x" is refused with *result
  // left untouched.
  if (*endptr != '\0') return 0;
  *result = res;
  return 1;
}

static void pushstr(lua_State *L, const char *str) {
  setsvalue2s(L->top, luaS_new(L, str));
  incr_top(L);
}

const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  // n is one less than the pieces to join once the tail is pushed. For "%s at %d" it goes 1, 3, 5,
  // and six values are concatenated.
  int n = 1;
  pushstr(L, "");
  for (;;) {
    const char *e = strchr(fmt, '%');
    if (e == NULL) break;
    setsvalue2s(L->top, luaS_newlstr(L, fmt, e - fmt));
    incr_top(L);
    switch (*(e + 1)) {
      case 's': {
        const char *s = va_arg(argp, char *);
        pushstr(L, s ? s : "(null)");
        break;
      }
      case 'c': {
        char buff[2];
        buff[0] = static_cast<char>(va_arg(argp, int));
        buff[1] = '\0';
        pushstr(L, buff);
        break;
      }
      case 'd':
        setnvalue(L->top, static_cast<lua_Number>(va_arg(argp, int)));
        incr_top(L);
        break;
      case 'f':
        setnvalue(L->top, static_cast<lua_Number>(va_arg(argp, l_uacNumber)));
        incr_top(L);
        break;
      case '%':
        pushstr(L, "%");
        break;
      default: {
        // Unknown conversions are kept as text rather than upsetting the count.
        char buff[3];
        buff[0] = '%';
        buff[1] = *(e + 1);
        buff[2] = '\0';
        pushstr(L, buff);
        if (*(e + 1) == '\0') {
          n += 2;
          // A lone % ends the format, so fmt moves to the terminator itself; the usual e + 2 would
          // step past it.
          fmt = e + 1;
          goto done;
        }
        break;
      }
    }
    n += 2;
    fmt = e + 2;
  }
done:
  pushstr(L, fmt);
  luaV_concat(L, n + 1, static_cast<int>(L->top - L->base) - 1);
  L->top -= n;
  return svalue(L->top - 1);
}

const char *luaO_pushfstring(lua_State *L, const char *fmt, ...) {
  const char *msg;
  va_list argp;
  va_start(argp, fmt);
  msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

void luaO_chunkid(char *out, const char *source, int bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, bufflen);
    // strncpy writes no terminator when the name fills the buffer.
    out[bufflen - 1] = '\0';
  } else if (*source == '@') {
    size_t l;
    source++;
    // The reserve covers the decoration and the terminator: with bufflen 60, the last 52
    // characters of the name are kept.
    bufflen -= static_cast<int>(sizeof(" `...' "));
    l = strlen(source);
    strcpy(out, "");
    if (l > static_cast<size_t>(bufflen)) {
      source += (l - bufflen);  // keep the end of a long file name
      strcat(out, "...");
    }
    strcat(out, source);
  } else {
    size_t len = strcspn(source, "\n");
    bufflen -= static_cast<int>(sizeof(" [string \"...\"] "));
    if (len > static_cast<size_t>(bufflen)) len = bufflen;
    strcpy(out, "[string \"");
    // Text remains after the cut, either because the line was too long or because the source has
    // more lines, so dots mark it.
    if (source[len] != '\0') {
      strncat(out, source, len);
      strcat(out, "...");
    } else {
      strcat(out, source);
    }
    strcat(out, "\"]");
  }
}
