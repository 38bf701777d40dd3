// The dialect's interpreter against Debian's lua5.1 (run as a separate process) on classic
// programs written in the subset both accept. Each side times only the program body with
// its own CPU clock (compilation excluded); the ratio qlua / lua5.1 is printed per program.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

const char kLua51[] = "/usr/bin/lua5.1";

struct TProgram {
  const char* name;
  const char* body;
};

const TProgram kPrograms[] = {
    {"fib",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local r = fib(27)\n"},
    {"loops",
     "local s = 0\n"
     "for i = 1, 5000000 do s = s + i * 2 - 1 end\n"
     "local j = 0\n"
     "while j < 2000000 do j = j + 1 end\n"},
    {"table_inserts",
     "local t = {}\n"
     "for i = 1, 500000 do t[i] = i end\n"
     "local u = {}\n"
     "for i = 1, 200000 do table.insert(u, i) end\n"
     "local h = {}\n"
     "for i = 1, 200000 do h[i * 7 + 0.5] = i end\n"},
    {"string_building",
     "local parts = {}\n"
     "for i = 1, 100000 do parts[i] = 'item' .. i end\n"
     "local s = table.concat(parts, ',')\n"
     "local acc = ''\n"
     "for i = 1, 5000 do acc = acc .. 'x' end\n"
     "local f = string.format\n"
     "for i = 1, 100000 do local x = f('%d:%s', i, 'v') end\n"},
    {"closures",
     "local function make(n) return function(x) return x + n end end\n"
     "local sum = 0\n"
     "for i = 1, 500000 do local f = make(i) sum = sum + f(1) end\n"},
    {"method_calls",
     "local Account = {}\n"
     "Account.__index = Account\n"
     "function Account.new(b) return setmetatable({balance = b}, Account) end\n"
     "function Account:deposit(v) self.balance = self.balance + v end\n"
     "function Account:get() return self.balance end\n"
     "local a = Account.new(0)\n"
     "for i = 1, 2000000 do a:deposit(1) end\n"
     "local x = a:get()\n"},
};

// CPU seconds of one run of the body in a fresh state of our engine; negative on failure.
double RunOurs(const TProgram& p)
{
  lua_State* L = lua_open();
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  std::string body = p.body;
  double seconds = -1;
  if (luaL_loadbuffer(L, body.data(), body.size(), p.name) == 0)
  {
    std::clock_t t0 = std::clock();
    int status = lua_pcall(L, 0, 0, 0);
    std::clock_t t1 = std::clock();
    if (status == 0) seconds = double(t1 - t0) / CLOCKS_PER_SEC;
  }
  if (seconds < 0) fprintf(stderr, "%s: %s\n", p.name, lua_tostring(L, -1));
  lua_close(L);
  return seconds;
}

// The same body in lua5.1, timed inside that process with os.clock.
double RunLua51(const TProgram& p)
{
  char path[] = "/tmp/qlua_benchXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return -1;
  std::string text = std::string("local t0 = os.clock()\ndo\n") + p.body +
                     "end\nio.write(string.format('%.6f', os.clock() - t0))\n";
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  double seconds = -1;
  if (written)
  {
    std::string cmd = std::string(kLua51) + " " + path;
    FILE* out = popen(cmd.c_str(), "r");
    if (out)
    {
      if (fscanf(out, "%lf", &seconds) != 1) seconds = -1;
      if (pclose(out) != 0) seconds = -1;
    }
  }
  unlink(path);
  return seconds;
}

void BM_Qlua(benchmark::State& state, const TProgram* p)
{
  for (auto _ : state)
  {
    double s = RunOurs(*p);
    if (s < 0)
    {
      state.SkipWithError("script failed");
      break;
    }
    state.SetIterationTime(s);
  }
}

void BM_Lua51(benchmark::State& state, const TProgram* p)
{
  if (access(kLua51, X_OK) != 0)
  {
    state.SkipWithError("lua5.1 is not installed");
    return;
  }
  for (auto _ : state)
  {
    double s = RunLua51(*p);
    if (s < 0)
    {
      state.SkipWithError("lua5.1 failed");
      break;
    }
    state.SetIterationTime(s);
  }
}

// Prints qlua / lua5.1 of the fastest runs after each pair of rows.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
      if (run.aggregate_name != "min") continue;
      std::string name = run.benchmark_name();
      double t = run.GetAdjustedRealTime();
      size_t slash = name.find('/');
      std::string program = slash == std::string::npos ? name : name.substr(slash + 1);
      program = program.substr(0, program.find('/'));
      if (name.rfind("BM_Qlua", 0) == 0)
      {
        mOurs[program] = t;
      }
      else if (mOurs.count(program) && t > 0 && !run.error_occurred)
      {
        printf("  ratio qlua / lua5.1 %-16s %.2f\n", program.c_str(), mOurs[program] / t);
      }
    }
  }

private:
  std::map<std::string, double> mOurs;
};

}  // namespace

int main(int argc, char** argv)
{
  for (const TProgram& p : kPrograms)
  {
    // The machine is shared: the fastest of several runs is the figure compared.
    for (bool ours : {true, false})
      benchmark::RegisterBenchmark(
          (std::string(ours ? "BM_Qlua/" : "BM_Lua51/") + p.name).c_str(),
          ours ? BM_Qlua : BM_Lua51, &p)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(7)
          ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
          })
          ->ReportAggregatesOnly(true)
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
