// One off-screen 800x600 display for a benchmark program, made on first use and kept
// for the whole run.
#pragma once

#include <cstdlib>
#include <memory>

#include "core/asset/assetmanager.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "mac/platformdata.h"
#include "sys/system.h"

struct TOffscreenDisplay
{
  TOffscreenDisplay()
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    data = new TPlatformData(0, nullptr, false, sys::TSystem::CreateHeadless("quillon", "1.0"));
    platform = new TPlatform(data);
    if (!TAssetManager::GetInstance()) assets.reset(new TAssetManager);
    TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
    data->SetDisplay(800, 600, false);
  }

  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  std::unique_ptr<TAssetManager> assets;
};
