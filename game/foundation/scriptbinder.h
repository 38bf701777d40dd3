#ifndef GASTROVA_FOUNDATION_SCRIPTBINDER_H
#define GASTROVA_FOUNDATION_SCRIPTBINDER_H

#include <vector>

#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "lpcd.h"
#include "lpcdstr.h"
#include "lua.h"

// Sets script globals to members of one object in the window script's Lua state and
// remembers them, so the owner's destructor takes them all away again. Does nothing while
// there is no window script.
template <class T>
class TScriptBinder
{
public:
  explicit TScriptBinder(T* self) : mSelf(self), mState(CurrentState()) {}
  TScriptBinder(const TScriptBinder&) = delete;
  TScriptBinder& operator=(const TScriptBinder&) = delete;

  template <class F>
  TScriptBinder& operator()(const char* name, F member)
  {
    if (!mState) return *this;
    lua_pushstring(mState, name);
    lua_pushdirectclosure(mState, mSelf, member, 0);
    lua_settable(mState, LUA_GLOBALSINDEX);
    mNames.push_back(name);
    return *this;
  }

  // Sets every bound name to nil; a closure a script kept meanwhile fails with a script
  // error instead of reaching the deleted object.
  void UnbindAll()
  {
    LPCD::InvalidateBindings(mSelf);
    // The script may have gone first at shutdown; its state is then no longer ours to touch.
    if (mState && CurrentState() == mState)
    {
      for (const char* name : mNames)
      {
        lua_pushstring(mState, name);
        lua_pushnil(mState);
        lua_settable(mState, LUA_GLOBALSINDEX);
      }
    }
    mNames.clear();
  }

private:
  static lua_State* CurrentState()
  {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
  }

  T* mSelf;
  lua_State* mState;
  std::vector<const char*> mNames;
};

#endif
