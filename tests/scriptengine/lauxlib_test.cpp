// The auxiliary library: narrow and wide buffers, the wide-string argument check, loading
// files (through the engine's own reader or one the program sets), references and array
// sizes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "run_support.h"

namespace {

// Shared base for all tests here. LibTest supplies the state L, and the tests count on starting
// with an empty stack, since they check absolute values of lua_gettop.
class AuxTest : public runtest::LibTest {
 protected:
  // Runs f protected with the given argument pushed by push; returns the status and leaves
  // the results (or the message) on the stack.
  int Call(lua_CFunction f, void (*push)(lua_State *)) {
    // lua_pcall expects the function below its arguments, so it goes on the stack before push
    // runs. A null push means calling with no argument at all, which differs from passing nil.
    lua_pushcfunction(L, f);
    int n = 0;
    if (push) {
      push(L);
      n = 1;
    }
    return lua_pcall(L, n, LUA_MULTRET, 0);
  }

  std::string TopString() {
    // lua_tostring gives null for anything but a string or number, and building a std::string from
    // null is undefined, hence the placeholder.
    const char *s = lua_tostring(L, -1);
    return s ? s : "<not a string>";
  }
};

TEST_F(AuxTest, WideBufferFlushesOnceAfter512Units) {
  std::vector<lua_WChar> units(600);
  // Values run from 0x100 to 0x357, so each unit is distinct and none fits in one byte. A lost,
  // swapped or narrowed unit shows up in the final comparison.
  for (size_t i = 0; i < units.size(); i++) units[i] = static_cast<lua_WChar>(0x100 + i);
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  luaL_addlwstring(&b, units.data(), 512);
  EXPECT_EQ(lua_gettop(L), 0) << "512 units fit without a flush";
  luaL_addlwstring(&b, units.data() + 512, 88);
  EXPECT_EQ(lua_gettop(L), 1) << "the 513th unit flushes one piece";
  // Pushes the remaining 88 units and joins them with the flushed piece, 512 + 88 = 600, leaving
  // one value.
  luaL_pushresult(&b);
  ASSERT_EQ(lua_gettop(L), 1);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, -1), 600u);
  const lua_WChar *w = lua_towstring(L, -1);
  for (size_t i = 0; i < units.size(); i++) ASSERT_EQ(w[i], units[i]) << i;
}

// The init function alone decides the kind of result, even when nothing is added. The same
// luaL_Buffer can be started again once its result has been pushed.
TEST_F(AuxTest, EmptyBuffersGiveEmptyStringsOfTheirKind) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
  luaL_buffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
}

TEST_F(AuxTest, NarrowBufferJoinsManyPiecesAndValues) {
  std::string expected;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 0; i < 500; i++) {
    std::string piece = std::to_string(i) + ",";
    luaL_addstring(&b, piece.c_str());
    expected += piece;
    // Ten times, at i = 0, 50 up to 450, a 2000-character string and a number are added from the
    // stack, mixing large pieces with the short ones. At i = 50 the letter is 'a' + 24, so 'y'.
    if (i % 50 == 0) {
      std::string big(2000, static_cast<char>('a' + i % 26));
      lua_pushlstring(L, big.data(), big.size());
      // luaL_addvalue takes the value on top of the stack and removes it, so nothing may be pushed
      // between the value and this call.
      luaL_addvalue(&b);
      expected += big;
      lua_pushnumber(L, i);
      luaL_addvalue(&b);
      expected += std::to_string(i);
    }
    EXPECT_LT(lua_gettop(L), 12) << "pieces are merged as they grow";
  }
  luaL_pushresult(&b);
  ASSERT_EQ(lua_gettop(L), 1);
  size_t len = lua_strlen(L, -1);
  // Built with the explicit length, so the whole result is compared and not just the part before a
  // zero byte.
  EXPECT_EQ(std::string(lua_tostring(L, -1), len), expected);
}

static int AddNumberToWide(lua_State *L) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  lua_pushnumber(L, 12.5);
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  return 1;
}

// Mixing kinds raises a Lua error before the return is reached, so this has to run under a
// protected call such as Call.
static int AddNarrowToWide(lua_State *L) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  static const lua_WChar w[] = {'w'};
  luaL_addlwstring(&b, w, 1);
  lua_pushstring(L, "narrow");
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  return 1;
}

TEST_F(AuxTest, WideBufferTakesNumbersAndRefusesNarrowStrings) {
  ASSERT_EQ(Call(AddNumberToWide, nullptr), 0);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  const lua_WChar *w = lua_towstring(L, -1);
  ASSERT_EQ(lua_strlen(L, -1), 4u);
  // The cast relies on lua_WChar being a 16-bit unit like char16_t.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(w), 4), u"12.5");
  lua_settop(L, 0);
  EXPECT_EQ(Call(AddNarrowToWide, nullptr), LUA_ERRRUN);
  EXPECT_NE(TopString().find("attempt to concatenate"), std::string::npos) << TopString();
}

static int CheckWide(lua_State *L) {
  // Starts at a value no case expects, so a length that is never written would be noticed.
  size_t len = 99;
  const lua_WChar *s = luaL_checklwstring(L, 1, &len);
  lua_pushnumber(L, static_cast<lua_Number>(len));
  lua_pushnumber(L, s[0]);
  lua_pushnumber(L, s[1]);
  // Read after the check, so it reports what the argument has become: a number turns into a wide
  // string in its own stack slot. That slot also keeps s alive while its units are read.
  lua_pushnumber(L, lua_type(L, 1));
  return 4;
}

TEST_F(AuxTest, CheckWideConvertsNumbersInPlace) {
  ASSERT_EQ(Call(CheckWide, [](lua_State *L) { lua_pushnumber(L, 12); }), 0);
  ASSERT_EQ(lua_gettop(L), 4);
  // The number 12 becomes the two units '1' and '2'. The call removes the function and argument,
  // so the four results sit at indices 1 to 4.
  EXPECT_EQ(lua_tonumber(L, 1), 2);
  EXPECT_EQ(lua_tonumber(L, 2), '1');
  EXPECT_EQ(lua_tonumber(L, 3), '2');
  EXPECT_EQ(lua_tonumber(L, 4), LUA_TWSTRING);
}

// Only numbers are converted; a narrow string is refused like a table. The null push gives "no
// value", distinct from an explicit nil.
TEST_F(AuxTest, CheckWideRefusesOtherValues) {
  const struct {
    void (*push)(lua_State *);
    const char *got;
  } cases[] = {
      {[](lua_State *L) { lua_pushstring(L, "abc"); }, "string"},
      {[](lua_State *L) { lua_pushnil(L); }, "nil"},
      {[](lua_State *L) { lua_newtable(L); }, "table"},
      {nullptr, "no value"},
  };
  for (const auto &c : cases) {
    lua_settop(L, 0);
    ASSERT_EQ(Call(CheckWide, c.push), LUA_ERRRUN);
    // The function is called straight from C, so Lua has no name for it and prints `?'.
    EXPECT_EQ(TopString(), std::string("bad argument #1 to `?' (wstring expected, got ") + c.got + ")");
  }
}

TEST_F(AuxTest, ReferencesStartAtThreeAndReuseFreedOnes) {
  lua_newtable(L);
  int a = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  int b = luaL_ref(L, LUA_REGISTRYINDEX);
  // The exact numbers 3 and 4 hold only while nothing has taken a registry reference earlier in
  // this state.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  lua_pushnil(L);
  // Nil gets the fixed LUA_REFNIL and uses no slot.
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), LUA_REFNIL);
  luaL_unref(L, LUA_REGISTRYINDEX, a);
  lua_pushboolean(L, 1);
  // The freed slot 3 is handed out again instead of a new 5.
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), a);
  lua_rawgeti(L, LUA_REGISTRYINDEX, a);
  EXPECT_EQ(lua_type(L, -1), LUA_TBOOLEAN);
}

TEST_F(AuxTest, ArraySizesComeFromNThenTheSizeTableThenCounting) {
  const char *text = "return {n = 5}, {1, 2, 3}, {1, 2, nil, 4}";
  ASSERT_EQ(luaL_loadbuffer(L, text, std::strlen(text), "=t"), 0);
  lua_call(L, 0, 3);
  // The n field wins over the contents: the first table has no elements yet reports 5. Without n
  // or a recorded size, counting stops at the first nil, so {1, 2, nil, 4} gives 2.
  EXPECT_EQ(luaL_getn(L, 1), 5);
  EXPECT_EQ(luaL_getn(L, 2), 3);
  EXPECT_EQ(luaL_getn(L, 3), 2);
  // This table has no n field, so the size is recorded outside it and from then on overrides the
  // counted 3.
  luaL_setn(L, 2, 10);
  EXPECT_EQ(luaL_getn(L, 2), 10);
  lua_pushliteral(L, "n");
  lua_rawget(L, 2);
  EXPECT_TRUE(lua_isnil(L, -1)) << "the size lives in the weak size table";
  // A table that already has a numeric n is updated in that field instead.
  luaL_setn(L, 1, 7);
  lua_pushliteral(L, "n");
  lua_rawget(L, 1);
  EXPECT_EQ(lua_tonumber(L, -1), 7);
}

// Files are read through the virtual file system; "::" names a native path.
class LoadFileTest : public AuxTest {
 protected:
  std::string Write(const std::string &leaf, const std::string &bytes) {
    std::string path = dir + "/" + leaf;
    // Binary mode writes the bytes unchanged, which compiled chunks need.
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  void SetUp() override {
    AuxTest::SetUp();
    char tmpl[] = "/tmp/qlualoadXXXXXX";
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    AuxTest::TearDown();
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string dir;
};

// Appends by size because a compiled chunk can contain zero bytes and may arrive in several calls.
static int ChunkWriter(lua_State *, const void *p, size_t sz, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), sz);
  return 0;
}

TEST_F(LoadFileTest, LoadsTextFiles) {
  std::string name = Write("text.lua", "\n-- a blank line first\nreturn 1 + 1\n");
  ASSERT_EQ(luaL_loadfile(L, name.c_str()), 0) << TopString();
  lua_call(L, 0, 1);
  EXPECT_EQ(lua_tonumber(L, -1), 2);
}

TEST_F(LoadFileTest, LoadsCompiledChunksInPlainMode) {
  // 6 | 1 is binary 110 or 001, giving 7, so the bitwise operator must survive dumping and
  // loading.
  const char *text = "return 'compiled', 6 | 1";
  ASSERT_EQ(luaL_loadbuffer(L, text, std::strlen(text), "=src"), 0);
  std::string chunk;
  ASSERT_EQ(lua_dump(L, ChunkWriter, &chunk), 1);
  // The escape byte opens a compiled chunk and tells it apart from source text.
  ASSERT_EQ(chunk[0], '\033');
  lua_settop(L, 0);
  std::string name = Write("chunk.out", chunk);
  ASSERT_EQ(luaL_loadfile(L, name.c_str()), 0) << TopString();
  lua_call(L, 0, 2);
  EXPECT_STREQ(lua_tostring(L, 1), "compiled");
  EXPECT_EQ(lua_tonumber(L, 2), 7);
}

TEST_F(LoadFileTest, EmptyFileIsAnEmptyChunk) {
  std::string name = Write("empty.lua", "");
  ASSERT_EQ(luaL_loadfile(L, name.c_str()), 0) << TopString();
  EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), 0);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LoadFileTest, MissingFileAndSyntaxErrors) {
  std::string missing = dir + "/missing.lua";
  EXPECT_EQ(luaL_loadfile(L, missing.c_str()), LUA_ERRFILE);
  EXPECT_EQ(TopString(), "cannot read " + missing + ": No such file or directory");
  EXPECT_EQ(lua_gettop(L), 1) << "the chunk name is removed";
  lua_settop(L, 0);
  std::string bad = Write("bad.lua", "x = = 1");
  EXPECT_EQ(luaL_loadfile(L, bad.c_str()), LUA_ERRSYNTAX);
  EXPECT_NE(TopString().find("unexpected symbol near `='"), std::string::npos) << TopString();
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);
  // A null name is a file error here, not a request to read standard input.
  EXPECT_EQ(luaL_loadfile(L, NULL), LUA_ERRFILE);
}

TEST_F(LoadFileTest, DofileAndLoadfileFromScripts) {
  std::string name = Write("lib.lua", "return 1");
  Write("mod.lua", "return {value = 42}");
  // loadfile only compiles, while dofile also runs the file and passes on its table. The last
  // loadfile fails and, being last in the list, yields both nil and a message, making four
  // results.
  std::string script = "local f = loadfile('" + name + "') "
                       "local m = dofile('" + dir + "/mod.lua') "
                       "return type(f), m.value, loadfile('" + dir + "/none.lua')";
  ASSERT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "=s"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 4, 0), 0) << TopString();
  EXPECT_STREQ(lua_tostring(L, 1), "function");
  EXPECT_EQ(lua_tonumber(L, 2), 42);
  EXPECT_TRUE(lua_isnil(L, 3));
  EXPECT_NE(std::string(lua_tostring(L, 4)).find("cannot read"), std::string::npos);
}

// A reader of files held in memory that records how each was opened.
struct TFakeFile {
  std::string bytes;
  size_t pos = 0;
  // Copied from gFailReads at open, so changing the global later does not affect a file already
  // open.
  bool fail = false;
};
std::vector<std::string> gOpens;
// Served for every name except "missing", whatever the open mode.
std::string gFileBytes;
bool gFailReads = false;

void *FakeOpen(const char *name, int text) {
  gOpens.push_back(std::string(text ? "text " : "plain ") + name);
  if (std::string(name) == "missing") {
    // The expected error message ends with the system text for this errno value.
    errno = ENOENT;
    return nullptr;
  }
  TFakeFile *f = new TFakeFile;
  f->bytes = gFileBytes;
  f->fail = gFailReads;
  return f;
}

size_t FakeRead(void *file, void *buffer, size_t size) {
  TFakeFile *f = static_cast<TFakeFile *>(file);
  // Zero also means end of file, so the caller needs FakeError to tell the two apart.
  if (f->fail) return 0;
  // pos never passes the size, so the subtraction cannot wrap; at the end it gives 0.
  size_t n = std::min(size, f->bytes.size() - f->pos);
  std::memcpy(buffer, f->bytes.data() + f->pos, n);
  f->pos += n;
  return n;
}

int FakeError(void *file) { return static_cast<TFakeFile *>(file)->fail ? 1 : 0; }

void FakeClose(void *file) { delete static_cast<TFakeFile *>(file); }

const luaL_FileReader kFakeReader = {FakeOpen, FakeRead, FakeError, FakeClose};

class FileReaderTest : public AuxTest {
 protected:
  void SetUp() override {
    AuxTest::SetUp();
    gOpens.clear();
    gFailReads = false;
    // The reader is set without a state, so it is shared by the process and TearDown has to put
    // the engine's own back. gFileBytes is not reset here, so a test sets it before loading.
    luaL_setfilereader(&kFakeReader);
  }
  void TearDown() override {
    luaL_setfilereader(nullptr);
    AuxTest::TearDown();
  }
};

TEST_F(FileReaderTest, SourceIsReadAsTextAndChunksAgainAsPlainBytes) {
  gFileBytes = std::string(3000, ' ') + "return 'long source'";  // longer than one read
  ASSERT_EQ(luaL_loadfile(L, "src.lua"), 0) << TopString();
  lua_call(L, 0, 1);
  EXPECT_STREQ(lua_tostring(L, -1), "long source");
  EXPECT_EQ(gOpens, std::vector<std::string>({"text src.lua"}));
  lua_settop(L, 0);

  const char *text = "return 6 | 1";
  ASSERT_EQ(luaL_loadbuffer(L, text, std::strlen(text), "=src"), 0);
  // ChunkWriter appends, so the old source text would otherwise stay in front of the chunk.
  gFileBytes.clear();
  ASSERT_EQ(lua_dump(L, ChunkWriter, &gFileBytes), 1);
  lua_settop(L, 0);
  gOpens.clear();
  ASSERT_EQ(luaL_loadfile(L, "chunk.out"), 0) << TopString();
  lua_call(L, 0, 1);
  EXPECT_EQ(lua_tonumber(L, -1), 7);
  // The first open is always as text; finding a compiled chunk makes the loader open the same name
  // again as plain bytes.
  EXPECT_EQ(gOpens, std::vector<std::string>({"text chunk.out", "plain chunk.out"}));
}

TEST_F(FileReaderTest, OpenAndReadFailuresAreFileErrors) {
  EXPECT_EQ(luaL_loadfile(L, "missing"), LUA_ERRFILE);
  EXPECT_EQ(TopString(), "cannot read missing: No such file or directory");
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);
  // Opening now succeeds but reading gives 0 bytes with the error flag set. Without checking that
  // flag, the file would pass for an empty one, which loads as a valid empty chunk.
  gFailReads = true;
  gFileBytes = "return 1";
  EXPECT_EQ(luaL_loadfile(L, "broken.lua"), LUA_ERRFILE);
  // Only the start is compared because the fake read sets no errno, leaving the reason text
  // undetermined.
  EXPECT_EQ(TopString().find("cannot read broken.lua: "), 0u) << TopString();
  EXPECT_EQ(lua_gettop(L), 1);
  lua_settop(L, 0);
  // Setting no reader brings back the engine's own, which reads the disk.
  luaL_setfilereader(nullptr);
  EXPECT_EQ(luaL_loadfile(L, "/nonexistent/quillon/none.lua"), LUA_ERRFILE);
  EXPECT_EQ(TopString(), "cannot read /nonexistent/quillon/none.lua: No such file or directory");
}

}  // namespace
