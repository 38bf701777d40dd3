#ifndef QUILLON_CORE_TEXTSTATE_H
#define QUILLON_CORE_TEXTSTATE_H

#include "core/base/color.h"
#include "core/base/str.h"

// The markup state of one text graphic while it is laid out: the font and alignment
// stacks, styles, link and outline. Main thread only.
class TTextState
{
public:
  enum
  {
    kStackSize = 32,
    kMaxTag = 128,
  };

  struct TFontEntry
  {
    str face;
    int size;
    TColor color;
  };

  TTextState();

  // Back to the base font and no styles, links, outline or alignment.
  void Reset(str face, int size, const TColor& color);

  // Reads one tag at text; out-arguments: characters consumed, line break, pad,
  // cursor, alignment changed, tab position (quarter pixels). False when there is no
  // tag there ("<" without a closing ">" is text).
  bool ParseTag(const char* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                bool* alignChanged, int* tab);
  // The quoted value of an attribute in a copied tag; value must hold kMaxTag + 1 bytes.
  static bool GetAttribute(const char* tag, const char* name, char* value);

  // The entries in use; beyond the stack the top entry.
  const TFontEntry& Font() const { return mFontStack[mFontIndex < kStackSize ? mFontIndex : kStackSize - 1]; }
  int Alignment() const { return mAlignStack[mAlignIndex < kStackSize ? mAlignIndex : kStackSize - 1]; }

  TFontEntry mFontStack[kStackSize];
  int mFontIndex;
  bool mBold;
  bool mItalic;
  bool mUnderline;
  int mAlignStack[kStackSize];
  int mAlignIndex;
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize;
  TColor mOutlineColor;

private:
  void PushAlignment(int alignment);
  void PopAlignment();
};

#endif
