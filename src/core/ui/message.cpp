/*
 * Carries messages between C++ and Lua. A message goes out as a userdata box whose metatable
 * deletes it on collection, so pushing one hands its ownership to Lua. A message that a script
 * posted travels in a wrapper instead, and gives the script back its own value. CreateMetatable
 * must run before boxes are pushed.
 */
#include "core/ui/message.h"

#include <cstring>

#include "lpcd.h"
#include "lua.h"

const char* const TMessage::kMetatableKey = "hbMessageMetatable";

namespace {

// A box unboxes to the pointer it holds.
TMessage* Boxed(lua_State* L, int idx)
{
  return static_cast<TMessage*>(lua_touserdata(L, idx));
}

int CollectMessage(lua_State* L)
{
  delete Boxed(L, 1);
  return 0;
}

int IndexMessage(lua_State* L)
{
  TMessage* m = Boxed(L, 1);
  if (!m) return 0;
  // A key that is no string reads as "", matches neither field and yields nil.
  const char* key = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
  if (strcmp(key, "type") == 0)
    lua_pushnumber(L, m->GetType());
  else if (strcmp(key, "name") == 0)
    lua_pushstring(L, m->GetName().c_str());
  else
    lua_pushnil(L);
  return 1;
}

}  // namespace

void TMessage::CreateMetatable(lua_State* L)
{
  lua_pushstring(L, kMetatableKey);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, CollectMessage);
  // The stack holds the registry key, the table, "__gc" and the function, so -3 is the table.
  lua_rawset(L, -3);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, IndexMessage);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void TMessage::PushBox(lua_State* L, TMessage* m)
{
  if (!m)
  {
    lua_pushnil(L);
    return;
  }
  lua_newuserdatabox(L, m);
  lua_pushstring(L, kMetatableKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_setmetatable(L, -2);
}

void TMessage::PushScriptValue(lua_State* L, TMessage* m)
{
  if (m && m->IsKindOf(TLuaMessageWrapper::ClassId()))
  {
    TLuaMessageWrapper* wrapper = static_cast<TLuaMessageWrapper*>(m);
    wrapper->PushScriptMessage();
    // The script's value is already on the stack, so the wrapper can go.
    delete wrapper;
    return;
  }
  PushBox(L, m);
}

TMessage* TMessage::FromLua(lua_State* L, int idx)
{
  return static_cast<TMessage*>(LPCD::ToBox(L, idx, kMetatableKey));
}

// The comma expression pushes the value before mMessage is constructed from L.
TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L, int idx)
  : mMessage((lua_pushvalue(L, idx), L))
{
  TMessage* m = GetScriptMessage();
  if (m)
  {
    SetType(m->GetType());
    SetName(m->GetName());
    SetTarget(m->GetTarget());
  }
}

TMessage* TLuaMessageWrapper::GetScriptMessage() const
{
  lua_State* L = mMessage.GetState();
  mMessage.Push();
  TMessage* m = TMessage::FromLua(L, -1);
  lua_pop(L, 1);
  return m;
}

TMessage* CreateNamedMessage(int type, str name)
{
  return new TMessage(type, name);
}
