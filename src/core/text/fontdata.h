#ifndef QUILLON_CORE_FONTDATA_H
#define QUILLON_CORE_FONTDATA_H

#include <map>

#include "core/base/str.h"

class TMvecFont;

// The font cache of the markup text: one font per name, kept until the cache goes.
// Main thread only.
class TFontData
{
public:
  TFontData();
  ~TFontData();

  // The font of that name: "__DEFAULT" is the built-in font; a file that cannot be
  // opened falls back to the font of "fonts/default.mvec", which is the built-in font
  // when that file cannot be opened either. Never null.
  TMvecFont* GetMvec(str name);

  // The platform data's cache; a cache of its own while no platform data exists
  // (tools and tests that lay text out without a display).
  static TFontData* GetInstance();

private:
  TFontData(const TFontData&) = delete;
  TFontData& operator=(const TFontData&) = delete;

  std::map<str, TMvecFont*> mFonts;
};

#endif
