#include "foundation/startloader.h"

#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"

TWindow* TStartLoaderDynamicCreate()
{
  return new TStartLoader;
}

TStartLoader::~TStartLoader() {}

boost::shared_ptr<TAnimatedTexture> TStartLoader::GetBarTexture()
{
  return TAnimatedTexture::Get(kBarAnimation, str(), str());
}

void TStartLoader::StartLoading()
{
  // The other set is still empty at the first loading screen of a run: nothing to release.
  if (TResourceManager* resources = TResourceManager::GetInstance()) resources->CreateMenuData();
}

void TStartLoader::Finish()
{
  RunLua("CloseWindow()");
}
