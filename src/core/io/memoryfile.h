#ifndef QUILLON_CORE_MEMORYFILE_H
#define QUILLON_CORE_MEMORYFILE_H

#include <map>

#include "core/io/filedata.h"

// A read-only file over a block of memory registered under a virtual name. The
// block is not copied and must outlive every handle open on it.
class TMemoryFile : public TFileData
{
public:
  TMemoryFile() : mData(nullptr), mSize(0), mPosition(0), mMode(kFileRead) {}

  // Only locations of registered blocks open, so a stray "&" text reaches no memory.
  bool Open(str location, eFileMode mode) override;
  int Close() override;
  void Unget() override;
  void Seek(long offset, eFileSeek origin) override;
  long Size() override { return (long)mSize; }
  long Tell() override { return (long)mPosition; }
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void*, unsigned long) override { return 0; }
  bool AtEOF() override { return mPosition == mSize; }

  // Registers the block under the lower-cased name, or with a null pointer removes it.
  static void AddFile(std::map<str, str>& map, str name, void* data, unsigned int size);
  // Forgets every registered block (the resource map was emptied).
  static void ForgetAll();
  // "&" + address + "," + size.
  static str Location(const void* data, unsigned int size);

private:
  const unsigned char* mData;
  unsigned long mSize;
  unsigned long mPosition;
  eFileMode mMode;
};

#endif
