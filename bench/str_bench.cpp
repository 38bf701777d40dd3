// str against std::string on the same work: copies, appends and searches.
// At the end the time of each str case is printed as a ratio to std::string.
#include "core/base/str.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The few operations the cases need, spelled once for both types.
struct StrOps
{
  using T = str;
  static T Make(const char* s) { return T(s); }
  static int Find(const T& s, char c) { return s.find(c); }
  static int Find(const T& s, const T& n) { return s.find(n); }
  static int FindNoCase(const T& s, const T& n) { return s.find(n, kStrNoCase); }
  static const char* Text(const T& s) { return s.c_str(); }
};

struct StdOps
{
  using T = std::string;
  static T Make(const char* s) { return T(s); }
  // A miss gives npos, which narrows to -1 as an int; the cases below search only for text that is
  // present.
  static int Find(const T& s, char c) { return (int)s.find(c); }
  static int Find(const T& s, const T& n) { return (int)s.find(n); }
  static int FindNoCase(const T& s, const T& n)
  {
    // No case-folding search in the standard library: fold copies, as a caller would.
    T a(s), b(n);
    // Subtracting 32 turns an ASCII lower-case letter into its capital and leaves other bytes
    // alone, so "NeEdLe" and "needle" both become "NEEDLE".
    for (char& ch : a)
      ch = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
    for (char& ch : b)
      ch = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
    return (int)a.find(b);
  }
  static const char* Text(const T& s) { return s.c_str(); }
};

// Repeats the 44-byte phrase until it covers n, then cuts it to exactly n bytes: 64 takes two
// phrases, 88 bytes, and drops 24. The phrase holds neither '#' nor "needle", which the search
// cases rely on.
std::string LongText(size_t n)
{
  std::string t;
  while (t.size() < n)
    t += "the quick brown fox jumps over the lazy dog ";
  t.resize(n);
  return t;
}

template <class Ops>
void Copy(benchmark::State& state)
{
  typename Ops::T s = Ops::Make(LongText(state.range(0)).c_str());
  for (auto _ : state) {
    // The copy is built and destroyed within the iteration, so both costs are timed; the source
    // string is made once outside the loop.
    typename Ops::T c(s);
    benchmark::DoNotOptimize(Ops::Text(c));
  }
}

template <class Ops>
void AppendWords(benchmark::State& state)
{
  typename Ops::T word = Ops::Make("word ");
  for (auto _ : state) {
    // Starting from an empty string each time keeps the cost of growing in the figure; 256 words
    // end at 1280 bytes.
    typename Ops::T s;
    for (int i = 0; i < state.range(0); ++i)
      s += word;
    benchmark::DoNotOptimize(Ops::Text(s));
  }
}

template <class Ops>
void AppendBytes(benchmark::State& state)
{
  for (auto _ : state) {
    typename Ops::T s;
    for (int i = 0; i < state.range(0); ++i)
      s += (char)('a' + i % 26);
    benchmark::DoNotOptimize(Ops::Text(s));
  }
}

template <class Ops>
void FindByte(benchmark::State& state)
{
  // The only '#' is the last byte, so each search walks the whole text and finds it at the index
  // equal to the size argument.
  typename Ops::T s = Ops::Make((LongText(state.range(0)) + "#").c_str());
  for (auto _ : state)
    benchmark::DoNotOptimize(Ops::Find(s, '#'));
}

template <class Ops>
void FindWord(benchmark::State& state)
{
  // The needle sits at the very end, so the search has to pass over all the filler first.
  typename Ops::T s = Ops::Make((LongText(state.range(0)) + "needle").c_str());
  typename Ops::T needle = Ops::Make("needle");
  for (auto _ : state)
    benchmark::DoNotOptimize(Ops::Find(s, needle));
}

template <class Ops>
void FindWordNoCase(benchmark::State& state)
{
  // The needle differs in case from its one match, so an exact search would miss it. For
  // std::string, the two folded copies are made in every iteration and count towards its time.
  typename Ops::T s = Ops::Make((LongText(state.range(0)) + "NeEdLe").c_str());
  typename Ops::T needle = Ops::Make("needle");
  for (auto _ : state)
    benchmark::DoNotOptimize(Ops::FindNoCase(s, needle));
}

// A long text built token by token, as the XML writer does; std::string
// appends with its own geometric growth.
void BuildWithOverlay(benchmark::State& state)
{
  for (auto _ : state) {
    str s;
    int at = 0;
    // Each call gets the position the previous one returned, so the result must be carried along
    // for the next token to follow it. With 1000 tokens, 7000 bytes are passed in.
    for (int i = 0; i < state.range(0); ++i)
      at = s.overlay(at, "<node/>", 7, false);
    // The closing call passes no bytes and is the only one with true as its last argument; it
    // comes before the text is read through c_str.
    s.overlay(at, "", 0, true);
    benchmark::DoNotOptimize(s.c_str());
  }
}

void BuildWithStdAppend(benchmark::State& state)
{
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < state.range(0); ++i)
      s.append("<node/>", 7);
    benchmark::DoNotOptimize(s.c_str());
  }
}

// Console output plus the real time of every run, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    // Failed runs and aggregates such as mean or median are left out, so a ratio compares measured
    // runs only. Repetitions share a name, and the last one replaces those before it.
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        mTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // Call this after the benchmarks have run, since it reads the times that ReportRuns gathered.
  void PrintRatios() const
  {
    std::printf("\nstr time / std::string time (below 1: str is faster)\n");
    for (const auto& kv : mTimes) {
      const std::string& name = kv.first;
      size_t at = name.find("/str/");
      if (at == std::string::npos)
        continue;
      // Skips the five characters of "/str/" to build the partner's name: "Copy/str/64" looks up
      // "Copy/std/64" and is printed as "Copy/64". Times of 20 and 10 would print 2.00.
      std::string other = name.substr(0, at) + "/std/" + name.substr(at + 5);
      auto it = mTimes.find(other);
      // A partner can be absent, for example when a filter ran only one side; such a case prints
      // no ratio, and a zero time is never divided by.
      if (it != mTimes.end() && it->second > 0)
        std::printf("  %-32s %8.2f\n", (name.substr(0, at) + "/" + name.substr(at + 5)).c_str(),
                    kv.second / it->second);
    }
  }

private:
  std::map<std::string, double> mTimes;
};

// Registers both sides under the same name and sizes. The library appends the argument to the
// name, which yields the "/str/64" form that PrintRatios splits, so the two suffixes must stay in
// step with it.
template <class Fn>
void Pair(const char* name, Fn strCase, Fn stdCase, std::vector<int64_t> sizes)
{
  auto a = benchmark::RegisterBenchmark((std::string(name) + "/str").c_str(), strCase);
  auto b = benchmark::RegisterBenchmark((std::string(name) + "/std").c_str(), stdCase);
  for (int64_t n : sizes) {
    a->Arg(n);
    b->Arg(n);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  using Fn = void (*)(benchmark::State&);
  Pair<Fn>("Copy", Copy<StrOps>, Copy<StdOps>, {8, 64, 4096});
  Pair<Fn>("AppendWords", AppendWords<StrOps>, AppendWords<StdOps>, {16, 256});
  Pair<Fn>("AppendBytes", AppendBytes<StrOps>, AppendBytes<StdOps>, {16, 256});
  Pair<Fn>("FindByte", FindByte<StrOps>, FindByte<StdOps>, {64, 4096});
  Pair<Fn>("FindWord", FindWord<StrOps>, FindWord<StdOps>, {64, 4096});
  Pair<Fn>("FindWordNoCase", FindWordNoCase<StrOps>, FindWordNoCase<StdOps>, {64, 4096});
  Pair<Fn>("BuildLongText", BuildWithOverlay, BuildWithStdAppend, {1000, 100000});

  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows from argv, so whatever remains is a mistyped
  // option and stops the program before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
