#ifndef GASTROVA_LEVEL_GVGAMELOOP_H
#define GASTROVA_LEVEL_GVGAMELOOP_H

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"
#include "foundation/metrics.h"
#include "foundation/scriptbinder.h"

class TGVLevel;
class TGVPanelStars;
class TGVPanelStatus;
class TGVPanelTutorial;
class TImage;
class TSprite;

// The factory of level windows; its address is TGVGameLoop::ClassId().
TWindow* TGVGameLoopDynamicCreate();

// The level screen, made by "scripts/gv_game_loop.lua": it owns the running level and the
// scoring, steps the level once per animation pass, fades the screen through a black
// overlay, opens the start and result panels, routes the mouse to the level and the hint
// window, and at the end of a level decides where play goes next. The panels leave through
// its Lua globals NextLevel, ResetLevel, ToMainMenu, ToHighscore and EndlessUpgrade, which
// live as long as the window. Main thread only; the animation pass and the mouse entry
// points may be called directly by a test.
class TGVGameLoop : public TWindow
{
public:
  // What follows the next fade-out.
  enum ENextStep
  {
    kNextShop = 0,
    kNextLevel = 1,
    kNextComic2 = 2,
    kNextComic3 = 3,
    kNextComic4 = 4,
    kNextComic5 = 5,
    kNextComic6 = 6,
    kNextMainMenu = 7,
    kNextHiscores = 8,
  };

  static constexpr float kFadeSpeed = 2.0f;
  static constexpr int kBlackoutLayer = 1;
  static const char* const kBlackoutTexture;
  static const char* const kStatusChild;
  static const char* const kStarsChild;
  static const char* const kTutorialChild;
  static const char* const kPauseChild;
  static const char* const kUnderPauseChild;
  static const char* const kStingExpert;
  static const char* const kStingGoal;
  static const char* const kStingBad;
  static const char* const kCheatSound;

  TGVGameLoop();
  ~TGVGameLoop() override;

  const char* GetTypeName() const override { return "TGVGameLoop"; }
  bool IsKindOf(TClassId classId) const override { return classId == ClassId() || TWindow::IsKindOf(classId); }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVGameLoopDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  // One pass of the level flow; always true.
  bool OnTaskAnimate() override;
  // Each returns true without a level, else what the level returns.
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  // The developer keys, in cheat mode only; always true.
  bool OnKeyDown(char key, unsigned modifiers) override;

  // After a won level: chooses the next step, moves the story on and fades out.
  void NextLevel();
  // Fades the level out; with restart the same level is made current again.
  void ResetLevel(bool restart);
  // Fades out to the main menu, dropping what the level changed in the player's record.
  void ToMainMenu();
  void ToHighscore();
  void PrevLevel();
  void EndlessUpgrade(int id);
  // Builds and starts the current level.
  void LevelStart();
  void Show();
  void SetPauseButtonEnabled(bool enabled);
  // One fade step each on the panel timer; true when the fade has ended.
  bool Showing();
  bool Hiding();

  // The step after finishing story level (1 to 50), given its place in its restaurant.
  static int NextStepAfter(unsigned level, unsigned levelInWorld, unsigned world);
  // The Lua text that leaves the window for a step; empty for a step that stays in it.
  static const char* StepScript(int step);

  TGVLevel* GetLevel() const { return mLevel; }
  int GetNextStep() const { return mNextStep; }
  float GetFade() const { return mFade; }
  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }
  bool IsPauseButtonEnabled() const;
  TGVPanelStatus* GetPanelStatus() const { return mPanelStatus; }
  TGVPanelTutorial* GetPanelTutorial() const { return mPanelTutorial; }
  boost::shared_ptr<TSprite> GetBlackout() const { return mBlackout; }

private:
  void EndOfLevel();
  void ActOnNextStep();
  void DeleteLevel();
  void HideWindows();
  // One "LevelComplete" per level played: a level that ended with its result logged is
  // not logged again as left or restarted.
  void LogExit(TMetrics::eExitReason reason);
  void Cheat(char key);
  static void RunLua(const char* text);

  TGVLevel* mLevel;
  TGVPanelStatus* mPanelStatus;
  TGVPanelStars* mPanelStars;
  TGVPanelTutorial* mPanelTutorial;
  int mNextStep;
  bool mFadingIn;
  bool mFadingOut;
  bool mStartPanelOpened;
  bool mExitLogged;
  float mFadeSpeed;
  float mFade;
  boost::shared_ptr<TSprite> mBlackout;
  TWindow* mPauseButton;
  TImage* mUnderPause;
  TScriptBinder<TGVGameLoop> mBinder;
};

#endif
