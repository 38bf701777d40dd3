// Configuration look-up against a std::map of std::string with the same keys,
// the reference every row's ratio is printed against.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/base/config.h"
#include "core/app/platform.h"
#include "ratioreporter.h"

namespace {

// Both stores are filled from this list. A key looked up as present has to be in it, and
// "nosuchkey" must stay out.
const char* const kKeys[] = {
  "gamename", "version", "encryptionkey", "hbgamehandle", "hbgamemodename1", "hbgamemodename2",
  "hbgamemodename3", "hbgamemodename4", "hbgamemedalname1", "hbgamemedalname2",
  "hbgamemedalname3", "hbgamemedalname4", "hbgamemedalname5", "hbgamemedalname6",
  "hbgamemedalname7", "hbgamemedalname8", "hbgamemedalname9", "memorymax", "texturememorymax",
  "utf8mode", "utf8modeinit", "computerid", "cheatcode", "verbosedebug", "overlaymouse",
  "textspriterender", "hiscoreanon", "hiscorelocal", "activex", "installkey", "vantora",
  "CorvellUnicode", "current_sprite_count"};

std::map<std::string, std::string>& Reference()
{
  static std::map<std::string, std::string> map;
  return map;
}

void Fill()
{
  // Every benchmark calls this before its loop, but only the first call fills the stores. Later
  // ones keep what is there, including the last sprite count written.
  if (!Reference().empty()) return;
  for (const char* key : kKeys)
  {
    // The value "1" is a non-zero number, so the reference's enabled test finds its key switched
    // on.
    TPlatform::SetConfig(key, "1");
    Reference()[key] = "1";
  }
}

void BM_GetConfigPresent(benchmark::State& state)
{
  Fill();
  // The strings are built before the loop, so their construction is not timed.
  str key("hiscorelocal"), def;
  for (auto _ : state) benchmark::DoNotOptimize(TPlatform::GetConfig(key, def));
}

void BM_GetConfigMissing(benchmark::State& state)
{
  Fill();
  str key("nosuchkey"), def("0");
  for (auto _ : state) benchmark::DoNotOptimize(TPlatform::GetConfig(key, def));
}

void BM_IsEnabled(benchmark::State& state)
{
  Fill();
  str key("overlaymouse");
  for (auto _ : state) benchmark::DoNotOptimize(TPlatform::IsEnabled(key));
}

void BM_SetConfigSprites(benchmark::State& state)
{
  // The sprite tree writes its live count on every construction and destruction.
  Fill();
  str key("current_sprite_count");
  int n = 0;
  // The increment comes before the mask, so the values run 1, 2, up to 1023, then 0 and 1 again.
  // The text changes on each write but stays within four digits. Formatting it is timed here and
  // in the reference alike.
  for (auto _ : state) TPlatform::SetConfig(key, str::getFormatted("%d", ++n & 1023));
}

void BM_RefPresent(benchmark::State& state)
{
  Fill();
  std::string key("hiscorelocal"), def;
  for (auto _ : state)
  {
    auto it = Reference().find(key);
    // Both branches are std::string lvalues, so the choice yields a reference and no string is
    // copied.
    benchmark::DoNotOptimize(it == Reference().end() ? def : it->second);
  }
}

void BM_RefMissing(benchmark::State& state)
{
  Fill();
  std::string key("nosuchkey"), def("0");
  for (auto _ : state)
  {
    // find leaves the map unchanged. The index operator would insert the key on the first pass and
    // turn every later miss into a hit.
    auto it = Reference().find(key);
    benchmark::DoNotOptimize(it == Reference().end() ? def : it->second);
  }
}

void BM_RefIsEnabled(benchmark::State& state)
{
  Fill();
  std::string key("overlaymouse");
  for (auto _ : state)
  {
    auto it = Reference().find(key);
    // A missing key counts as off, and so does text that atoi reads as 0.
    benchmark::DoNotOptimize(it != Reference().end() && atoi(it->second.c_str()) != 0);
  }
}

void BM_RefSetSprites(benchmark::State& state)
{
  Fill();
  std::string key("current_sprite_count");
  int n = 0;
  // Holds four digits and the terminator with room to spare.
  char buf[16];
  for (auto _ : state)
  {
    snprintf(buf, sizeof buf, "%d", ++n & 1023);
    Reference()[key] = buf;
  }
}

// Each row is registered just before its std::map counterpart and benchmarks run in that order by
// default, so keep the pairs adjacent.
BENCHMARK(BM_GetConfigPresent);
BENCHMARK(BM_RefPresent);
BENCHMARK(BM_GetConfigMissing);
BENCHMARK(BM_RefMissing);
BENCHMARK(BM_IsEnabled);
BENCHMARK(BM_RefIsEnabled);
BENCHMARK(BM_SetConfigSprites);
BENCHMARK(BM_RefSetSprites);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
