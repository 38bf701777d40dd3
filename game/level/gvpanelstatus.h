#ifndef GASTROVA_LEVEL_GVPANELSTATUS_H
#define GASTROVA_LEVEL_GVPANELSTATUS_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "core/ui/window.h"

class TAnimatedSprite;
class TSprite;

// The factory of status bars; its address is TGVPanelStatus::ClassId().
TWindow* TGVPanelStatusDynamicCreate();

// The status bar of the running level, a child of the level window's description: score,
// goal or expert target, a progress bar that fills to the goal and then to the expert
// score, the clock dial, the open or closed sign, the level number and the button of the
// endless upgrade offer. It reads the player data on every pass, shown or not, and slides
// up into view on Show and back down on Hide. Main thread only.
class TGVPanelStatus : public TWindow
{
public:
  static const char* const kClockTexture;
  static const char* const kBarTexture;
  static const char* const kExpertBarTexture;
  static const char* const kBarBackTexture;
  static const char* const kUpgradeSound;
  static constexpr int kClockLayer = 700;
  static constexpr int kBarBackLayer = 600;
  static constexpr int kBarLayer = 700;
  static constexpr int kExpertBarLayer = 710;

  TGVPanelStatus();
  ~TGVPanelStatus() override;

  const char* GetTypeName() const override { return "TGVPanelStatus"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelStatusDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  // The bars, behind the children.
  void Draw() override;
  // The clock dial, over the children; story mode only.
  void PostDraw() override;
  // Slide, dial, upgrade button, texts, signs and bars; always true.
  bool OnTaskAnimate() override;

  // Slides in from the start position; a show during a hide starts again from there.
  void Show();
  void Hide();
  void UpdateProgress();
  // One slide step of dt seconds; true when the end was reached.
  bool Showing(float dt);
  bool Hiding(float dt);

  bool IsShowing() const { return mShowing; }
  bool IsHiding() const { return mHiding; }
  const TVec2& GetCurrentPosition() const { return mCurrentPos; }
  boost::shared_ptr<TAnimatedSprite> GetClock() const { return mClock; }
  boost::shared_ptr<TSprite> GetGoalBar() const { return mGoalBar; }
  boost::shared_ptr<TSprite> GetExpertBar() const { return mExpertBar; }
  boost::shared_ptr<TSprite> GetBarBack() const { return mBarBack; }
  // Rows of the goal and expert bars shown, from the bottom, 0 to the bar height.
  int GetGoalRows() const { return mGoalRows; }
  int GetExpertRows() const { return mExpertRows; }

  // The share of the goal reached, 0 to 1: a goal of 0 counts as reached by any score
  // above 0 and by none at 0.
  static float GoalRatio(unsigned score, unsigned goal);
  // The share of the way from the goal to the expert score, 0 to 1, once the goal is
  // reached: an expert score at or below the goal counts as reached by any score above
  // the goal.
  static float ExpertRatio(unsigned score, unsigned goal, unsigned expert);
  // The dial frame for the time left of the level's total, of frames frames; -1 hides
  // the dial (more time left than the total).
  static int ClockFrame(float total, float left, int frames);

private:
  void MoveToCurrent();
  // Shows the bar's bottom rows in place, so it fills from the bottom up.
  void SetBarRows(TSprite& bar, int rows);
  void UpdateClock(bool story);
  void UpdateUpgradeButton(bool story);
  void UpdateTexts(bool story);

  bool mShowing;
  bool mHiding;
  TVec2 mStartPos;
  TVec2 mEndPos;
  TVec2 mCurrentPos;
  float mMoveSpeed;
  int mGoalFullHeight;
  int mExpertFullHeight;
  int mBarWidth;
  int mBarHeight;
  TVec2 mBarPos;
  int mGoalRows;
  int mExpertRows;
  boost::shared_ptr<TAnimatedSprite> mClock;
  boost::shared_ptr<TSprite> mGoalBar;
  boost::shared_ptr<TSprite> mExpertBar;
  boost::shared_ptr<TSprite> mBarBack;
  TWindow* mUpgradeButton;
};

#endif
