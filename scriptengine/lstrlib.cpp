// The string library: stock functions and patterns, format with the dialect's conversions,
// escape processing (lualex) and byte records (pack, unpack). It is also the default
// metatable of strings, so string values take these functions as methods.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lstrpack.h"
#include "lua.h"
#include "lualib.h"

// Carries out the string functions of the script language: a function reads its arguments from the
// Lua stack, gathers text in a luaL_Buffer or pushes it directly, and returns how many results it
// pushed. str_find, gfind_aux and str_gsub try a pattern at successive positions by calling match,
// which recurses through the capture and repetition helpers to match the rest of the pattern. They
// share one MatchState per call, whose level must be zeroed before a new attempt. str_format and
// str_lualex instead scan their text once from left to right. luaopen_string puts these functions,
// pack and unpack into one table.
#define uchar(c) (static_cast<unsigned char>(c))

// Position relative to the end for negative values.
static long posrelat(long pos, size_t len) {
  // With length 5, -1 becomes 5 and -3 becomes 3. A value such as -7 becomes -1 and 0 stays 0, so
  // callers must still clamp or reject positions below 1.
  return (pos >= 0) ? pos : static_cast<long>(len) + pos + 1;
}

static int str_len(lua_State *L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, static_cast<lua_Number>(l));
  return 1;
}

// Both ends are 1-based and inclusive. For "hello" with start -3 and no end, start becomes 3 and
// end 5, which gives "llo".
static int str_sub(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  long start = posrelat(luaL_checklong(L, 2), l);
  long end = posrelat(luaL_optlong(L, 3, -1), l);
  // Clamping comes after the relative positions are resolved, so out-of-range ends shorten the
  // result instead of failing; ends that cross give the empty string.
  if (start < 1) start = 1;
  if (end > static_cast<long>(l)) end = static_cast<long>(l);
  if (start <= end)
    lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
  else
    lua_pushlstring(L, "", 0);
  return 1;
}

static int str_lower(lua_State *L) {
  size_t l;
  luaL_Buffer b;
  const char *s = luaL_checklstring(L, 1, &l);
  luaL_buffinit(L, &b);
  // The cast matters because the C character functions accept only unsigned char values and EOF; a
  // plain char above 127 may be negative.
  for (size_t i = 0; i < l; i++) luaL_putchar(&b, std::tolower(uchar(s[i])));
  luaL_pushresult(&b);
  return 1;
}

static int str_upper(lua_State *L) {
  size_t l;
  luaL_Buffer b;
  const char *s = luaL_checklstring(L, 1, &l);
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < l; i++) luaL_putchar(&b, std::toupper(uchar(s[i])));
  luaL_pushresult(&b);
  return 1;
}

static int str_rep(lua_State *L) {
  size_t l;
  luaL_Buffer b;
  const char *s = luaL_checklstring(L, 1, &l);
  int n = luaL_checkint(L, 2);
  if (l == 0 || n <= 0) {  // nothing to repeat, however often
    lua_pushliteral(L, "");
    return 1;
  }
  // Dividing the limit by l avoids computing l * n, which could itself overflow. The early return
  // above guarantees that l is not zero here.
  if (static_cast<size_t>(n) > LUA_MAXSTRINGSIZE / l) luaL_error(L, "string size overflow");
  luaL_buffinit(L, &b);
  while (n-- > 0) luaL_addlstring(&b, s, l);
  luaL_pushresult(&b);
  return 1;
}

static int str_byte(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  long pos = posrelat(luaL_optlong(L, 2, 1), l);
  if (pos <= 0 || static_cast<size_t>(pos) > l) return 0;  // nothing, not nil
  lua_pushnumber(L, uchar(s[pos - 1]));
  return 1;
}

static int str_char(lua_State *L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    int c = luaL_checkint(L, i);
    // Only 0 to 255 survive the round trip through unsigned char; 256 would become 0 and differ
    // from c, so it is refused.
    luaL_argcheck(L, uchar(c) == c, i, "invalid value");
    luaL_putchar(&b, uchar(c));
  }
  luaL_pushresult(&b);
  return 1;
}

// Callback for lua_dump: B is the buffer that str_dump handed over, and the chunks are appended in
// the order in which they arrive.
static int writer(lua_State *, const void *b, size_t size, void *B) {
  luaL_addlstring(static_cast<luaL_Buffer *>(B), static_cast<const char *>(b), size);
  return 0;  // go on
}

static int str_dump(lua_State *L) {
  luaL_Buffer b;
  luaL_checktype(L, 1, LUA_TFUNCTION);
  // lua_dump takes the function on top of the stack, so extra arguments are dropped first.
  lua_settop(L, 1);
  luaL_buffinit(L, &b);
  if (!lua_dump(L, writer, &b)) luaL_error(L, "unable to dump given function");
  luaL_pushresult(&b);
  return 1;
}

// Pattern matching.

#define MAX_CAPTURES 32
// Both marks are negative so that they can't be confused with the length of a closed capture,
// which is zero or more.
#define CAP_UNFINISHED (-1)
#define CAP_POSITION (-2)
#define L_ESC '%'
// A pattern holding none of these characters is searched as plain text by str_find. A closing
// parenthesis or bracket isn't listed, so a pattern of just ")" is a plain search too.
#define SPECIALS "^$*+?.([%-"
// Nesting of the matcher's recursion; deeper patterns are refused, not run off the C stack.
#define MAXMATCHDEPTH 200
// Steps of the matcher counted together toward the count hook: a search can take far
// longer than its subject's length.
#define MATCHWORK 256

namespace {
// Working state of one library call. The subject bounds stay fixed while level and capture change
// with every attempt; depth falls back as calls of match return, and steps runs on across attempts
// so that many short ones still add up.
struct MatchState {
  const char *src_init;  // start of the subject
  const char *src_end;   // end ('\0') of the subject
  lua_State *L;
  int level;  // captures in use
  int depth;
  int steps;  // since the last count toward the hook
  struct {
    const char *init;
    ptrdiff_t len;
  } capture[MAX_CAPTURES];
};
}  // namespace

// Returns the end of the match in the subject, or NULL. It is declared early because the helpers
// below call it for the rest of the pattern, and it calls them in turn.
static const char *match(MatchState *ms, const char *s, const char *p);

// Takes the digit character, not its value: '1' becomes index 0, and '0' becomes -1 and is
// refused. A capture that is still open is refused as well, since it has no length yet.
static int check_capture(MatchState *ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

static int capture_to_close(MatchState *ms) {
  // The search runs from the newest capture down, so a ')' closes the innermost open one. In
  // "(a(b)c)" the first ')' closes index 1 and the second index 0.
  for (int level = ms->level - 1; level >= 0; level--)
    if (ms->capture[level].len == CAP_UNFINISHED) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// End of the single-character class starting at p.
static const char *classend(MatchState *ms, const char *p) {
  switch (*p++) {
    case L_ESC:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with `%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // the first character after [ or [^ is taken literally, even ]
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing `]')");
        // An escaped character is skipped here so that "%]" doesn't end the set. The zero test
        // keeps p on the terminator of an unfinished pattern, so the next round reports the
        // missing bracket.
        if (*(p++) == L_ESC && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// c must be in the range 0 to 255. Lower-case letters name a class and upper-case ones its
// complement, so %D accepts whatever %d does not.
static int match_class(int c, int cl) {
  int res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    // A character that names no class stands for itself, as in "%.". This returns before the
    // complement step, so an upper-case letter without a class is literal too.
    default: return cl == c;
  }
  if (std::isupper(cl)) res = !res;
  return res;
}

// p at the '[', ec at the closing ']'.
static int matchbracketclass(int c, const char *p, const char *ec) {
  // sig is the answer for a character found in the set, and !sig for one not found; a leading '^'
  // swaps them.
  int sig = 1;
  if (*(p + 1) == '^') {
    sig = 0;
    p++;
  }
  while (++p < ec) {
    if (*p == L_ESC) {
      p++;
      if (match_class(c, uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      // p moves to the upper bound and p - 2 is the lower one. The test p + 2 < ec makes a '-'
      // just before the closing bracket literal, so "[a-]" accepts 'a' and '-'. Comparing as
      // unsigned keeps bytes above 127 in order.
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

// Tests one subject character against the item from p to ep, where ep comes from classend; for a
// set, ep - 1 is therefore the closing bracket.
static int singlematch(int c, const char *p, const char *ep) {
  switch (*p) {
    case '.': return 1;
    case L_ESC: return match_class(c, uchar(*(p + 1)));
    case '[': return matchbracketclass(c, p, ep - 1);
    default: return uchar(*p) == c;
  }
}

// p points at the two delimiters after "%b". For "()" on "(a(b)c)d", cont goes 1, 2, 1, 0 and the
// result points at 'd'.
static const char *matchbalance(MatchState *ms, const char *s, const char *p) {
  if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p) return NULL;
  int b = *p, e = *(p + 1), cont = 1;
  while (++s < ms->src_end) {
    // The closing delimiter is tested first, so when both are the same character the next
    // occurrence closes the run instead of nesting.
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return NULL;
}

// Counts how far the item can repeat, then tries the rest of the pattern from the longest run
// down. For "a*ab" on "aaab", i starts at 3, where the rest fails, and succeeds at 2. The count
// may drop to zero.
static const char *max_expand(MatchState *ms, const char *s, const char *p, const char *ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->src_end && singlematch(uchar(s[i]), p, ep)) i++;
  for (; i >= 0; i--) {  // longest first, then back off one at a time
    const char *res = match(ms, s + i, ep + 1);
    if (res) return res;
  }
  return NULL;
}

static const char *min_expand(MatchState *ms, const char *s, const char *p, const char *ep) {
  for (;;) {
    // The rest of the pattern is tried before one more character is taken, so the shortest run
    // wins: "<.->" on "<a><b>" ends at the first '>'.
    const char *res = match(ms, s, ep + 1);
    if (res != NULL) return res;
    if (s < ms->src_end && singlematch(uchar(*s), p, ep))
      s++;
    else
      return NULL;
  }
}

// what is CAP_UNFINISHED for a capture that a later ')' closes, or CAP_POSITION for one that is
// complete at once and that capture_to_close passes over.
static const char *start_capture(MatchState *ms, const char *s, const char *p, int what) {
  if (ms->level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
  ms->capture[ms->level].init = s;
  ms->capture[ms->level].len = what;
  ms->level++;
  const char *res = match(ms, s, p);
  // The slot is given back on failure, so that another path through the pattern starts with the
  // same captures as before.
  if (res == NULL) ms->level--;
  return res;
}

static const char *end_capture(MatchState *ms, const char *s, const char *p) {
  int l = capture_to_close(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char *res = match(ms, s, p);
  // Reopening the capture lets a caller that backs off close it elsewhere. With "(a*)ab" on "aaab"
  // it is first closed with length 3, reopened when the rest fails, and then closed with length 2.
  if (res == NULL) ms->capture[l].len = CAP_UNFINISHED;
  return res;
}

static const char *match_capture(MatchState *ms, const char *s, int l) {
  l = check_capture(ms, l);
  // A position capture has a negative length, which becomes a huge unsigned value here; the
  // comparison with the remaining length then fails and the back reference doesn't match.
  size_t len = static_cast<size_t>(ms->capture[l].len);
  if (static_cast<size_t>(ms->src_end - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return NULL;
}

namespace {
// Counts one active call of match for as long as it lives. Plain items are handled by the loop in
// match and cost no depth; captures and quantifiers do. Repetition helpers call match one after
// another, so a long run of "a*" adds one level, not one per character.
struct DepthGuard {
  MatchState *ms;
  explicit DepthGuard(MatchState *m) : ms(m) {
    if (++ms->depth > MAXMATCHDEPTH) luaL_error(ms->L, "pattern too complex");
    // Entries of match are counted across the whole search and reported in batches of MATCHWORK,
    // so the count hook isn't called on each one.
    if (++ms->steps >= MATCHWORK) {
      ms->steps = 0;
      lua_countwork(ms->L, MATCHWORK);
    }
  }
  ~DepthGuard() { ms->depth--; }
};
}  // namespace

// Consumes the pattern item by item, moving s and p together. Captures, back references, %b and %f
// are recognised first; whatever is left is a single-character class, whose quantifier is read at
// ep. The pattern ends at its first zero byte.
static const char *match(MatchState *ms, const char *s, const char *p) {
  DepthGuard guard(ms);
  for (;;) {
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return start_capture(ms, s, p + 2, CAP_POSITION);
        return start_capture(ms, s, p + 1, CAP_UNFINISHED);
      case ')':
        return end_capture(ms, s, p + 1);
      case '\0':
        return s;
      case '$':
        if (*(p + 1) == '\0') return (s == ms->src_end) ? s : NULL;
        break;  // a '$' elsewhere is an ordinary character
      case L_ESC:
        if (*(p + 1) == 'b') {
          s = matchbalance(ms, s, p + 2);
          if (s == NULL) return NULL;
          // Skips '%', 'b' and the two delimiters; matchbalance has already refused a pattern that
          // lacks either of them.
          p += 4;
          continue;
        }
        if (*(p + 1) == 'f') {
          p += 2;
          if (*p != '[') luaL_error(ms->L, "missing `[' after `%%f' in pattern");
          const char *ep = classend(ms, p);
          // %f matches a boundary and consumes no subject text. Before the start and after the end
          // a zero byte is assumed, so "%f[%a]" holds at the first letter of "cat" and at the 'c'
          // of "the cat", where a space comes before it.
          int previous = (s == ms->src_init) ? '\0' : uchar(*(s - 1));
          int current = (s < ms->src_end) ? uchar(*s) : '\0';
          if (matchbracketclass(previous, p, ep - 1) || !matchbracketclass(current, p, ep - 1))
            return NULL;
          p = ep;
          continue;
        }
        if (std::isdigit(uchar(*(p + 1)))) {
          s = match_capture(ms, s, uchar(*(p + 1)));
          if (s == NULL) return NULL;
          p += 2;
          continue;
        }
        break;
      default:
        break;
    }
    // A single-character class, maybe with a quantifier.
    const char *ep = classend(ms, p);
    // At the end of the subject m is 0 and nothing is read there. That isn't yet a failure, since
    // '?', '*' and '-' also accept zero characters.
    int m = s < ms->src_end && singlematch(uchar(*s), p, ep);
    switch (*ep) {
      case '?': {
        const char *res;
        // Taking the character is tried first. If the rest then fails, the loop goes on with s
        // unchanged, as if the item were absent.
        if (m && ((res = match(ms, s + 1, ep + 1)) != NULL)) return res;
        p = ep + 1;
        continue;
      }
      case '*':
        return max_expand(ms, s, p, ep);
      case '+':
        // One occurrence is required and already tested by m; the remaining ones are then handled
        // as for '*'.
        return m ? max_expand(ms, s + 1, p, ep) : NULL;
      case '-':
        return min_expand(ms, s, p, ep);
      default:
        if (!m) return NULL;
        s++;
        p = ep;
        continue;
    }
  }
}

// Each candidate position counts toward the count hook by the length it compares.
static const char *lmemfind(lua_State *L, const char *s1, size_t l1, const char *s2, size_t l2) {
  if (l2 == 0) return s1;  // the empty string is everywhere
  if (l2 > l1) return NULL;
  const char *init;
  l2--;  // the first character is found by memchr
  // l1 now counts the possible start positions: 10 characters and a needle of 3 leave 8. memchr
  // looks only at those, so the memcmp of the other l2 bytes stays inside the subject.
  l1 = l1 - l2;
  // l2 is already one less than the needle's length: a needle of 33 bytes costs 32 / 16 + 1 = 3
  // per candidate. The cap of 1024 also keeps the value in range for the int.
  int work = l2 / 16 < 1024 ? static_cast<int>(l2 / 16) + 1 : 1024;
  while (l1 > 0 && (init = static_cast<const char *>(std::memchr(s1, *s2, l1))) != NULL) {
    lua_countwork(L, work);
    init++;
    if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
    // init already stands one past the failed candidate, so the search resumes at the very next
    // byte and overlapping candidates aren't missed.
    l1 -= static_cast<size_t>(init - s1);
    s1 = init;
  }
  return NULL;
}

// Pushes exactly one value: a substring, or for a position capture a 1-based number. Index 0
// without any captures means the whole match from s to e.
static void push_onecapture(MatchState *ms, int i, const char *s, const char *e) {
  if (i >= ms->level) {
    if (i == 0)  // no captures: the whole match
      lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
    else
      luaL_error(ms->L, "invalid capture index");
    return;
  }
  ptrdiff_t l = ms->capture[i].len;
  if (l == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
  if (l == CAP_POSITION)
    lua_pushnumber(ms->L, static_cast<lua_Number>(ms->capture[i].init - ms->src_init + 1));
  else
    lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
}

static int push_captures(MatchState *ms, const char *s, const char *e) {
  // str_find passes NULL for s because it has pushed the match's bounds itself, so a pattern
  // without captures adds nothing there. The other callers pass s and get the whole match as the
  // single value.
  int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, nlevels, "too many captures");
  for (int i = 0; i < nlevels; i++) push_onecapture(ms, i, s, e);
  return nlevels;
}

static void initmatch(MatchState *ms, lua_State *L, const char *s, size_t ls) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + ls;
  ms->level = 0;
  ms->depth = 0;
  ms->steps = 0;
}

// Returns the 1-based first and last position of the match and then its captures, or nil. An empty
// match has an end one below its start: finding "" in "abc" from position 10 clamps init to 3 and
// gives 4 and 3.
static int str_find(lua_State *L) {
  size_t l1, l2;
  const char *s = luaL_checklstring(L, 1, &l1);
  const char *p = luaL_checklstring(L, 2, &l2);
  long init = posrelat(luaL_optlong(L, 3, 1), l1) - 1;
  if (init < 0)
    init = 0;
  else if (static_cast<size_t>(init) > l1)
    init = static_cast<long>(l1);
  if (lua_toboolean(L, 4) || std::strpbrk(p, SPECIALS) == NULL) {
    const char *s2 = lmemfind(L, s + init, l1 - static_cast<size_t>(init), p, l2);
    if (s2) {
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + 1));
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + static_cast<ptrdiff_t>(l2)));
      return 2;
    }
  } else {
    MatchState ms;
    int anchor = (*p == '^') ? (p++, 1) : 0;
    const char *s1 = s + init;
    // The subject begins at s and not at init, so that %f can look at the character before the
    // start point and position captures count from the beginning of the string.
    initmatch(&ms, L, s, l1);
    do {
      // A failed attempt must not leave captures to the next one. The loop condition compares
      // before it increments, so the position at the very end is tried as well, where "$" or "a*"
      // can match.
      ms.level = 0;
      const char *e = match(&ms, s1, p);
      if (e != NULL) {
        lua_pushnumber(L, static_cast<lua_Number>(s1 - s + 1));
        lua_pushnumber(L, static_cast<lua_Number>(e - s));
        return push_captures(&ms, NULL, 0) + 2;
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

// One step of the iterator. The subject, the pattern and the next 0-based start offset live in the
// closure's three upvalues. A leading '^' isn't an anchor here but is matched as an ordinary
// character.
static int gfind_aux(lua_State *L) {
  MatchState ms;
  const char *s = lua_tostring(L, lua_upvalueindex(1));
  size_t ls = lua_strlen(L, lua_upvalueindex(1));
  const char *p = lua_tostring(L, lua_upvalueindex(2));
  initmatch(&ms, L, s, ls);
  lua_Number start = lua_tonumber(L, lua_upvalueindex(3));
  for (const char *src = s + static_cast<size_t>(start); src <= ms.src_end; src++) {
    ms.level = 0;
    const char *e = match(&ms, src, p);
    if (e != NULL) {
      ptrdiff_t newstart = e - s;
      // Without this the same empty match would be found forever. For "x*" on "ab" the offsets are
      // 0, 1 and 2; the stored 3 then lies past the end, and the iterator returns nothing.
      if (e == src) newstart++;  // an empty match moves on by one
      lua_pushnumber(L, static_cast<lua_Number>(newstart));
      lua_replace(L, lua_upvalueindex(3));
      return push_captures(&ms, src, e);
    }
  }
  return 0;
}

static int gfind(lua_State *L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Leaves just the subject and the pattern, so that with the 0 pushed next they become upvalues
  // 1, 2 and 3 in this order.
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, gfind_aux, 3);
  return 1;
}

// Appends the replacement for the match from s to e. Argument 3 of str_gsub is either a template
// with %1 to %9 or a function called with the captures, or with the whole match if there are none.
static void add_s(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  lua_State *L = ms->L;
  if (lua_type(L, 3) == LUA_TSTRING || lua_type(L, 3) == LUA_TNUMBER) {
    const char *news = lua_tostring(L, 3);
    size_t l = lua_strlen(L, 3);
    for (size_t i = 0; i < l; i++) {
      if (news[i] != L_ESC) {
        luaL_putchar(b, news[i]);
      } else {
        i++;  // a '%' at the very end adds the terminating zero byte
        if (!std::isdigit(uchar(news[i]))) {
          luaL_putchar(b, news[i]);
        } else {
          // Because check_capture demands an existing capture, "%1" in a template raises an error
          // when the pattern has none; the whole-match rule of push_onecapture isn't reached.
          int level = check_capture(ms, news[i]);
          push_onecapture(ms, level, s, e);
          luaL_addvalue(b);
        }
      }
    }
  } else {
    lua_pushvalue(L, 3);
    int n = push_captures(ms, s, e);
    lua_call(L, n, 1);
    // Numbers pass this test too and are added as text. Either branch removes the result from the
    // stack, which keeps the buffer's use of the stack balanced.
    if (lua_isstring(L, -1))
      luaL_addvalue(b);
    else
      lua_pop(L, 1);  // anything else deletes the match
  }
}

static int str_gsub(lua_State *L) {
  size_t srcl;
  const char *src = luaL_checklstring(L, 1, &srcl);
  const char *p = luaL_checkstring(L, 2);
  // The default can't cut the work short: n characters allow at most n + 1 matches, one before
  // each character and one at the end. An empty pattern on "abc" matches 4 times. The test on srcl
  // keeps the sum within an int.
  int max_s = luaL_optint(L, 4, static_cast<int>(srcl < 2147483646u ? srcl + 1 : 2147483647u));
  int anchor = (*p == '^') ? (p++, 1) : 0;
  int n = 0;
  int t3 = lua_type(L, 3);
  luaL_argcheck(L, t3 == LUA_TNUMBER || t3 == LUA_TSTRING || t3 == LUA_TFUNCTION, 3,
                "string or function expected");
  MatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  initmatch(&ms, L, src, srcl);
  while (n < max_s) {
    ms.level = 0;
    const char *e = match(&ms, src, p);
    if (e) {
      n++;
      add_s(&ms, &b, src, e);
    }
    // A non-empty match is skipped whole. After an empty or failed one a character is copied to
    // make progress, and at the end of the subject the loop stops. "%w*" with "x" on "abc" gives
    // "xx" and 2: the word, then the empty match at the end.
    if (e && e > src)
      src = e;
    else if (src < ms.src_end)
      luaL_putchar(&b, *src++);
    else
      break;
    if (anchor) break;
  }
  // Copies what was never scanned, after the replacement limit was reached or an anchored pattern
  // had its single attempt.
  luaL_addlstring(&b, src, static_cast<size_t>(ms.src_end - src));
  luaL_pushresult(&b);
  lua_pushnumber(L, n);
  return 2;
}

// format

#define MAX_ITEM 512
#define FLAGS "-+ #0"
#define MAX_FORMAT 20

static void addquoted(lua_State *L, luaL_Buffer *b, int arg) {
  size_t l;
  const char *s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  while (l--) {
    switch (*s) {
      case '"':
      case '\\':
      case '\n':
        luaL_putchar(b, '\\');
        luaL_putchar(b, *s);
        break;
      case '\0':
        // Three digits are written so that a digit following in the text isn't read as part of the
        // escape.
        luaL_addlstring(b, "\\000", 4);
        break;
      default:
        luaL_putchar(b, *s);
        break;
    }
    s++;
  }
  luaL_putchar(b, '"');
}

// The escape of a control unit 7..13, or 0.
static char controlescape(unsigned int c) {
  // Indexed by the code minus 7: a newline, 10, picks index 3, which is 'n'.
  static const char kEsc[] = "abtnvfr";
  return (c >= 7 && c <= 13) ? kEsc[c - 7] : 0;
}

// A quoted form the lexer reads back: narrow "..." or wide L"...".
static void addlexquoted(lua_State *L, luaL_Buffer *b, int arg) {
  char tmp[8];
  if (lua_type(L, arg) == LUA_TWSTRING) {
    size_t l;
    const lua_WChar *ws = luaL_checklwstring(L, arg, &l);
    luaL_addlstring(b, "L\"", 2);
    for (size_t i = 0; i < l; i++) {
      unsigned int c = ws[i];
      char esc = controlescape(c);
      if (esc) {
        luaL_putchar(b, '\\');
        luaL_putchar(b, esc);
      } else if (c == '"' || c == '\\') {
        luaL_putchar(b, '\\');
        luaL_putchar(b, c);
      } else if (c <= 255 && std::isprint(static_cast<int>(c))) {
        luaL_putchar(b, c);
      } else {
        // Four digits are the most that str_lualex reads for a wide escape, so a hex digit that
        // follows stays separate. With the backslash, the x and the final zero this takes 7 bytes
        // of tmp.
        std::snprintf(tmp, sizeof(tmp), "\\x%04x", c);
        luaL_addstring(b, tmp);
      }
    }
    luaL_putchar(b, '"');
    return;
  }
  size_t l;
  const char *s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  for (size_t i = 0; i < l; i++) {
    unsigned int c = uchar(s[i]);
    char esc = controlescape(c);
    if (esc) {
      luaL_putchar(b, '\\');
      luaL_putchar(b, esc);
    } else if (c == '"' || c == '\\') {
      luaL_putchar(b, '\\');
      luaL_putchar(b, c);
    } else if (std::isprint(static_cast<int>(c))) {
      luaL_putchar(b, c);
    } else {
      // Two digits for the same reason: byte 1 before the letter 'a' becomes "\x01a", and the
      // narrow reader stops after "01".
      std::snprintf(tmp, sizeof(tmp), "\\x%02x", c);
      luaL_addstring(b, tmp);
    }
  }
  luaL_putchar(b, '"');
}

// Copies one conversion into form as a complete printf format and returns a pointer to its
// conversion character, which is the terminating zero when the format ends too early.
static const char *scanformat(lua_State *L, const char *strfrmt, char *form) {
  const char *p = strfrmt;
  while (*p != '\0' && std::strchr(FLAGS, *p)) p++;
  if (std::isdigit(uchar(*p))) p++;  // width
  if (std::isdigit(uchar(*p))) p++;
  if (*p == '.') {
    p++;
    if (std::isdigit(uchar(*p))) p++;  // precision
    if (std::isdigit(uchar(*p))) p++;
  }
  // Width and precision have at most two digits, so neither exceeds 99; str_format relies on this
  // for the size of its buffer.
  if (std::isdigit(uchar(*p))) luaL_error(L, "invalid format (width or precision too long)");
  // Flags may repeat, so the length needs its own check. At the limit p - strfrmt is 18, and the
  // final zero below lands at index 20, the last byte of form.
  if (p - strfrmt + 2 > MAX_FORMAT) luaL_error(L, "invalid format (too long)");
  form[0] = '%';
  std::memcpy(form + 1, strfrmt, static_cast<size_t>(p - strfrmt + 1));
  form[p - strfrmt + 2] = '\0';
  return p;
}

// Plain decimal digits of an int, as "%d" writes them.
static size_t inttostr(int v, char *out) {
  char digits[12];
  size_t len = 0;
  // Negating in unsigned arithmetic also works for the smallest int: -2147483648 gives 2147483648,
  // which an int couldn't hold.
  unsigned int u = v < 0 ? 0u - static_cast<unsigned int>(v) : static_cast<unsigned int>(v);
  // Digits come out lowest first and are reversed below. The body runs at least once, so 0 gives
  // "0". No terminator is written; the caller uses the returned length.
  do {
    digits[len++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  size_t pos = 0;
  if (v < 0) out[pos++] = '-';
  while (len > 0) out[pos++] = digits[--len];
  return pos;
}

static void addraw(luaL_Buffer *b, const void *data, size_t n) {
  luaL_addlstring(b, static_cast<const char *>(data), n);
}

// The type a conversion of format reads, or NULL for a conversion that reads nothing.
static const char *conversionarg(char conv) {
  switch (conv) {
    case 'c': case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
    case 'e': case 'E': case 'f': case 'g': case 'G': case 'b':
      return "number";
    case 'q': case 'Q': case 's':
      return "string";
    case 'B':
      return "boolean";
    // An unknown conversion skips the check for a missing argument, so str_format reports the
    // invalid option instead.
    default:
      return NULL;
  }
}

// Copies plain text and handles one conversion per round. Conversions that print into buff leave
// the switch with break and are appended at the bottom by strlen; those that write to the buffer
// themselves use continue.
static int str_format(lua_State *L) {
  int arg = 1;
  // Taken before the buffer is in use, because a luaL_Buffer may keep pieces on the stack and the
  // top would then no longer tell the number of arguments.
  const int nargs = lua_gettop(L);
  size_t sfl;
  const char *strfrmt = luaL_checklstring(L, arg, &sfl);
  const char *strfrmt_end = strfrmt + sfl;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (strfrmt < strfrmt_end) {
    if (*strfrmt != L_ESC) {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    if (*++strfrmt == L_ESC) {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    char form[MAX_FORMAT + 1];
    char buff[MAX_ITEM];
    if (std::isdigit(uchar(*strfrmt)) && *(strfrmt + 1) == '$')
      return luaL_error(L, "obsolete option (d$) to `format'");
    arg++;
    strfrmt = scanformat(L, strfrmt, form);
    char conv = *strfrmt;
    // At the end of the format conv is zero; the pointer stays put, and the switch ends in the
    // invalid option error.
    if (strfrmt < strfrmt_end) strfrmt++;
    if (const char *kind = conversionarg(conv)) luaI_checkpresent(L, arg, nargs, kind);
    switch (conv) {
      case 'c':
      case 'd':
      case 'i':
        if (conv != 'c' && form[2] == '\0') {  // no flags, width or precision
          addraw(&b, buff, inttostr(luaL_checkint(L, arg), buff));
          continue;
        }
        std::snprintf(buff, sizeof(buff), form, luaL_checkint(L, arg));
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        // The number is turned into an unsigned value first because these conversions read an
        // unsigned int.
        std::snprintf(buff, sizeof(buff), form,
                      lua_number2unsignedclamped(luaL_checknumber(L, arg)));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        // The longest case fits buff: "%99.99f" of the largest double needs a sign, 309 digits, a
        // point and 99 decimals, 410 characters in all.
        std::snprintf(buff, sizeof(buff), form, static_cast<double>(luaL_checknumber(L, arg)));
        break;
      case 'q':
        addquoted(L, &b, arg);
        continue;
      case 'Q':
        addlexquoted(L, &b, arg);
        continue;
      case 'B': {
        int t = lua_type(L, arg);
        // An explicit nil counts as false, but other types are refused rather than judged by their
        // truth.
        if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
        luaL_addstring(&b, lua_toboolean(L, arg) ? "true" : "false");
        continue;
      }
      case 'b': {
        // Raw bytes in native order, chosen by the character after the b.
        lua_Number n = luaL_checknumber(L, arg);
        // The selector belongs to the conversion and is consumed with it, so "%bw" takes three
        // characters of the format and one argument.
        char sel = (strfrmt < strfrmt_end) ? *strfrmt : '\0';
        if (strfrmt < strfrmt_end) strfrmt++;
        long v = lua_number2longclamped(n);
        switch (sel) {
          case 'b': {
            // Keeps the low 8 bits: 300 is written as 44 and -1 as 255.
            uint8_t x = static_cast<uint8_t>(v);
            addraw(&b, &x, 1);
            break;
          }
          case 'w': {
            uint16_t x = static_cast<uint16_t>(v);
            addraw(&b, &x, 2);
            break;
          }
          case 'd': {
            int32_t x = lua_number2intclamped(n);
            addraw(&b, &x, 4);
            break;
          }
          case 'f': {
            float x = luaI_tofloat(n);
            addraw(&b, &x, 4);
            break;
          }
          case 'F': {
            double x = n;
            addraw(&b, &x, 8);
            break;
          }
          default:
            break;
        }
        continue;
      }
      case 's': {
        size_t l;
        const char *s = luaL_checklstring(L, arg, &l);
        // The width is at most 99, so a string of 100 or more characters could never be padded,
        // and skipping the width changes nothing. It would not be sure to fit buff either.
        if (!std::strchr(form, '.') && l >= 100) {
          lua_pushvalue(L, arg);  // long strings go in whole
          luaL_addvalue(&b);
          continue;
        }
        if (form[2] == '\0') {  // plain %s: the text up to its first zero byte
          luaL_addlstring(&b, s, strnlen(s, l));
          continue;
        }
        // At most 99 characters come out here: the string is shorter than 100 or has a precision,
        // and width and precision stop at 99.
        std::snprintf(buff, sizeof(buff), form, s);
        break;
      }
      default:
        return luaL_error(L, "invalid option to `format'");
    }
    luaL_addlstring(&b, buff, std::strlen(buff));
  }
  luaL_pushresult(&b);
  return 1;
}

// lualex: the escapes of a string-literal body turned into characters.

static int hexvalue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A wide unit becomes two bytes of an ordinary string, so 0x263A is added as 3A 26. A narrow one
// keeps only its low byte.
static void addunit(luaL_Buffer *b, unsigned int v, bool wide) {
  if (wide) {
    luaL_putchar(b, v & 0xFF);  // little-endian units
    luaL_putchar(b, (v >> 8) & 0xFF);
  } else {
    luaL_putchar(b, v & 0xFF);
  }
}

static int str_lualex(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  bool wide = luaL_optint(L, 2, 0) != 0;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  size_t i = 0;
  while (i < l) {
    int c = uchar(s[i++]);
    if (c != '\\') {
      addunit(&b, static_cast<unsigned int>(c), wide);
      continue;
    }
    if (i >= l) {  // a backslash at the very end
      addunit(&b, 0, wide);
      break;
    }
    c = uchar(s[i++]);
    switch (c) {
      case 'a': addunit(&b, 7, wide); break;
      case 'b': addunit(&b, 8, wide); break;
      case 'f': addunit(&b, 12, wide); break;
      case 'n': addunit(&b, 10, wide); break;
      case 'r': addunit(&b, 13, wide); break;
      case 't': addunit(&b, 9, wide); break;
      case 'v': addunit(&b, 11, wide); break;
      case 'x': {
        int maxdigits = wide ? 4 : 2, n = 0;
        unsigned int v = 0;
        // Stops at the first character that isn't a hex digit, so "\x4g" gives the unit 4 followed
        // by 'g'.
        while (n < maxdigits && i < l && hexvalue(uchar(s[i])) >= 0) {
          v = v * 16 + static_cast<unsigned int>(hexvalue(uchar(s[i++])));
          n++;
        }
        // Without digits the escape stands for the letter x itself.
        addunit(&b, n > 0 ? v : 'x', wide);
        break;
      }
      default:
        if (std::isdigit(c)) {
          unsigned int v = static_cast<unsigned int>(c - '0');
          // Takes at most three digits: "\0651" gives 65 and then the character '1'. The value is
          // cut to 8 bits below, in wide mode as well, so "\300" gives 44.
          for (int n = 1; n < 3 && i < l && std::isdigit(uchar(s[i])); n++)
            v = v * 10 + static_cast<unsigned int>(s[i++] - '0');
          addunit(&b, v & 0xFF, wide);
        } else {
          // Other characters, among them the quote and the backslash, stand for themselves.
          addunit(&b, static_cast<unsigned int>(c), wide);
        }
        break;
    }
  }
  luaL_pushresult(&b);
  return 1;
}

static const luaL_reg strlib[] = {{"len", str_len},       {"sub", str_sub},
                                  {"lower", str_lower},   {"upper", str_upper},
                                  {"char", str_char},     {"rep", str_rep},
                                  {"byte", str_byte},     {"format", str_format},
                                  {"dump", str_dump},     {"find", str_find},
                                  {"gfind", gfind},       {"gsub", str_gsub},
                                  {"lualex", str_lualex}, {NULL, NULL}};

static const luaL_reg packlib[] = {{"pack", luaI_strpack}, {"unpack", luaI_strunpack}, {NULL, NULL}};

int luaopen_string(lua_State *L) {
  luaL_openlib(L, LUA_STRLIBNAME, strlib, 0);
  // The copy goes to lua_setdefaultmetatable, while the table itself stays on the stack. The
  // second luaL_openlib has no name and so adds pack and unpack to that table, which is then
  // returned.
  lua_pushvalue(L, -1);
  lua_setdefaultmetatable(L, LUA_TSTRING);  // string values index the library
  luaL_openlib(L, NULL, packlib, 0);
  return 1;
}
