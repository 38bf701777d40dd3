// The dialect's interpreter against the reference interpreters of the host (lua5.1, lua5.4
// and luajit -joff, each run as a separate process) on classic programs written in the
// subset all of them accept. Each side times only the program body with its own CPU clock
// (user + sys, compilation excluded). The machine is shared, so the runs of qlua and the
// references are interleaved and the fastest of several runs is the figure compared.
//   scriptengine_bench [-r runs] [-w dir] [program...]
//   -r runs   runs per program and interpreter (default 11)
//   -w dir    writes each program as dir/<name>.lua (for profiling with the qlua tool)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

struct TProgram {
  const char* name;
  const char* body;
};

const TProgram kPrograms[] = {
    {"fib",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local r = fib(30)\n"},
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
    {"table_lookups",
     "local t = {}\n"
     "for i = 1, 1000 do t[i] = i end\n"
     "local p = {x = 1, y = 2, z = 3, name = 'p'}\n"
     "local keys = {}\n"
     "for i = 1, 100 do keys[i] = 'k' .. i p[keys[i]] = i end\n"
     "local s = 0\n"
     "for r = 1, 2000 do\n"
     "  for i = 1, 1000 do s = s + t[i] end\n"
     "  for i = 1, 100 do s = s + p.x + p.y + p.z + p[keys[i]] end\n"
     "end\n"},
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
    {"sort",
     // A scrambled sequence (steps of a prime modulo a larger prime), sorted descending.
     "local t = {}\n"
     "local x = 1\n"
     "for i = 1, 100000 do\n"
     "  x = x + 7919 if x > 100003 then x = x - 100003 end\n"
     "  t[i] = x\n"
     "end\n"
     "table.sort(t, function(a, b) return a > b end)\n"},
};

struct TReference {
  const char* label;
  const char* path;
  const char* options;
  bool present;
};

TReference gRefs[] = {
    {"lua5.1", "/usr/bin/lua5.1", "", false},
    {"lua5.4", "/usr/bin/lua5.4", "", false},
    {"luajit -joff", "/usr/bin/luajit", " -joff", false},
};
const int kRefs = sizeof(gRefs) / sizeof(gRefs[0]);

double CpuSeconds()
{
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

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
    double t0 = CpuSeconds();
    int status = lua_pcall(L, 0, 0, 0);
    double t1 = CpuSeconds();
    if (status == 0) seconds = t1 - t0;
  }
  if (seconds < 0) fprintf(stderr, "%s: %s\n", p.name, lua_tostring(L, -1));
  lua_close(L);
  return seconds;
}

// The same body in a reference interpreter, timed inside that process with os.clock.
double RunReference(const TReference& ref, const TProgram& p)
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
    std::string cmd = std::string(ref.path) + ref.options + " " + path;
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

bool WritePrograms(const char* dir)
{
  for (const TProgram& p : kPrograms)
  {
    std::string file = std::string(dir) + "/" + p.name + ".lua";
    FILE* f = fopen(file.c_str(), "w");
    if (!f) return false;
    fputs(p.body, f);
    fclose(f);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  int runs = 11;
  std::vector<std::string> only;
  for (int a = 1; a < argc; a++)
  {
    if (strcmp(argv[a], "-r") == 0 && a + 1 < argc)
      runs = std::max(1, atoi(argv[++a]));
    else if (strcmp(argv[a], "-w") == 0 && a + 1 < argc)
      return WritePrograms(argv[++a]) ? 0 : 1;
    else
      only.push_back(argv[a]);
  }
  for (TReference& ref : gRefs)
  {
    ref.present = access(ref.path, X_OK) == 0;
    if (!ref.present) printf("%s is not installed (%s): skipped\n", ref.label, ref.path);
  }
  printf("CPU ms (user + sys), fastest of %d interleaved runs\n", runs);
  printf("%-16s %9s %9s %9s %9s   %8s %8s %8s\n", "program", "qlua", "lua5.1", "lua5.4",
         "luajit", "/lua5.1", "/lua5.4", "/luajit");
  double logSum[kRefs] = {0};
  int logCount[kRefs] = {0};
  bool failed = false;
  for (const TProgram& p : kPrograms)
  {
    if (!only.empty() && std::find(only.begin(), only.end(), p.name) == only.end()) continue;
    double best = 1e30;
    double refBest[kRefs];
    std::fill(refBest, refBest + kRefs, 1e30);
    bool ok = true;
    for (int r = 0; r < runs && ok; r++)
    {
      double s = RunOurs(p);
      if (s < 0) ok = false;
      best = std::min(best, s);
      for (int j = 0; j < kRefs; j++)
      {
        if (!gRefs[j].present) continue;
        double t = RunReference(gRefs[j], p);
        // A reference that fails a program counts as missing for it.
        if (t < 0 || refBest[j] < 0)
          refBest[j] = -1;
        else
          refBest[j] = std::min(refBest[j], t);
      }
    }
    if (!ok)
    {
      printf("%-16s failed in qlua\n", p.name);
      failed = true;
      continue;
    }
    printf("%-16s %9.1f", p.name, best * 1e3);
    for (int j = 0; j < kRefs; j++)
    {
      if (gRefs[j].present && refBest[j] > 0)
        printf(" %9.1f", refBest[j] * 1e3);
      else
        printf(" %9s", "-");
    }
    printf("  ");
    for (int j = 0; j < kRefs; j++)
    {
      if (gRefs[j].present && refBest[j] > 0)
      {
        double ratio = best / refBest[j];
        printf(" %8.2f", ratio);
        logSum[j] += std::log(ratio);
        logCount[j]++;
      }
      else
      {
        printf(" %8s", "-");
      }
    }
    printf("\n");
    fflush(stdout);
  }
  for (int j = 0; j < kRefs; j++)
  {
    if (logCount[j] == 0) continue;
    double g = std::exp(logSum[j] / logCount[j]);
    printf("geometric mean qlua / %-12s %.2f (%.2f times as fast)\n", gRefs[j].label, g, 1 / g);
  }
  return failed ? 1 : 0;
}
