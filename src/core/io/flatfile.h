#ifndef QUILLON_CORE_FLATFILE_H
#define QUILLON_CORE_FLATFILE_H

#include <map>
#include <vector>

#include "core/io/file.h"
#include "core/io/filedata.h"

// A read-only entry of an asset archive (".hbp", magic "HBPK"). Each open entry
// has a handle of its own on its archive.
class TFlatFile : public TFileData
{
public:
  TFlatFile() : mMode(kFileRead), mOffset(0), mSize(0), mPosition(0), mAtEnd(false) {}
  ~TFlatFile() override {}

  // A location "@index:offset,size"; write modes open, but writes do nothing.
  bool Open(str location, eFileMode mode) override;
  int Close() override;
  void Unget() override;
  void Seek(long offset, eFileSeek origin) override;
  long Size() override { return (long)mSize; }
  long Tell() override { return (long)mPosition; }
  // Reports the bytes really delivered, also when the archive ends early.
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void*, unsigned long) override { return 0; }
  bool AtEOF() override { return mAtEnd; }

  // Reads every archive lying in the folder (the top of the assets folder).
  static void InitFlatFiles(str folder, std::map<str, str>& map);
  // Reads one archive's entry table; entries that reach past the archive's end
  // are left out. False when the archive did not open or lacks the magic.
  static bool ReadFlatFile(std::map<str, str>& map, str archiveName);

  // Virtual names of the archives read so far; a location's index points here.
  static std::vector<str> mFlatFiles;

private:
  TFile mArchive;
  eFileMode mMode;
  unsigned long mOffset;
  unsigned long mSize;
  unsigned long mPosition;
  bool mAtEnd;
};

#endif
