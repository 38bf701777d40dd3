#ifndef QUILLON_CORE_ANIMATEDSPRITEDATA_H
#define QUILLON_CORE_ANIMATEDSPRITEDATA_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TAnimatedTexture;
class TClock;
class TScript;

// The animation state of one animated sprite. Hosts are tasks on the platform's task
// list; one that is retired is taken off the list, paused and parked, and deleted by
// the next retirement of its kind (at the next event-loop pass, through the reaper),
// because it may be running the very call that retires it.
class TAnimatedSpriteData
{
public:
  TAnimatedSpriteData();
  ~TAnimatedSpriteData();

  // Stops and parks the current animation's coroutine host.
  void ResetThread();
  // Parks the script host (after the thread host, whose state it owns).
  void RetireScriptHost();
  // The animation's script text; empty without an animated texture.
  str GetScriptString();

  int mCurrentFrame;
  boost::shared_ptr<TAnimatedTexture> mAnimatedTexture;
  TClock* mClock;
  TScript* mScriptHost;
  TScript* mThreadHost;
  TScript* mRetiredScriptHost;
  TScript* mRetiredThreadHost;

private:
  TAnimatedSpriteData(const TAnimatedSpriteData&) = delete;
  TAnimatedSpriteData& operator=(const TAnimatedSpriteData&) = delete;
};

#endif
