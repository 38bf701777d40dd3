/*
 * Serves entries packed inside archives as read-only files. ReadFlatFile turns an archive's entry
 * table into map locations holding an index into mFlatFiles, an offset and a size; Open parses
 * such a location, opens the archive through a handle of its own and moves to the entry. From then
 * on mPosition counts within the entry, and the archive must stand at mOffset + mPosition, because
 * Read takes bytes from wherever it stands. Locations refer to mFlatFiles by position, so its
 * order must not change while they are in use.
 */
#include "core/io/flatfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "core/io/directorysearch.h"
#include "core/base/log.h"

std::vector<str> TFlatFile::mFlatFiles;

namespace {

const unsigned long kMaxField = 0x7fffffffUL;

// Assembles the value low byte first, so the bytes 01 02 00 00 give 513.
bool ReadU32(TFile& f, uint32_t* value)
{
  unsigned char b[4];
  if (f.Read(b, 4) != 4) return false;
  *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

// Moves p past the digits so that Open can test the separator next. The first-digit test refuses
// the signs and blanks that strtoull would accept.
bool ParseNumber(const char*& p, unsigned long long* value)
{
  if (*p < '0' || *p > '9') return false;
  char* stop = nullptr;
  errno = 0;
  *value = strtoull(p, &stop, 10);
  p = stop;
  return errno == 0;
}

}  // namespace

void TFlatFile::InitFlatFiles(str folder, std::map<str, str>& map)
{
  TDirectorySearch search(folder.c_str());
  str name;
  while (search.GetNextFile(&name, nullptr))
  {
    str lower = name;
    lower.downcase();
    if (lower.find(str(".hbp")) >= 0) ReadFlatFile(map, str("::assets/") + name);
  }
}

bool TFlatFile::ReadFlatFile(std::map<str, str>& map, str archiveName)
{
  // This becomes the archive's slot only once the magic matches, so a refused archive uses up no
  // index.
  int index = (int)mFlatFiles.size();
  TFile archive;
  if (!archive.Open(archiveName, kFileRead)) return false;
  char magic[4];
  if (archive.Read(magic, 4) != 4 || magic[0] != 'H' || magic[1] != 'B' || magic[2] != 'P' ||
      magic[3] != 'K')
    return false;
  mFlatFiles.push_back(archiveName);

  unsigned long archiveSize = (unsigned long)archive.Size();
  uint32_t rawCount = 0;
  // From here on a table that ends early still counts as read, and the entries found before the
  // break stay in the map.
  if (!ReadU32(archive, &rawCount)) return true;
  int32_t count = (int32_t)rawCount;
  int dropped = 0;
  for (int32_t i = 0; i < count; ++i)
  {
    unsigned char length = 0;
    char text[256];
    uint32_t offset = 0, size = 0;
    if (archive.Read(&length, 1) != 1) break;
    if (length > 0 && archive.Read(text, length) != length) break;
    if (!ReadU32(archive, &offset) || !ReadU32(archive, &size)) break;
    // Capping both fields at 31 bits keeps their sum within 32 bits. In an archive of 100 bytes,
    // offset 90 with size 10 passes and size 11 is dropped.
    if (offset > kMaxField || size > kMaxField || (unsigned long)offset + size > archiveSize)
    {
      ++dropped;
      continue;
    }
    str name(text, length);
    name.downcase();
    map[name] = str::getFormatted("@%d:%ld,%ld", index, (long)offset, (long)size);
  }
  if (dropped > 0)
    WriteDbg("TFlatFile: %d entries of %s reach past its end and were left out", dropped,
             archiveName.c_str());
  return true;
}

bool TFlatFile::Open(str location, eFileMode mode)
{
  Close();
  const char* p = location.c_str();
  if (*p != '@') return false;
  ++p;
  unsigned long long index = 0, offset = 0, size = 0;
  if (!ParseNumber(p, &index) || index >= mFlatFiles.size()) return false;
  if (*p++ != ':' || !ParseNumber(p, &offset) || offset > kMaxField) return false;
  if (*p++ != ',' || !ParseNumber(p, &size) || size > kMaxField) return false;
  const str& archive = mFlatFiles[(size_t)index];
  // An entry may carry its own archive's name; opening the archive through it would recurse.
  if (TFile::TranslateResource(archive, false).c_str()[0] == '@')
  {
    WriteDbg("TFlatFile: archive %s is hidden by one of its entries", archive.c_str());
    return false;
  }
  if (!mArchive.Open(archive, kFileRead)) return false;
  mMode = mode;
  mOffset = (unsigned long)offset;
  mSize = (unsigned long)size;
  mPosition = 0;
  mAtEnd = false;
  mArchive.Seek((long)mOffset, kSeekStart);
  return true;
}

int TFlatFile::Close()
{
  mSize = 0;
  mPosition = 0;
  mAtEnd = true;
  return mArchive.Close();
}

void TFlatFile::Unget()
{
  if (mPosition == 0) return;
  --mPosition;
  // A seek keeps the archive in step even after several steps back in a row.
  mArchive.Seek((long)(mOffset + mPosition), kSeekStart);
  mAtEnd = false;
}

void TFlatFile::Seek(long offset, eFileSeek origin)
{
  long long target;
  switch (origin)
  {
    case kSeekStart: target = offset; break;
    case kSeekEnd: target = (long long)mSize + offset; break;
    case kSeekCurrent: target = (long long)mPosition + offset; break;
    default: target = (long long)mPosition; break;
  }
  if (target < 0) target = 0;
  // Stopping exactly at the end clears the flag; only a target beyond it leaves the flag as it
  // was.
  if ((unsigned long long)target > mSize)
    target = (long long)mSize;
  else
    mAtEnd = false;
  mPosition = (unsigned long)target;
  mArchive.Seek((long)(mOffset + mPosition), kSeekStart);
}

unsigned long TFlatFile::Read(void* buffer, unsigned long count)
{
  if (!mArchive.IsOpen()) return 0;
  // With 10 bytes left, asking for 10 does not set the end flag, while asking for 11 delivers 10
  // and sets it.
  if (count > mSize - mPosition)
  {
    count = mSize - mPosition;
    mAtEnd = true;
  }
  unsigned char* out = static_cast<unsigned char*>(buffer);
  if (mMode != kFileReadText)
  {
    unsigned long got = count > 0 ? mArchive.Read(out, count) : 0;
    if (got < count) mAtEnd = true;
    mPosition += got;
    return got;
  }
  if (count == 0 || mPosition >= mSize) return 0;
  unsigned long kept = 0;
  // Carriage returns are skipped and not counted in the result, but they do advance mPosition.
  // Reading 2 bytes of "a\r\nb" gives "a\n" and leaves the position at 3.
  while (kept < count && mPosition < mSize)
  {
    unsigned char c;
    if (mArchive.Read(&c, 1) != 1)
    {
      mAtEnd = true;
      break;
    }
    ++mPosition;
    if (c != 13) out[kept++] = c;
  }
  return kept;
}
