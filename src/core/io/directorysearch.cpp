/*
 * Lists a folder once, at construction, then hands out the stored entries one by one, so later
 * changes on disk do not show.
 */
#include "core/io/directorysearch.h"

#include <vector>

#include "sys/nativefs.h"

struct TDirectoryListing
{
  std::vector<sys::TFolderEntry> entries;
  size_t next = 0;
};

TDirectorySearch::TDirectorySearch(const char* path) : mListing(new TDirectoryListing)
{
  if (!path || !sys::ListFolder(path, &mListing->entries))
  {
    delete mListing;
    mListing = nullptr;
  }
}

TDirectorySearch::~TDirectorySearch()
{
  delete mListing;
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder)
{
  while (mListing && mListing->next < mListing->entries.size())
  {
    const sys::TFolderEntry& e = mListing->entries[mListing->next++];
    if (!isFolder && e.isFolder) continue;
    if (isFolder) *isFolder = e.isFolder;
    if (name) *name = str(e.name.c_str(), (unsigned)e.name.size());
    return true;
  }
  // Frees the list at the end instead of waiting for the destructor; the null pointer makes
  // further calls return false.
  delete mListing;
  mListing = nullptr;
  return false;
}
