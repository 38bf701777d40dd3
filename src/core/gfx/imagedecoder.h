#ifndef QUILLON_CORE_IMAGEDECODER_H
#define QUILLON_CORE_IMAGEDECODER_H

#include <cstddef>

// PNG and JPEG decoding through the virtual file system. Both decoders deliver a square
// buffer of side S (the smallest power of two not below the larger of width and height)
// of TColor32 pixels (bytes B, G, R, A), row pitch S pixels, the image in the top-left
// corner and every other byte zero. Main thread only.

// Larger images are refused from their header, before anything is allocated: a side of
// 8192 already makes a buffer of 256 MiB, and a file of a few bytes can claim far more.
const int kMaxImageSide = 8192;

// The buffer side for an image, and its size in bytes; false when either side is below 1
// or above kMaxImageSide.
bool ImageBufferSide(long width, long height, int* side, size_t* bytes);

// True when an image of that size fits a limit of maxSide (at most kMaxImageSide) on both
// sides; otherwise one log line naming the decoder (who), the file and both sizes.
bool ImageFitsLimit(const char* who, const char* name, unsigned long width, unsigned long height,
                    int maxSide);

// Gives every pixel of a decoded image (spare room included) the red byte of a decoded
// mask as its alpha. A mask of another side is ignored: false, and nothing changes.
bool ApplyAlphaMask(unsigned char* image, int imageSide, const unsigned char* mask, int maskSide);

// Decodes the PNG file of a virtual name. A buffer already in *pixels is freed first, so
// pass a null pointer or an earlier PNG buffer. On success *hasAlpha is 1 when the image
// carries alpha; *color is not meaningful. On failure *pixels is null. An image with a side
// above maxSide (the largest surface the caller can use) is refused from its header.
bool EzPngLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                    int* side, unsigned long* color, int* hasAlpha, int maxSide = kMaxImageSide);
// Frees a buffer of EzPngLoadImage (malloc'd); never a JPEG buffer.
void EzPngFreeImage(unsigned char* pixels);

// Decodes the JPEG file of a virtual name; every pixel of the image gets alpha 255. On
// failure *pixels is null. maxSide as for PNG.
bool EzJpegLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                     int* side, int maxSide = kMaxImageSide);
// Frees a buffer of EzJpegLoadImage (new[]); never a PNG buffer.
void EzJpegFreeImage(unsigned char* pixels);

#endif
