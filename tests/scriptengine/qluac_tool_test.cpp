// Runs the built qluac and qlua programs: chunks of both byte orders, listings, stripped
// chunks, several inputs, standard input and the tool's failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built qluac and qlua as child processes and checks their exit codes, their output and
// the files they leave. The fixture makes a temporary folder with a script t.lua in it and removes
// it afterwards. Run starts a program there with its three standard streams tied to files and
// returns what they hold as a TResult. Qluac and Qlua pick the program, and Compile adds the
// output option and returns the chunk's bytes, so a typical test compiles, runs the chunk and
// compares.
struct TResult {
  int status = -1;  // exit code, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes of a chunk
// unchanged.
std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class QluacToolTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/qluac_toolXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    mRoot = tmpl;
    // The captured streams stay in the root, apart from the files the tools read and write here.
    mWork = mRoot / "work";
    fs::create_directory(mWork);
    WriteFile(mWork / "t.lua",
              "local function fact(n) if n <= 1 then return 1 end return n * fact(n - 1) end\n"
              "local t = {}\n"
              "for i = 1, 5 do t[i] = fact(i) end\n"
              "print(\"facts\", table.concat(t, \" \"))\n"
              "print(\"arg\", arg[1])\n"
              "error(\"boom\")\n");
  }
  void TearDown() override {
    std::error_code ignored;
    // The root is still empty when mkdtemp failed, and then there is nothing to remove. The error
    // code keeps a failed removal from throwing.
    if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
  }

  // Runs the program in the work folder with the arguments (and standard input).
  TResult Run(const char *program, const std::vector<std::string> &args,
              const std::string &input = std::string()) {
    // With files instead of pipes the child can write any amount to both outputs without waiting
    // for a reader.
    fs::path in = mRoot / "stdin", out = mRoot / "stdout", err = mRoot / "stderr";
    WriteFile(in, input);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    TResult result;
    pid_t pid = fork();
    if (pid == 0) {
      int fdIn = open(in.c_str(), O_RDONLY);
      int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // _exit ends the child without running exit handlers or flushing buffers copied from the
      // test program. The parent then sees status 127.
      if (fdIn < 0 || fdOut < 0 || fdErr < 0 || chdir(mWork.c_str()) != 0) _exit(127);
      dup2(fdIn, STDIN_FILENO);
      dup2(fdOut, STDOUT_FILENO);
      dup2(fdErr, STDERR_FILENO);
      // This comes after chdir, so a relative program path would be looked up in the work folder.
      // execv returns only when it fails.
      execv(program, argv.data());
      _exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return result;
    // A child ended by a signal keeps -1, which none of the expected statuses equals.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
  }
  TResult Qluac(const std::vector<std::string> &args, const std::string &input = std::string()) {
    return Run(QLUAC_PATH, args, input);
  }
  TResult Qlua(const std::vector<std::string> &args) { return Run(QLUA_PATH, args); }

  // Compiles with the options and returns the chunk's bytes.
  std::string Compile(const std::vector<std::string> &args, const std::string &output) {
    std::vector<std::string> all = args;
    // The output option goes in front, ahead of the input names in args.
    all.insert(all.begin(), {"-o", output});
    TResult r = Qluac(all);
    // The ASSERT macros need a function that returns void, so a failed compile is recorded here
    // and the test goes on.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return ReadFile(mWork / output);
  }

  fs::path mRoot, mWork;
};

bool HostIsLittleEndian() {
  const uint16_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The error line of a run's standard error; the stack traceback follows it.
std::string FirstLine(const std::string &err) { return err.substr(0, err.find('\n')); }

// A listing without the addresses of its functions, which differ from run to run.
std::string WithoutAddresses(const std::string &listing) {
  return std::regex_replace(listing, std::regex("0x[0-9a-f]+"), "ADDR");
}

// The factorials of 1 to 5; print puts a tab between its arguments.
const char kFacts[] = "facts\t1 2 6 24 120\n";

TEST_F(QluacToolTest, ChunksOfBothByteOrdersRunLikeTheSource) {
  std::string big = Compile({"-b", "t.lua"}, "be.out");
  std::string little = Compile({"-L", "t.lua"}, "le.out");
  std::string host = Compile({"t.lua"}, "host.out");
  ASSERT_GT(big.size(), 6u);
  // The escape byte, "Lua" and the version byte 0x50, which is the letter P.
  EXPECT_EQ(big.substr(0, 5), std::string("\033LuaP"));
  EXPECT_EQ(little.substr(0, 5), std::string("\033LuaP"));
  EXPECT_EQ(big[5], 0);  // the byte-order flag of the header
  EXPECT_EQ(little[5], 1);
  EXPECT_EQ(big.size(), little.size());
  EXPECT_NE(big, little);
  EXPECT_EQ(host, HostIsLittleEndian() ? little : big);

  TResult source = Qlua({"t.lua", "x"});
  EXPECT_EQ(source.status, 1);
  EXPECT_EQ(source.out, std::string(kFacts) + "arg\tx\n");
  EXPECT_EQ(FirstLine(source.err), "qlua: t.lua:6: boom");
  EXPECT_NE(source.err.find("\n\tt.lua:6: in main chunk"), std::string::npos) << source.err;
  for (const char *chunk : {"be.out", "le.out"}) {
    SCOPED_TRACE(chunk);
    TResult r = Qlua({chunk, "x"});
    EXPECT_EQ(r.status, source.status);
    EXPECT_EQ(r.out, source.out);
    EXPECT_EQ(r.err, source.err);  // the chunk keeps its source name and lines
  }

  // A chunk read back is written again in the other order byte for byte.
  EXPECT_EQ(Compile({"-b", "le.out"}, "converted-be.out"), big);
  EXPECT_EQ(Compile({"-L", "be.out"}, "converted-le.out"), little);
}

TEST_F(QluacToolTest, ListingsShowEveryFunctionAndParseOnlyWritesNothing) {
  TResult r = Qluac({"-l", "-p", "t.lua"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(mWork / "luac.out"));
  // Instructions take 4 bytes, so 30 make 120 and 10 make 40. The 5 locals are fact, t and the
  // three a numeric loop keeps; the one upvalue of the inner function is fact itself, for the
  // recursion.
  const char *const kExpected[] = {
      "main <t.lua:0> (30 instructions, 120 bytes at ",
      "0 params, 7 stacks, 0 upvalues, 5 locals, 10 constants, 1 function\n",
      "function <t.lua:1> (10 instructions, 40 bytes at ",
      "1 param, 3 stacks, 1 upvalue, 1 local, 1 constant, 0 functions\n",
      "\t14\t[4]\tGETGLOBAL\t2 2\t; print\n",
      "\t15\t[4]\tLOADK    \t3 3\t; \"facts\"\n",
      "\t30\t[6]\tRETURN   \t0 1 0\n",
  };
  for (const char *line : kExpected) EXPECT_NE(r.out.find(line), std::string::npos) << line;

  // Chunks of either order list as their source does.
  Compile({"-b", "t.lua"}, "be.out");
  Compile({"-L", "t.lua"}, "le.out");
  for (const char *chunk : {"be.out", "le.out"}) {
    TResult listed = Qluac({"-l", "-p", chunk});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(WithoutAddresses(listed.out), WithoutAddresses(r.out)) << chunk;
  }
}

TEST_F(QluacToolTest, StrippedChunksRunWithoutDebugInformation) {
  std::string full = Compile({"t.lua"}, "full.out");
  std::string stripped = Compile({"-s", "t.lua"}, "s.out");
  EXPECT_LT(stripped.size(), full.size());
  EXPECT_EQ(stripped.find("t.lua"), std::string::npos);

  TResult r = Qlua({"s.out", "y"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kFacts) + "arg\ty\n");
  EXPECT_EQ(FirstLine(r.err), "qlua: boom");  // no line to name

  TResult listed = Qluac({"-l", "-p", "s.out"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("main <(none):0>"), std::string::npos);
  // Stripping drops names and lines, but the 10 constants stay because the code needs them to run.
  EXPECT_NE(listed.out.find("0 upvalues, 0 locals, 10 constants"), std::string::npos);
  EXPECT_NE(listed.out.find("\t1\t[-]\tCLOSURE"), std::string::npos);
}

TEST_F(QluacToolTest, SeveralInputsRunInTurnAndStandardInputIsRead) {
  WriteFile(mWork / "a.lua", "print(\"a\")\n");
  WriteFile(mWork / "b.lua", "print(\"b\", arg[1])\n");
  TResult r = Qluac({"a.lua", "b.lua"});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::exists(mWork / "luac.out"));  // the default output name
  TResult run = Qlua({"luac.out", "z"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "a\nb\tz\n");

  TResult listed = Qluac({"-l", "-p", "a.lua", "b.lua"});
  // The joined main function makes a closure and calls it for each of the two files, then returns:
  // 2 * 2 + 1 = 5.
  EXPECT_NE(listed.out.find("main <(luac):0> (5 instructions"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("function <a.lua:0>"), std::string::npos);
  EXPECT_NE(listed.out.find("function <b.lua:0>"), std::string::npos);

  TResult piped = Qluac({"-b", "-o", "stdin.out", "-"}, "print(\"piped\")\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  TResult pipedRun = Qlua({"stdin.out"});
  EXPECT_EQ(pipedRun.status, 0) << pipedRun.err;
  EXPECT_EQ(pipedRun.out, "piped\n");
}

TEST_F(QluacToolTest, FailuresAreReportedAndWriteNoChunk) {
  WriteFile(mWork / "bad.lua", "x = = 1\n");
  struct Case {
    std::vector<std::string> args;
    const char *message;
  };
  // The program's name comes before these texts and the system's reason may follow them, so they
  // are searched for inside the output. In the second case a good input ahead of the bad one must
  // not leave a chunk either.
  const Case cases[] = {
      {{"bad.lua"}, ": bad.lua:1: unexpected symbol near `='\n"},
      {{"t.lua", "bad.lua"}, ": bad.lua:1: unexpected symbol near `='\n"},
      {{"missing.lua"}, ": cannot read missing.lua: "},
      {{}, ": no input files given\nusage: "},
      {{"-x", "t.lua"}, ": unrecognized option `-x'\nusage: "},
      {{"-o"}, ": `-o' needs argument\nusage: "},
      {{"-o", "nofolder/x.out", "t.lua"}, ": cannot open nofolder/x.out: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    TResult r = Qluac(c.args);
    EXPECT_EQ(r.status, EXIT_FAILURE);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(mWork / "luac.out"));
  }
}

TEST_F(QluacToolTest, UncaughtErrorsShowTheStackTraceback) {
  // The calls are plain statements, not `return` calls, so no tail call replaces a frame and the
  // traceback shows them all. inner is reached through an upvalue and is listed by its place
  // instead of a name.
  WriteFile(mWork / "tb.lua",
            "local function inner(x)\n"
            "  error(\"deep \" .. x)\n"
            "end\n"
            "local t = {}\n"
            "function t.outer() inner(1) end\n"
            "function go() t.outer() end\n"
            "go()\n");
  TResult r = Qlua({"tb.lua"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qlua: tb.lua:2: deep 1\n"
            "stack traceback:\n"
            "\t[C]: in function `error'\n"
            "\ttb.lua:2: in function <tb.lua:1>\n"
            "\ttb.lua:5: in function `outer'\n"
            "\ttb.lua:6: in function `go'\n"
            "\ttb.lua:7: in main chunk\n");

  // A deep stack shows its first and last levels around a cut.
  WriteFile(mWork / "deep.lua",
            "local function r(n) if n == 0 then error(\"bottom\") end r(n - 1) return 0 end\n"
            "r(40)\n");
  // The `return 0` after the call keeps it from being a tail call. 41 levels of r, error and the
  // main chunk make 43, more than the 12 + 10 that are shown.
  TResult deep = Qlua({"deep.lua"});
  EXPECT_EQ(FirstLine(deep.err), "qlua: deep.lua:1: bottom");
  EXPECT_NE(deep.err.find("\n\t...\n"), std::string::npos) << deep.err;
  EXPECT_NE(deep.err.find("deep.lua:1: in function `r'\n\tdeep.lua:2: in main chunk\n"),
            std::string::npos) << deep.err;
  size_t lines = std::count(deep.err.begin(), deep.err.end(), '\n');
  EXPECT_EQ(lines, 2u + 12u + 1u + 10u);  // message, header, top levels, cut, bottom levels

  // An error object that is no text has no traceback to add to.
  TResult table = Qlua({"-e", "error({})"});
  EXPECT_EQ(table.err, "qlua: (error object is not a string)\n");
}

}  // namespace
