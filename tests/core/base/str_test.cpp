/*
 * Exercises str, a handle to a reference-counted text buffer, together with the layout of that
 * buffer. Copies share a buffer, and an edit must first give the edited string a buffer of its
 * own. Many checks therefore look at the buffer address, the reference count and the capacity as
 * well as the text. Capacities include the terminating NUL, and the growth rules differ by
 * operation: some allocate the exact need, others at least 16, and overlay doubles. A string may
 * also have no buffer at all, which must read like an empty one.
 */
#include "core/base/str.h"

#include <cstdarg>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Gives 0 for a string with no buffer, a value that an allocated one does not have here because
// its capacity counts the NUL.
unsigned Cap(const str& s)
{
  return s._buffer() ? s._buffer()->capacity : 0;
}

int Refs(const str& s)
{
  return s._buffer() ? s._buffer()->refs : 0;
}

std::string Bytes(const str& s)
{
  return std::string(s.c_str());
}

// The format attribute needs a declaration of its own, since GCC does not accept it in this
// position on a definition. It makes the compiler check the arguments against the format.
str FormatV(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Gives the va_list form of the formatter a variadic entry, so the tests can call it like
// getFormatted.
str FormatV(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  str out = str::getFormattedV(format, args);
  va_end(args);
  return out;
}

}  // namespace

// One kind has a null buffer, the other an allocated buffer holding just the NUL. Readers must not
// be able to tell them apart except through _buffer().
TEST(Str, TwoKindsOfEmptyBehaveAlike)
{
  str none;
  str empty("");
  EXPECT_EQ(none._buffer(), nullptr);
  ASSERT_NE(empty._buffer(), nullptr);
  EXPECT_EQ(none, empty);
  EXPECT_EQ(none.compare(empty), 0);
  EXPECT_EQ(none.length(), 0u);
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_STREQ(none.c_str(), "");
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(none.to_int(), 0);
  EXPECT_EQ(none.to_float(), 0.0f);
  EXPECT_EQ(none[0], 0);
  EXPECT_EQ(none.find('a'), -1);
  // An empty needle is found at the start position only when that lies inside the text, and an
  // empty text has no such position.
  EXPECT_EQ(none.find(str("")), -1);
  EXPECT_EQ(none, "");
  EXPECT_FALSE(none < empty);
  EXPECT_FALSE(empty < none);
}

TEST(Str, ConstructionCapacities)
{
  // Construction from a C string takes the length plus the NUL, with no minimum.
  EXPECT_EQ(Cap(str("")), 1u);
  EXPECT_EQ(Cap(str("abc")), 4u);
  EXPECT_EQ(Cap(str("abcdefghijklmnopqrstuvwxyz")), 27u);

  // A null pointer gives an allocated empty string, unlike the default constructor.
  str fromNull((const char*)nullptr);
  ASSERT_NE(fromNull._buffer(), nullptr);
  EXPECT_EQ(Cap(fromNull), 16u);
  EXPECT_STREQ(fromNull.c_str(), "");

  // The form with a length has a minimum of 16: 3 + 1 is raised to 16, while 20 + 1 = 21 stands.
  EXPECT_EQ(Cap(str("abc", 3)), 16u);
  EXPECT_EQ(Cap(str("abcdefghijklmnopqrstuvwxyz", 20)), 21u);
  EXPECT_EQ(Bytes(str("abcdef", 3)), "abc");

  // Exactly n bytes are copied, NUL bytes included; the length stops at the first.
  str withNul("ab\0cd", 5);
  EXPECT_EQ(withNul.length(), 2u);
  // The sixth byte compared is the terminator added after the five copied ones.
  EXPECT_EQ(std::memcmp(withNul._buffer()->text, "ab\0cd\0", 6), 0);
  EXPECT_EQ(withNul[3], 0);

  str fresh("x");
  EXPECT_EQ(Refs(fresh), 1);
}

TEST(Str, CopiesShareOneBufferUntilEdited)
{
  str a("hello");
  const str_buffer* orig = a._buffer();
  {
    str b(a);
    EXPECT_EQ(b._buffer(), orig);
    EXPECT_EQ(Refs(a), 2);
    str c;
    c = b;
    EXPECT_EQ(c._buffer(), orig);
    EXPECT_EQ(Refs(a), 3);

    // Three strings hold the buffer at this point. The append moves b to a new one, leaving a and
    // c on the original with a count of 2.
    b += " world";
    EXPECT_EQ(Bytes(a), "hello");
    EXPECT_EQ(Bytes(b), "hello world");
    EXPECT_EQ(a._buffer(), orig);
    EXPECT_NE(b._buffer(), orig);
    EXPECT_EQ(Refs(b), 1);
    EXPECT_EQ(Refs(a), 2);
  }
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(a._buffer(), orig);

  str none;
  str noneCopy(none);
  EXPECT_EQ(noneCopy._buffer(), nullptr);
}

TEST(Str, AssignmentDropsOldBufferAndSharesNew)
{
  str a("first");
  str b("second");
  const str_buffer* bb = b._buffer();
  // Holds the first buffer, so that the assignment below can be seen to release exactly one
  // reference and not the text.
  str keep(a);
  a = b;
  EXPECT_EQ(a._buffer(), bb);
  EXPECT_EQ(Refs(b), 2);
  EXPECT_EQ(Refs(keep), 1);
  EXPECT_EQ(Bytes(keep), "first");

  str& self = a;
  // Self-assignment must leave the count at 2.
  a = self;
  EXPECT_EQ(a._buffer(), bb);
  EXPECT_EQ(Refs(b), 2);

  // Assigning a copy of the same buffer must not free it in between.
  str c(b);
  c = a;
  EXPECT_EQ(Bytes(c), "second");
  EXPECT_EQ(Refs(b), 3);

  a = str();
  EXPECT_EQ(a._buffer(), nullptr);
  EXPECT_EQ(Refs(b), 2);

  // From a pointer into its own text.
  str d("abcdef");
  // The source lies inside the buffer being replaced, so the text has to be copied before the old
  // buffer is released. Four bytes and the NUL give a capacity of 5.
  d = d.c_str() + 2;
  EXPECT_EQ(Bytes(d), "cdef");
  EXPECT_EQ(Cap(d), 5u);

  str e("x");
  e = (const char*)nullptr;
  EXPECT_EQ(Cap(e), 16u);
  EXPECT_EQ(e.length(), 0u);

  // The move takes the buffer over and leaves the source unallocated.
  str moved(std::move(d));
  EXPECT_EQ(Bytes(moved), "cdef");
  EXPECT_EQ(d._buffer(), nullptr);
}

// Every editing operation leaves the other holders of a shared buffer alone.
TEST(Str, EditsNeverWriteASharedBuffer)
{
  // Each edit runs on a string that shares its buffer with another. Even an edit that adds
  // nothing, such as appending an empty string, has to end with a private buffer.
  struct Case
  {
    const char* name;
    std::function<void(str&)> edit;
  } cases[] = {
    {"append str", [](str& s) { s += str("zz"); }},
    {"append empty", [](str& s) { s += str(); }},
    {"append byte", [](str& s) { s += 'z'; }},
    {"replace", [](str& s) { s.replace("b", "XYZ", kStrReplaceAll); }},
    {"replace shrink", [](str& s) { s.replace("bc", "", kStrReplaceAll); }},
    {"overlay", [](str& s) { s.overlay(1, "QQ", 2, false); }},
    {"downcase", [](str& s) { s.downcase(); }},
    {"erase", [](str& s) { s.erase(1, 2); }},
    {"reserve", [](str& s) { s._reserve(64); }},
    {"format", [](str& s) { s.format("%s!", s.c_str()); }},
    {"assign text", [](str& s) { s = "other"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Spare capacity, so an edit that forgot to unshare would fit in place.
    str a("ABCD");
    a._reserve(64);
    const str_buffer* orig = a._buffer();
    str b(a);
    c.edit(b);
    EXPECT_EQ(Bytes(a), "ABCD");
    EXPECT_EQ(a._buffer(), orig);
    // The count falls back to 1 because b let go of the shared buffer when it got its own.
    EXPECT_EQ(Refs(a), 1);
    EXPECT_NE(b._buffer(), orig);
    EXPECT_EQ(Refs(b), 1);
  }
}

TEST(Str, UnsharingCopiesExactly)
{
  str a("hello");
  a._reserve(100);
  str b(a);
  b.downcase();
  // The private copy is sized for the text, 5 + 1, and does not inherit the spare capacity of 100.
  EXPECT_EQ(Cap(b), 6u);
  EXPECT_EQ(Cap(a), 100u);

  // Unallocated strings stay unallocated.
  str none;
  none.downcase();
  EXPECT_EQ(none._buffer(), nullptr);
}

TEST(Str, AppendGrowsToTheExactNeed)
{
  str s("abc");
  EXPECT_EQ(Cap(s), 4u);
  s += str("de");
  // The need is 5 + 1 = 6, raised to the minimum of 16 because the old capacity of 4 was too
  // small.
  EXPECT_EQ(Cap(s), 16u);
  EXPECT_EQ(Bytes(s), "abcde");

  // Room left: in place, same buffer.
  const str_buffer* b = s._buffer();
  s += str("fghij");
  EXPECT_EQ(s._buffer(), b);
  EXPECT_EQ(Cap(s), 16u);
  s += str("klmno");
  // Fifteen characters and the NUL fill the buffer exactly, so nothing is allocated yet.
  EXPECT_EQ(Cap(s), 16u);
  EXPECT_EQ(s.length(), 15u);

  // No doubling: one more byte needs 17, then 18.
  s += 'p';
  EXPECT_EQ(Cap(s), 17u);
  s += 'q';
  EXPECT_EQ(Cap(s), 18u);
  s += str("0123456789");
  // 17 + 10 + 1 = 28.
  EXPECT_EQ(Cap(s), 28u);
  EXPECT_EQ(Bytes(s), "abcdefghijklmnopq0123456789");

  str none;
  none += 'x';
  EXPECT_EQ(Cap(none), 16u);
  EXPECT_EQ(Bytes(none), "x");

  str none2;
  // Appending nothing still allocates, so an unallocated string does not stay that way here.
  none2 += str();
  ASSERT_NE(none2._buffer(), nullptr);
  EXPECT_EQ(Cap(none2), 16u);

  // The byte 0 changes nothing.
  str none3;
  none3 += '\0';
  EXPECT_EQ(none3._buffer(), nullptr);
  str t("ab");
  t += '\0';
  EXPECT_EQ(Bytes(t), "ab");
  EXPECT_EQ(Cap(t), 3u);

  // A shared string that grows ends with the exact need too.
  str u("abcdefghijklmnopqrst");
  str keep(u);
  u += str("x");
  // 20 + 1 characters and the NUL.
  EXPECT_EQ(Cap(u), 22u);
  EXPECT_EQ(Bytes(keep), "abcdefghijklmnopqrst");
}

TEST(Str, AppendToItself)
{
  str s("ab");
  // Source and target are the same buffer, and it has to grow from 3 to hold 5 bytes. The old text
  // must stay readable until it has been copied twice.
  s += s;
  EXPECT_EQ(Bytes(s), "abab");
  str t("xy");
  str u(t);
  // The operands are different strings on one shared buffer; only t may change.
  t += u;
  EXPECT_EQ(Bytes(t), "xyxy");
  EXPECT_EQ(Bytes(u), "xy");
  str none;
  none += none;
  EXPECT_EQ(none.length(), 0u);
}

TEST(Str, ReserveKeepsTextInPrivateBuffer)
{
  str s("hello");
  s._reserve(100);
  EXPECT_EQ(Cap(s), 100u);
  EXPECT_EQ(Bytes(s), "hello");
  str none;
  // The request for 3 is raised to 16.
  none._reserve(3);
  EXPECT_EQ(Cap(none), 16u);
  EXPECT_EQ(Bytes(none), "");
}

TEST(Str, Reading)
{
  EXPECT_EQ(str("42abc").to_int(), 42);
  EXPECT_EQ(str("-17").to_int(), -17);
  EXPECT_EQ(str("x1").to_int(), 0);
  EXPECT_FLOAT_EQ(str("3.25").to_float(), 3.25f);
  EXPECT_FLOAT_EQ(str("-0.5e1").to_float(), -5.0f);
  EXPECT_EQ(str("").to_float(), 0.0f);

  str abc("abc");
  EXPECT_EQ(abc[0], 'a');
  EXPECT_EQ(abc[2], 'c');
  EXPECT_EQ(abc[3], 0);
  // Any index at or past the end reads as 0, so callers can scan without checking the length
  // first.
  EXPECT_EQ(abc[1000], 0);
  EXPECT_EQ(abc[0xFFFFFFFFu], 0);
  EXPECT_LT(str("\xE2\x82\xAC")[0], 0);  // a signed char
  // Past an embedded NUL counts as past the end.
  EXPECT_EQ(str("ab\0cd", 5)[3], 0);
}

TEST(Str, OrderingIsByUnsignedByte)
{
  EXPECT_LT(str("B"), str("a"));
  EXPECT_LT(str("a"), str("\xC3\xA9"));
  EXPECT_LT(str("z"), str("\x80"));
  EXPECT_LT(str("ab"), str("abc"));
  EXPECT_LT(str(), str("a"));
  EXPECT_GT(str("\xFF").compare(str("a")), 0);
  EXPECT_LT(str("a").compare(str("b")), 0);
  EXPECT_TRUE(str("abc") == "abc");
  EXPECT_TRUE("abc" == str("abc"));
  EXPECT_TRUE(str("abc") != "abd");
  // In comparisons a null pointer counts as empty text.
  EXPECT_TRUE(str() == (const char*)nullptr);

  std::map<str, int> m;
  // The map keeps its keys in the order given by operator<, so capitals come before small letters
  // and bytes from 0x80 up come last.
  m["b"] = 1;
  m["\xC3\xA9"] = 2;
  m["B"] = 3;
  m["a"] = 4;
  std::vector<std::string> order;
  for (const auto& kv : m)
    order.push_back(Bytes(kv.first));
  EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "b", "\xC3\xA9"}));
}

TEST(Str, FindByte)
{
  // Going forward, start is the first index looked at. With kStrReverse it is the number of bytes
  // skipped at the end: in "abcb", skipping 1 leaves "abc" and finds 'b' at 1, while skipping 3
  // leaves only "a". A start at or past the length finds nothing.
  struct Case
  {
    const char* text;
    char c;
    unsigned flags, start;
    int want;
  } cases[] = {
    {"abc", 'a', 0, 5, -1},
    {"abc", 'c', 0, 3, -1},
    {"abc", 'c', 0, 2, 2},
    {"abc", 'B', kStrNoCase, 0, 1},
    {"abc", 'B', 0, 0, -1},
    {"ABC", 'b', kStrNoCase, 0, 1},
    {"abcb", 'b', 0, 0, 1},
    {"abcb", 'b', 0, 2, 3},
    {"abcb", 'b', kStrReverse, 0, 3},
    {"abcb", 'b', kStrReverse, 1, 1},
    {"abcb", 'b', kStrReverse, 3, -1},
    {"abcb", 'b', kStrReverse, 4, -1},
    {"abcB", 'b', kStrReverse | kStrNoCase, 0, 3},
    {"a[b", '[', kStrNoCase, 0, 1},
    {"\xE9x", '\xC9', kStrNoCase, 0, -1},  // only a-z fold
    {"abc", '\0', 0, 0, -1},
    {"", 'a', 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.c);
    EXPECT_EQ(str(c.text).find(c.c, c.flags, c.start), c.want);
  }
}

TEST(Str, FindSubstring)
{
  // The whole needle must lie in the part searched. In reverse, skipping 1 byte of "abcabc" leaves
  // "abcab", so "bc" is found at 1. An empty needle in reverse matches at length - start, which
  // for "abc" and 1 is 2, but for 0 is 3, not a valid index, hence -1.
  struct Case
  {
    const char* text;
    const char* needle;
    unsigned flags, start;
    int want;
  } cases[] = {
    {"abc", "", 0, 1, 1},
    {"abc", "", 0, 3, -1},
    {"abc", "", kStrReverse, 0, -1},
    {"abc", "", kStrReverse, 1, 2},
    {"abcabc", "bc", 0, 0, 1},
    {"abcabc", "bc", 0, 2, 4},
    {"abcabc", "bc", 0, 5, -1},
    {"abcabc", "bc", kStrReverse, 0, 4},
    {"abcabc", "bc", kStrReverse, 1, 1},
    {"abcabc", "bc", kStrReverse, 5, -1},
    {"abcabc", "BC", 0, 0, -1},
    {"abcabc", "BC", kStrNoCase, 0, 1},
    {"ABCABC", "bc", kStrNoCase | kStrReverse, 0, 4},
    {"abc", "abcd", 0, 0, -1},
    {"abc", "abcd", kStrReverse, 0, -1},
    {"abc", "abc", 0, 0, 0},
    {"abc", "abc", kStrReverse, 0, 0},
    {"abc", "bc", 0, 2, -1},
    {"aaa", "aa", 0, 1, 1},
    {"x.y", ".", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.needle);
    EXPECT_EQ(str(c.text).find(str(c.needle), c.flags, c.start), c.want);
  }
  // Unallocated needle is the empty needle.
  EXPECT_EQ(str("abc").find(str(), 0, 2), 2);
  // 3 - 2 = 1.
  EXPECT_EQ(str("abc").find(str(), kStrReverse, 2), 1);
}

TEST(Str, Substr)
{
  str hello("hello");
  // A length of -1 means up to the end.
  EXPECT_EQ(Bytes(hello.substr(1, -1)), "ello");
  EXPECT_EQ(Bytes(hello.substr(1)), "ello");
  EXPECT_EQ(Bytes(hello.substr(1, 10)), "ello");
  EXPECT_EQ(Bytes(hello.substr(0, 2)), "he");
  EXPECT_EQ(Bytes(hello.substr(4, 1)), "o");

  // A start past the end is not an error; the result is an allocated empty string.
  str past = hello.substr(9, 2);
  ASSERT_NE(past._buffer(), nullptr);
  EXPECT_EQ(past.length(), 0u);
  EXPECT_EQ(Cap(past), 16u);

  str zero = hello.substr(1, 0);
  ASSERT_NE(zero._buffer(), nullptr);
  EXPECT_EQ(zero.length(), 0u);

  str atEnd = hello.substr(5);
  ASSERT_NE(atEnd._buffer(), nullptr);
  EXPECT_EQ(atEnd.length(), 0u);

  // Capacity is for the asked length, at least 16.
  EXPECT_EQ(Cap(hello.substr(1, 10)), 16u);
  // Sized by the 30 asked for, plus the NUL, although only four bytes are there to copy.
  EXPECT_EQ(Cap(hello.substr(1, 30)), 31u);
  str longText("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(Cap(longText.substr(2)), 26u);  // one more than the bytes left, plus 1
  EXPECT_EQ(Bytes(longText.substr(2)), "cdefghijklmnopqrstuvwxyz");

  str none;
  str fromNone = none.substr(0, 3);
  ASSERT_NE(fromNone._buffer(), nullptr);
  EXPECT_EQ(fromNone.length(), 0u);

  // The source keeps its buffer and its text.
  EXPECT_EQ(Refs(hello), 1);
  EXPECT_EQ(Bytes(hello), "hello");
}

TEST(Str, Concatenation)
{
  str a("abc");
  str ab = a + str("def");
  EXPECT_EQ(Bytes(ab), "abcdef");
  EXPECT_EQ(Cap(ab), 16u);
  str big = str("0123456789") + str("abcdefghij");
  // 20 + 1, above the minimum of 16.
  EXPECT_EQ(Cap(big), 21u);
  str withByte = a + 'd';
  EXPECT_EQ(Bytes(withByte), "abcd");
  EXPECT_EQ(Cap(withByte), 16u);
  str bigByte = str("0123456789abcdef") + 'x';
  // 16 + 1 characters and the NUL.
  EXPECT_EQ(Cap(bigByte), 18u);
  EXPECT_EQ(Bytes("pre" + a), "preabc");
  EXPECT_EQ(Bytes(a + "post"), "abcpost");
  str none;
  str bothEmpty = none + none;
  ASSERT_NE(bothEmpty._buffer(), nullptr);
  EXPECT_EQ(Cap(bothEmpty), 16u);
  EXPECT_EQ(Bytes(a), "abc");
  EXPECT_EQ(Refs(a), 1);
}

TEST(Str, Replace)
{
  // Text that was put in is not searched again, so replacing "a" with "aa" ends, and "aaa" becomes
  // six letters. Without kStrReplaceAll one match is replaced, the last one under kStrReverse. An
  // empty search text inserts once at start, but with kStrReplaceAll it changes nothing.
  struct Case
  {
    const char* text;
    const char* find;
    const char* with;
    unsigned flags, start;
    const char* want;
  } cases[] = {
    {"aXa", "a", "xy", kStrReplaceAll, 0, "xyXxy"},
    {"aaaa", "aa", "a", kStrReplaceAll, 0, "aa"},
    {"aaa", "a", "aa", kStrReplaceAll, 0, "aaaaaa"},
    {"a.b.c", ".", "-", 0, 0, "a-b.c"},
    {"a.b.c", ".", "-", kStrReplaceAll, 0, "a-b-c"},
    {"a.b.c", ".", "-", kStrReplaceAll, 2, "a.b-c"},
    {"a-b-c", "-", "", kStrReplaceAll, 0, "abc"},
    {"abcabc", "abc", "", kStrReplaceAll, 0, ""},
    {"Hello HELLO", "hello", "x", kStrReplaceAll | kStrNoCase, 0, "x x"},
    {"Hello HELLO", "hello", "x", kStrReplaceAll, 0, "Hello HELLO"},
    {"a.b.c", ".", "-", kStrReverse, 0, "a.b-c"},
    {"a.b.c", ".", "--", kStrReverse | kStrReplaceAll, 0, "a--b--c"},
    {"ab", "a", "a", kStrReverse | kStrReplaceAll, 0, "ab"},
    {"abc", "x", "y", kStrReplaceAll, 0, "abc"},
    {"abc", "", "<>", 0, 0, "<>abc"},
    {"abc", "", "<>", 0, 2, "ab<>c"},
    {"abc", "", "<>", kStrReplaceAll, 0, "abc"},
    {"%1% and %1%", "%1%", "ten", kStrReplaceAll, 0, "ten and ten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.find + " / " + c.with);
    str s(c.text);
    str& r = s.replace(c.find, c.with, c.flags, c.start);
    // The returned reference is the edited string itself, so calls can be chained.
    EXPECT_EQ(&r, &s);
    EXPECT_EQ(Bytes(s), c.want);
  }
}

TEST(Str, ReplaceCapacityAndUnallocated)
{
  // Grows to exactly L + (W - F) + 1 when short.
  str s("aaaaaaaaaaaaaaaaaaaa");
  EXPECT_EQ(Cap(s), 21u);
  s.replace("a", "bb", 0);
  EXPECT_EQ(Cap(s), 22u);
  EXPECT_EQ(Bytes(s), "bbaaaaaaaaaaaaaaaaaaa");
  s.replace("a", "cc", 0);
  EXPECT_EQ(Cap(s), 23u);

  // Shrinking keeps the buffer.
  str t("xxyyxx");
  t._reserve(40);
  const str_buffer* tb = t._buffer();
  t.replace("yy", "y", kStrReplaceAll);
  EXPECT_EQ(t._buffer(), tb);
  EXPECT_EQ(Bytes(t), "xxyxx");

  str none;
  none.replace("a", "b", kStrReplaceAll);
  EXPECT_EQ(none._buffer(), nullptr);

  str none2;
  // Empty text has no position where an empty search text matches, so nothing is inserted, yet a
  // buffer is allocated.
  none2.replace("", "abc", 0);
  ASSERT_NE(none2._buffer(), nullptr);
  EXPECT_EQ(Cap(none2), 16u);
  EXPECT_EQ(none2.length(), 0u);

  // Find and with texts that share the edited buffer.
  str u("abab");
  // The search text is the string being edited, so it has to stay intact while the result is
  // built.
  u.replace(u, "x", kStrReplaceAll);
  EXPECT_EQ(Bytes(u), "x");
  str v("ab");
  // The replacement is the original "ab", not the half-edited text: 'a' followed by "ab" gives
  // "aab".
  v.replace("b", v, kStrReplaceAll);
  EXPECT_EQ(Bytes(v), "aab");
}

TEST(Str, Overlay)
{
  str xy("xy");
  // Position -1 writes at the end. The return value is the position just past the written bytes, 2
  // + 3 = 5, ready to be passed to the next call.
  EXPECT_EQ(xy.overlay(-1, "abc", 3, true), 5);
  EXPECT_EQ(Bytes(xy), "xyabc");
  // Capacity 3 doubled to 6, then at least 16.
  EXPECT_EQ(Cap(xy), 16u);
  str nineteen("0123456789abcdefghi");
  ASSERT_EQ(Cap(nineteen), 20u);
  EXPECT_EQ(nineteen.overlay(-1, "jklmn", 5, true), 24);
  // 24 + 1 bytes do not fit in 20, and one doubling is enough.
  EXPECT_EQ(Cap(nineteen), 40u);
  EXPECT_EQ(Bytes(nineteen), "0123456789abcdefghijklmn");

  str empty((const char*)nullptr);
  ASSERT_EQ(Cap(empty), 16u);
  char block[100];
  std::memset(block, 'q', sizeof block);
  EXPECT_EQ(empty.overlay(0, block, 100, true), 100);
  // 101 bytes are needed, and doubling from 16 goes through 32 and 64 to 128.
  EXPECT_EQ(Cap(empty), 128u);
  EXPECT_EQ(empty.length(), 100u);

  // Unallocated: exactly the need, at least 16.
  str none;
  EXPECT_EQ(none.overlay(-1, "ab", 2, true), 2);
  EXPECT_EQ(Cap(none), 16u);
  str none2;
  none2.overlay(0, block, 40, true);
  // 40 + 1, with no doubling because there was no capacity to double.
  EXPECT_EQ(Cap(none2), 41u);

  // Without termination the rest stays.
  str h("hello");
  EXPECT_EQ(h.overlay(1, "EL", 2, false), 3);
  EXPECT_EQ(Bytes(h), "hELlo");
  // With termination the NUL goes right after the written byte, cutting off the rest of the old
  // text while the buffer stays.
  EXPECT_EQ(h.overlay(2, "!", 1, true), 3);
  EXPECT_EQ(Bytes(h), "hE!");
  EXPECT_EQ(Cap(h), 6u);

  // Any bytes, NUL included.
  str z("abcd");
  z.overlay(1, "\0x", 2, false);
  // The NUL written at index 1 ends the text for length(), though the byte behind it is stored.
  EXPECT_EQ(z.length(), 1u);
  EXPECT_EQ(z._buffer()->text[2], 'x');

  // A writer building a long text appends one token at a time.
  str w;
  int at = 0;
  for (int i = 0; i < 1000; ++i)
    at = w.overlay(at, "token ", 6, false);
  // The loop does not ask for termination, so this empty write places the NUL after the last
  // token. Its 6001 bytes are too many for 4096, hence 8192.
  w.overlay(at, "", 0, true);
  EXPECT_EQ(w.length(), 6000u);
  EXPECT_EQ(Cap(w), 16u << 9);  // 8192
  EXPECT_EQ(w.find(str("token token")), 0);
}

TEST(Str, Erase)
{
  // A count of -1, or one running past the end, removes the rest; a position at or past the end
  // removes nothing. The capacity stays at 6 in each case.
  struct Case
  {
    const char* text;
    unsigned pos;
    int n;
    const char* want;
  } cases[] = {
    {"hello", 1, -1, "h"},
    {"hello", 9, -1, "hello"},
    {"hello", 5, 1, "hello"},
    {"hello", 1, 2, "hlo"},
    {"hello", 3, 2, "hel"},
    {"hello", 0, 5, ""},
    {"hello", 2, 100, "he"},
    {"hello", 1, 0, "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.pos) + " " + std::to_string(c.n));
    str s(c.text);
    s.erase(c.pos, c.n);
    EXPECT_EQ(Bytes(s), c.want);
    EXPECT_EQ(Cap(s), 6u);
  }
  str none;
  none.erase(0, 3);
  EXPECT_EQ(none._buffer(), nullptr);
}

TEST(Str, Downcase)
{
  // Only the ASCII capitals change. '[' and '@' lie right beside that range, and the two bytes of
  // the accented capital must survive.
  str s("HeLLo, WORLD [@Z] \xC3\x89");
  s.downcase();
  EXPECT_EQ(Bytes(s), "hello, world [@z] \xC3\x89");
}

TEST(Str, Formatting)
{
  str s = str::getFormatted("%d-%s-%.2f", 5, "x", 1.5);
  EXPECT_EQ(Bytes(s), "5-x-1.50");
  // Formatted results get the exact size, 8 + 1, with no minimum.
  EXPECT_EQ(Cap(s), 9u);
  EXPECT_EQ(Bytes(FormatV("%08x|%c", 0xBEEFu, 'q')), "0000beef|q");

  str empty = str::getFormatted("%s", "");
  ASSERT_NE(empty._buffer(), nullptr);
  EXPECT_EQ(Cap(empty), 1u);

  // The argument is the string's own text, so the result must be complete before the old buffer is
  // released.
  s.format("<%s>", s.c_str());
  EXPECT_EQ(Bytes(s), "<5-x-1.50>");
}

TEST(Str, FormattingAtAndPastTheStackBuffer)
{
  // The lengths lie on both sides of 4096, where the NUL decides whether the result still fits,
  // plus one far beyond.
  for (size_t n : {4094u, 4095u, 4096u, 4097u, 100000u}) {
    SCOPED_TRACE(n);
    // "1234|ab" adds 7 characters, which brings the total to n.
    std::string filler(n - 7, 'f');
    // Arguments after the long one show whether the second pass read the
    // argument list afresh.
    str s = str::getFormatted("%s%d|%s", filler.c_str(), 1234, "ab");
    str v = FormatV("%s%d|%s", filler.c_str(), 1234, "ab");
    std::string want = filler + "1234|ab";
    ASSERT_EQ(want.size(), n);
    EXPECT_EQ(Bytes(s), want);
    EXPECT_EQ(Bytes(v), want);
    EXPECT_EQ(Cap(s), n + 1);
    EXPECT_EQ(Cap(v), n + 1);
  }
}

TEST(Str, FormattingManyArgumentsTwice)
{
  // Enough arguments to spill out of registers into the overflow area.
  std::string filler(5000, 'p');
  // On x86-64 System V, six integer and eight floating-point arguments travel in registers; the
  // nine doubles and the later integers exceed both. Formatting them a second time works only from
  // a fresh copy of the va_list.
  str s = FormatV("%s %d %d %d %d %d %d %d %s %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f",
                  filler.c_str(), 1, 2, 3, 4, 5, 6, 7, "end", 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5,
                  7.5, 8.5);
  EXPECT_EQ(Bytes(s), filler + " 1 2 3 4 5 6 7 end 0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5");
}

TEST(Str, FromUtf32)
{
  // Covers the first and last codes of each encoded length, such as 0x7FF with two bytes and 0x800
  // with three. A lone surrogate like 0xD800 is encoded as three bytes and not refused, while
  // 0xFEFF, 0xFFFE, 0xFFFF and codes above 0x10FFFF give an unallocated string.
  struct Case
  {
    unsigned code;
    const char* want;  // null: an unallocated empty string
  } cases[] = {
    {0x41, "A"},
    {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},
    {0xE9, "\xC3\xA9"},
    {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},
    {0x20AC, "\xE2\x82\xAC"},
    {0xD800, "\xED\xA0\x80"},
    {0xFEFF, nullptr},
    {0xFFFE, nullptr},
    {0xFFFF, nullptr},
    {0xFFFD, "\xEF\xBF\xBD"},
    {0x10000, "\xF0\x90\x80\x80"},
    {0x1F600, "\xF0\x9F\x98\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    {0x110000, nullptr},
    {0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    str s = str::from_utf32(c.code);
    if (!c.want) {
      EXPECT_EQ(s._buffer(), nullptr);
      continue;
    }
    EXPECT_EQ(Bytes(s), c.want);
    EXPECT_EQ(Cap(s), 16u);
  }
  // Code 0 does get a buffer, unlike the refused codes, but its only byte is the NUL that ends the
  // text.
  str nul = str::from_utf32(0);
  ASSERT_NE(nul._buffer(), nullptr);
  EXPECT_EQ(nul.length(), 0u);
}

TEST(Str, IsOnePointer)
{
  // The count and the capacity live in the buffer, so adding a member or a virtual function to str
  // would break this.
  EXPECT_EQ(sizeof(str), sizeof(void*));
}
