// Vector font images: the loader's checks, glyph look-ups and the rasteriser over the
// outline programs the loader accepted.

#include <cstdint>
#include <cstring>

#include "core/text/hbminivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/gfx/renderer.h"

namespace {

void Ignore(const THbMiniVecDraw::TSpan&, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  unsigned char* image = new unsigned char[size ? size : 1];
  if (size) memcpy(image, data, size);
  TMvecFont font(image, size);
  THbMiniVecDraw draw;
  draw.mSpanObserver = Ignore;
  draw.mScaleX = draw.mScaleY = 2;
  draw.mOutlineWidth[0] = 0.5f;
  draw.Start(10.25f, 20.5f, boost::shared_ptr<TTexture>());
  draw.SetColor(1, TColor{1, 1, 1, 1}, 1);
  int n = font.GetGlyphCount();
  for (int i = 0; i < n && i < 16; ++i)
  {
    font.GetGlyphIndex(font.GetGlyphMinX(i) > 0 ? 'A' : 'W');
    font.GetGlyphScaleY(i);
    draw.Draw(font.GetGlyphData(i), 4 * i, 0);
  }
  draw.Stop();
  font.GetLeading(true);
  return 0;
}
