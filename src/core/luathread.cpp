/*
 * Creates a Lua coroutine and holds its anchor object until the destructor runs.
 */
#include "core/luathread.h"

#include "core/luaobjectwrapper.h"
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
