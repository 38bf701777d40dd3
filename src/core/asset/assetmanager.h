#ifndef QUILLON_CORE_ASSETMANAGER_H
#define QUILLON_CORE_ASSETMANAGER_H

#include <map>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"

// The asset registry: finds the live asset of a name without keeping it alive.
// Names are exact (no lower-casing). Main thread only.
class TAssetManager
{
public:
  // The first registry made becomes the instance until it is destroyed; the platform
  // data makes it at start-up.
  TAssetManager();
  virtual ~TAssetManager();

  // Null while no registry exists.
  static TAssetManager* GetInstance() { return mInstance; }

  void AddAsset(str name, boost::shared_ptr<TAsset> asset);
  // Empty when the name is unknown or its asset is gone.
  boost::shared_ptr<TAsset> GetAsset(str name);
  void RemoveAsset(str name);

private:
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  std::map<str, boost::weak_ptr<TAsset>> mAssets;

  static TAssetManager* mInstance;
};

#endif
