#ifndef QUILLON_CORE_MVECFONT_H
#define QUILLON_CORE_MVECFONT_H

#include <cstdint>

// Parts of the line box reserved above the ascent and below the descent.
extern float gLSTop;
extern float gLSBot;

// One vector font image ("MVC4") in memory: glyph look-up by character code, glyph
// metrics in font units and the outline programs the glyph rasteriser fills.
// Main thread only.
class TMvecFont
{
public:
  // Takes ownership of an image made with new[] and reads its size bytes. Records
  // beyond the image are dropped, and a glyph whose outline program lies outside the
  // image or runs past its end gets an empty outline; an image that is null or not
  // "MVC4" gives a font without glyphs.
  TMvecFont(unsigned char* image, unsigned long size);
  ~TMvecFont();

  int GetGlyphIndex(unsigned long code) const;
  // The glyph's outline program, null for an index outside the font.
  const unsigned char* GetGlyphData(int index) const;
  float GetGlyphMinX(int index) const;
  float GetGlyphMaxX(int index) const;
  float GetGlyphAdvance(int index) const;
  float GetGlyphScaleY(int index) const;
  float GetGlyphTopY(int index) const;
  float GetGlyphBottomY(int index) const;

  float GetAscent() const { return mAscent; }
  float GetDescent() const { return mDescent; }
  float GetLinePercent() const;
  float GetLeading(bool top) const;
  bool GetForceBold() const { return mForceBold; }
  float GetBoldScale() const { return mBoldScale; }
  int GetGlyphCount() const { return mGlyphCount; }

  // Whether a program is a complete outline within size bytes (an end command or an
  // unknown one is reached before the bytes run out).
  static bool CheckOutline(const unsigned char* program, unsigned long size);

private:
  TMvecFont(const TMvecFont&) = delete;
  TMvecFont& operator=(const TMvecFont&) = delete;

  int16_t Field(int index, int offset) const;

  unsigned char* mImage;
  int mGlyphCount;
  uint32_t* mCodes;
  float* mScaleY;
  float mAscent;
  float mDescent;
  bool mForceBold;
  float mBoldScale;
  // Outline of each glyph: inside the image, or the empty outline when its own is bad.
  const unsigned char** mOutlines;
};

#endif
