/*
 * Carries out the file operations on a stdio stream. Without an open stream they do nothing and
 * return a neutral value. The last byte read is remembered so that Unget can push it back.
 */
#include "core/io/diskfiledata.h"

#include "sys/nativefs.h"

TDiskFileData::~TDiskFileData()
{
  Close();
}

bool TDiskFileData::Open(str location, eFileMode mode)
{
  Close();
  if (location.length() == 0) return false;
  // Text and binary modes open alike.
  const char* how = "r";
  if (mode == kFileWrite || mode == kFileWriteText)
    how = "w";
  else if (mode == kFileAppend || mode == kFileAppendText)
    how = "a";
  mStream = fopen(location.c_str(), how);
  mLastByte = -1;
  return mStream != nullptr;
}

int TDiskFileData::Close()
{
  int result = 0;
  if (mStream) result = fclose(mStream);
  mStream = nullptr;
  mLastByte = -1;
  return result;
}

void TDiskFileData::Unget()
{
  if (!mStream || mLastByte < 0) return;
  ungetc(mLastByte, mStream);
  // Allows one step back per Read; a second Unget does nothing.
  mLastByte = -1;
}

void TDiskFileData::Seek(long offset, eFileSeek origin)
{
  if (!mStream) return;
  int whence = SEEK_SET;
  if (origin == kSeekCurrent)
    whence = SEEK_CUR;
  else if (origin == kSeekEnd)
    whence = SEEK_END;
  fseek(mStream, offset, whence);
  // After a jump the remembered byte no longer precedes the position.
  mLastByte = -1;
}

long TDiskFileData::Size()
{
  if (!mStream) return 0;
  // Measures by going to the end, then returns to the old position, so mLastByte stays valid.
  long here = Tell();
  fseek(mStream, 0, SEEK_END);
  long end = Tell();
  fseek(mStream, here, SEEK_SET);
  return end;
}

long TDiskFileData::Tell()
{
  if (!mStream) return 0;
  return ftell(mStream);
}

unsigned long TDiskFileData::Read(void* buffer, unsigned long count)
{
  if (!mStream || count == 0) return 0;
  size_t got = fread(buffer, 1, count, mStream);
  if (got > 0) mLastByte = static_cast<unsigned char*>(buffer)[got - 1];
  return got;
}

unsigned long TDiskFileData::Write(const void* data, unsigned long count)
{
  if (!mStream || count == 0) return 0;
  return fwrite(data, 1, count, mStream);
}

bool TDiskFileData::AtEOF()
{
  // Turns true only after a read has run into the end, not on reaching it.
  return !mStream || feof(mStream) != 0;
}

bool TDiskFileData::Flush()
{
  return mStream && sys::SyncFile(mStream);
}
