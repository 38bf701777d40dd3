// Binding conversions of script tables and window messages: a table argument arrives as a
// TLuaTable that lives until the script next runs; a message argument is unboxed only from
// a userdata carrying the message metatable; a message result is pushed as a box that owns it.
#ifndef QUILLON_CORE_LUABINDING_H
#define QUILLON_CORE_LUABINDING_H

#include "core/lua/luatable.h"
#include "core/ui/message.h"
#include "lpcd.h"
#include "lpcdstr.h"

namespace LPCD {

template <>
struct Arg<TLuaTable*>
{
  static TLuaTable* Get(lua_State* L, int i)
  {
    if (!lua_istable(L, i)) return nullptr;
    lua_pushvalue(L, i);
    TLuaTable* table = new TLuaTable(L);
    TLuaTable::DeferDelete(table);
    return table;
  }
};

template <>
struct Ret<TLuaTable*>
{
  static void Push(lua_State* L, TLuaTable* v)
  {
    if (v)
      v->Push();
    else
      lua_pushnil(L);
  }
};

template <>
struct Arg<TMessage*>
{
  static TMessage* Get(lua_State* L, int i) { return TMessage::FromLua(L, i); }
};

template <>
struct Ret<TMessage*>
{
  static void Push(lua_State* L, TMessage* v) { TMessage::PushBox(L, v); }
};

}  // namespace LPCD

#endif
