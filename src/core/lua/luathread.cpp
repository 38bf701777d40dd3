/*
 * Makes a coroutine thread and anchors the value lua_newthread leaves on L's stack.
 */
#include "core/lua/luathread.h"

#include "core/lua/luaobjectwrapper.h"
#include "lua.h"

TLuaThread::TLuaThread(lua_State* L) : mAnchor(nullptr), mThread(nullptr)
{
  mThread = lua_newthread(L);
  mAnchor = new TLuaObjectWrapper(L);
}

TLuaThread::~TLuaThread()
{
  delete mAnchor;
}
