// Sprite drawing at 800x600 on the software GL renderer: how many 32x32 alpha sprites
// one frame takes, and how many fit in a 60 Hz frame.

#include <cstdlib>
#include <memory>
#include <vector>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include "offscreendisplay.h"
#include "core/asset/assetmanager.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace {

// The base class is constructed before this constructor's body runs, so the display setup is done
// by the time the textures are created.
struct TDisplay : TOffscreenDisplay
{
  TDisplay()
  {
    for (int i = 0; i < 4; ++i)
    {
      boost::shared_ptr<TTexture> t = TTexture::Create(32, 32, true);
      TColor32* pixels = nullptr;
      unsigned pitch = 0;
      // A texture that fails here is still pushed, so the list has four entries and the modulo in
      // BM_SpriteFrame never divides by zero.
      if (t && t->Lock(&pixels, &pitch))
      {
        // The pitch indexes a TColor32 pointer, so it counts pixels. Alpha rises from 0 to (31 +
        // 31) * 4 = 248, which still fits a byte.
        for (unsigned y = 0; y < 32; ++y)
          for (unsigned x = 0; x < 32; ++x)
            pixels[y * pitch + x] = TColor32(uint8_t(64 * i), uint8_t(x * 8), uint8_t(y * 8),
                                             uint8_t((x + y) * 4));
        t->Unlock();
      }
      textures.push_back(t);
    }
  }

  std::vector<boost::shared_ptr<TTexture>> textures;
};

TDisplay& Display()
{
  // Built on the first call, shared by all sprite counts and never deleted, so no destructor runs
  // at exit.
  static TDisplay* display = new TDisplay;
  return *display;
}

void BM_SpriteFrame(benchmark::State& state)
{
  TDisplay& display = Display();
  const int count = int(state.range(0));
  TSpriteRef root = TSprite::Create(0, TTextureRef());
  for (int i = 0; i < count; ++i)
  {
    TSpriteRef s = TSprite::Create(i % 3, display.textures[size_t(i) % display.textures.size()]);
    // Scatters the sprites repeatably with x in 16..783 and y in 16..583; sprite 21 gets x = 16 +
    // 777 % 768 = 25 and y = 16 + 1113 % 568 = 561.
    s->mDrawSpec = TDrawSpec(TVec2(float(16 + (i * 37) % 768), float(16 + (i * 53) % 568)), 1, 1, 0);
    root->AddChild(s);
  }
  TRenderer* renderer = TRenderer::GetInstance();
  for (auto _ : state)
  {
    renderer->BeginDraw(false);
    renderer->Begin2d();
    renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, TTextureRef());
    root->Draw(TDrawSpec(), -1);
    renderer->End2d();
    renderer->EndDraw(false);
    // Waits for the queued GL work, so that the frame's drawing falls inside its own iteration.
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
  // Sprites per second over 60: how many would fill one frame at 60 Hz.
  state.counters["sprites_at_60Hz"] =
      benchmark::Counter(double(count) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpriteFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
