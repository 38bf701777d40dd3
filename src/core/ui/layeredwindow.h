#ifndef QUILLON_CORE_LAYEREDWINDOW_H
#define QUILLON_CORE_LAYEREDWINDOW_H

#include <vector>

#include "core/ui/window.h"

// A window whose children are sorted into numbered layers of which one is shown at a
// time. A child may sit in several layers. It has no factory: it is not made by name.
class TLayeredWindow : public TWindow
{
public:
  static const int kAllLayers = -1;

  explicit TLayeredWindow(unsigned count);
  ~TLayeredWindow() override;

  const char* GetTypeName() const override { return "TLayeredWindow"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLayeredWindow::ClassId); }

  // A child adopted goes into the current layer, or into every layer for kAllLayers.
  bool AdoptChild(TWindow* child, bool notify) override;
  void OrphanChild(TWindow* child) override;

  // Shows only the children of the layer (of layer 0 for kAllLayers). Layers outside
  // the count are ignored.
  void SetCurrentLayer(int layer);
  int GetCurrentLayer() const { return mCurrentLayer; }
  unsigned GetLayerCount() const { return unsigned(mLayers.size()); }
  const std::vector<TWindow*>& GetLayer(unsigned layer) const { return mLayers[layer]; }

private:
  int mCurrentLayer;
  std::vector<std::vector<TWindow*> > mLayers;
};

#endif
