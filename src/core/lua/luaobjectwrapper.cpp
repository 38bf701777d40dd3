/*
 * Each method is raw access to one registry slot, so the state must outlive the wrapper.
 */
#include "core/lua/luaobjectwrapper.h"

#include "lua.h"

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(L)
{
  lua_pushlightuserdata(L, this);
  // lua_rawset takes the key below the value.
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper()
{
  lua_pushlightuserdata(mState, this);
  lua_pushnil(mState);
  lua_rawset(mState, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const
{
  lua_pushlightuserdata(mState, const_cast<TLuaObjectWrapper*>(this));
  lua_rawget(mState, LUA_REGISTRYINDEX);
}
