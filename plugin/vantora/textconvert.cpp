/*
 * Converts text one code point at a time in either direction, replacing bad input instead of
 * failing. A null pointer gives an empty string.
 */
#include "textconvert.h"

#include <cstdint>

static_assert(sizeof(wchar_t) == 4, "wide characters hold whole code points");

namespace {

const uint32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, uint32_t c)
{
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Surrogates, 0xD800 to 0xDFFF, are UTF-16 halves and not characters, so both directions reject
// them.
bool IsCodePoint(uint32_t c)
{
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

std::wstring Utf8ToWide(const char* text)
{
  std::wstring out;
  if (!text) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned char lead = *p;
    int extra;
    uint32_t c;
    // Smallest value that needs this sequence length; a lower result is an overlong form, such as
    // C0 80 for zero, and is replaced.
    uint32_t least;
    if (lead < 0x80) {
      out += static_cast<wchar_t>(lead);
      ++p;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
      out += static_cast<wchar_t>(kReplacement);
      ++p;
      continue;
    }
    int taken = 1;
    // The terminating zero is no continuation byte, so a sequence cut off by the end of the text
    // stops here without reading past it.
    while (taken <= extra && (p[taken] & 0xC0) == 0x80) {
      // For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
      c = (c << 6) | (p[taken] & 0x3F);
      ++taken;
    }
    // A broken sequence gives one replacement for the bytes read so far.
    if (taken <= extra || c < least || !IsCodePoint(c)) c = kReplacement;
    out += static_cast<wchar_t>(c);
    p += taken;
  }
  return out;
}

std::string WideToUtf8(const wchar_t* text)
{
  std::string out;
  if (!text) return out;
  for (; *text; ++text) {
    uint32_t c = static_cast<uint32_t>(*text);
    AppendUtf8(out, IsCodePoint(c) ? c : kReplacement);
  }
  return out;
}
