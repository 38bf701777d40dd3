#ifndef GASTROVA_FOUNDATION_SCRIPTBINDER_H
#define GASTROVA_FOUNDATION_SCRIPTBINDER_H

#include <vector>

#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "lauxlib.h"
#include "lpcd.h"
#include "lpcdstr.h"
#include "lua.h"

// Sets script globals to members of one object in the window script's Lua state and takes
// them away with it, but only those that still hold its own functions: a window swapped for
// another of its kind is deleted after the new one bound the same names, which must keep
// working. Does nothing while there is no window script. Main thread only.
template <class T>
class TScriptBinder
{
public:
  explicit TScriptBinder(T* self) : mSelf(self), mState(CurrentState()) {}
  TScriptBinder(const TScriptBinder&) = delete;
  TScriptBinder& operator=(const TScriptBinder&) = delete;
  ~TScriptBinder() { UnbindAll(); }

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
    // The script may have gone first at shutdown; its state is then no longer ours to touch.
    if (mState && CurrentState() == mState)
    {
      for (const TBound& bound : mNames)
      {
        lua_rawgeti(mState, LUA_REGISTRYINDEX, bound.mRef);
        // A new state at the old one's address holds something else there, not ours to free.
        bool kept = lua_topointer(mState, -1) == bound.mFunction;
        lua_pushstring(mState, bound.mName);
        lua_gettable(mState, LUA_GLOBALSINDEX);
        bool ours = kept && lua_rawequal(mState, -1, -2) != 0;
        lua_pop(mState, 2);
        if (ours)
        {
          lua_pushstring(mState, bound.mName);
          lua_pushnil(mState);
          lua_settable(mState, LUA_GLOBALSINDEX);
        }
        if (kept) luaL_unref(mState, LUA_REGISTRYINDEX, bound.mRef);
      }
    }
    mNames.clear();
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

  T* mSelf;
  lua_State* mState;
  std::vector<TBound> mNames;
};

#endif
