#ifndef QUILLON_CORE_STR_H
#define QUILLON_CORE_STR_H

#include <cstdarg>
#include <cstdint>

// Flags of the search and replace operations.
constexpr unsigned kStrNoCase = 1;      // compare with ASCII a-z upper-cased on both sides
constexpr unsigned kStrReplaceAll = 2;  // replace: every occurrence, not only the first
constexpr unsigned kStrReverse = 4;     // search from the end towards the beginning

// The shared record behind a str; field order is fixed.
struct str_buffer
{
  char* text;         // NUL-terminated bytes
  int32_t refs;       // number of str objects sharing this buffer
  uint32_t capacity;  // size of the text block, terminator included
};

// The system's string: bytes (UTF-8 by convention, never validated) in a
// reference-counted buffer shared by copies and copied before any edit while
// shared. A null buffer is the empty string. Main thread only: no locking.
class str
{
public:
  str() : mBuf(nullptr) {}
  str(const char* s);
  // Copies exactly n bytes, NUL bytes included, and terminates behind them.
  str(const char* p, unsigned n);
  str(const str& other);
  str(str&& other) noexcept : mBuf(other.mBuf) { other.mBuf = nullptr; }
  ~str();

  str& operator=(const str& other);
  str& operator=(str&& other) noexcept;
  str& operator=(const char* s);

  // Reading.
  const char* c_str() const;
  unsigned length() const;
  int to_int() const;
  float to_float() const;
  // Byte i, or 0 at or past the end.
  char operator[](unsigned i) const;
  // strcmp order with bytes taken as unsigned.
  int compare(const str& other) const;

  // Position or -1. Backward, start counts the bytes skipped at the end.
  int find(char c, unsigned flags = 0, unsigned start = 0) const;
  int find(str needle, unsigned flags = 0, unsigned start = 0) const;

  // len -1 means to the end.
  str substr(unsigned pos, int len = -1) const;

  static str getFormatted(const char* format, ...) __attribute__((__format__(__printf__, 1, 2)));
  static str getFormattedV(const char* format, va_list args)
      __attribute__((__format__(__printf__, 1, 0)));
  // UTF-8 form of one code point; empty for the byte-order marks, 0xFFFF
  // and values past 0x10FFFF.
  static str from_utf32(unsigned code);

  // Editing: each gives the string a private buffer first.
  void format(const char* format, ...) __attribute__((__format__(__printf__, 2, 3)));
  str& operator+=(const str& other);
  str& operator+=(char c);
  str& replace(str find, str with, unsigned flags, unsigned start = 0);
  // Writes n bytes at pos (-1: the end), growing by doubling; returns pos + n.
  int overlay(int pos, const char* src, unsigned n, bool terminate);
  void downcase();
  // n -1 means to the end.
  void erase(unsigned pos, int n = -1);
  // Private buffer of capacity max(size, 16) holding the old text.
  void _reserve(unsigned size);

  // The buffer itself, for tests and diagnostics; null when unallocated.
  const str_buffer* _buffer() const { return mBuf; }

private:
  struct adopt_tag {};
  str(str_buffer* buf, adopt_tag) : mBuf(buf) {}
  void release();
  void unshare();

  str_buffer* mBuf;

  friend str operator+(const str& a, const str& b);
  friend str operator+(const str& a, char c);
};

str operator+(const str& a, const str& b);
str operator+(const str& a, char c);

bool operator==(const str& a, const str& b);
bool operator==(const str& a, const char* b);
bool operator==(const char* a, const str& b);
bool operator!=(const str& a, const str& b);
bool operator!=(const str& a, const char* b);
bool operator!=(const char* a, const str& b);
bool operator<(const str& a, const str& b);
bool operator>(const str& a, const str& b);
bool operator<=(const str& a, const str& b);
bool operator>=(const str& a, const str& b);

#endif
