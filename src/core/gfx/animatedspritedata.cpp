/*
 * Moves the two script hosts of a sprite from their live slot to a parked slot and from there to
 * the reaper. Each retirement first buries the host parked before it, so at most one of each kind
 * waits here. The thread host must be retired before the script host, whose state receives its
 * global table.
 */
#include "core/gfx/animatedspritedata.h"

#include "core/gfx/animatedspritereaper.h"
#include "core/gfx/animatedtexture.h"
#include "core/base/tasklist.h"
#include "core/lua/script.h"
#include "lua.h"

namespace {

void TakeOffTaskList(TScript* host)
{
  // Orphaned first, so that the task list neither runs nor deletes a host that is now parked here.
  if (TTaskList* tasks = TTaskList::GetPlatformList()) tasks->OrphanTask(host);
  host->Pause();
}

}  // namespace

TAnimatedSpriteData::TAnimatedSpriteData()
  : mCurrentFrame(0),
    mClock(nullptr),
    mScriptHost(nullptr),
    mThreadHost(nullptr),
    mRetiredScriptHost(nullptr),
    mRetiredThreadHost(nullptr)
{
}

TAnimatedSpriteData::~TAnimatedSpriteData()
{
  // The second pass ends the hosts the first one parked.
  for (int pass = 0; pass < 2; ++pass)
  {
    ResetThread();
    RetireScriptHost();
  }
  mAnimatedTexture.reset();
}

void TAnimatedSpriteData::ResetThread()
{
  TAnimatedSpriteReaper::Bury(mRetiredThreadHost);
  mRetiredThreadHost = nullptr;
  if (!mThreadHost) return;
  if (mScriptHost)
  {
    // The script state takes the coroutine's global table as its own.
    lua_State* co = mThreadHost->GetState();
    lua_State* L = mScriptHost->GetState();
    lua_pushstring(co, "_G");
    lua_rawget(co, LUA_GLOBALSINDEX);
    lua_xmove(co, L, 1);
    // Anything but a table is popped, which keeps the script state's present globals and leaves
    // its stack balanced.
    if (lua_istable(L, -1))
      lua_replace(L, LUA_GLOBALSINDEX);
    else
      lua_pop(L, 1);
  }
  TakeOffTaskList(mThreadHost);
  mRetiredThreadHost = mThreadHost;
  mThreadHost = nullptr;
}

void TAnimatedSpriteData::RetireScriptHost()
{
  TAnimatedSpriteReaper::Bury(mRetiredScriptHost);
  mRetiredScriptHost = nullptr;
  if (!mScriptHost) return;
  TakeOffTaskList(mScriptHost);
  mRetiredScriptHost = mScriptHost;
  mScriptHost = nullptr;
}

str TAnimatedSpriteData::GetScriptString()
{
  if (!mAnimatedTexture) return str();
  return mAnimatedTexture->GetScript();
}
