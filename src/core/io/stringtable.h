#ifndef QUILLON_CORE_STRINGTABLE_H
#define QUILLON_CORE_STRINGTABLE_H

#include <list>
#include <map>

#include "core/base/str.h"

// Every user-visible text of the game by label, read from spreadsheet XML
// ("strings.xml"), plain or as a "ZXML" block. Main thread only.
class TStringTable
{
public:
  // Empties the table, then merges the file.
  bool LoadStringTable(str fileName);
  // Adds the rows of a file, replacing texts of labels it repeats; false only
  // when the file cannot be opened.
  bool MergeStringTable(str fileName);
  // The same over the bytes of a file already in memory.
  void MergeStringData(const char* data, unsigned long length);

  // The text of a label with %1% ... %5%, %%, and %label% substituted;
  // "#####" (and a log line) when the label or a reference is missing.
  str GetString(str label, str p1, str p2, str p3, str p4, str p5);
  str GetString(str label, unsigned count, str* args);

  // Labels for the movie window: the "FLASH_" ones, else those that read as "flash%2d_%2d".
  void GetFlashStrings(std::list<str>& labels);

private:
  // One log line naming the file when its markup is faulty or it holds no rows.
  void CheckStringData(const str& fileName, const char* data, unsigned long length);
  bool Escape(const char* name, unsigned length, unsigned count, str* args, str* out);
  std::map<str, str> mTable;
};

#endif
