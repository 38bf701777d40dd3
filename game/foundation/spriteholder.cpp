#include "foundation/spriteholder.h"

#include <algorithm>

#include "foundation/graphicssync.h"

TSpriteHolder* TSpriteHolder::mInstance = nullptr;

TSpriteHolder* TSpriteHolder::Create()
{
  Delete();
  mInstance = new TSpriteHolder;
  return mInstance;
}

void TSpriteHolder::Delete()
{
  TSpriteHolder* old = mInstance;
  mInstance = nullptr;
  delete old;
}

TSpriteHolder::TSpriteHolder() : mNeedSort(true), mOrderStale(true), mDrawing(false) {}

TSpriteHolder::~TSpriteHolder()
{
  RemoveChildren();
  if (mInstance == this) mInstance = nullptr;
}

bool TSpriteHolder::lessLayer(const boost::shared_ptr<TSprite>& a, const boost::shared_ptr<TSprite>& b)
{
  return a->mLayer < b->mLayer;
}

void TSpriteHolder::AddChild(boost::shared_ptr<TSprite> sprite)
{
  if (!sprite) return;
  if (sprite->mDrawSpec.mBlendMode == -1) sprite->mDrawSpec.mBlendMode = 0;
  mSprites.push_back(sprite);
  mOrderStale = true;
}

void TSpriteHolder::RemoveChild(boost::shared_ptr<TSprite> sprite)
{
  if (mDrawing)
  {
    mDeferredRemovals.push_back(sprite.get());
    return;
  }
  EraseFirst(sprite.get());
}

void TSpriteHolder::EraseFirst(const TSprite* sprite)
{
  for (auto it = mSprites.begin(); it != mSprites.end(); ++it)
  {
    if (it->get() != sprite) continue;
    mSprites.erase(it);
    mOrderStale = true;
    return;
  }
}

void TSpriteHolder::RemoveChildren()
{
  if (mDrawing)
  {
    // The walk goes on through the moved nodes; earlier removals were of these.
    mDeferredDrops.splice(mDeferredDrops.end(), mSprites);
    mOrderStale = true;
    mDeferredRemovals.clear();
    mObjects.clear();
    return;
  }
  // Emptied through a copy: a sprite's destructor may call back into the holder.
  std::list<boost::shared_ptr<TSprite>> sprites;
  sprites.swap(mSprites);
  mOrderStale = true;
  mObjects.clear();
  sprites.clear();
}

void TSpriteHolder::Draw()
{
  if (mNeedSort)
  {
    // std::list::sort is stable: sprites of one layer keep the order they were added in.
    mSprites.sort(&TSpriteHolder::lessLayer);
    mNeedSort = false;
    mOrderStale = true;
  }
  // Walked on a copy, skipping objects that an earlier sync removed (and so may
  // have deleted).
  mSyncWalk.assign(mObjects.begin(), mObjects.end());
  for (TGraphicsSync* object : mSyncWalk)
    if (object && std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end()) object->GraphicsSync();
  if (mDrawing)
  {
    // Drawn again from within a sprite's draw: the walk under way keeps the array.
    const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
    for (const boost::shared_ptr<TSprite>& sprite : std::list<boost::shared_ptr<TSprite>>(mSprites))
      sprite->Draw(identity, -1);
    return;
  }
  DrawSprites();
  ApplyDeferred();
}

void TSpriteHolder::DrawSprites()
{
  if (mOrderStale || mDrawOrder.size() != mSprites.size())
  {
    mDrawOrder.clear();
    for (const boost::shared_ptr<TSprite>& sprite : mSprites) mDrawOrder.push_back(sprite.get());
    mOrderStale = false;
  }
  // A draw may add or remove sprites: the walk covers the sprites there at its start,
  // which the list keeps alive until it is over; taking a reference to each would touch
  // every sprite's count twice a frame.
  const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
  mDrawing = true;
  const size_t count = mDrawOrder.size();
  // Most sprites of a full room are hidden; their memory is fetched ahead, so that the
  // walk does not wait for each one in turn.
  const size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i)
  {
    if (i + kAhead < count) __builtin_prefetch(mDrawOrder[i + kAhead]);
    mDrawOrder[i]->Draw(identity, -1);
  }
  mDrawing = false;
}

void TSpriteHolder::ApplyDeferred()
{
  if (mDeferredRemovals.empty() && mDeferredDrops.empty()) return;
  std::vector<const TSprite*> removals;
  removals.swap(mDeferredRemovals);
  std::list<boost::shared_ptr<TSprite>> drops;
  drops.swap(mDeferredDrops);
  // A sprite's destructor may call back into the holder, which is no longer drawing.
  for (const TSprite* sprite : removals) EraseFirst(sprite);
  drops.clear();
}
