#ifndef QUILLON_CORE_WINDOWSTYLE_H
#define QUILLON_CORE_WINDOWSTYLE_H

#include <vector>

#include "core/base/color.h"
#include "core/base/str.h"

class TLuaFunction;
class TLuaTable;

// The read-only view of a window's script description. A key missing from the window's
// own table is looked up in the current default style (gCurrentDefaultStyle) and its
// "parent" chain. Lives for one Init or PostChildrenInit call; every read leaves the
// script stack as it found it.
class TWindowStyle
{
public:
  explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
  virtual ~TWindowStyle() {}

  double GetNumber(str key, double defaultValue) const;
  int GetInt(str key, int defaultValue) const;
  str GetString(str key, str defaultValue) const;
  TColor GetColor(str key, TColor defaultValue) const;
  bool GetBool(str key, bool defaultValue) const;
  // New wrappers of the value found, whatever its type; null when absent. The caller
  // owns them.
  TLuaTable* GetTable(str key);
  TLuaFunction* GetFunction(str key) const;

  TLuaTable* GetLuaTable() const { return mTable; }

  // With the description (or the table being searched) on the top of the stack: on
  // success the value found is left on the top.
  bool _GetTag(const char* key, bool first) const;

private:
  // Pushes the description and looks key up; true leaves the value on the top and
  // nothing else.
  bool Find(const str& key) const;
  bool Lookup(const char* key, bool first, std::vector<const void*>* visited) const;

  TLuaTable* mTable;
};

#endif
