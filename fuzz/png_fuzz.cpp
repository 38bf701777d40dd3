// PNG decoder: the input is registered as a memory file and decoded through the
// virtual file system, as textures are.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/file.h"
#include "core/gfx/imagedecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);
  TFile::AddMemoryFile("fuzz.png", copy.data(), unsigned(size));
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0, alpha = 0;
  unsigned long color = 0;
  if (EzPngLoadImage("fuzz.png", &pixels, &width, &height, &side, &color, &alpha))
  {
    // Touch the last row of the image so a short buffer shows.
    volatile unsigned char sum = 0;
    const unsigned char* last = pixels + (size_t(height) - 1) * size_t(side) * 4;
    for (int x = 0; x < width * 4; ++x) sum = sum + last[x];
    (void)sum;
  }
  EzPngFreeImage(pixels);
  TFile::AddMemoryFile("fuzz.png", nullptr, 0);
  return 0;
}
