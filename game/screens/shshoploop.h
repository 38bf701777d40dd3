#ifndef GASTROVA_SCREENS_SHSHOPLOOP_H
#define GASTROVA_SCREENS_SHSHOPLOOP_H

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class TButton;
class TSHButtonsPanel;
class TSHLevel;
class TSHPanelTutorial;
class TSHUpgradesList;
class TSprite;
class TText;

// The factory of shop screens; its address is TSHShopLoop::ClassId().
TWindow* TSHShopLoopDynamicCreate();

// The upgrade shop between story levels ("scripts/sh_shop_loop.lua"): a visit builds the
// dimmed picture of the restaurant and the upgrade list, fades in from black, announces
// new upgrades, shows the cash and the hovered upgrade's description, runs the shop
// tutorial before level 3, and fades out into the next level (committing the purchases)
// or to the main menu through the loading screen (saving the player without them). Binds
// ToMenu, ToGame, RollLeft, RollRight and Upgrade while it lives. A child its script does
// not make is logged once and skipped. Owns the visit's scene and list; the children are
// the window tree's. Main thread only.
class TSHShopLoop : public TWindow
{
public:
  enum eNextStep
  {
    kRebuild = 0,
    kNextLevel = 1,
    kMainMenu = 2,
  };
  static constexpr float kFadeSpeed = 2.0f;
  static const char* const kOverlayTexture;
  static const char* const kToGameText;
  static const char* const kToLoaderText;
  static const char* const kMessageCurve;
  static const char* const kNewUpgradesLabel;
  static const char* const kAllBoughtLabel;
  static const char* const kCheatSound;
  static constexpr int kMessageLayer = 50000;

  TSHShopLoop();
  ~TSHShopLoop() override;

  const char* GetTypeName() const override { return "TSHShopLoop"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSHShopLoopDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  // In cheat mode 'R' re-reads the configuration and rebuilds the visit; every key is
  // handled.
  bool OnKeyDown(char key, unsigned modifiers) override;

  // A visit begins: the picture, the list, the arrows, the tutorial, the fade-in.
  void LevelStart();
  // The fades; true when done.
  bool Showing(float dt);
  bool Hiding(float dt);
  void UpdateArrows();
  // Drops the visit's purchases and rebuilds it after a fade.
  void Reset();
  void ToMenu();
  void ToGame();
  void RollLeft();
  void RollRight();
  void Upgrade();

  TSHLevel* GetScene() const { return mScene; }
  TSHUpgradesList* GetList() const { return mList; }
  int GetNextStep() const { return mNextStep; }
  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }
  float GetFadeAlpha() const { return mFadeAlpha; }
  const boost::shared_ptr<TSprite>& GetOverlay() const { return mOverlay; }

private:
  // The named child as a T; null, logged once, when the script made none of that class.
  template <class T>
  T* Child(const char* name, const char* kind);
  void EndVisit();
  void Message(const char* label);
  static void Enable(TWindow* window, bool enable);

  TSHLevel* mScene;
  TSHUpgradesList* mList;
  TSHButtonsPanel* mButtonsPanel;
  TSHPanelTutorial* mTutorialPanel;
  TButton* mLeftArrow;
  TButton* mRightArrow;
  TButton* mMenuButton;
  TButton* mContinueButton;
  TText* mDescription;
  TText* mCash;
  int mNextStep;
  bool mFadingIn;
  bool mFadingOut;
  float mFadeSpeed;
  float mFadeAlpha;
  boost::shared_ptr<TSprite> mOverlay;
  TScriptBinder<TSHShopLoop> mBinder;
};

#endif
