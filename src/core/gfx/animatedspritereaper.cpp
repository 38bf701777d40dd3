#include "core/gfx/animatedspritereaper.h"

#include <utility>

#include "core/base/tasklist.h"
#include "core/lua/script.h"
#include "core/gfx/sprite.h"

namespace {

TAnimatedSpriteReaper* gReaper = nullptr;

}  // namespace

TAnimatedSpriteReaper* TAnimatedSpriteReaper::Instance()
{
  if (gReaper) return gReaper;
  TTaskList* tasks = TTaskList::GetPlatformList();
  if (!tasks) return nullptr;
  gReaper = new TAnimatedSpriteReaper;
  tasks->AdoptTask(gReaper);
  return gReaper;
}

void TAnimatedSpriteReaper::Keep(boost::shared_ptr<TSprite> sprite)
{
  TAnimatedSpriteReaper* reaper = Instance();
  if (reaper && sprite) reaper->mKept.push_back(sprite);
}

void TAnimatedSpriteReaper::Bury(TScript* host)
{
  if (!host) return;
  TAnimatedSpriteReaper* reaper = Instance();
  if (reaper)
    reaper->mHosts.push_back(host);
  else
    delete host;
}

bool TAnimatedSpriteReaper::DoTask()
{
  // Sprites released here bury their own hosts behind the ones already waiting.
  while (!mKept.empty() || !mHosts.empty())
  {
    std::vector<boost::shared_ptr<TSprite>> kept;
    kept.swap(mKept);
    kept.clear();
    std::vector<TScript*> hosts;
    hosts.swap(mHosts);
    for (TScript* host : hosts) delete host;
  }
  gReaper = nullptr;
  return false;
}

TAnimatedSpriteReaper::~TAnimatedSpriteReaper()
{
  if (gReaper == this) gReaper = nullptr;
  // Deleted without its step only when the task list itself goes, at shut-down. The
  // buried hosts are off the list and go now; the kept sprites' running hosts may
  // already have gone with the list, so those sprites are deliberately never released.
  for (TScript* host : mHosts) delete host;
  if (!mKept.empty()) new std::vector<boost::shared_ptr<TSprite>>(std::move(mKept));
}
