// The game's start-up and its loading screen.
//
// Start-up: the time from starting the game off-screen until its first frame, which shows
// the main menu with the start loader over it, against the framework's own program until
// its first frame. Both are started the same number of times, taking turns, before the
// rows are reported; a frame is known by the capture the event script asks for, so the
// cost of writing one capture, measured here too, is taken off every sample.
//
// Loading: the menu set loaded the way the start loader loads it (decoded through the
// virtual file system and uploaded on the off-screen display), in assets per second,
// against plain libpng decoding the same PNG files from memory.
//
// GASTROVA_BENCH_STARTS sets how many times each program starts (default 5).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plainpng.h"
#include "ratioreporter.h"
#include "core/app/platform.h"
#include "core/asset/assetmanager.h"
#include "core/gfx/renderer.h"
#include "foundation/assetlist.h"
#include "foundation/resourcemanager.h"
#include "mac/platformdata.h"
#include "sys/framecapture.h"
#include "sys/system.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

typedef std::chrono::steady_clock TClock;

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Starts()
{
  const char* text = getenv("GASTROVA_BENCH_STARTS");
  int n = text ? atoi(text) : 0;
  return n > 0 ? n : 5;
}

// A scratch folder for the whole run.
const fs::path& Scratch()
{
  static fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "startup_bench_XXXXXX").string();
    if (!mkdtemp(&pattern[0])) abort();
    return fs::path(pattern);
  }();
  return folder;
}

// Seconds from starting the program until its first frame is written, or a negative
// number when it never came.
double TimeToFirstFrame(const char* program, int start)
{
  fs::path run = Scratch() / (std::string(fs::path(program).filename()) + std::to_string(start));
  fs::create_directories(run / "home");
  fs::path script = run / "events.txt";
  std::ofstream(script) << "frames " << (run / "first").string() << " 1\n";

  int watch = inotify_init1(IN_NONBLOCK);
  inotify_add_watch(watch, run.c_str(), IN_CLOSE_WRITE);
  std::vector<std::string> env = {
    "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QUILLON_EVENTSCRIPT=" + script.string(),
    "HOME=" + (run / "home").string(), "XDG_CONFIG_HOME=" + (run / "home/config").string(),
    "XDG_DATA_HOME=" + (run / "home/data").string(),
  };
  for (char** e = environ; *e; ++e)
    if (!strncmp(*e, "PATH=", 5)) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string path = program;
  char* argv[] = {&path[0], nullptr};

  TClock::time_point started = TClock::now();
  pid_t pid = 0;
  double seconds = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0)
  {
    TClock::time_point deadline = started + std::chrono::seconds(60);
    std::string frame = "first-01.png";
    while (seconds < 0 && TClock::now() < deadline)
    {
      alignas(inotify_event) char buffer[4096];
      ssize_t got = read(watch, buffer, sizeof buffer);
      for (char* p = buffer; got > 0 && p < buffer + got;)
      {
        inotify_event* e = reinterpret_cast<inotify_event*>(p);
        if (e->len && frame == e->name) seconds = std::chrono::duration<double>(TClock::now() - started).count();
        p += sizeof(inotify_event) + e->len;
      }
      if (seconds < 0) usleep(200);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(watch);
  return seconds;
}

// What writing one 800 x 600 capture costs, from the game's own first frame.
double CaptureSeconds(const fs::path& frame)
{
  std::string bytes = ReadFile(frame);
  std::vector<png_bytep> rows;
  unsigned char* bgra = nullptr;
  if (bytes.empty() || !plainpng::PlainPng(bytes, rows, &bgra)) return 0;
  unsigned width = 800, height = unsigned(rows.size());
  fs::path out = Scratch() / "capture.png";
  const int kTimes = 5;
  TClock::time_point start = TClock::now();
  for (int i = 0; i < kTimes; ++i) sys::WritePng(out.string(), width, height, bgra);
  double seconds = std::chrono::duration<double>(TClock::now() - start).count() / kTimes;
  free(bgra);
  return seconds;
}

struct TStartSamples
{
  std::vector<double> game, reference;
  double capture = 0;
  bool ok = true;
};

// Both programs started in turns, so a change of the machine's load hits both alike.
const TStartSamples& StartSamples()
{
  static TStartSamples samples = [] {
    TStartSamples s;
    int n = Starts();
    for (int i = 0; i < n && s.ok; ++i)
    {
      double game = TimeToFirstFrame(GASTROVA_PROGRAM, i);
      double reference = TimeToFirstFrame(QUILLON_PROGRAM, i);
      s.ok = game > 0 && reference > 0;
      s.game.push_back(game);
      s.reference.push_back(reference);
    }
    if (s.ok) s.capture = CaptureSeconds(Scratch() / "gastrova0" / "first-01.png");
    return s;
  }();
  return samples;
}

void ReportStarts(benchmark::State& state, const std::vector<double>& samples)
{
  const TStartSamples& all = StartSamples();
  if (!all.ok)
  {
    state.SkipWithError("a program showed no first frame");
    return;
  }
  size_t i = 0;
  for (auto _ : state)
  {
    double seconds = samples[i++ % samples.size()] - all.capture;
    state.SetIterationTime(seconds > 0 ? seconds : 0);
  }
  state.counters["capture_ms"] = all.capture * 1000;
}

void BM_GameToMenuFrame(benchmark::State& state)
{
  ReportStarts(state, StartSamples().game);
}

void BM_RefFrameworkToFirstFrame(benchmark::State& state)
{
  ReportStarts(state, StartSamples().reference);
}

// The loading screen's side: the game's resources on an off-screen display.
struct TLoading
{
  TLoading()
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::create_directories(Scratch() / "user");
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
      std::unique_ptr<sys::TTimeSource>(new sys::TSteadyTimeSource),
      std::unique_ptr<sys::TFolders>(new sys::TFixedFolders((Scratch() / "user").string())),
      sys::TProductInfo{"gastrova", "1.0", GASTROVA_RESOURCES_DIR, {}}));
    data = new TPlatformData(0, nullptr, false, std::move(system));
    platform = new TPlatform(data);
    if (!TAssetManager::GetInstance()) assets.reset(new TAssetManager);
    TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
    data->SetDisplay(800, 600, false);
    resources = TResourceManager::Create();
    FindFiles();
  }

  // The PNG file behind each name of the menu set: the picture of a texture, the sheet
  // an animation's description names.
  void FindFiles()
  {
    fs::path assetsFolder = fs::path(GASTROVA_RESOURCES_DIR) / "assets";
    std::regex sheet("<img name=\"([^\"]+)\"");
    std::map<std::string, int> names;
    for (const TAssetList::sEntry& entry : TAssetList::Menu()) names[entry.mName.c_str()] = entry.mKind;
    for (const auto& entry : names)
    {
      fs::path base = assetsFolder / entry.first;
      fs::path file = base;
      file += ".png";
      if (entry.second == TResourceManager::kAnimation)
      {
        fs::path description = base;
        description += ".xml";
        std::smatch found;
        std::string text = ReadFile(description);
        if (std::regex_search(text, found, sheet)) file = base.parent_path() / found[1].str();
      }
      std::string bytes = ReadFile(file);
      if (!bytes.empty()) pngs.push_back(bytes);
    }
    count = names.size();
  }

  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  std::unique_ptr<TAssetManager> assets;
  TResourceManager* resources = nullptr;
  std::vector<std::string> pngs;
  size_t count = 0;
};

TLoading& Loading()
{
  static TLoading* loading = new TLoading;
  return *loading;
}

void BM_LoadingScreenMenuSet(benchmark::State& state)
{
  TLoading& loading = Loading();
  if (loading.pngs.size() != loading.count)
  {
    state.SkipWithError("the menu set is not all in the resources folder; build gastrova_content");
    return;
  }
  for (auto _ : state)
  {
    // Letting go of the set loaded before makes every name load again.
    loading.resources->CreateMenuData();
    loading.resources->UnLoadData();
    while (!loading.resources->GetLoadQueue().empty()) loading.resources->LoadData();
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(loading.count));
}

void BM_RefLibpngMenuSet(benchmark::State& state)
{
  TLoading& loading = Loading();
  std::vector<png_bytep> rows;
  for (auto _ : state)
  {
    for (const std::string& png : loading.pngs)
    {
      unsigned char* pixels = nullptr;
      if (!plainpng::PlainPng(png, rows, &pixels))
      {
        state.SkipWithError("decode failed");
        return;
      }
      benchmark::DoNotOptimize(pixels);
      free(pixels);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(loading.pngs.size()));
}

}  // namespace

int main(int argc, char** argv)
{
  int starts = Starts();
  benchmark::RegisterBenchmark("BM_GameToMenuFrame", BM_GameToMenuFrame)
      ->Iterations(starts)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RefFrameworkToFirstFrame", BM_RefFrameworkToFirstFrame)
      ->Iterations(starts)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_LoadingScreenMenuSet", BM_LoadingScreenMenuSet)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_RefLibpngMenuSet", BM_RefLibpngMenuSet)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter("BM_Ref");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return 0;
}
