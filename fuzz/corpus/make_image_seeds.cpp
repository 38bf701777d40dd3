// Writes the seed files of fuzz/corpus/png, jpeg and mesh. Built by hand from the
// repository root:
//   c++ -std=c++17 -Itests/core fuzz/corpus/make_image_seeds.cpp -lpng -ljpeg -lz -o /tmp/seeds
//   /tmp/seeds fuzz/corpus
#include <cstdio>
#include <fstream>
#include <string>

#include "imagewriter.h"

using namespace imagewriter;

static void Save(const std::string& path, const std::string& bytes)
{
  // Binary mode keeps newline bytes unchanged. The stream creates the file but not its folder,
  // which must exist already.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The mask wraps the sum into one byte: x = 7 with y and c at 0 gives 259, stored as 3.
static unsigned Pattern(int x, int y, int c)
{
  return unsigned((x * 37 + y * 11 + c * 90) & 0xff);
}

int main(int argc, char** argv)
{
  std::string root = argc > 1 ? argv[1] : "fuzz/corpus";

  TPngSpec rgb;
  rgb.width = 5;
  rgb.height = 3;
  rgb.sample = Pattern;
  Save(root + "/png/rgb.png", WritePng(rgb));

  // The copy keeps the 5 by 3 size and the pattern.
  TPngSpec rgba = rgb;
  rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  rgba.interlaced = true;
  rgba.gamma = 1.0;
  Save(root + "/png/rgba_interlaced.png", WritePng(rgba));

  TPngSpec palette;
  palette.width = 6;
  palette.height = 2;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  // Two bits can index four colours, which matches the palette's length and the sample's range of
  // 0 to 3.
  palette.bitDepth = 2;
  palette.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Covers the first two entries; PNG treats palette entries without an alpha value as opaque.
  palette.paletteAlpha = {0, 128};
  palette.sample = [](int x, int, int) { return unsigned(x % 4); };
  Save(root + "/png/palette_trns.png", WritePng(palette));

  TPngSpec grey;
  grey.width = 3;
  grey.height = 3;
  grey.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  grey.bitDepth = 16;
  // Multiplying by 257 spreads a byte over the full 16-bit range, so 255 becomes 65535.
  grey.sample = [](int x, int y, int c) { return Pattern(x, y, c) * 257; };
  Save(root + "/png/grey_alpha16.png", WritePng(grey));

  TJpegSpec jpeg;
  // Nine rows run one past an 8-row block, so the last blocks are only partly filled.
  jpeg.width = 16;
  jpeg.height = 9;
  jpeg.quality = 80;
  jpeg.sample = Pattern;
  Save(root + "/jpeg/rgb.jpg", WriteJpeg(jpeg));
  jpeg.progressive = true;
  Save(root + "/jpeg/progressive.jpg", WriteJpeg(jpeg));
  // The spec is reused, so this is switched off again to vary the restart interval alone.
  jpeg.progressive = false;
  jpeg.restartInterval = 1;
  Save(root + "/jpeg/restarts.jpg", WriteJpeg(jpeg));
  TJpegSpec greyJpeg;
  greyJpeg.width = 8;
  greyJpeg.height = 8;
  greyJpeg.components = 1;
  greyJpeg.sample = Pattern;
  Save(root + "/jpeg/grey.jpg", WriteJpeg(greyJpeg));

  // A quad: four vertices of eight values, two triangles.
  std::string mesh = "TRIS";
  // Appends the low byte first: 1000 goes out as E8 03.
  auto u16 = [&](unsigned v) {
    mesh += char(v & 0xff);
    mesh += char((v >> 8) & 0xff);
  };
  // Vertex count, then triangle count. With the tag, 32 vertex values and 6 indices the file comes
  // to 84 bytes.
  u16(4);
  u16(2);
  const int values[4][8] = {{0, 0, 0, 0, 0, 1000, 0, 0},
                            {1000, 0, 0, 0, 0, 1000, 1000, 0},
                            {1000, 1000, 0, 0, 0, 1000, 1000, 1000},
                            {0, 1000, 0, 0, 0, 1000, 0, 1000}};
  for (const auto& v : values)
    for (int x : v) u16(unsigned(x) & 0xffff);
  for (unsigned i : {0, 1, 2, 0, 2, 3}) u16(i);
  Save(root + "/mesh/quad.mesh", mesh);
  // The explicit length keeps the four zero bytes, at which a plain C string would end.
  Save(root + "/mesh/empty.mesh", std::string("TRIS\0\0\0\0", 8));
  return 0;
}
