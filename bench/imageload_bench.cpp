// Image decoding through our loaders (a memory file read through the virtual file
// system into the zeroed square buffer) against the plain library decoding the same
// bytes from memory into a tight buffer with the same pixel layout. After each pair the
// ratio ours / plain is printed; throughput counts the image's own pixel bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/core/imagewriter.h"
#include "plainpng.h"
#include "ratioreporter.h"
#include "core/io/file.h"
#include "core/gfx/imagedecoder.h"

namespace {

// One encoded test picture. The width and height are those of the decoded image and serve only the
// throughput figure.
struct TImage
{
  std::string label;
  std::string name;
  std::string bytes;
  int width, height;
};

// Benchmarks hold pointers to these elements, so the list must not grow once they are registered.
std::vector<TImage>& Images()
{
  static std::vector<TImage> images;
  return images;
}

// Smooth gradients with a little noise: compresses about as well as game art.
unsigned Art(int x, int y, int c)
{
  // The shift keeps the top three bits of a 32-bit hash, so the noise is 0 to 7 and the same on
  // every run.
  unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 29;
  // Each channel slopes differently: at x = 100, y = 40 channel 0 gives (100 + 120) / 4 = 55 and
  // channel 2 gives (300 + 40) / 4 = 85, before noise. The mask wraps larger sums into a byte.
  return unsigned((x * (c + 1) + y * (3 - c)) / 4 + noise) & 0xff;
}

void MakeImages()
{
  struct
  {
    const char* label;
    int width, height, colorType;
    bool interlaced;
  } pngs[] = {{"png rgba 1024x1024", 1024, 1024, PNG_COLOR_TYPE_RGB_ALPHA, false},
              {"png rgb 512x512", 512, 512, PNG_COLOR_TYPE_RGB, false},
              {"png rgb 300x200", 300, 200, PNG_COLOR_TYPE_RGB, false},
              {"png palette 256x256", 256, 256, PNG_COLOR_TYPE_PALETTE, false},
              {"png rgba interlaced 512x512", 512, 512, PNG_COLOR_TYPE_RGB_ALPHA, true}};
  for (const auto& p : pngs)
  {
    imagewriter::TPngSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    spec.colorType = p.colorType;
    spec.interlaced = p.interlaced;
    spec.sample = Art;
    if (p.colorType == PNG_COLOR_TYPE_PALETTE)
    {
      // All 256 entries are filled because Art can return any byte as an index. Entry 200, for
      // example, is red 200, green 55, blue 100.
      for (int i = 0; i < 256; ++i)
        spec.palette.push_back(png_color{png_byte(i), png_byte(255 - i), png_byte(i / 2)});
      spec.sample = [](int x, int y, int) { return Art(x, y, 0); };
    }
    // The size is read before the element is added, so the names start at bench/0.png. The .png
    // ending matters, since main picks the decoder by it.
    Images().push_back({p.label, std::string("bench/") + std::to_string(Images().size()) + ".png",
                        imagewriter::WritePng(spec), p.width, p.height});
  }
  imagewriter::TJpegSpec jpeg;
  jpeg.width = 1024;
  jpeg.height = 768;
  jpeg.quality = 90;
  jpeg.sample = Art;
  Images().push_back({"jpeg rgb 1024x768", "bench/photo.jpg", imagewriter::WriteJpeg(jpeg), 1024, 768});
  // Done in a second loop, when the vector has stopped growing and the address of each image's
  // bytes is final.
  for (TImage& image : Images())
    TFile::AddMemoryFile(image.name.c_str(), &image.bytes[0], unsigned(image.bytes.size()));
}

void Count(benchmark::State& state, const TImage& image)
{
  // The 64-bit iteration count comes first so that the whole product is computed in 64 bits: a
  // 1024x1024 image is 4194304 bytes a pass, and 512 passes would already overflow an int.
  state.SetBytesProcessed(int64_t(state.iterations()) * image.width * image.height * 4);
}

void BM_OursPng(benchmark::State& state, const TImage* image)
{
  for (auto _ : state)
  {
    unsigned char* pixels = nullptr;
    int w, h, side, alpha;
    unsigned long color;
    if (!EzPngLoadImage(image->name.c_str(), &pixels, &w, &h, &side, &color, &alpha))
    {
      // The loop has to be left after SkipWithError, and no throughput is set for a failed row.
      state.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(pixels);
    // Freed in the loop, so the release is timed and memory does not pile up.
    EzPngFreeImage(pixels);
  }
  Count(state, *image);
}

void BM_RefLibpng(benchmark::State& state, const TImage* image)
{
  // Kept across iterations, so the row pointer table is normally allocated only once.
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
    // PlainPng takes the buffer from malloc, so the caller releases it with free.
    free(pixels);
  }
  Count(state, *image);
}

void BM_OursJpeg(benchmark::State& state, const TImage* image)
{
  for (auto _ : state)
  {
    unsigned char* pixels = nullptr;
    int w, h, side;
    if (!EzJpegLoadImage(image->name.c_str(), &pixels, &w, &h, &side))
    {
      state.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(pixels);
    EzJpegFreeImage(pixels);
  }
  Count(state, *image);
}

void BM_RefLibjpeg(benchmark::State& state, const TImage* image)
{
  for (auto _ : state)
  {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be set before the decompressor is created. The standard one exits
    // the program on a fatal error, which is why this loop has no failure branch.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(image->bytes.data()),
                 image->bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header resets the decoding parameters to their defaults, so these two are set
    // after it and before decompression starts.
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    // The output size is known only once decompression has started. For the 1024x768 photo the
    // pitch is 4096 and the buffer 3145728 bytes.
    size_t pitch = size_t(cinfo.output_width) * 4;
    unsigned char* pixels = static_cast<unsigned char*>(malloc(pitch * cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height)
    {
      // jpeg_read_scanlines advances output_scanline itself, which moves this pointer down a row
      // and ends the loop.
      JSAMPROW row = pixels + cinfo.output_scanline * pitch;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels);
    free(pixels);
  }
  Count(state, *image);
}

}  // namespace

int main(int argc, char** argv)
{
  // Must run before registration, which stores the address of each image.
  MakeImages();
  for (const TImage& image : Images())
  {
    bool png = image.name.find(".png") != std::string::npos;
    benchmark::RegisterBenchmark(("BM_Ours " + image.label).c_str(), png ? BM_OursPng : BM_OursJpeg,
                                 &image)
        ->Unit(benchmark::kMicrosecond);
    // Registered right after our row for the same image, so that the two results follow each
    // other.
    benchmark::RegisterBenchmark((std::string(png ? "BM_RefLibpng " : "BM_RefLibjpeg ") + image.label).c_str(),
                                 png ? BM_RefLibpng : BM_RefLibjpeg, &image)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
