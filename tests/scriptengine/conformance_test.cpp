// Runs the dialect scripts of scripts/ with the libraries the script host opens and
// compares what they print with the expected output next to them (name.out).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

std::string ScriptDir() { return std::string(QUILLON_SOURCE_DIR) + "/tests/scriptengine/scripts/"; }

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a script in a fresh state under the chunk name "@<name>.lua"; returns everything
// written to standard output, with an uncaught error appended as "error: <message>".
std::string RunScript(const std::string &name) {
  std::string source = ReadFile(ScriptDir() + name + ".lua");
  std::string chunkname = "@" + name + ".lua";
  char tmpl[] = "/tmp/qlua_conformanceXXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return "cannot create capture file";
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);

  lua_State *L = lua_open();
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  std::string error;
  int status = luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str());
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status != 0) {
    const char *msg = lua_tostring(L, -1);
    error = std::string("error: ") + (msg ? msg : "(not a string)") + "\n";
  }
  lua_close(L);

  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(fd);
  std::string out = ReadFile(tmpl) + error;
  std::remove(tmpl);
  return out;
}

class ConformanceTest : public ::testing::TestWithParam<const char *> {};

TEST_P(ConformanceTest, OutputMatchesExpected) {
  std::string base = ScriptDir() + GetParam();
  std::string expected = ReadFile(base + ".out");
  ASSERT_FALSE(expected.empty()) << "missing " << base << ".out";
  std::string actual = RunScript(GetParam());
  if (std::getenv("QLUA_WRITE_ACTUAL")) {
    std::ofstream(base + ".actual", std::ios::binary) << actual;
  }
  // Compare line by line so a failure names the first differing line.
  std::istringstream e(expected), a(actual);
  std::string el, al;
  int line = 0;
  while (true) {
    bool he = static_cast<bool>(std::getline(e, el));
    bool ha = static_cast<bool>(std::getline(a, al));
    line++;
    if (!he && !ha) break;
    ASSERT_TRUE(he && ha && el == al) << GetParam() << ".lua line " << line << " of the output\n"
                                      << "expected: " << (he ? el : "<end>") << "\n"
                                      << "actual:   " << (ha ? al : "<end>");
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ConformanceTest,
                         ::testing::Values("arith", "strings", "tables", "metatables", "closures",
                                           "coroutines", "errors", "dialect"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                           return std::string(info.param);
                         });

}  // namespace
