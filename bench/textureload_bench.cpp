// Texture loading (a memory file decoded through the virtual file system and uploaded
// as a GL surface on the off-screen display) against plain libpng decoding the same
// bytes from memory into a tight buffer. After each pair the ratio texture / plain is
// printed; throughput counts the image's own pixel bytes.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/core/imagewriter.h"
#include "offscreendisplay.h"
#include "plainpng.h"
#include "ratioreporter.h"
#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace {

struct TImage
{
  std::string label;
  std::string name;
  std::string bytes;
  int width, height;
  unsigned flags;  // TTexture::Get flags
};

std::vector<TImage>& Images()
{
  static std::vector<TImage> images;
  return images;
}

// Smooth gradients with a little noise: compresses about as well as game art.
unsigned Art(int x, int y, int c)
{
  unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 29;
  return unsigned((x * (c + 1) + y * (3 - c)) / 4 + noise) & 0xff;
}

void MakeImages()
{
  struct
  {
    const char* label;
    int width, height, colorType;
    unsigned flags;
  } pngs[] = {{"rgba 1024x1024", 1024, 1024, PNG_COLOR_TYPE_RGB_ALPHA, 0},
              {"rgb 512x512", 512, 512, PNG_COLOR_TYPE_RGB, 0},
              {"rgb 300x200", 300, 200, PNG_COLOR_TYPE_RGB, 0},
              {"palette 256x256", 256, 256, PNG_COLOR_TYPE_PALETTE, 0},
              {"rgba 512x512 mipmapped", 512, 512, PNG_COLOR_TYPE_RGB_ALPHA, TTexture::kTextureMipMap}};
  for (const auto& p : pngs)
  {
    imagewriter::TPngSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    spec.colorType = p.colorType;
    spec.sample = Art;
    if (p.colorType == PNG_COLOR_TYPE_PALETTE)
    {
      for (int i = 0; i < 256; ++i)
        spec.palette.push_back(png_color{png_byte(i), png_byte(255 - i), png_byte(i / 2)});
      spec.sample = [](int x, int y, int) { return Art(x, y, 0); };
    }
    Images().push_back({p.label, std::string("bench/texture") + std::to_string(Images().size()) + ".png",
                        imagewriter::WritePng(spec), p.width, p.height, p.flags});
  }
  for (TImage& image : Images())
    TFile::AddMemoryFile(image.name.c_str(), &image.bytes[0], unsigned(image.bytes.size()));
}

void OpenDisplay()
{
  static TOffscreenDisplay* display = new TOffscreenDisplay;
  (void)display;
}

void Count(benchmark::State& state, const TImage& image)
{
  state.SetBytesProcessed(int64_t(state.iterations()) * image.width * image.height * 4);
}

void BM_Texture(benchmark::State& state, const TImage* image)
{
  OpenDisplay();
  for (auto _ : state)
  {
    // The cache holds textures weakly: letting go of the last one makes the next Get load.
    TTextureRef texture = TTexture::Get(image->name.c_str(), image->flags);
    if (!texture)
    {
      state.SkipWithError("texture load failed");
      return;
    }
    glFinish();
    benchmark::DoNotOptimize(texture.get());
  }
  Count(state, *image);
}

void BM_RefLibpng(benchmark::State& state, const TImage* image)
{
  std::vector<png_bytep> rows;
  for (auto _ : state)
  {
    unsigned char* pixels = nullptr;
    if (!plainpng::PlainPng(image->bytes, rows, &pixels))
    {
      state.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(pixels);
    free(pixels);
  }
  Count(state, *image);
}

}  // namespace

int main(int argc, char** argv)
{
  MakeImages();
  for (const TImage& image : Images())
  {
    // Real time: the GL back end may upload on threads of its own.
    benchmark::RegisterBenchmark(("BM_Texture png " + image.label).c_str(), BM_Texture, &image)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_RefLibpng png " + image.label).c_str(), BM_RefLibpng, &image)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter("BM_RefLibpng");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
