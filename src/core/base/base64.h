#ifndef QUILLON_CORE_BASE64_H
#define QUILLON_CORE_BASE64_H

// Base64 with the standard alphabet and "=" padding.

// Characters produced for n bytes, no terminator.
unsigned long Base64EncodeGetLength(unsigned long n);
// Writes the text of n bytes without a terminator; returns the characters written.
unsigned long Base64Encode(void* dst, const void* src, unsigned long n);
// Buffer size needed to decode n characters.
unsigned long Base64DecodeGetLength(unsigned long n);
// Decodes n characters (missing ones count as "="); returns the meaningful bytes.
// Characters outside the alphabet decode as 255 and are not rejected.
unsigned long Base64Decode(void* dst, const void* src, unsigned long n);

#endif
