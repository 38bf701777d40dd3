/*
 * Loads the resource set that the load part in TUtils asks for, then leaves for the screen that
 * belongs to it. The base window calls StartLoading on its first animation tick and Finish once
 * the bar has been full. Both read the same mLoadPart, so it has to stay unchanged between them.
 */
#include "foundation/loader.h"

#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "mac/debug.h"

TWindow* TLoaderDynamicCreate()
{
  return new TLoader;
}

TLoader::~TLoader() {}

boost::shared_ptr<TAnimatedTexture> TLoader::GetBarTexture()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetAnimTexture(kBarAnimation) : boost::shared_ptr<TAnimatedTexture>();
}

void TLoader::StartLoading()
{
  TUtils* utils = TUtils::GetInstance();
  TResourceManager* resources = TResourceManager::GetInstance();
  if (!resources) return;
  int part = utils ? utils->mLoadPart : TUtils::kLoadNothing;
  if (part == TUtils::kLoadMainMenu || part == TUtils::kLoadHiscores)
    resources->CreateMenuData();
  else if (part == TUtils::kLoadGame)
    resources->CreateGameData();
  // Comes after the create call, and runs alone when the load part matches neither branch.
  resources->UnLoadData();
}

str TLoader::NextScreen(int loadPart, int gameMode, unsigned level, unsigned levelInWorld)
{
  switch (loadPart)
  {
    case TUtils::kLoadMainMenu: return "QuitToMainMenu()";
    case TUtils::kLoadHiscores: return "SwapToModal('scripts/hiscore.lua')";
    case TUtils::kLoadGame:
      // The shop comes before every story level but the first two of the game and the
      // first of each restaurant.
      if (gameMode != TUserData::kStory || level < 3 || levelInWorld < 2)
        return "SwapToModal('scripts/gv_game_loop.lua')";
      return "SwapToModal('scripts/sh_shop_loop.lua')";
    default: return str();
  }
}

void TLoader::Finish()
{
  TUtils* utils = TUtils::GetInstance();
  TUserData* user = TUserData::GetInstance();
  int part = utils ? utils->mLoadPart : TUtils::kLoadNothing;
  if (part == TUtils::kLoadGame && !user) WriteDbg("The loader has no player record; the level comes next");
  str next = user ? NextScreen(part, user->GetCurrGameMode(), user->GetCurrLevelNum(), user->mLevelInWorld)
                  : NextScreen(part, TUserData::kEndlessEasy, 0, 0);
  // Cleared before the next screen's script runs, so that script may set it anew.
  if (utils) utils->SetLoadPart(TUtils::kLoadNothing);
  if (next.length() > 0)
    RunLua(next);
  else
    WriteDbg("The loader has no screen to go to after load part %d", part);
}

void TLoader::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  // Ends the 2D pass only if it was opened here, so a caller's own pass stays open.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  if (opened) renderer->End2d();
}
