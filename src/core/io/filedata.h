#ifndef QUILLON_CORE_FILEDATA_H
#define QUILLON_CORE_FILEDATA_H

#include "core/base/str.h"

// Open mode of TFile::Open and hb_open. Modes below kFileWrite read.
enum eFileMode
{
  kFileRead = 0,
  kFileReadText = 1,
  kFileWrite = 2,
  kFileWriteText = 3,
  kFileAppend = 4,
  kFileAppendText = 5,
};

// Origin of a seek.
enum eFileSeek
{
  kSeekCurrent = 0,
  kSeekStart = 1,
  kSeekEnd = 2,
};

// One back end of an open TFile: a disk file, an archive entry or a memory block.
class TFileData
{
public:
  virtual ~TFileData() {}
  virtual bool Open(str location, eFileMode mode) = 0;
  virtual int Close() = 0;
  virtual void Unget() = 0;
  virtual void Seek(long offset, eFileSeek origin) = 0;
  virtual long Size() = 0;
  virtual long Tell() = 0;
  virtual unsigned long Read(void* buffer, unsigned long count) = 0;
  virtual unsigned long Write(const void* data, unsigned long count) = 0;
  virtual bool AtEOF() = 0;
  // Makes written bytes durable; back ends that cannot be written have nothing to do.
  virtual bool Flush() { return true; }
};

#endif
