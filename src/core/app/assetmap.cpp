/*
 * Loads assets through the loader that fits their file extension and holds them under names with
 * forward slashes. Look-ups clean the name the same way, go through Find, which calls back into
 * AddAsset when auto load is on, and cast the result to the wanted type. Several kinds are also
 * registered with the asset manager.
 */
#include "core/app/assetmap.h"

#include "core/gfx/animatedtexture.h"
#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/gfx/model.h"
#include "core/asset/scriptcode.h"
#include "core/gfx/texture.h"
#include "core/gfx/texturedata.h"
#include "core/base/log.h"
#include "mac/sound.h"

namespace {

// Order matters: the first existing file wins, so `ui/logo' with both .xml and .png present loads
// the .xml.
const char* const kExtensions[] = {".xml", ".anm", ".jpg", ".png", ".ogg", ".mesh", ".lua"};

str Slashed(str name)
{
  name.replace("\\", "/", kStrReplaceAll);
  return name;
}

// Ignores an empty asset, which lets AddAsset register a result before checking whether the load
// succeeded.
void Register(const str& handle, const boost::shared_ptr<TAsset>& asset)
{
  TAssetManager* registry = TAssetManager::GetInstance();
  if (registry && asset) registry->AddAsset(handle, asset);
}

}  // namespace

TAssetMap::TAssetMap() : mAutoLoad(false) {}

TAssetMap::~TAssetMap()
{
  Release();
}

void TAssetMap::Release()
{
  // Assets dying here may reach back into the map; empty it first.
  std::map<str, boost::shared_ptr<TAsset>> held;
  held.swap(mAssets);
  held.clear();
}

void TAssetMap::AddAsset(str name, boost::shared_ptr<TAsset> asset)
{
  str key = Slashed(name);
  if (asset)
  {
    mAssets[key] = asset;
    return;
  }

  str file = key;
  str query;
  int q = file.find('?');
  // A query is split off for the file tests: `a.xml?b' is looked up as `a.xml', and `?b' is joined
  // on again for the loader.
  if (q >= 0)
  {
    query = file.substr(unsigned(q));
    file = file.substr(0, q);
  }
  if (!TFile::Exists(file))
  {
    bool found = false;
    for (const char* ext : kExtensions)
    {
      if (!TFile::Exists(file + ext)) continue;
      file += ext;
      found = true;
      break;
    }
    if (!found)
    {
      WriteDbg("TAssetMap::AddAsset: Failed to find asset %s with any standard extension "
               "(jpg/png/anm/xml/ogg/mesh)",
               key.c_str());
      return;
    }
  }
  // Case counts here: `PNG' matches no loader and ends in the loading error below, as does a file
  // without a dot.
  int dot = file.find('.', kStrReverse);
  str ext = dot >= 0 ? file.substr(unsigned(dot + 1)) : str();
  file += query;

  boost::shared_ptr<TAsset> loaded;
  if (ext == "jpg" || ext == "png")
  {
    loaded = TTexture::Get(file, 0);
    // The handle is built from key, not file, so an asset asked for without its extension is
    // registered under the name as asked.
    Register(TTextureData::TextureHandle(key, false, false, false), loaded);
  }
  else if (ext == "xml" || ext == "anm")
  {
    loaded = TAnimatedTexture::Get(file, "", "");
    Register(TAnimatedTexture::GetHandle(key, "", ""), loaded);
  }
  else if (ext == "ogg")
  {
    loaded = TSound::Get(file, true, -1);
  }
  else if (ext == "lua")
  {
    loaded = TScriptCode::Get(file, "", nullptr);
    Register(key, loaded);
  }
  else if (ext == "mesh")
  {
    loaded = TModel::Get(file);
    Register(key, loaded);
  }
  if (!loaded)
  {
    WriteDbg("TAssetMap::AddAsset: Error loading %s", file.c_str());
    return;
  }
  mAssets[key] = loaded;
}

boost::shared_ptr<TAsset>& TAssetMap::Find(const str& key)
{
  // A miss adds an empty entry. AddAsset then fills that same entry, because the callers pass a
  // key already slashed. After a failed load it stays empty, and the next look-up tries again.
  boost::shared_ptr<TAsset>& entry = mAssets[key];
  if (!entry && mAutoLoad) AddAsset(key, boost::shared_ptr<TAsset>());
  // Map entries stay where they are when others are added.
  return entry;
}

boost::shared_ptr<TTexture> TAssetMap::GetTexture(str name)
{
  str key = Slashed(name);
  boost::shared_ptr<TAsset>& entry = Find(key);
  if (entry) return entry->GetCast<TTexture>();
  WriteDbg("Texture asset not found: %s (auto load set to %s)", key.c_str(),
           mAutoLoad ? "true" : "false");
  return boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TSound> TAssetMap::GetSound(str name)
{
  str key = Slashed(name);
  boost::shared_ptr<TAsset>& entry = Find(key);
  if (entry) return entry->GetCast<TSound>();
  WriteDbg("Sound asset not found: %s", key.c_str());
  return boost::shared_ptr<TSound>();
}
