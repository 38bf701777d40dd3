/*
 * Feeds the XML reader from a virtual file through the hb_ functions; a name that does not open
 * leaves mFile null, and reading then gives -1 at once.
 */
#include "core/io/getchar.h"

#include "core/io/file.h"

TGetCharFile::TGetCharFile(str name, int mode) : mFile(hb_open(name.c_str(), mode)), mName(name) {}

TGetCharFile::~TGetCharFile()
{
  hb_close(mFile);
}

int TGetCharFile::DoGetChar()
{
  return mFile ? hb_getc(mFile) : -1;
}

int TGetCharFile::UngetChar(int c)
{
  if (!mFile || hb_tell(mFile) <= 0)
    return -1;
  hb_seek(mFile, -1, kSeekCurrent);
  return c;
}

void TGetCharFile::Rewind()
{
  if (mFile)
    hb_seek(mFile, 0, kSeekStart);
}

void TGetCharFile::ReOpenAsBinary()
{
  hb_close(mFile);
  mFile = hb_open(mName.c_str(), kFileRead);
}
