#ifndef QUILLON_CORE_DIRECTORYSEARCH_H
#define QUILLON_CORE_DIRECTORYSEARCH_H

#include "core/base/str.h"

struct TDirectoryListing;

// The entries of one native folder, in byte order of their names.
class TDirectorySearch
{
public:
  explicit TDirectorySearch(const char* path);
  ~TDirectorySearch();

  // The next entry other than "." and "..". With a null isFolder only files are
  // delivered; otherwise every entry, flagged. False at the end (and after it).
  bool GetNextFile(str* name, bool* isFolder);

private:
  TDirectorySearch(const TDirectorySearch&) = delete;
  TDirectorySearch& operator=(const TDirectorySearch&) = delete;

  TDirectoryListing* mListing;  // null once the listing is finished or failed
};

#endif
