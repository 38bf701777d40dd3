#ifndef QUILLON_CORE_LUATHREAD_H
#define QUILLON_CORE_LUATHREAD_H

struct lua_State;
class TLuaObjectWrapper;

// A coroutine thread of a state, kept alive through a registry anchor; deleting it
// releases the thread to the collector.
class TLuaThread
{
public:
  // Creates a new thread of L.
  explicit TLuaThread(lua_State* L);
  virtual ~TLuaThread();

  lua_State* GetState() const { return mThread; }

private:
  TLuaThread(const TLuaThread&) = delete;
  TLuaThread& operator=(const TLuaThread&) = delete;

  TLuaObjectWrapper* mAnchor;
  lua_State* mThread;
};

#endif
