/*
 * Saves presented frames as PNG files. Paths wait in one shared queue; CapturePendingFrame takes
 * the oldest, reads the back buffer through OpenGL, turns the rows top first and hands them to
 * WritePng. WritePng builds the whole file in memory from checksummed chunks, packed with zlib,
 * before it opens the target. The capture needs a current GL context; WritePng does not.
 */
#include "sys/framecapture.h"

#include <cstdio>
#include <deque>
#include <vector>

#include <GL/gl.h>
#include <zlib.h>

#include "sys/syslog.h"

namespace sys {

namespace {

// Oldest first: each presented frame takes the next one.
std::deque<std::string> gCapturePaths;

// Appends v high byte first, as PNG stores its integers: 800 is 0x320 and goes out as 00 00 03 20.
void Put32(std::vector<unsigned char>* out, uint32_t v)
{
  out->push_back(static_cast<unsigned char>(v >> 24));
  out->push_back(static_cast<unsigned char>(v >> 16));
  out->push_back(static_cast<unsigned char>(v >> 8));
  out->push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, but the CRC covers type and data, so start is taken once the
// length is in.
void PutChunk(std::vector<unsigned char>* out, const char* type, const std::vector<unsigned char>& data)
{
  Put32(out, uint32_t(data.size()));
  size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  uLong crc = crc32(0, out->data() + start, uInt(out->size() - start));
  Put32(out, uint32_t(crc));
}

}  // namespace

void RequestFrameCapture(const std::string& path)
{
  gCapturePaths.push_back(path);
}

void CapturePendingFrame(unsigned width, unsigned height)
{
  if (gCapturePaths.empty()) return;
  std::string path = gCapturePaths.front();
  // The request leaves the queue before the write, so a path that fails is not tried again.
  gCapturePaths.pop_front();
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom up.
  std::vector<unsigned char> flipped(pixels.size());
  size_t row = size_t(width) * 4;
  for (unsigned y = 0; y < height; ++y)
    std::copy(pixels.begin() + (height - 1 - y) * row, pixels.begin() + (height - y) * row,
              flipped.begin() + y * row);
  // The window has no alpha of its own to show.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!WritePng(path, width, height, flipped.data()))
    WriteErrorLine(("Frame capture could not be written: " + path).c_str());
}

bool WritePng(const std::string& path, unsigned width, unsigned height, const unsigned char* rgba)
{
  std::vector<unsigned char> raw;
  raw.reserve((size_t(width) * 4 + 1) * height);
  for (unsigned y = 0; y < height; ++y)
  {
    // PNG wants a filter byte ahead of each row; 0 leaves the row unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), rgba + size_t(y) * width * 4, rgba + size_t(y + 1) * width * 4);
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  Put32(&header, width);
  Put32(&header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(&file, "IHDR", header);
  PutChunk(&file, "IDAT", packed);
  PutChunk(&file, "IEND", {});

  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose is tested first so the file is closed even after a short write.
  return fclose(f) == 0 && ok;
}

}  // namespace sys
