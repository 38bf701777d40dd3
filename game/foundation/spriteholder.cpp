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

TSpriteHolder::TSpriteHolder() : mNeedSort(true) {}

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
}

void TSpriteHolder::RemoveChild(boost::shared_ptr<TSprite> sprite)
{
  for (auto it = mSprites.begin(); it != mSprites.end(); ++it)
  {
    if (it->get() != sprite.get()) continue;
    mSprites.erase(it);
    return;
  }
}

void TSpriteHolder::RemoveChildren()
{
  // Emptied through a copy: a sprite's destructor may call back into the holder.
  std::list<boost::shared_ptr<TSprite>> sprites;
  sprites.swap(mSprites);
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
  }
  // Walked on a copy, skipping objects that an earlier sync removed (and so may
  // have deleted); a draw may likewise add or remove sprites.
  std::list<TGraphicsSync*> objects = mObjects;
  for (TGraphicsSync* object : objects)
    if (object && std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end()) object->GraphicsSync();
  std::list<boost::shared_ptr<TSprite>> sprites = mSprites;
  for (const boost::shared_ptr<TSprite>& sprite : sprites)
    sprite->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
