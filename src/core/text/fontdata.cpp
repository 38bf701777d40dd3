#include "core/text/fontdata.h"

#include <cstring>
#include <memory>
#include <set>

#include "core/text/defaultfont.h"
#include "core/io/file.h"
#include "core/text/mvecfont.h"
#include "core/base/log.h"
#include "mac/platformdata.h"

namespace {

TMvecFont* BuiltinFont()
{
  unsigned char* image = new unsigned char[kDefaultFontSize];
  memcpy(image, kDefaultFont, kDefaultFontSize);
  return new TMvecFont(image, kDefaultFontSize);
}

// The whole file, or null when it cannot be opened or read.
TMvecFont* LoadFont(const char* name)
{
  TFile* f = hb_open(name, kFileRead);
  if (!f) return nullptr;
  long size = f->Size();
  TMvecFont* font = nullptr;
  // 64 MB is far beyond any font of 65535 glyphs.
  if (size > 0 && size <= (64l << 20))
  {
    unsigned char* image = new unsigned char[size];
    if (hb_read(f, image, int(size)) == int(size))
      font = new TMvecFont(image, (unsigned long)size);
    else
      delete[] image;
  }
  if (!font) WriteDbg("Font file %s could not be read", name);
  hb_close(f);
  return font;
}

}  // namespace

TFontData::TFontData() {}

TFontData::~TFontData()
{
  std::set<TMvecFont*> fonts;
  for (auto& entry : mFonts) fonts.insert(entry.second);
  for (TMvecFont* font : fonts) delete font;
}

TMvecFont* TFontData::GetMvec(str name)
{
  auto it = mFonts.find(name);
  if (it != mFonts.end()) return it->second;
  TMvecFont* font = nullptr;
  if (name == "__DEFAULT")
  {
    font = BuiltinFont();
  }
  else
  {
    font = LoadFont(name.c_str());
    // Missing names share one fallback, so that texts naming many missing faces do
    // not take a copy of a font each.
    if (!font && name != "fonts/default.mvec") font = GetMvec("fonts/default.mvec");
    if (!font) font = GetMvec("__DEFAULT");
  }
  mFonts[name] = font;
  return font;
}

TFontData* TFontData::GetInstance()
{
  TPlatformData* platform = TPlatformData::GetInstance();
  if (platform && platform->mFontData) return platform->mFontData;
  static std::unique_ptr<TFontData> own(new TFontData);
  return own.get();
}
