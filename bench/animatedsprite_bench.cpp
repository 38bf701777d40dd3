// Animated sprites: what one event-loop pass costs when many sprites play looping
// animations on one clock, and what making a sprite and starting its animation costs
// (a Lua state per sprite).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <png.h>

#include <benchmark/benchmark.h>

#include "offscreendisplay.h"
#include "core/gfx/animatedsprite.h"
#include "core/asset/assetmanager.h"
#include "core/base/clock.h"
#include "core/io/file.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/base/tasklist.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace {

// A 4-frame strip of 16x16 frames as PNG bytes.
std::vector<unsigned char> StripPng()
{
  const int w = 64, h = 16;
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so a failure in any later call ends
  // here with an empty vector.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return std::vector<unsigned char>();
  }
  // The compressed bytes are appended to out as libpng produces them, so out has to stay in place
  // until png_write_end returns. The null flush function is allowed, as there is nothing to flush.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(w) * 4);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      // Red runs from 0 to 252 across the strip, so the four frames differ: the second one starts
      // at x = 16 with red 64.
      row[x * 4 + 0] = png_byte(x * 4);
      row[x * 4 + 1] = png_byte(y * 16);
      row[x * 4 + 2] = 128;
      row[x * 4 + 3] = 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The base class is constructed first, so the display exists before the two memory files are
// added.
struct TSetting : TOffscreenDisplay
{
  TSetting()
  {
    png = StripPng();
    TFile::AddMemoryFile("bench/strip.png", png.data(), unsigned(png.size()));
    // The four frames start at x = 0, 16, 32 and 48, which uses up the 64 pixels of the strip.
    // DoAnim loops without end, so a playing sprite does not run out of frames however many passes
    // are measured.
    xml = "<sequence><img name=\"strip.png\"/><framelist>"
          "<frame x=\"0\" w=\"16\" h=\"16\" regx=\"8\" regy=\"8\"/><frame x=\"16\" w=\"16\" h=\"16\"/>"
          "<frame x=\"32\" w=\"16\" h=\"16\"/><frame x=\"48\" w=\"16\" h=\"16\"/></framelist>"
          "<script luascript=\"function DoAnim() delay(16); while true do frames{1,2,3,4} end end\"/>"
          "</sequence>";
    TFile::AddMemoryFile("bench/loop.xml", &xml[0], unsigned(xml.size()));
  }

  std::vector<unsigned char> png;
  std::string xml;
};

TSetting& Setting()
{
  // Never deleted, so the display and the bytes behind the memory files last for the whole run.
  static TSetting* setting = new TSetting;
  return *setting;
}

void BM_AnimationPass(benchmark::State& state)
{
  Setting();
  // Declared before the sprites that are given its address, so it is destroyed after them.
  TClock clock;
  clock.SetTime(0);
  std::vector<TAnimatedSpriteRef> sprites;
  for (int i = 0; i < state.range(0); ++i)
  {
    TAnimatedSpriteRef s = TAnimatedSprite::Create(0);
    s->Init("bench/loop.xml", "", "");
    s->SetClock(&clock);
    s->Play("DoAnim");
    sprites.push_back(s);
  }
  TTaskList* tasks = TPlatform::GetInstance()->GetTaskList();
  unsigned t = 0;
  for (auto _ : state)
  {
    // One step equals the script's delay(16).
    t += 16;
    clock.SetTime(t);
    tasks->DoAll(TTask::kEventLoopPass);
  }
  // Counts one item per sprite and pass, which makes the rates for 100 and 1000 sprites
  // comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The references are dropped and one more pass is run while the clock is still in scope.
  sprites.clear();
  tasks->DoAll(TTask::kEventLoopPass);
}
BENCHMARK(BM_AnimationPass)->Arg(100)->Arg(1000);

void BM_CreateAndPlay(benchmark::State& state)
{
  Setting();
  TTaskList* tasks = TPlatform::GetInstance()->GetTaskList();
  for (auto _ : state)
  {
    TAnimatedSpriteRef s = TAnimatedSprite::Create(0);
    s->Init("bench/loop.xml", "", "");
    s->Play("DoAnim");
    benchmark::DoNotOptimize(s->GetCurrentFrame());
    // Releasing the sprite and the pass that follows are inside the loop, so their cost is part of
    // the row.
    s.reset();
    tasks->DoAll(TTask::kEventLoopPass);
  }
}
BENCHMARK(BM_CreateAndPlay);

}  // namespace

BENCHMARK_MAIN();
