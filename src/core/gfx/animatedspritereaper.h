#ifndef QUILLON_CORE_ANIMATEDSPRITEREAPER_H
#define QUILLON_CORE_ANIMATEDSPRITEREAPER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/task.h"

class TScript;
class TSprite;

// Ends animated sprites and their script hosts at a safe point: an animation's own
// script may remove its sprite or retire its hosts while it still runs on them, so
// the sprite is kept and the hosts are deleted on the next event-loop pass, in the
// order they were handed in (thread hosts before the state they run on).
class TAnimatedSpriteReaper : public TTask
{
public:
  // Without a platform there is no later pass: Keep holds nothing and Bury deletes at
  // once.
  static void Keep(boost::shared_ptr<TSprite> sprite);
  static void Bury(TScript* host);

  ~TAnimatedSpriteReaper() override;
  bool Ready(ETaskContext context) override { return context == kEventLoopPass; }
  bool DoTask() override;

private:
  TAnimatedSpriteReaper() {}
  static TAnimatedSpriteReaper* Instance();

  std::vector<boost::shared_ptr<TSprite>> mKept;
  std::vector<TScript*> mHosts;
};

#endif
