/*
 * Reads typed values out of a window's Lua description, falling back on the default style and its
 * ancestors. The getters go through Find, which pushes the description and lets Lookup climb the
 * chain recursively, then convert the one value left on the Lua stack. A getter's default covers a
 * missing key; a value of the wrong type is handled by each getter in its own way.
 */
#include "core/ui/windowstyle.h"

#include <algorithm>

#include "core/lua/luatable.h"
#include "lua.h"
#include "core/base/log.h"

bool TWindowStyle::_GetTag(const char* key, bool first) const
{
  std::vector<const void*> visited;
  return Lookup(key, first, &visited);
}

bool TWindowStyle::Lookup(const char* key, bool first, std::vector<const void*>* visited) const
{
  lua_State* L = mTable->GetState();
  // Each level keeps its table on the stack while deeper levels search, so room is reserved per
  // level; failure reads as a missing key.
  if (!lua_checkstack(L, 3)) return false;
  lua_pushstring(L, key);
  if (lua_istable(L, -2))
    lua_gettable(L, -2);
  else
    lua_gettable(L, LUA_GLOBALSINDEX);
  // Only nil counts as missing, so an explicit false in the window's table still hides the style's
  // value.
  if (!lua_isnil(L, -1)) return true;
  lua_pop(L, 1);

  if (first)
  {
    lua_getglobal(L, "gCurrentDefaultStyle");
  }
  else
  {
    lua_pushstring(L, "parent");
    lua_gettable(L, -2);
  }
  // A style that is its own ancestor (AppendStyle of the current style) ends the chain.
  bool seen = lua_istable(L, -1) &&
              std::find(visited->begin(), visited->end(), lua_topointer(L, -1)) != visited->end();
  if (lua_istable(L, -1) && !seen)
  {
    visited->push_back(lua_topointer(L, -1));
    if (Lookup(key, false, visited))
    {
      // Drops the style under the value. If the default style A lacks the key and its parent B has
      // it, the stack goes from description, A, B, value to description, value as the calls
      // return.
      lua_remove(L, -2);
      return true;
    }
  }
  lua_pop(L, 1);
  return false;
}

bool TWindowStyle::Find(const str& key) const
{
  if (!mTable) return false;
  lua_State* L = mTable->GetState();
  mTable->Push();
  if (_GetTag(key.c_str(), true))
  {
    lua_remove(L, -2);
    return true;
  }
  lua_pop(L, 1);
  return false;
}

double TWindowStyle::GetNumber(str key, double defaultValue) const
{
  if (!Find(key)) return defaultValue;
  lua_State* L = mTable->GetState();
  // Numeric strings convert too; any other value found gives 0, not the default.
  double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
  lua_pop(L, 1);
  return value;
}

int TWindowStyle::GetInt(str key, int defaultValue) const
{
  return lua_number2intclamped(GetNumber(key, double(defaultValue)));
}

str TWindowStyle::GetString(str key, str defaultValue) const
{
  if (!Find(key)) return defaultValue;
  lua_State* L = mTable->GetState();
  int type = lua_type(L, -1);
  str value;
  if (type == LUA_TSTRING || type == LUA_TNUMBER) value = lua_tostring(L, -1);
  lua_pop(L, 1);
  return value;
}

TColor TWindowStyle::GetColor(str key, TColor defaultValue) const
{
  if (!Find(key)) return defaultValue;
  lua_State* L = mTable->GetState();
  TColor color = defaultValue;
  if (lua_istable(L, -1))
  {
    // A table replaces all four channels: {1, 0.5} gives r 1, g 0.5, b 0 and a 0, whatever the
    // default held. A value that is no table leaves the default.
    float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 0; i < 4; ++i)
    {
      lua_pushnumber(L, i + 1);
      lua_gettable(L, -2);
      *channels[i] = lua_type(L, -1) == LUA_TNUMBER ? float(lua_tonumber(L, -1)) : 0.0f;
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return color;
}

bool TWindowStyle::GetBool(str key, bool defaultValue) const
{
  if (!Find(key)) return defaultValue;
  lua_State* L = mTable->GetState();
  bool value = false;
  int type = lua_type(L, -1);
  if (type == LUA_TBOOLEAN)
    value = lua_toboolean(L, -1) != 0;
  else if (type == LUA_TNUMBER)
    value = lua_tonumber(L, -1) != 0;
  else if (type == LUA_TSTRING)
    WriteDbg("PopBool used on lua string %s", lua_tostring(L, -1));
  else
    WriteDbg("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", type);
  lua_pop(L, 1);
  return value;
}

TLuaTable* TWindowStyle::GetTable(str key)
{
  if (!Find(key)) return nullptr;
  // No pop here, because the new wrapper takes the value off the stack.
  return new TLuaTable(mTable->GetState());
}

TLuaFunction* TWindowStyle::GetFunction(str key) const
{
  if (!Find(key)) return nullptr;
  return new TLuaFunction(mTable->GetState());
}
