/*
 * Runs a sprite's animation as Lua code. NewScript builds a script state from the animation
 * library, bindings to this sprite and the texture's script; Play starts one of its functions as a
 * coroutine on a separate host. The coroutine picks frames through SetCurrentFrame and sleeps in
 * WaitLuaNextFrame, which sets the host's delay and yields until the host's task resumes it. Draw,
 * HitTest and GetRect hand the chosen frame to the texture before the base class works with it.
 */
#include "core/gfx/animatedsprite.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/gfx/animatedspritedata.h"
#include "core/gfx/animatedspritereaper.h"
#include "core/gfx/animatedtexture.h"
#include "core/base/random.h"
#include "core/base/tasklist.h"
#include "core/lua/script.h"
#include "core/lua/scriptdeadline.h"
#include "lauxlib.h"
#include "lcostate.h"
#include "lpcd.h"
#include "lpcdstr.h"
#include "lua.h"
#include "core/base/log.h"

// The animation library, compiled from core/animationscript at build time.
extern const unsigned char ganimationscript[];
extern const unsigned int ganimationscriptSize;

namespace {

// The closure refers to callee by plain pointer and does not keep it alive, so callee's bindings
// must be invalidated before it is deleted.
template <class Callee, class Func>
void BindGlobal(lua_State* L, const char* name, Callee* callee, Func func)
{
  lua_pushstring(L, name);
  lua_pushdirectclosure(L, callee, func, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

boost::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer)
{
  return boost::shared_ptr<TAnimatedSprite>(new TAnimatedSprite(layer));
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer), mData(new TAnimatedSpriteData) {}

TAnimatedSprite::~TAnimatedSprite()
{
  // Scripts may still hold bindings of this sprite in states that outlive it for a moment.
  LPCD::InvalidateBindings(this);
  // GetScript is bound to the data object and not to the sprite, so it needs its own invalidation
  // before the delete.
  LPCD::InvalidateBindings(mData);
  delete mData;
}

void TAnimatedSprite::SetTexture(boost::shared_ptr<TTexture> texture)
{
  TSprite::SetTexture(texture);
  if (texture)
    mData->mAnimatedTexture = texture->GetCast<TAnimatedTexture>();
  else
    mData->mAnimatedTexture.reset();
}

void TAnimatedSprite::SetClock(TClock* clock)
{
  // Only stored: a coroutine already playing keeps its clock, and the next Play passes this one
  // on.
  mData->mClock = clock;
}

void TAnimatedSprite::NewScript()
{
  // The thread goes first, because ResetThread still needs the script host's state.
  mData->ResetThread();
  mData->RetireScriptHost();
  TScript* host = new TScript();
  host->SetClock(mData->mClock);
  if (TTaskList* tasks = TTaskList::GetPlatformList()) tasks->AdoptTask(host);
  mData->mScriptHost = host;

  lua_State* L = host->GetState();
  int top = lua_gettop(L);
  lua_dobuffer(L, reinterpret_cast<const char*>(ganimationscript), ganimationscriptSize,
               "ganimationscript");
  lua_settop(L, top);

  // Bound after the library has run, so these replace globals of the same name, and before the
  // animation's script, whose top-level code may already call them.
  BindGlobal(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
  BindGlobal(L, "WaitLuaNextFrame", this, &TAnimatedSprite::WaitLuaNextFrame);
  BindGlobal(L, "Die", this, &TAnimatedSprite::Die);
  BindGlobal(L, "Pause", this, &TAnimatedSprite::Pause);
  BindGlobal(L, "IsPlaying", this, &TAnimatedSprite::IsPlaying);
  BindGlobal(L, "Load", this, &TAnimatedSprite::Init);
  BindGlobal(L, "GetScript", mData, &TAnimatedSpriteData::GetScriptString);
  BindGlobal(L, "SetAlpha", this, &TAnimatedSprite::SetAlpha);
  BindGlobal(L, "SetLayer", this, &TSprite::SetLayer);
  BindGlobal(L, "RemoveSprite", this, &TAnimatedSprite::RemoveSprite);
  lua_pushstring(L, "Random");
  lua_pushdirectclosure(L, &TAnimatedSprite::Random, 0);
  lua_settable(L, LUA_GLOBALSINDEX);

  if (mData->mAnimatedTexture) host->DoLuaString(mData->mAnimatedTexture->GetScript(), -1, 0);
}

void TAnimatedSprite::Play(str function)
{
  // The script state is built on the first Play and again after Die; otherwise it is reused, so
  // the animation's script is not loaded for each Play.
  if (!mData->mScriptHost)
  {
    if (!mData->mAnimatedTexture) return;
    NewScript();
  }
  mData->ResetThread();
  TScript* host = mData->mScriptHost->NewThread();
  mData->mThreadHost = host;
  if (mData->mClock) host->SetClock(mData->mClock);
  if (TTaskList* tasks = TTaskList::GetPlatformList()) tasks->AdoptTask(host);
  if (function.length() == 0) return;

  lua_State* L = host->GetState();
  // The function is left on the coroutine's own stack, where lua_resume starts it with no
  // arguments. A name the script does not define leaves nil there, and the resume fails with a
  // logged error.
  lua_pushstring(L, function.c_str());
  lua_rawget(L, LUA_GLOBALSINDEX);
  TScriptDeadline run(str("animation ") + function);
  if (run.Refused())
    lua_pop(L, 1);
  else if (lua_resume(L, 0) != 0)
  {
    const char* text = lua_tostring(L, -1);
    WriteDbg("TAnimatedSprite::Play: lua_resume error: %s", text ? text : "(no message)");
    lua_pop(L, 1);
  }
}

void TAnimatedSprite::Stop()
{
  // The script host stays, unlike in Die, so the next Play can start without loading the script
  // again.
  mData->ResetThread();
}

void TAnimatedSprite::Die()
{
  mData->ResetThread();
  mData->RetireScriptHost();
}

void TAnimatedSprite::Pause(bool pause, int depth)
{
  TScript* thread = mData->mThreadHost;
  if (!thread) return;
  if (mData->mScriptHost)
  {
    if (pause)
      thread->Pause();
    else if (thread->CoroutineActive())
      // Only a waiting coroutine can go on; waking a finished one would only fail.
      thread->SetDelay(1, true, true, false);
  }
  if (depth == 0) return;
  for (const TSpriteRef& child : mChildren)
  {
    boost::shared_ptr<TAnimatedSprite> animated = child->GetCast<TAnimatedSprite>();
    if (animated) animated->Pause(pause, depth - 1);
  }
}

// With depth 1 this sprite and its direct children are asked; a negative depth counts away from 0
// and so never stops the descent. A child that is not animated is skipped together with everything
// below it.
bool TAnimatedSprite::IsPlaying(int depth)
{
  if (mData->mThreadHost && mData->mThreadHost->CoroutineActive()) return true;
  if (depth == 0) return false;
  for (const TSpriteRef& child : mChildren)
  {
    boost::shared_ptr<TAnimatedSprite> animated = child->GetCast<TAnimatedSprite>();
    if (animated && animated->IsPlaying(depth - 1)) return true;
  }
  return false;
}

void TAnimatedSprite::SetCurrentFrame(int frame)
{
  if (frame < -1) return;
  // Remembered even without an animated texture, so that a texture set later shows this frame when
  // drawn.
  mData->mCurrentFrame = frame;
  TAnimatedTexture* texture = mData->mAnimatedTexture.get();
  if (texture && frame < texture->GetNumFrames()) texture->SetCurrentFrame(frame);
}

int TAnimatedSprite::GetCurrentFrame()
{
  return mData->mCurrentFrame;
}

int TAnimatedSprite::GetNumFrames()
{
  return mData->mAnimatedTexture ? mData->mAnimatedTexture->GetNumFrames() : 1;
}

void TAnimatedSprite::SetAlpha(float alpha)
{
  mDrawSpec.mAlpha = alpha;
}

bool TAnimatedSprite::Init(str anim, str image, str mask)
{
  boost::shared_ptr<TAnimatedTexture> texture = TAnimatedTexture::Get(anim, image, mask);
  // A failed load passes null on, so the previous animation is dropped as well.
  SetTexture(texture);
  return bool(texture);
}

void TAnimatedSprite::RemoveSprite()
{
  if (!mParent) return;
  // Taken before RemoveChild, since the parent may hold the last other reference.
  TSpriteRef self = weak_from_this().lock();
  mParent->RemoveChild(self);
  // The call may come from this sprite's own script, which goes on running on the
  // sprite's state after it returns: the last reference goes only at the next pass.
  TAnimatedSpriteReaper::Keep(self);
}

unsigned int TAnimatedSprite::Random(unsigned int min, unsigned int max)
{
  // Equal bounds would make the remainder below divide by zero. With min 3 and max 7, r % 4 gives
  // 0 to 3 and the result is 3 to 6.
  if (max == min) return min;
  TRandom* random = TRandom::GetPlatformRandom();
  unsigned int r = random ? random->Rand32() : unsigned(std::rand());
  return min + r % (max - min);
}

int TAnimatedSprite::WaitLuaNextFrame(lua_State* L)
{
  TScript* thread = mData->mThreadHost;
  if (thread)
  {
    if (lua_gettop(L) == 1)
    {
      // Fractions are cut, so 16.7 waits 16 ms. NaN fails the comparison below and becomes 0 like
      // a negative value.
      double ms = std::trunc(lua_tonumber(L, 1));
      // A negative or enormous wait would wrap the task's unsigned time.
      if (!(ms > 0)) ms = 0;
      if (ms > 2147483647.0) ms = 2147483647.0;
      thread->SetDelay(unsigned(ms), true, true, false);
    }
    else
    {
      thread->Pause();
    }
  }
  // Inside a native call (a protected call, a metamethod) the coroutine cannot yield.
  if (lua_nestedcalls(L) == 0) return lua_yield(L, 0);
  return 0;
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth)
{
  // The texture keeps a single current frame and may be shared with other sprites, so this
  // sprite's frame is set again before each use.
  if (mData->mAnimatedTexture) mData->mAnimatedTexture->SetCurrentFrame(mData->mCurrentFrame);
  TSprite::Draw(parent, depth);
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
  if (mData->mAnimatedTexture) mData->mAnimatedTexture->SetCurrentFrame(mData->mCurrentFrame);
  return TSprite::HitTest(point, parent, threshold, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parent, int depth)
{
  TAnimatedTexture* texture = mData->mAnimatedTexture.get();
  bool centred = false;
  if (texture && !(mDrawSpec.mFlags & TDrawSpec::kDrawCenter))
  {
    centred = true;
    int frame = mData->mCurrentFrame;
    TPoint reg = texture->GetRegistrationPoint(frame);
    TPoint size = texture->GetFrameSize(frame);
    // The registration point serves as centre for this call only, and a centre already switched on
    // is left alone. A flip mirrors it within the frame: width 100 and registration x 30 give 70.
    // The flag is cleared again after the base class has computed the rectangle.
    mDrawSpec.mFlags |= TDrawSpec::kDrawCenter;
    mDrawSpec.mCenter = TVec2(float(reg.x), float(reg.y));
    if (mDrawSpec.mFlags & TDrawSpec::kDrawFlipH) mDrawSpec.mCenter.x = float(int64_t(size.x) - reg.x);
    if (mDrawSpec.mFlags & TDrawSpec::kDrawFlipV) mDrawSpec.mCenter.y = float(int64_t(size.y) - reg.y);
  }
  if (texture) texture->SetCurrentFrame(mData->mCurrentFrame);
  TRect rect = TSprite::GetRect(parent, depth);
  if (centred) mDrawSpec.mFlags &= ~uint32_t(TDrawSpec::kDrawCenter);
  return rect;
}
