/*
 * Caches vector fonts by name and owns them until the cache is destroyed. GetMvec answers from the
 * map first, then tries the named file, then the default font file and at last the built-in image,
 * so callers always get a font.
 */
#include "core/fontdata.h"

#include <cstring>
#include <memory>

#include "core/defaultfont.h"
#include "core/file.h"
#include "core/mvecfont.h"
#include "mac/debug.h"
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
  if (size > 0)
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
  for (auto& entry : mFonts) delete entry.second;
}

TMvecFont* TFontData::GetMvec(str name)
{
  auto it = mFonts.find(name);
  if (it != mFonts.end()) return it->second;
  TMvecFont* font = nullptr;
  if (name != "__DEFAULT")
  {
    font = LoadFont(name.c_str());
    if (!font) font = LoadFont("fonts/default.mvec");
  }
  if (!font) font = BuiltinFont();
  // Stored under the requested name even when a fallback was loaded, so a missing file is not
  // tried again on later calls. Two missing names each get a font object of their own, which lets
  // the destructor delete every entry once.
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
