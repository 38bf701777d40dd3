#ifndef VANTORA_TEXTCONVERT_H
#define VANTORA_TEXTCONVERT_H

#include <string>

// Whole zero-terminated texts between UTF-8 and wide characters. Bytes that
// are no valid UTF-8, and wide values that are no code point, become U+FFFD.
std::wstring Utf8ToWide(const char* text);
std::string WideToUtf8(const wchar_t* text);

#endif
