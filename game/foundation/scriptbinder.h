#ifndef GASTROVA_FOUNDATION_SCRIPTBINDER_H
#define GASTROVA_FOUNDATION_SCRIPTBINDER_H

#include <vector>

#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "lauxlib.h"
#include "lpcd.h"
#include "lpcdstr.h"
#include "lua.h"

// Sets script globals to members of one object in the window script's Lua state; UnbindAll,
// called by the owner's destructor, takes away only those that still hold its own functions:
// a window swapped for another of its kind is deleted after the new one bound the same
// names, which must keep working. Does nothing while there is no window script. Main thread
// only.
template <class T>
class TScriptBinder
{
public:
  explicit TScriptBinder(T* self) : mSelf(self), mState(CurrentState()) {}
  TScriptBinder(const TScriptBinder&) = delete;
  TScriptBinder& operator=(const TScriptBinder&) = delete;
  // An owner that never unbinds leaves its globals as the scripts knew them (dead once it
  // invalidated its bindings); only the registry lets go of them.
  ~TScriptBinder() { Release(); }

  template <class F>
  TScriptBinder& operator()(const char* name, F member)
  {
    if (!mState) return *this;
    lua_pushstring(mState, name);
    lua_pushdirectclosure(mState, mSelf, member, 0);
    // The registry keeps the function, so the global can be told to be ours later.
    lua_pushvalue(mState, -1);
    const void* function = lua_topointer(mState, -1);
    int ref = luaL_ref(mState, LUA_REGISTRYINDEX);
    lua_settable(mState, LUA_GLOBALSINDEX);
    mNames.push_back(TBound{name, ref, function});
    return *this;
  }

  // Sets each bound name that still holds this object's function to nil; a function a script
  // kept meanwhile fails with a script error instead of reaching the deleted object.
  void UnbindAll()
  {
    LPCD::InvalidateBindings(mSelf);
    if (Reachable())
    {
      for (const TBound& bound : mNames)
      {
        if (!Kept(bound)) continue;
        lua_pushstring(mState, bound.mName);
        lua_gettable(mState, LUA_GLOBALSINDEX);
        bool ours = lua_rawequal(mState, -1, -2) != 0;
        lua_pop(mState, 2);
        if (ours)
        {
          lua_pushstring(mState, bound.mName);
          lua_pushnil(mState);
          lua_settable(mState, LUA_GLOBALSINDEX);
        }
      }
    }
    Release();
  }

private:
  struct TBound
  {
    const char* mName;
    int mRef;
    const void* mFunction;
  };

  static lua_State* CurrentState()
  {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
  }

  // The script may have gone first at shutdown; its state is then no longer ours to touch.
  bool Reachable() const { return mState && CurrentState() == mState; }

  // Pushes the kept function when the registry still holds it; a new state at the old one's
  // address holds something else there, not ours to free.
  bool Kept(const TBound& bound)
  {
    lua_rawgeti(mState, LUA_REGISTRYINDEX, bound.mRef);
    if (lua_topointer(mState, -1) == bound.mFunction) return true;
    lua_pop(mState, 1);
    return false;
  }

  void Release()
  {
    if (Reachable())
    {
      for (const TBound& bound : mNames)
      {
        if (!Kept(bound)) continue;
        lua_pop(mState, 1);
        luaL_unref(mState, LUA_REGISTRYINDEX, bound.mRef);
      }
    }
    mNames.clear();
  }

  T* mSelf;
  lua_State* mState;
  std::vector<TBound> mNames;
};

#endif
