/*
 * Keeps a table from names to weak references, which a lookup turns back into shared ones.
 */
#include "core/asset/assetmanager.h"

TAssetManager* TAssetManager::mInstance = nullptr;

TAssetManager::TAssetManager()
{
  if (!mInstance) mInstance = this;
}

TAssetManager::~TAssetManager()
{
  if (mInstance == this) mInstance = nullptr;
}

void TAssetManager::AddAsset(str name, boost::shared_ptr<TAsset> asset)
{
  mAssets[name] = asset;
}

boost::shared_ptr<TAsset> TAssetManager::GetAsset(str name)
{
  // Indexing adds an empty entry for an unknown name; locking it gives an empty pointer.
  return mAssets[name].lock();
}

void TAssetManager::RemoveAsset(str name)
{
  mAssets.erase(name);
}
