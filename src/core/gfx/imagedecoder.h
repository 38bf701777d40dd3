#ifndef QUILLON_CORE_IMAGEDECODER_H
#define QUILLON_CORE_IMAGEDECODER_H

#include <cstddef>

// PNG and JPEG decoding through the virtual file system. Both decoders deliver a square
// buffer of side S (the smallest power of two not below the larger of width and height)
// of TColor32 pixels (bytes B, G, R, A), row pitch S pixels, the image in the top-left
// corner and every other byte zero. Main thread only.

// Larger images are refused before anything is allocated.
const int kMaxImageSide = 16384;

// The buffer side for an image, and its size in bytes; false when either side is below 1
// or above kMaxImageSide.
bool ImageBufferSide(long width, long height, int* side, size_t* bytes);

// Gives every pixel of a decoded image (spare room included) the red byte of a decoded
// mask as its alpha. A mask of another side is ignored: false, and nothing changes.
bool ApplyAlphaMask(unsigned char* image, int imageSide, const unsigned char* mask, int maskSide);

// Decodes the PNG file of a virtual name. A buffer already in *pixels is freed first, so
// pass a null pointer or an earlier PNG buffer. On success *hasAlpha is 1 when the image
// carries alpha; *color is not meaningful. On failure *pixels is null.
bool EzPngLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                    int* side, unsigned long* color, int* hasAlpha);
// Frees a buffer of EzPngLoadImage (malloc'd); never a JPEG buffer.
void EzPngFreeImage(unsigned char* pixels);

// Decodes the JPEG file of a virtual name; every pixel of the image gets alpha 255. On
// failure *pixels is null.
bool EzJpegLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                     int* side);
// Frees a buffer of EzJpegLoadImage (new[]); never a PNG buffer.
void EzJpegFreeImage(unsigned char* pixels);

#endif
