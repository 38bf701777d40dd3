// Markup text: tags, UTF-8 and wrapping over the built-in font, then the queries of the
// laid-out text.

#include <cstdint>

#include "core/base/str.h"
#include "core/text/textgraphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2) return 0;
  unsigned width = data[0], flags = data[1] & 15;
  str text(reinterpret_cast<const char*>(data + 2), unsigned(size - 2));
  TTextGraphic* graphic = TTextGraphic::Create(text, width, 100, flags, nullptr, 16, TColor{1, 1, 1, 1});
  TRect bounds;
  graphic->GetTextBounds(&bounds, 1.5f);
  graphic->GetMaxScroll(1, 2);
  graphic->Pick(TPoint{int(width / 2), 8}, 0);
  TPoint point{3, 3};
  graphic->Rollover(&point, 1);
  graphic->Rollover(nullptr, 1);
  TTextGraphic::Destroy(graphic);
  return 0;
}
