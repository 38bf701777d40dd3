// The cost of one save of the preferences store (everything enciphered again,
// written beside the old file, flushed to the disk and put in its place) as
// the number of stored values grows; against a plain write of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/prefs.h"

namespace {

namespace fs = std::filesystem;

struct TUserFolder
{
  fs::path dir;
  TUserFolder()
  {
    dir = fs::temp_directory_path() / ("prefs_bench_" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    TFile::ShutDownFileSystem();
    TFile::SetFolders(dir.string().c_str(), "", "");
    TConfig::Set("encryptionkey", "BenchKey1234");
  }
  ~TUserFolder()
  {
    TFile::ShutDownFileSystem();
    fs::remove_all(dir);
  }
};

// Values spread over the global slot and four players, the way a level's end writes them.
void Fill(TPrefs& prefs, int values)
{
  for (int i = 0; i < values; ++i)
  {
    char key[32], value[32];
    snprintf(key, sizeof(key), "level%03d_score", i / 5);
    snprintf(value, sizeof(value), "%d", i * 37);
    prefs.SetStr(key, value, i % 5 - 1, false);
  }
}

void BM_PrefsSave(benchmark::State& state)
{
  TUserFolder folder;
  TPrefs prefs(true);
  Fill(prefs, static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state)
    prefs.SetInt("money", ++n, 0, true);
  state.counters["values"] = static_cast<double>(state.range(0));
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.dir / "prefs.dat"));
}

// The same number of bytes written and flushed without enciphering or renaming.
void BM_PlainWriteOfTheSameSize(benchmark::State& state)
{
  TUserFolder folder;
  long bytes = 0;
  {
    TPrefs prefs(true);
    Fill(prefs, static_cast<int>(state.range(0)));
    prefs.SetInt("money", 1, 0, true);
    bytes = static_cast<long>(fs::file_size(folder.dir / "prefs.dat"));
  }
  std::string data(static_cast<size_t>(bytes), 'x');
  for (auto _ : state)
  {
    TFile* f = hb_open("user:plain.dat", kFileWrite);
    f->Write(data.data(), data.size());
    f->Flush();
    hb_close(f);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_PrefsSave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteOfTheSameSize)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
