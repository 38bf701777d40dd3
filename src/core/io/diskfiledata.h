#ifndef QUILLON_CORE_DISKFILEDATA_H
#define QUILLON_CORE_DISKFILEDATA_H

#include <cstdio>

#include "core/io/filedata.h"

// A native disk file through a stdio stream.
class TDiskFileData : public TFileData
{
public:
  TDiskFileData() : mStream(nullptr), mLastByte(-1) {}
  ~TDiskFileData() override;

  bool Open(str location, eFileMode mode) override;
  int Close() override;
  void Unget() override;
  void Seek(long offset, eFileSeek origin) override;
  long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void* data, unsigned long count) override;
  bool AtEOF() override;
  // fflush and fsync.
  bool Flush() override;

private:
  TDiskFileData(const TDiskFileData&) = delete;
  TDiskFileData& operator=(const TDiskFileData&) = delete;

  FILE* mStream;
  int mLastByte;  // last byte delivered by Read, -1 when none
};

#endif
