#ifndef GASTROVA_FOUNDATION_STARTLOADER_H
#define GASTROVA_FOUNDATION_STARTLOADER_H

#include "foundation/loadingwindow.h"

// The factory of start loaders; its address is TStartLoader::ClassId().
TWindow* TStartLoaderDynamicCreate();

// The first loading screen of a run, opened by the main menu on its first frame: loads the
// menu set over the menu, which stays visible behind the bar, and closes itself.
class TStartLoader : public TLoadingWindow
{
public:
  const char* GetTypeName() const override { return "TStartLoader"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TLoadingWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TStartLoaderDynamicCreate); }

  ~TStartLoader() override;

protected:
  // No set is loaded yet, so the bar comes straight from its file.
  boost::shared_ptr<TAnimatedTexture> GetBarTexture() override;
  void StartLoading() override;
  void Finish() override;
};

#endif
