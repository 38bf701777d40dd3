/*
 * Names the window, marks it opaque and fills the whole viewport with an untextured colour,
 * skipping the fill while another modal is on top.
 */
#include "core/ui/screen.h"

#include "core/gfx/renderer.h"
#include "core/ui/windowmanager.h"

TScreen::TScreen() : mFillColor{0, 0, 0, 0}
{
  SetName("_screen_");
  mFlags |= kOpaque;
}

void TScreen::Draw()
{
  TWindowManager* wm = TWindowManager::GetInstance();
  if (!wm || wm->GetTopModalWindow() != this) return;
  TRenderer* renderer = TRenderer::GetInstance();
  TRect viewport;
  renderer->GetViewport(&viewport);
  renderer->FillRect(viewport, mFillColor, boost::shared_ptr<TTexture>());
}
