#ifndef GASTROVA_LEVEL_GVPANEL_H
#define GASTROVA_LEVEL_GVPANEL_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class TAnimatedSprite;
class TBezierFunctionUnion;
class TSprite;

// What the modal panels around a level share: the child "panel" flies in along the enter
// curve set and out along the exit curve set while a black backdrop fades by the curves'
// "alpha", the panel's buttons are disabled while it moves, and a fixed piece of Lua runs
// once the exit has ended. Start panels also show the heroine's wink once they have
// arrived. Made by the window script from the panel's description; the panel owns its
// curves and sprites, and its Lua globals live as long as it does. Main thread only.
class TGVPanel : public TWindow
{
public:
  // Curve channels: the centre of the child "panel" and the opacity of the backdrop.
  static const char* const kChannelX;
  static const char* const kChannelY;
  static const char* const kChannelAlpha;
  static const char* const kPanelChild;
  static const char* const kBackdropTexture;
  static const char* const kWinkAnimation;
  static const char* const kAppearSound;
  static const char* const kDisappearSound;
  static constexpr int kBackdropLayer = 1;
  static constexpr int kWinkLayer = 100;

  ~TGVPanel() override;

  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  void Init(TWindowStyle& style) override;
  // Starts the appearance; the base's own pass is not wanted here.
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  // One step of the curve playing; always true.
  bool OnTaskAnimate() override;

  // The appearance: the enter curve from its start, buttons disabled.
  void Show();
  // The exit: the exit curve from its start (again, on a second call while leaving),
  // buttons disabled. Nothing once the exit has ended: its Lua runs only once.
  void Hide();

  bool IsEntering() const { return mCurve && mCurve == mEnterCurve; }
  bool IsLeaving() const { return mCurve && mCurve == mExitCurve; }
  // The exit has ended and its Lua has run.
  bool HasLeft() const { return mLeft; }
  boost::shared_ptr<TSprite> GetBackdrop() const { return mBackdrop; }
  // Null for the result panels.
  boost::shared_ptr<TAnimatedSprite> GetWink() const { return mWink; }
  const std::vector<const char*>& GetButtonNames() const { return mButtons; }

protected:
  enum EWink
  {
    kNoWink,
    // The wink runs on the panel-sprite timer, so it stops while panel sprites are paused.
    kWinkOnPanelClock,
    // The wink runs on the platform clock.
    kWinkOnPlatformClock,
  };

  // The start panels and the endless upgrade offer sound as they appear; the result
  // panels come with the level's sting instead.
  TGVPanel(std::vector<const char*> buttons, EWink wink, bool appearSound);

  // The panel's fixed exit, run once when the exit curve has ended.
  virtual void Leave() = 0;
  // Runs each text through the window script, in order.
  static void RunLua(std::initializer_list<const char*> texts);

  // Binds the panel's globals; the destructor takes them away again.
  TScriptBinder<TGVPanel> mBinder;

private:
  void SetButtonsEnabled(bool enabled);
  void Place(float dt);
  void Arrived();
  void Left();

  std::vector<const char*> mButtons;
  EWink mWinkKind;
  bool mAppearSound;
  // The curve now playing: one of the two below, or null while the panel is idle.
  TBezierFunctionUnion* mCurve;
  TBezierFunctionUnion* mEnterCurve;
  TBezierFunctionUnion* mExitCurve;
  boost::shared_ptr<TSprite> mBackdrop;
  boost::shared_ptr<TAnimatedSprite> mWink;
  float mWinkX;
  float mWinkY;
  bool mLeft;
};

#endif
