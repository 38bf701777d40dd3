/*
 * Drives a loading screen whose progress bar can be moved from Lua. The constructor publishes this
 * window's SetProgress as a Lua global, Init builds the bar, and each animation tick calls
 * LoadData and asks for a redraw, after starting the load on the first one. Once progress has
 * reached 100 and is reported again, SetProgress calls the derived class's Finish a single time.
 * The static msProgressOwner remembers which window the global belongs to.
 */
#include "foundation/loadingwindow.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "foundation/loader.h"
#include "foundation/resourcemanager.h"
#include "foundation/startloader.h"
#include "lpcd.h"
#include "lua.h"

const char* const TLoadingWindow::kBarAnimation = "ui/surfaces/timer";
TLoadingWindow* TLoadingWindow::msProgressOwner = nullptr;

namespace {

lua_State* ScriptState()
{
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

}  // namespace

void RegisterLoadingWindowTypes(TWindowManager* manager)
{
  if (!manager) return;
  manager->AddWindowType("StartLoader", TStartLoader::ClassId());
  manager->AddWindowType("Loader", TLoader::ClassId());
}

TLoadingWindow::TLoadingWindow() : mStarted(false), mFinished(false)
{
  if (lua_State* L = ScriptState())
  {
    lua_pushstring(L, "SetProgress");
    lua_pushdirectclosure(L, this, &TLoadingWindow::SetProgress, 0);
    lua_settable(L, LUA_GLOBALSINDEX);
    msProgressOwner = this;
  }
}

TLoadingWindow::~TLoadingWindow()
{
  // Done even when a newer window owns the global, because the closure made in the constructor
  // carries this window's address.
  LPCD::InvalidateBindings(this);
  // An older loading window going after a newer one was made leaves the newer one's function.
  if (msProgressOwner == this)
  {
    msProgressOwner = nullptr;
    if (lua_State* L = ScriptState())
    {
      lua_pushstring(L, "SetProgress");
      lua_pushnil(L);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
  }
}

void TLoadingWindow::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  StartWindowAnimation(0, true, true, false);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  TVec2 position(float(style.GetNumber("progress_pos_x", 0)), float(style.GetNumber("progress_pos_y", 0)));
  mProgressBar = TAnimatedSprite::Create(kBarLayer);
  // GetBarTexture is virtual and overridden by the derived loader, which a call from the base
  // constructor could not reach.
  mProgressBar->SetTexture(GetBarTexture());
  mProgressBar->mDrawSpec = TDrawSpec(position, 1.0f, 1.0f, 0);
  mProgressBar->mDrawSpec.mBlendMode = 0;
  SetProgress(0);
}

void TLoadingWindow::PostDraw()
{
  if (!mProgressBar) return;
  TRenderer* renderer = TRenderer::GetInstance();
  bool opened = !renderer->In2d() && renderer->Begin2d();
  mProgressBar->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (opened) renderer->End2d();
}

bool TLoadingWindow::OnTaskAnimate()
{
  if (!mStarted)
  {
    // Set before the call, so a tick arriving from inside StartLoading could not start the load
    // twice.
    mStarted = true;
    StartLoading();
  }
  if (TResourceManager* resources = TResourceManager::GetInstance()) resources->LoadData();
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}

void TLoadingWindow::SetProgress(int progress)
{
  if (progress < 0) progress = 0;
  int frames = mProgressBar ? mProgressBar->GetNumFrames() : 1;
  if (progress >= 100)
  {
    // The first 100 shows the bar full for a frame; the next one moves on.
    if (mProgressBar && mProgressBar->GetCurrentFrame() == frames && !mFinished)
    {
      // Set before Finish, which may run Lua text that calls SetProgress again.
      mFinished = true;
      Finish();
    }
    progress = 100;
  }
  // With 20 frames, 50 gives frame 10, 99 gives 19 and 100 gives 20, so only 100 reaches the frame
  // that the test above waits for. The clamps keep the unsigned product free of negative input and
  // the result within the frame count.
  if (mProgressBar) mProgressBar->SetCurrentFrame(int(unsigned(progress) * unsigned(frames) / 100u));
}

void TLoadingWindow::RunLua(const str& text)
{
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (script) script->DoLuaString(text, -1, 0);
}
