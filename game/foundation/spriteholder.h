#ifndef GASTROVA_FOUNDATION_SPRITEHOLDER_H
#define GASTROVA_FOUNDATION_SPRITEHOLDER_H

#include <list>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/gfx/sprite.h"

class TGraphicsSync;

// The play field of a level and of the shop: one flat list of sprites that every scene
// object adds its sprites to, drawn in layer order. Created once by the game's main
// function, emptied between screens, deleted at shutdown. Main thread only.
class TSpriteHolder
{
public:
  // Deletes an existing instance first.
  static TSpriteHolder* Create();
  // Null before Create and after Delete: callers in destructors test it.
  static TSpriteHolder* GetInstance() { return mInstance; }
  static void Delete();

  virtual ~TSpriteHolder();

  // Appends without sorting; a sprite that inherits its blend mode gets alpha blending,
  // since nothing above it would give it one. One added while the sprites are drawn
  // shows from the next frame on.
  void AddChild(boost::shared_ptr<TSprite> sprite);
  // The first occurrence of that very sprite; nothing when it is absent. While the
  // sprites are drawn, removals take effect once the last is drawn: the frame shows
  // every sprite that was there when it began.
  void RemoveChild(boost::shared_ptr<TSprite> sprite);
  void RemoveChildren();
  // Sorts when asked to, syncs the objects, then draws every sprite with the identity
  // placement.
  void Draw();

  static bool lessLayer(const boost::shared_ptr<TSprite>& a, const boost::shared_ptr<TSprite>& b);

  // Not owned: customers add themselves when made and remove themselves when deleted.
  std::list<TGraphicsSync*> mObjects;
  std::list<boost::shared_ptr<TSprite>> mSprites;
  // Set by whoever adds a sprite or changes a layer; the holder only clears it.
  bool mNeedSort;

private:
  TSpriteHolder();
  TSpriteHolder(const TSpriteHolder&) = delete;
  TSpriteHolder& operator=(const TSpriteHolder&) = delete;

  void EraseFirst(const TSprite* sprite);
  void ApplyDeferred();
  void DrawSprites();

  // The sprites of mSprites in their order, remade whenever the list changes: a frame
  // walks an array, which it can fetch ahead, in place of chasing list nodes.
  std::vector<TSprite*> mDrawOrder;
  bool mOrderStale;

  // Kept between frames so a frame walks its objects without allocating.
  std::vector<TGraphicsSync*> mSyncWalk;
  bool mDrawing;
  // What the sprites' drawing removed, applied once the walk is over.
  std::vector<const TSprite*> mDeferredRemovals;
  std::list<boost::shared_ptr<TSprite>> mDeferredDrops;

  static TSpriteHolder* mInstance;
};

#endif
