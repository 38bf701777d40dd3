/*
 * Reads entries of an anchored script table by number key. The getters go through PushValue, which
 * leaves a value on the stack only when it returns true, so each must remove it on success and
 * return its default or null otherwise.
 */
#include "core/lua/luatable.h"

#include "core/lua/script.h"
#include "lua.h"

bool TLuaTable::PushValue(double key)
{
  Push();
  if (!lua_istable(mState, -1) && !lua_isuserdata(mState, -1))
  {
    lua_pop(mState, 1);
    return false;
  }
  lua_pushnumber(mState, key);
  lua_gettable(mState, -2);
  lua_remove(mState, -2);
  if (lua_isnil(mState, -1))
  {
    lua_pop(mState, 1);
    return false;
  }
  return true;
}

str TLuaTable::GetString(double key, str defaultValue)
{
  if (!PushValue(key)) return defaultValue;
  const char* s = lua_tostring(mState, -1);
  // Copied before the pop, after which Lua may free the string.
  str result = s ? str(s) : str();
  lua_pop(mState, 1);
  return result;
}

double TLuaTable::GetNumber(double key, double defaultValue)
{
  if (!PushValue(key)) return defaultValue;
  // An entry that does not convert to a number gives 0, not the default.
  double result = lua_tonumber(mState, -1);
  lua_pop(mState, 1);
  return result;
}

TLuaTable* TLuaTable::GetTable(double key)
{
  if (!PushValue(key)) return nullptr;
  if (!lua_istable(mState, -1))
  {
    lua_pop(mState, 1);
    return nullptr;
  }
  // The new wrapper's constructor pops the entry.
  return new TLuaTable(mState);
}

TColor TLuaTable::GetColor(double key, const TColor& defaultValue)
{
  TColor color = defaultValue;
  if (!PushValue(key)) return color;
  if (lua_istable(mState, -1))
  {
    float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 0; i < 4; ++i)
    {
      lua_rawgeti(mState, -1, i + 1);
      // An entry of {1, nil, 0.5} sets r and b and keeps the default's g and a.
      if (!lua_isnil(mState, -1)) *channels[i] = float(lua_tonumber(mState, -1));
      lua_pop(mState, 1);
    }
  }
  lua_pop(mState, 1);
  return color;
}

void TLuaTable::DeferDelete(TLuaTable* table)
{
  if (!table) return;
  lua_State* L = table->GetState();
  lua_getglobal(L, "_SCRIPT");
  TScript* host = lua_islightuserdata(L, -1) ? static_cast<TScript*>(lua_touserdata(L, -1)) : nullptr;
  lua_pop(L, 1);
  if (host)
    host->DeferDeleteTable(table);
  else
    delete table;
}
