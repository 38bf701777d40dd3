#ifndef QUILLON_CORE_ASSETMAP_H
#define QUILLON_CORE_ASSETMAP_H

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TSound;
class TTexture;

// Keeps assets alive by name until released: textures, animations, sounds, meshes and
// compiled scripts, loaded from their file names with the loader chosen by extension.
// Names are case-sensitive, with '/' between folders (backslashes are turned into it).
class TAssetMap
{
public:
  TAssetMap();
  virtual ~TAssetMap();

  // An empty asset loads the named file (a missing extension is searched for among
  // the standard ones) and holds the result.
  void AddAsset(str name, boost::shared_ptr<TAsset> asset);
  // Empty when nothing, or no texture (an animation counts as one), is held.
  boost::shared_ptr<TTexture> GetTexture(str name);
  boost::shared_ptr<TSound> GetSound(str name);
  void Release();

  // With auto load on, a look-up of a name not held loads it first.
  void SetAutoLoad(bool autoLoad) { mAutoLoad = autoLoad; }
  bool GetAutoLoad() const { return mAutoLoad; }

private:
  TAssetMap(const TAssetMap&) = delete;
  TAssetMap& operator=(const TAssetMap&) = delete;

  // The held entry of the name, loaded first when auto load is on; added empty when
  // missing.
  boost::shared_ptr<TAsset>& Find(const str& key);

  std::map<str, boost::shared_ptr<TAsset>> mAssets;
  bool mAutoLoad;
};

#endif
