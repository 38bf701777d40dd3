#ifndef QUILLON_TESTS_CORE_MVECTESTFONT_H
#define QUILLON_TESTS_CORE_MVECTESTFONT_H

// Small synthetic vector fonts ("MVC4" images) built in the tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/io/file.h"

namespace mvectest {

typedef std::vector<unsigned char> TBytes;

struct TGlyph
{
  uint32_t code;
  float minX, maxX, topY, bottomY, advance;  // font units
  TBytes program;
};

inline void Put(TBytes* out, uint64_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

inline void Put16(TBytes* out, float units)
{
  Put(out, uint32_t(uint16_t(int16_t(units * 128))), 2);
}

// Outline programs in font units.
struct TProgram
{
  TBytes bytes;
  TProgram& Fill(int c = 1)
  {
    bytes.push_back(2);
    bytes.push_back(uint8_t(c));
    return *this;
  }
  TProgram& Move(float x, float y)
  {
    bytes.push_back(4);
    Put16(&bytes, x);
    Put16(&bytes, y);
    return *this;
  }
  TProgram& Line(float x, float y)
  {
    bytes.push_back(5);
    Put16(&bytes, x);
    Put16(&bytes, y);
    return *this;
  }
  TProgram& Curve(float cx, float cy, float x, float y)
  {
    bytes.push_back(6);
    Put16(&bytes, cx);
    Put16(&bytes, cy);
    Put16(&bytes, x);
    Put16(&bytes, y);
    return *this;
  }
  TProgram& Rect(float x0, float y0, float x1, float y1)
  {
    return Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
  }
  TBytes End()
  {
    TBytes b = bytes;
    b.push_back(8);
    return b;
  }
};

inline TBytes BuildFont(const std::vector<TGlyph>& glyphs)
{
  TBytes image = {'M', 'V', 'C', '4'};
  Put(&image, uint32_t(glyphs.size()), 2);
  Put(&image, 0, 6);
  uint32_t offset = uint32_t(12 + 18 * glyphs.size());
  for (const TGlyph& g : glyphs)
  {
    Put(&image, g.code, 4);
    Put16(&image, g.minX);
    Put16(&image, g.maxX);
    Put16(&image, g.topY);
    Put16(&image, g.bottomY);
    Put16(&image, g.advance);
    Put(&image, offset, 4);
    offset += uint32_t(g.program.size());
  }
  for (const TGlyph& g : glyphs) image.insert(image.end(), g.program.begin(), g.program.end());
  return image;
}

// A monospace font: every code of [first, last] is a box 10 units wide from 8 above
// the baseline to the baseline (descent 2 comes from 'g'), advance 10.
inline TBytes MonoFont(uint32_t first = 32, uint32_t last = 126)
{
  std::vector<TGlyph> glyphs;
  for (uint32_t c = first; c <= last; ++c)
  {
    TGlyph g{c, 0, 10, -8, 0, 10, TProgram().Fill().Rect(1, -8, 9, 0).End()};
    if (c == ' ') g = TGlyph{c, 0, 0, 0, 0, 10, TProgram().End()};
    if (c == 'g') g.bottomY = 2;
    glyphs.push_back(g);
  }
  return BuildFont(glyphs);
}

// A copy that lives as long as the program, registered as a memory file.
inline void AddFont(const char* name, const TBytes& image)
{
  auto* kept = new TBytes(image);
  TFile::AddMemoryFile(name, kept->data(), unsigned(kept->size()));
}

// A heap copy to hand to TMvecFont.
inline unsigned char* Copy(const TBytes& image)
{
  unsigned char* p = new unsigned char[image.size() ? image.size() : 1];
  if (!image.empty()) memcpy(p, image.data(), image.size());
  return p;
}

}  // namespace mvectest

#endif
