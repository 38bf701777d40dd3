/*
 * Lets a block of memory be opened like a file. AddFile writes the block's address and size as
 * text into the resource map and records the same text in Registered(); Open accepts a location
 * only while that record exists, then turns the text back into a pointer. The map and the record
 * must change together, which is why emptying the map calls for ForgetAll.
 */
#include "core/io/memoryfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Locations handed out by AddFile and still registered; a block registered under
// two names is counted twice.
std::multiset<str>& Registered()
{
  static std::multiset<str> blocks;
  return blocks;
}

void Unregister(const str& location)
{
  if (location[0] != '&') return;
  auto it = Registered().find(location);
  // Erasing by iterator removes one count only; erasing by value would also cut off a second name
  // of the same block.
  if (it != Registered().end()) Registered().erase(it);
}

// A decimal number of the full pointer width; false unless digits were there.
bool ParseNumber(const char* text, const char** end, unsigned long long* value)
{
  if (*text < '0' || *text > '9') return false;
  char* stop = nullptr;
  errno = 0;
  *value = strtoull(text, &stop, 10);
  *end = stop;
  return errno == 0;
}

}  // namespace

// A block of 16 bytes at address 4096 gives "&4096,16".
str TMemoryFile::Location(const void* data, unsigned int size)
{
  return str::getFormatted("&%llu,%lu", (unsigned long long)(uintptr_t)data, (unsigned long)size);
}

void TMemoryFile::AddFile(std::map<str, str>& map, str name, void* data, unsigned int size)
{
  name.downcase();
  auto it = map.find(name);
  // The name's former block must lose its record here, or its old location would still open after
  // being replaced.
  if (it != map.end()) Unregister(it->second);
  if (!data)
  {
    if (it != map.end()) map.erase(it);
    return;
  }
  str location = Location(data, size);
  Registered().insert(location);
  map[name] = location;
}

void TMemoryFile::ForgetAll()
{
  Registered().clear();
}

bool TMemoryFile::Open(str location, eFileMode mode)
{
  Close();
  mMode = mode;
  if (mode >= kFileWrite) return false;
  if (location[0] != '&' || Registered().count(location) == 0) return false;
  const char* p = location.c_str() + 1;
  unsigned long long address = 0, size = 0;
  if (!ParseNumber(p, &p, &address) || address == 0) return false;
  if (*p != ',' || !ParseNumber(p + 1, &p, &size))
  {
    Close();
    return false;
  }
  mData = reinterpret_cast<const unsigned char*>((uintptr_t)address);
  mSize = (unsigned long)size;
  mPosition = 0;
  return true;
}

int TMemoryFile::Close()
{
  mData = nullptr;
  mSize = 0;
  mPosition = 0;
  return 0;
}

void TMemoryFile::Unget()
{
  if (mPosition > 0) --mPosition;
}

void TMemoryFile::Seek(long offset, eFileSeek origin)
{
  long long target;
  switch (origin)
  {
    case kSeekStart: target = offset; break;
    case kSeekEnd: target = (long long)mSize + offset; break;
    case kSeekCurrent: target = (long long)mPosition + offset; break;
    default: return;
  }
  if (target < 0) target = 0;
  if ((unsigned long long)target > mSize) target = (long long)mSize;
  mPosition = (unsigned long)target;
}

unsigned long TMemoryFile::Read(void* buffer, unsigned long count)
{
  if (!mData) return 0;
  // mPosition never exceeds mSize, so the subtraction cannot wrap.
  if (count > mSize - mPosition) count = mSize - mPosition;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  if (mMode != kFileReadText)
  {
    if (count > 0) memcpy(out, mData + mPosition, count);
    mPosition += count;
    return count;
  }
  if (count == 0) return 0;
  unsigned long kept = 0;
  // The count limits the bytes kept; skipped carriage returns still move the position.
  while (kept < count && mPosition < mSize)
  {
    unsigned char c = mData[mPosition++];
    if (c != 13) out[kept++] = c;
  }
  return kept;
}
