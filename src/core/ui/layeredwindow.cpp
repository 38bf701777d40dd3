/*
 * Keeps a list of children per layer beside the base window's own child list, and turns a layer on
 * or off through the children's kEnabled flag. Adoption files a child under the current layer but
 * leaves its flags alone until the layer next changes.
 */
#include "core/ui/layeredwindow.h"

#include <algorithm>

#include "core/ui/windowmanager.h"

TLayeredWindow::TLayeredWindow(unsigned count) : mCurrentLayer(0), mLayers(count) {}

TLayeredWindow::~TLayeredWindow() {}

bool TLayeredWindow::AdoptChild(TWindow* child, bool notify)
{
  bool adopted = TWindow::AdoptChild(child, notify);
  if (!adopted) return false;
  if (mCurrentLayer == kAllLayers)
  {
    for (std::vector<TWindow*>& layer : mLayers) layer.push_back(child);
  }
  else if (mCurrentLayer >= 0 && unsigned(mCurrentLayer) < mLayers.size())
  {
    mLayers[unsigned(mCurrentLayer)].push_back(child);
  }
  return true;
}

void TLayeredWindow::OrphanChild(TWindow* child)
{
  TWindow::OrphanChild(child);
  // A child may sit in several lists, so its pointer is removed from each of them.
  for (std::vector<TWindow*>& layer : mLayers) layer.erase(std::remove(layer.begin(), layer.end(), child), layer.end());
}

void TLayeredWindow::SetCurrentLayer(int layer)
{
  if (layer == mCurrentLayer) return;
  if (layer != kAllLayers && (layer < 0 || unsigned(layer) >= mLayers.size())) return;
  mCurrentLayer = layer;
  // Disabling comes first because a child shared between layers must end up enabled.
  for (TWindow* child : mChildren) child->SetFlags(child->GetFlags() & ~unsigned(kEnabled));
  if (!mLayers.empty())
    for (TWindow* child : mLayers[layer == kAllLayers ? 0 : unsigned(layer)])
      child->SetFlags(child->GetFlags() | kEnabled);
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}
