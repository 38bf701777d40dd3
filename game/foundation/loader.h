#ifndef GASTROVA_FOUNDATION_LOADER_H
#define GASTROVA_FOUNDATION_LOADER_H

#include "foundation/loadingwindow.h"

// The factory of loaders; its address is TLoader::ClassId().
TWindow* TLoaderDynamicCreate();

// The loading screen between screen groups, opened by the level window, the shop and the
// map after they set the load part: loads the set the load part names on black, releases
// the set before it, then swaps to the next screen and clears the load part.
class TLoader : public TLoadingWindow
{
public:
  const char* GetTypeName() const override { return "TLoader"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TLoadingWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLoaderDynamicCreate); }

  ~TLoader() override;

  void Draw() override;

  // The Lua text that leaves the loader for a load part, given the game mode, the current
  // level and the level in its restaurant; empty for a load part that goes nowhere.
  static str NextScreen(int loadPart, int gameMode, unsigned level, unsigned levelInWorld);

protected:
  boost::shared_ptr<TAnimatedTexture> GetBarTexture() override;
  void StartLoading() override;
  void Finish() override;
};

#endif
