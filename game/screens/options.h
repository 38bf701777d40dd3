#ifndef GASTROVA_SCREENS_OPTIONS_H
#define GASTROVA_SCREENS_OPTIONS_H

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class TButton;
class TSlider;

// The factory of options windows; its address is TOptions::ClassId().
TWindow* TOptionsDynamicCreate();

// The window behind the options dialog: keeps its full-screen and mute toggles in step
// with the settings, applies a volume slider to the sound system while it moves, and
// stores both volumes for the current player when the script calls SaveVolumes. The
// toggles' actions are the script's (ToggleFullScreen, ToggleSoundMute). Its children are
// found by name; a missing or wrongly typed one is skipped. Main thread only.
class TOptions : public TWindow
{
public:
  static const char* const kFullScreenButton;
  static const char* const kMuteButton;
  static const char* const kEffectsSlider;
  static const char* const kMusicSlider;

  TOptions();
  ~TOptions() override;

  const char* GetTypeName() const override { return "TOptions"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TOptionsDynamicCreate); }

  void Init(TWindowStyle& style) override;
  // Sets the children from the settings; the base's sizing pass does not apply here.
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;
  bool OnTaskAnimate() override;

  // The full-screen toggle shows the display mode now.
  void UpdateFullscreen();
  // Both volumes go to the current player's preferences (the global ones without a
  // player) in one save of the file.
  void SaveVolumes();

private:
  TSlider* FindSlider(const char* name);

  TButton* mFullScreenButton;
  TScriptBinder<TOptions> mBinder;
};

#endif
