/*
 * Implements a text value whose copies share one reference-counted record until one of them
 * changes. Methods that modify the text first get a private record, through unshare or through
 * _reserve, which also changes the capacity. The length is not stored: it is found by scanning for
 * the first NUL, so bytes behind a NUL do not count as text and a length call costs a pass over
 * it. A str may hold no record at all, for example after being moved from, and then reads as
 * empty.
 */
#include "core/base/str.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const unsigned kMinCapacity = 16;
const int kFormatStackSize = 4096;

unsigned AtLeastMin(unsigned size)
{
  return size < kMinCapacity ? kMinCapacity : size;
}

// A fresh record of refs 1 holding "". The whole block is zeroed so that a
// text built with unterminated overlays still ends inside the block.
str_buffer* NewBuffer(unsigned capacity)
{
  // The terminator needs at least one byte.
  if (capacity == 0)
    capacity = 1;
  str_buffer* b = new str_buffer;
  b->text = new char[capacity];
  std::memset(b->text, 0, capacity);
  b->refs = 1;
  b->capacity = capacity;
  return b;
}

// The same, holding exactly len bytes of text followed by a NUL.
str_buffer* NewBufferWith(unsigned capacity, const char* text, unsigned len)
{
  str_buffer* b = new str_buffer;
  b->text = new char[capacity];
  // text may be null when len is 0, as when _reserve starts without a record. The capacity must be
  // greater than len, or the NUL has no room.
  if (len)
    std::memcpy(b->text, text, len);
  std::memset(b->text + len, 0, capacity - len);
  b->refs = 1;
  b->capacity = capacity;
  return b;
}

void FreeBuffer(str_buffer* b)
{
  delete[] b->text;
  delete b;
}

inline unsigned TextLength(const str_buffer* b)
{
  // The scan is bounded by the capacity, so it stays inside the block even if no NUL is met.
  return b ? (unsigned)strnlen(b->text, b->capacity) : 0;
}

// Folds ASCII letters whatever the locale; bytes of multi-byte UTF-8 characters pass unchanged.
inline unsigned char Upper(unsigned char c)
{
  return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : c;
}

bool BytesMatch(const char* a, const char* b, unsigned n, bool nocase)
{
  if (!nocase)
    return std::memcmp(a, b, n) == 0;
  for (unsigned i = 0; i < n; ++i)
    if (Upper((unsigned char)a[i]) != Upper((unsigned char)b[i]))
      return false;
  return true;
}

}  // namespace

str::str(const char* s)
{
  // A null pointer becomes an empty text with a record of its own.
  if (!s) {
    mBuf = NewBuffer(kMinCapacity);
    return;
  }
  unsigned len = (unsigned)std::strlen(s);
  mBuf = NewBufferWith(len + 1, s, len);
}

str::str(const char* p, unsigned n)
{
  // The terminator must fit behind the bytes.
  if (n == 0xFFFFFFFFu)
    --n;
  // A null p gives an empty text that still has room for n bytes.
  mBuf = NewBufferWith(AtLeastMin(n + 1), p, p ? n : 0);
}

str::str(const str& other) : mBuf(other.mBuf)
{
  if (mBuf)
    ++mBuf->refs;
}

str::~str()
{
  release();
}

void str::release()
{
  // The last holder frees the record. Clearing mBuf makes a second release do nothing.
  if (mBuf && --mBuf->refs == 0)
    FreeBuffer(mBuf);
  mBuf = nullptr;
}

void str::unshare()
{
  if (!mBuf || mBuf->refs <= 1)
    return;
  unsigned len = TextLength(mBuf);
  // The copy has no spare room: its capacity is the length plus one, so any append after this must
  // grow it.
  str_buffer* own = NewBufferWith(len + 1, mBuf->text, len);
  // The count was above 1, so other holders remain and nothing is freed here.
  --mBuf->refs;
  mBuf = own;
}

str& str::operator=(const str& other)
{
  if (this == &other)
    return *this;
  // Take the new reference first: other may share our buffer.
  str_buffer* b = other.mBuf;
  if (b)
    ++b->refs;
  release();
  mBuf = b;
  return *this;
}

str& str::operator=(str&& other) noexcept
{
  if (this != &other) {
    release();
    // The reference changes hands, so the count stays as it is; other is left without a record.
    mBuf = other.mBuf;
    other.mBuf = nullptr;
  }
  return *this;
}

str& str::operator=(const char* s)
{
  // Built first: s may point into our own text.
  str tmp(s);
  return *this = static_cast<str&&>(tmp);
}

const char* str::c_str() const
{
  return mBuf ? mBuf->text : "";
}

unsigned str::length() const
{
  return TextLength(mBuf);
}

int str::to_int() const
{
  return mBuf ? std::atoi(mBuf->text) : 0;
}

float str::to_float() const
{
  return mBuf ? (float)std::atof(mBuf->text) : 0.0f;
}

char str::operator[](unsigned i) const
{
  if (!mBuf || i >= mBuf->capacity)
    return 0;
  // Scans no further than i + 1 bytes, so an index at or behind the NUL gives 0 instead of a stale
  // byte.
  return strnlen(mBuf->text, (size_t)i + 1) > i ? mBuf->text[i] : 0;
}

int str::compare(const str& other) const
{
  // Compares bytes as unsigned values, not by locale.
  return std::strcmp(c_str(), other.c_str());
}

// In reverse, start counts bytes skipped at the end: in "abcabc" a reverse search for 'a' gives 3
// with start 0, and 0 with start 3. Returned positions count from the front either way.
int str::find(char c, unsigned flags, unsigned start) const
{
  unsigned len = length();
  if (!mBuf || start >= len)
    return -1;
  const unsigned char* t = (const unsigned char*)mBuf->text;
  bool nocase = (flags & kStrNoCase) != 0;
  unsigned char want = nocase ? Upper((unsigned char)c) : (unsigned char)c;
  if (nocase && want >= 'A' && want <= 'Z') {
    if (flags & kStrReverse) {
      for (int i = (int)(len - 1 - start); i >= 0; --i)
        if (Upper(t[i]) == want)
          return i;
      return -1;
    }
    for (unsigned i = start; i < len; ++i)
      if (Upper(t[i]) == want)
        return (int)i;
    return -1;
  }
  // Only letters fold, so any other byte is an exact search.
  const void* hit;
  // Searching the first len - start bytes backwards follows the same rule for start as the loop
  // above.
  if (flags & kStrReverse)
    hit = memrchr(t, want, len - start);
  else
    hit = std::memchr(t + start, want, len - start);
  return hit ? (int)((const unsigned char*)hit - t) : -1;
}

int str::find(str needle, unsigned flags, unsigned start) const
{
  unsigned len = length();
  if (!mBuf || start >= len)
    return -1;
  unsigned n = needle.length();
  const char* t = mBuf->text;
  const char* nd = needle.c_str();
  bool nocase = (flags & kStrNoCase) != 0;
  if (flags & kStrReverse) {
    // The last position a match may take, in signed arithmetic so it can fall below zero: "ab" in
    // "abab" is first tried at 2, or at 1 when start is 1.
    long first = (long)len - (long)n - (long)start;
    if (first < 0)
      return -1;
    // An empty needle matches only where the first try lies inside the text.
    if (n == 0)
      return first < (long)len ? (int)first : -1;
    for (long pos = first; pos >= 0; --pos)
      if (BytesMatch(t + pos, nd, n, nocase))
        return (int)pos;
    return -1;
  }
  // The length test comes first because len - n would wrap for a needle longer than the text.
  if (n > len || start > len - n)
    return -1;
  if (!nocase) {
    const void* hit = memmem(t + start, len - start, nd, n);
    return hit ? (int)((const char*)hit - t) : -1;
  }
  for (unsigned pos = start; pos <= len - n; ++pos)
    if (BytesMatch(t + pos, nd, n, nocase))
      return (int)pos;
  return -1;
}

str str::substr(unsigned pos, int len) const
{
  unsigned total = length();
  long want = len;
  // One more than the bytes left, which the clamp below evens out: 5 bytes from pos 2 give want 4,
  // avail 3 and so 3 bytes copied. A pos far past the end gives a negative want and an empty text.
  if (len == -1)
    want = (long)total - (long)pos + 1;
  // Other negative lengths are outside the contract: give an empty text.
  if (want < 0)
    want = 0;
  // Sized by the length asked for, not by the bytes present, so a large len allocates that much.
  str out(NewBuffer(AtLeastMin((unsigned)want + 1)), adopt_tag());
  if (mBuf && pos < total && want != 0) {
    unsigned avail = total - pos;
    unsigned n = (unsigned long)want < avail ? (unsigned)want : avail;
    std::memcpy(out.mBuf->text, mBuf->text + pos, n);
    out.mBuf->text[n] = 0;
  }
  return out;
}

str operator+(const str& a, const str& b)
{
  unsigned la = a.length(), lb = b.length();
  str out(NewBufferWith(AtLeastMin(la + lb + 1), a.c_str(), la), str::adopt_tag());
  std::memcpy(out.mBuf->text + la, b.c_str(), lb);
  out.mBuf->text[la + lb] = 0;
  return out;
}

str operator+(const str& a, char c)
{
  unsigned la = a.length();
  str out(NewBufferWith(AtLeastMin(la + 2), a.c_str(), la), str::adopt_tag());
  // A NUL for c leaves the result equal to a, since the text ends at the first NUL.
  out.mBuf->text[la] = c;
  out.mBuf->text[la + 1] = 0;
  return out;
}

str str::getFormatted(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  str out = getFormattedV(format, args);
  va_end(args);
  return out;
}

str str::getFormattedV(const char* format, va_list args)
{
  if (!format)
    return str();
  char stack[kFormatStackSize];
  // Each pass walks its own copy: a va_list cannot be read twice.
  va_list pass;
  va_copy(pass, args);
  // The return value is the full length even when the output was cut: 4095 still fits with its
  // NUL, while 5000 leads to a second pass into 5001 bytes.
  int n = std::vsnprintf(stack, sizeof stack, format, pass);
  va_end(pass);
  if (n < 0)
    return str();
  if (n < kFormatStackSize)
    return str(stack);

  str out(NewBuffer((unsigned)n + 1), adopt_tag());
  va_copy(pass, args);
  std::vsnprintf(out.mBuf->text, (size_t)n + 1, format, pass);
  va_end(pass);
  return out;
}

// Encodes one code point as 1 to 4 UTF-8 bytes: 0x20AC becomes E2 82 AC. Code 0 stores a single
// NUL and so reads as empty.
str str::from_utf32(unsigned code)
{
  char b[4];
  if (code < 0x80) {
    b[0] = (char)code;
    return str(b, 1);
  }
  if (code < 0x800) {
    b[0] = (char)(0xC0 | (code >> 6));
    b[1] = (char)(0x80 | (code & 0x3F));
    return str(b, 2);
  }
  if (code <= 0xFFFF) {
    // The byte order mark, its swapped form and 0xFFFF give no text.
    if (code == 0xFEFF || code == 0xFFFE || code == 0xFFFF)
      return str();
    b[0] = (char)(0xE0 | (code >> 12));
    b[1] = (char)(0x80 | ((code >> 6) & 0x3F));
    b[2] = (char)(0x80 | (code & 0x3F));
    return str(b, 3);
  }
  if (code <= 0x10FFFF) {
    b[0] = (char)(0xF0 | (code >> 18));
    b[1] = (char)(0x80 | ((code >> 12) & 0x3F));
    b[2] = (char)(0x80 | ((code >> 6) & 0x3F));
    b[3] = (char)(0x80 | (code & 0x3F));
    return str(b, 4);
  }
  // Values above the last Unicode code point give an empty text.
  return str();
}

void str::format(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  // Formatted before assigning: the arguments may point into our own text.
  str out = getFormattedV(format, args);
  va_end(args);
  *this = static_cast<str&&>(out);
}

str& str::operator+=(const str& other)
{
  if (&other == this) {
    // Appending to itself: double the text within one private buffer.
    unshare();
    unsigned len = length();
    // Takes the ordinary path with a different, empty object, which ends the recursion and still
    // creates a missing record.
    if (!mBuf || len == 0)
      return *this += str();
    unsigned need = len + len + 1;
    if (mBuf->capacity < need)
      _reserve(need);
    std::memcpy(mBuf->text + len, mBuf->text, len);
    mBuf->text[len + len] = 0;
    return *this;
  }
  // A copy sharing our buffer keeps the old one when we unshare, so its
  // text stays valid below.
  unsigned len = length();
  unsigned olen = other.length();
  unsigned need = len + olen + 1;
  // Unsharing would give capacity len + 1, too small for any other text, so
  // a shared buffer is left by the growth itself.
  bool shared = mBuf && mBuf->refs > 1;
  // With nothing to add, the exact copy unshare makes is large enough: need is len + 1.
  if (shared && olen == 0) {
    unshare();
    shared = false;
  }
  // _reserve also parts from a shared record, as it copies the text and drops just our reference.
  // It grows to the exact need, with a minimum of 16, so a long run of small appends copies the
  // text again and again.
  if (!mBuf || shared || mBuf->capacity < need)
    _reserve(need);
  std::memcpy(mBuf->text + len, other.c_str(), olen);
  mBuf->text[len + olen] = 0;
  return *this;
}

str& str::operator+=(char c)
{
  // Appending a NUL could not lengthen the text, so the record is left alone, even a shared one.
  if (c == 0)
    return *this;
  unshare();
  unsigned len = length();
  unsigned need = len + 2;
  if (!mBuf || mBuf->capacity < need)
    _reserve(need);
  mBuf->text[len] = c;
  mBuf->text[len + 1] = 0;
  return *this;
}

str& str::replace(str find, str with, unsigned flags, unsigned start)
{
  // If find or with was copied from this str, it holds its own reference to the old record and
  // keeps the old text while ours changes.
  unshare();
  unsigned flen = find.length();
  unsigned wlen = with.length();
  if (!mBuf) {
    if (flen != 0)
      return *this;
    _reserve(wlen);
  }
  // Every empty match would be replaced again forever.
  if (flen == 0 && (flags & kStrReplaceAll))
    return *this;

  bool reverse = (flags & kStrReverse) != 0;
  for (;;) {
    int found = this->find(find, flags, start);
    if (found < 0)
      break;
    unsigned pos = (unsigned)found;
    unsigned len = length();
    if (wlen > flen && mBuf->capacity < len + (wlen - flen) + 1)
      _reserve(len + (wlen - flen) + 1);
    // Fetched after the possible growth, which replaces the record and would leave an earlier
    // pointer dangling.
    char* t = mBuf->text;
    // Moves the tail with its NUL: replacing "b" by "xyz" in "abcd" moves the 3 bytes of "cd" and
    // NUL from offset 2 to 4. The ranges may overlap, hence memmove.
    if (wlen != flen)
      std::memmove(t + pos + wlen, t + pos + flen, len - pos - flen + 1);
    if (wlen > 0)
      std::memcpy(t + pos, with.c_str(), wlen);
    if (!(flags & kStrReplaceAll))
      break;
    if (reverse) {
      // Go on in the text before this occurrence, which is unchanged; this
      // keeps a backward replacement from finding its own result forever.
      start = length() - pos;
    } else {
      // Going on behind the inserted text keeps "a" replaced by "aa" from matching its own result.
      start = pos + wlen;
    }
  }
  return *this;
}

// Writes n bytes over the text at pos, or at its end when pos is negative, and returns the
// position behind them. Putting "XY" at 1 in "abcd" gives "aXYd", or "aXY" with terminate.
int str::overlay(int pos, const char* src, unsigned n, bool terminate)
{
  unshare();
  if (pos < 0)
    pos = (int)length();
  unsigned need = (unsigned)pos + n + 1;
  if (mBuf) {
    if (mBuf->capacity < need) {
      // Capacity doubles, so repeated writes at the end copy less often: from 16, a need of 50
      // leads to 64. The wider type keeps the doubling from wrapping.
      unsigned long long cap = mBuf->capacity;
      while (cap < need)
        cap *= 2;
      _reserve(cap > 0xFFFFFFFFull ? need : (unsigned)cap);
    }
  } else {
    _reserve(need);
  }
  if (n)
    std::memcpy(mBuf->text + pos, src, n);
  if (terminate)
    mBuf->text[pos + n] = 0;
  return pos + (int)n;
}

// Changes ASCII capitals alone, so UTF-8 sequences stay intact.
void str::downcase()
{
  unshare();
  if (!mBuf)
    return;
  for (char* p = mBuf->text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z')
      *p = (char)(*p - 'A' + 'a');
}

void str::erase(unsigned pos, int n)
{
  unshare();
  unsigned len = length();
  if (!mBuf || pos >= len)
    return;
  // -1 erases to the end, and other negative counts do nothing. The count is compared with len -
  // pos because pos + count could wrap.
  unsigned count;
  if (n == -1)
    count = len - pos;
  else if (n < 0)
    return;
  else
    count = (unsigned)n;
  // A count past the end cuts the text at pos.
  if (count >= len - pos) {
    mBuf->text[pos] = 0;
    return;
  }
  // Closes the gap and brings the NUL along: erasing 2 bytes at 1 from "abcdef" moves the 4 bytes
  // of "def" and NUL.
  std::memmove(mBuf->text + pos, mBuf->text + pos + count, len - pos - count + 1);
}

// Makes a new private record even when the present one is large enough. Text that does not fit is
// cut to the capacity less one, and bytes behind the first NUL are not carried over.
void str::_reserve(unsigned size)
{
  unsigned cap = AtLeastMin(size);
  unsigned len = 0;
  if (mBuf) {
    len = TextLength(mBuf);
    if (len > cap - 1)
      len = cap - 1;
  }
  str_buffer* b = NewBufferWith(cap, mBuf ? mBuf->text : nullptr, len);
  // Released after the copy, as this may free the source text.
  release();
  mBuf = b;
}

bool operator==(const str& a, const str& b)
{
  return a.compare(b) == 0;
}

// A null pointer equals an empty text; the other pointer comparisons go through here and follow
// the same rule.
bool operator==(const str& a, const char* b)
{
  return std::strcmp(a.c_str(), b ? b : "") == 0;
}

bool operator==(const char* a, const str& b)
{
  return b == a;
}

bool operator!=(const str& a, const str& b)
{
  return a.compare(b) != 0;
}

bool operator!=(const str& a, const char* b)
{
  return !(a == b);
}

bool operator!=(const char* a, const str& b)
{
  return !(b == a);
}

// TConfig's std::map sorts its keys by this, so it must remain a strict order that agrees with ==.
bool operator<(const str& a, const str& b)
{
  return a.compare(b) < 0;
}

bool operator>(const str& a, const str& b)
{
  return a.compare(b) > 0;
}

bool operator<=(const str& a, const str& b)
{
  return a.compare(b) <= 0;
}

bool operator>=(const str& a, const str& b)
{
  return a.compare(b) >= 0;
}
