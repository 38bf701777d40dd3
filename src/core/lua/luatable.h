#ifndef QUILLON_CORE_LUATABLE_H
#define QUILLON_CORE_LUATABLE_H

#include "core/base/color.h"
#include "core/lua/luaobjectwrapper.h"
#include "core/base/str.h"

// A script table held by program code, read by number keys. Every accessor but
// PushValue leaves the stack as it found it.
class TLuaTable : public TLuaObjectWrapper
{
public:
  // Anchors the value on the top of the stack and pops it.
  explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}

  // Pushes table[key] (with metamethods); a nil entry is popped again and gives false.
  bool PushValue(double key);
  str GetString(double key, str defaultValue);
  double GetNumber(double key, double defaultValue);
  // A new wrapper of the entry when it is a table (the caller owns it), else null.
  TLuaTable* GetTable(double key);
  // Each non-nil channel 1..4 of a colour table replaces the default's.
  TColor GetColor(double key, const TColor& defaultValue);

  // Hands the wrapper to the host named by the global _SCRIPT, which deletes it when the
  // script next runs; deleted at once when no host is named.
  static void DeferDelete(TLuaTable* table);
};

#endif
