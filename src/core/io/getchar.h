#ifndef QUILLON_CORE_GETCHAR_H
#define QUILLON_CORE_GETCHAR_H

#include <cstdint>

#include "core/base/str.h"

class TFile;

// Byte sources of the XML reader.
class TGetChar
{
public:
  virtual ~TGetChar() {}
  // The next byte as 0..255, or -1 at the end.
  virtual int DoGetChar() = 0;
  // Steps back one byte; returns c, or -1 when it cannot.
  virtual int UngetChar(int c) = 0;
  virtual void Rewind() = 0;
};

// Bytes in memory, not owned.
class TGetCharString final : public TGetChar
{
public:
  TGetCharString(const char* data, int32_t size) : mData(data), mPosition(0), mSize(size) {}

  int DoGetChar() override
  {
    if (mPosition >= mSize)
      return -1;
    return static_cast<unsigned char>(mData[mPosition++]);
  }
  int UngetChar(int c) override
  {
    if (mPosition <= 0)
      return -1;
    --mPosition;
    return c;
  }
  void Rewind() override { mPosition = 0; }

  const char* mData;
  int32_t mPosition;
  int32_t mSize;
};

// A file of the virtual file system, opened by name; closed by the destructor.
class TGetCharFile : public TGetChar
{
public:
  TGetCharFile(str name, int mode);
  ~TGetCharFile() override;
  TGetCharFile(const TGetCharFile&) = delete;
  TGetCharFile& operator=(const TGetCharFile&) = delete;

  int DoGetChar() override;
  int UngetChar(int c) override;
  void Rewind() override;
  // Closes the file and opens the same name again for binary reading.
  void ReOpenAsBinary();

  TFile* mFile;  // null when the name did not open
  str mName;
};

#endif
