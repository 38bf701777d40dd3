#ifndef GASTROVA_FOUNDATION_LOADINGWINDOW_H
#define GASTROVA_FOUNDATION_LOADINGWINDOW_H

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"

class TAnimatedSprite;
class TAnimatedTexture;
class TWindowManager;

// What the two loading screens share: a progress bar whose frame follows the progress,
// the script function SetProgress through which the resource manager reports it, and one
// LoadData call per frame. The newest loading window owns SetProgress; a window that goes
// takes the function away only while it still owns it. Main thread only.
class TLoadingWindow : public TWindow
{
public:
  static const char* const kBarAnimation;
  // Layer of the progress bar.
  static const int kBarLayer = 10;

  TLoadingWindow();
  ~TLoadingWindow() override;

  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  void Init(TWindowStyle& style) override;
  void PostDraw() override;
  // The first call switches the asset set; every call loads the next few assets.
  bool OnTaskAnimate() override;

  // Progress 0 to 100 moves the bar; a second report of 100 or more finishes the screen,
  // once: its close or swap must not run again while it takes effect.
  void SetProgress(int progress);

  bool IsStarted() const { return mStarted; }
  bool IsFinished() const { return mFinished; }
  boost::shared_ptr<TAnimatedSprite> GetProgressBar() const { return mProgressBar; }
  // The loading window that owns SetProgress now, or null.
  static TLoadingWindow* GetProgressOwner() { return msProgressOwner; }

protected:
  // The bar's animation.
  virtual boost::shared_ptr<TAnimatedTexture> GetBarTexture() = 0;
  // The first frame's work: start the set to load.
  virtual void StartLoading() = 0;
  // Runs once the bar has shown its end for a frame.
  virtual void Finish() = 0;
  // Runs a Lua text through the window script; nothing without one.
  static void RunLua(const str& text);

private:
  bool mStarted;
  bool mFinished;
  boost::shared_ptr<TAnimatedSprite> mProgressBar;

  static TLoadingWindow* msProgressOwner;
};

// Registers "StartLoader" and "Loader", in that order, for the scripts.
void RegisterLoadingWindowTypes(TWindowManager* manager);

#endif
