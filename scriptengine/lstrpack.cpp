// pack and unpack of the string library: conversions between script values and byte
// records, with every position and length checked against the data.
#include "lstrpack.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"

// Turns script values into byte records and back, both driven by a format of one-letter codes read
// from left to right. luaI_strpack sends its output through putbytes, which keeps the count that
// padded sections need; luaI_strunpack moves a position through the data and stops early when an
// item doesn't fit. Both start in native byte order, change it at '<', '>' or '=', and read repeat
// counts with readcount. The put and get helpers mirror each other, so a change to one side's
// layout needs the same change on the other.
#define uchar(c) (static_cast<unsigned char>(c))

// pack / unpack: byte records.

#define MAXPACKSECTION (16u * 1024u * 1024u)

// The number 1 in two bytes is 01 00 on a little-endian machine and 00 01 on a big-endian one, so
// the first byte tells them apart.
static bool nativelittle() {
  const uint16_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

static int badcode(lua_State *L, int c) {
  // The message takes 12 characters and a zero.
  char msg[16];
  std::snprintf(msg, sizeof(msg), "bad code `%c'", c);
  return luaL_argerror(L, 1, msg);
}

namespace {
// Output of pack: the buffer plus the count of bytes written, for padded sections.
struct PackOut {
  luaL_Buffer b;
  size_t total;
  bool little;
};
}  // namespace

// Output of luaI_strpack must pass through here; bytes added to the buffer directly would be
// missing from total and upset the padding.
static void putbytes(PackOut *out, const void *p, size_t n) {
  luaL_addlstring(&out->b, static_cast<const char *>(p), n);
  out->total += n;
}

// An unsigned integer of n bytes in the order in force.
static void putuint(PackOut *out, uint64_t v, int n) {
  // Room for 64 bits, so n must not exceed 8.
  unsigned char tmp[8];
  for (int i = 0; i < n; i++) {
    unsigned char byte = static_cast<unsigned char>(v >> (8 * i));
    // For 0x1234 in two bytes, i = 0 yields 34, stored first in little order and last in big
    // order.
    tmp[out->little ? i : n - 1 - i] = byte;
  }
  putbytes(out, tmp, static_cast<size_t>(n));
}

// A float or double: native bytes, reversed when the order in force is not native.
static void putfloat(PackOut *out, const void *p, int n) {
  unsigned char tmp[8];
  std::memcpy(tmp, p, static_cast<size_t>(n));
  if (out->little != nativelittle())
    for (int i = 0; i < n / 2; i++) {
      unsigned char t = tmp[i];
      tmp[i] = tmp[n - 1 - i];
      tmp[n - 1 - i] = t;
    }
  putbytes(out, tmp, static_cast<size_t>(n));
}

// Reads a decimal number at *i (saturating); false when there is no digit.
static bool readcount(const char *f, size_t flen, size_t *i, size_t *out) {
  // Without a digit both *i and *out stay as they were, so callers set a default beforehand.
  if (*i >= flen || !std::isdigit(uchar(f[*i]))) return false;
  size_t n = 0;
  while (*i < flen && std::isdigit(uchar(f[*i]))) {
    // Once n reaches 100000000 further digits are consumed but not added. The result is thus at
    // most 999999999 and can't overflow, even in 32 bits.
    if (n < 100000000u) n = n * 10 + static_cast<size_t>(f[*i] - '0');
    (*i)++;
  }
  *out = n;
  return true;
}

static void packstring(lua_State *L, PackOut *out, int arg, int nargs, int code, bool wide) {
  luaI_checkpresent(L, arg, nargs, wide ? "wstring" : "string");
  size_t len;
  const char *data;
  size_t bytes;
  if (wide) {
    data = reinterpret_cast<const char *>(luaL_checklwstring(L, arg, &len));
    bytes = len * 2;
  } else {
    data = luaL_checklstring(L, arg, &len);
    bytes = len;
  }
  // The length counts units, not bytes: a wide "ab" after p is the byte 2 followed by four bytes.
  // The codes A and z write no length.
  if (code == 'p') putuint(out, len & 0xFF, 1);
  if (code == 'P') putuint(out, len & 0xFFFF, 2);
  if (code == 'a') putuint(out, len & 0xFFFFFFFFu, 4);
  if (wide) {
    // Units in the order in force.
    for (size_t k = 0; k < len; k++) {
      lua_WChar u;
      std::memcpy(&u, data + 2 * k, 2);
      putuint(out, u, 2);
    }
  } else {
    putbytes(out, data, bytes);
  }
  if (code == 'z') putuint(out, 0, wide ? 2 : 1);
}

// Each round takes an optional w, a code and an optional count, then converts that many arguments.
// The byte order, the open section and the next argument carry over from one round to the next.
int luaI_strpack(lua_State *L) {
  size_t flen;
  const char *f = luaL_checklstring(L, 1, &flen);
  int arg = 2;
  const int nargs = lua_gettop(L);
  PackOut out;
  luaL_buffinit(L, &out.b);
  out.total = 0;
  out.little = nativelittle();
  bool sectionopen = false;
  size_t sectionstart = 0, sectionlen = 0;
  unsigned char fill = 0;
  size_t i = 0;
  while (i < flen) {
    int c = uchar(f[i++]);
    bool wide = false;
    if (c == 'w') {
      if (i >= flen) break;  // a w at the end ends the format
      wide = true;
      c = uchar(f[i++]);
    }
    if (c == '@') {
      if (sectionopen) {
        // Pads a section up to its length and leaves a longer one as it is. With "@8 i @" the
        // integer writes 4 bytes and the closing '@' adds 4 fill bytes. A section still open when
        // the format ends gets no padding.
        size_t written = out.total - sectionstart;
        if (written < sectionlen) {
          unsigned char block[256];
          std::memset(block, fill, sizeof(block));
          for (size_t left = sectionlen - written; left > 0;) {
            size_t n = left < sizeof(block) ? left : sizeof(block);
            putbytes(&out, block, n);
            left -= n;
          }
        }
        sectionopen = false;
        continue;
      }
      size_t n;
      if (!readcount(f, flen, &i, &n)) continue;  // opens nothing
      // Bounds the padding that a short format can ask for.
      if (n > MAXPACKSECTION) luaL_argerror(L, 1, "section longer than 16 MiB");
      if (i < flen && f[i] == ':') {
        i++;
        size_t fv = 0;
        readcount(f, flen, &i, &fv);
        fill = static_cast<unsigned char>(fv & 0xFF);
      }
      sectionopen = true;
      sectionstart = out.total;
      sectionlen = n;
      continue;
    }
    size_t count = 0;
    readcount(f, flen, &i, &count);
    // A missing count and a count of 0 both mean one.
    if (count == 0) count = 1;
    switch (c) {
      case ' ':
      case ',':
        continue;
      case '<': out.little = true; continue;
      case '>': out.little = false; continue;
      case '=': out.little = nativelittle(); continue;
      // Codes are checked before any argument is read, so an unknown one is reported as such even
      // if arguments are missing.
      case 'b': case 'c': case 'B': case 'h': case 'H': case 'i': case 'l': case 'I': case 'L':
      case 'f': case 'd': case 'n': case 'A': case 'z': case 'p': case 'P': case 'a':
        break;
      default:
        return badcode(L, c);
    }
    // A count repeats the code and takes one argument per turn: "h3" packs three numbers, and "A3"
    // packs three strings.
    for (size_t k = 0; k < count; k++, arg++) {
      if (c != 'B' && c != 'A' && c != 'z' && c != 'p' && c != 'P' && c != 'a')
        luaI_checkpresent(L, arg, nargs, "number");
      switch (c) {
        case 'b':
        case 'c':
          // Only the low byte is kept, so -1 is written as FF. b and c write the same byte and
          // differ only when luaI_strunpack reads it.
          putuint(&out, static_cast<uint64_t>(lua_number2longclamped(luaL_checknumber(L, arg))), 1);
          break;
        case 'B':
          if (arg > nargs || !lua_isboolean(L, arg)) luaL_argerror(L, arg, "expected a boolean");
          putuint(&out, lua_toboolean(L, arg) ? 1 : 0, 1);
          break;
        case 'h':
        case 'H':
          putuint(&out, static_cast<uint64_t>(lua_number2longclamped(luaL_checknumber(L, arg))), 2);
          break;
        case 'i':
        case 'l':
          putuint(&out, static_cast<uint32_t>(lua_number2intclamped(luaL_checknumber(L, arg))), 4);
          break;
        case 'I':
        case 'L':
          putuint(&out, lua_number2unsignedclamped(luaL_checknumber(L, arg)), 4);
          break;
        case 'f': {
          float x = luaI_tofloat(luaL_checknumber(L, arg));
          putfloat(&out, &x, 4);
          break;
        }
        case 'd':
        case 'n': {
          double x = luaL_checknumber(L, arg);
          putfloat(&out, &x, 8);
          break;
        }
        default:  // A z p P a
          packstring(L, &out, arg, nargs, c, wide);
          break;
      }
    }
  }
  luaL_pushresult(&out.b);
  return 1;
}

static uint64_t getuint(const unsigned char *p, int n, bool little) {
  uint64_t v = 0;
  // Widening before the shift keeps the top byte from being shifted into the sign bit of an int.
  for (int i = 0; i < n; i++) v |= static_cast<uint64_t>(p[little ? i : n - 1 - i]) << (8 * i);
  return v;
}

static void getfloat(void *dst, const unsigned char *p, int n, bool little) {
  unsigned char tmp[8];
  // Copying first means that p needs no alignment and the record itself isn't changed by the swap.
  std::memcpy(tmp, p, static_cast<size_t>(n));
  if (little != nativelittle())
    for (int i = 0; i < n / 2; i++) {
      unsigned char t = tmp[i];
      tmp[i] = tmp[n - 1 - i];
      tmp[n - 1 - i] = t;
    }
  std::memcpy(dst, tmp, static_cast<size_t>(n));
}

// Pushes count wide units read from p in the order in force.
static void pushunits(lua_State *L, const unsigned char *p, size_t count, bool little) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  for (size_t k = 0; k < count; k++) {
    lua_WChar u = static_cast<lua_WChar>(getuint(p + 2 * k, 2, little));
    luaL_addlwstring(&b, &u, 1);
  }
  luaL_pushresult(&b);
}

// Returns the position after the last item read, followed by the values. Data that runs out isn't
// an error: "i2" on 6 bytes gives position 5 and one number.
int luaI_strunpack(lua_State *L) {
  size_t len, flen;
  const unsigned char *s = reinterpret_cast<const unsigned char *>(luaL_checklstring(L, 1, &len));
  const char *f = luaL_checklstring(L, 2, &flen);
  lua_Number init = luaL_optnumber(L, 3, 1);
  // Written so that a NaN fails as well, since it compares false.
  luaL_argcheck(L, init >= 1, 3, "position out of range");
  lua_settop(L, 2);
  lua_pushnil(L);  // 3: the position, filled in at the end
  // The comparison is made on lua_Number, so a huge position never reaches the cast to size_t. A
  // position just past the last byte goes on normally with nothing left to read.
  if (init > static_cast<lua_Number>(len) + 1) {  // past the end: nothing to read
    lua_pushnumber(L, init);
    return 1;
  }
  // Zero-based from here on. pos never exceeds len, so len - pos can't wrap around.
  size_t pos = static_cast<size_t>(init) - 1;
  bool little = nativelittle();
  size_t i = 0;
  bool stopped = false;
  while (i < flen && !stopped) {
    int c = uchar(f[i++]);
    bool wide = false;
    if (c == 'w') {
      if (i >= flen) break;
      wide = true;
      c = uchar(f[i++]);
    }
    size_t count = 0;
    bool hascount = readcount(f, flen, &i, &count);
    if (!hascount || count == 0) count = 1;
    switch (c) {
      case ' ':
      case ',':
        continue;
      case '<': little = true; continue;
      case '>': little = false; continue;
      case '=': little = nativelittle(); continue;
      // Here the count is the length of one string in units, not a repetition as in luaI_strpack:
      // "A5" reads a single string of five.
      case 'A': {
        size_t unit = wide ? 2 : 1;
        size_t left = len - pos;
        // Dividing the bytes left avoids the product count * unit. The break leaves only the
        // switch, and the set flag then keeps the loop below from running.
        if (count > left / unit) {
          stopped = true;
          break;
        }
        luaL_checkstack(L, 1, "too many results to unpack");
        if (wide)
          pushunits(L, s + pos, count, little);
        else
          lua_pushlstring(L, reinterpret_cast<const char *>(s + pos), count);
        pos += count * unit;
        continue;
      }
      case 'b': case 'c': case 'B': case 'h': case 'H': case 'i': case 'l': case 'I': case 'L':
      case 'f': case 'd': case 'n': case 'z': case 'p': case 'P': case 'a':
        break;
      default:
        return badcode(L, c);
    }
    for (size_t k = 0; k < count && !stopped; k++) {
      size_t left = len - pos;
      // The bytes that must be present before anything is read: the whole item for numbers, just
      // the length field for p, P and a, and none for z, which searches for its end.
      size_t need;
      switch (c) {
        case 'b': case 'c': case 'B': need = 1; break;
        case 'h': case 'H': need = 2; break;
        case 'd': case 'n': need = 8; break;
        case 'p': need = 1; break;
        case 'P': need = 2; break;
        case 'z': need = 0; break;
        default: need = 4; break;  // i l I L f a
      }
      if (need > left) {
        stopped = true;
        break;
      }
      const unsigned char *p = s + pos;
      luaL_checkstack(L, 1, "too many results to unpack");
      switch (c) {
        case 'b': lua_pushnumber(L, p[0]); break;
        // The byte FF gives -1 here and 255 under b; h and H differ in the same way for two bytes.
        case 'c': lua_pushnumber(L, static_cast<signed char>(p[0])); break;
        case 'B': lua_pushboolean(L, p[0] != 0); break;
        case 'h': lua_pushnumber(L, static_cast<int16_t>(getuint(p, 2, little))); break;
        case 'H': lua_pushnumber(L, static_cast<lua_Number>(getuint(p, 2, little))); break;
        case 'i':
        case 'l': lua_pushnumber(L, static_cast<int32_t>(getuint(p, 4, little))); break;
        case 'I':
        case 'L': lua_pushnumber(L, static_cast<lua_Number>(getuint(p, 4, little))); break;
        case 'f': {
          float x;
          getfloat(&x, p, 4, little);
          lua_pushnumber(L, x);
          break;
        }
        case 'd':
        case 'n': {
          double x;
          getfloat(&x, p, 8, little);
          lua_pushnumber(L, x);
          break;
        }
        case 'z': {
          size_t unit = wide ? 2 : 1, n = 0;
          bool found = false;
          for (size_t q = 0; q + unit <= left; q += unit, n++) {
            // Wide text is tested a whole unit at a time, so a zero high byte followed by the next
            // unit's zero low byte isn't taken for the terminator.
            if (p[q] == 0 && (unit == 1 || p[q + 1] == 0)) {
              found = true;
              break;
            }
          }
          if (!found) {  // no terminator before the end of the data
            stopped = true;
            break;
          }
          if (wide)
            pushunits(L, p, n, little);
          else
            lua_pushlstring(L, reinterpret_cast<const char *>(p), n);
          // The terminator is consumed but not returned: a wide "ab" has n = 2 and uses 6 bytes.
          need = (n + 1) * unit;
          break;
        }
        default: {  // p P a: a length, then the data
          size_t n = static_cast<size_t>(getuint(p, static_cast<int>(need), little));
          size_t unit = wide ? 2 : 1;
          // need still holds the size of the length field. The length comes from the data and is
          // compared with what really remains, again by division, before it is used.
          if (n > (left - need) / unit) {
            stopped = true;
            break;
          }
          if (wide)
            pushunits(L, p + need, n, little);
          else
            lua_pushlstring(L, reinterpret_cast<const char *>(p + need), n);
          need += n * unit;
          break;
        }
      }
      // An item that failed leaves pos at its beginning, length field included, so a later call
      // can start from there with more data.
      if (!stopped) pos += need;
    }
  }
  // This 1-based position replaces the nil reserved in slot 3, ahead of the values, and can serve
  // as the third argument of the next call.
  lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
  lua_replace(L, 3);
  return lua_gettop(L) - 2;
}

