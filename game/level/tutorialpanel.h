#ifndef GASTROVA_LEVEL_TUTORIALPANEL_H
#define GASTROVA_LEVEL_TUTORIALPANEL_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "core/ui/window.h"
#include "level/tutorialcollection.h"

class TSprite;
class TTutorial;
class TWindowManager;

// What the two tutorial hint windows share: a permanent, non-modal child of its screen
// that runs one tutorial at a time and shows the tutorial's current frame, a text in the
// child "tutorialtext", the box (the twin's hint child) moved to the frame's position, and
// up to two arrows on the play field. Parked off screen while no hint shows. It owns its
// collection of tutorials; the level or list it hands a tutorial is borrowed until the run
// ends, which Hide, Skip and the run passing its last frame all do, running the
// tutorial's OnEnd once. The arrows are sprites of the play-field root, drawn under the
// windows. Main thread only.
class TTutorialPanel : public TWindow
{
public:
  static constexpr int kArrowLayer = 2000;
  static const char* const kArrowTexture;
  // The arrow's tip in its image: the point placed on the arrow's end.
  static const TVec2 kArrowTip;
  static const TPoint kParked;
  static const char* const kTextChild;

  ~TTutorialPanel() override;

  bool IsKindOf(TClassId classId) const override { return classId == ClassId() || TWindow::IsKindOf(classId); }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // Makes the arrows and starts the hint step on every animation pass; the description's
  // name and placement come through the script layer.
  void Init(TWindowStyle& style) override;
  // Sizes from the description, then stays parked until a hint shows.
  void PostChildrenInit(TWindowStyle& style) override;
  // The hint step; the level window also calls it before passing a click to the level.
  bool OnTaskAnimate() override;

  // Hands both arrows to the play-field root; the starter calls it after starting.
  void SetSpriteHolder();
  void Show();
  // Parks the window and ends a running tutorial (its OnEnd), shown or not.
  void Hide();
  // The player's skip: ends the run for good and notes it in the player's record.
  void Skip();

  // A hint is on screen.
  bool IsShown() const { return mVisible; }
  bool IsFinished() const { return mFinished; }
  // Whether a finished level should wait for the hint: a frame shows that is not the last
  // of the run, so the level can end while a long tutorial's last frame is up.
  bool HoldsLevelEnd() const;
  // The tutorial running now; null before a start and after the run ended.
  TTutorial* GetTutorial() const { return mTutorial; }
  const boost::shared_ptr<TSprite>& GetArrow(int i) const { return i == 0 ? mArrow1 : mArrow2; }
  float GetArrowAngle(int i) const { return i == 0 ? mArrow1Angle : mArrow2Angle; }
  int GetHintX() const { return mHintX; }
  int GetHintY() const { return mHintY; }
  // The rotation of an arrow sprite for a direction of TTutorial.
  static float DirectionAngle(int direction);

protected:
  // hintChild names the child box; skipGlobal the Lua global bound to Skip, whose binding
  // skipOwner tracks, so an older window going after a newer one leaves the newer's.
  TTutorialPanel(const char* hintChild, const char* skipGlobal, TTutorialPanel** skipOwner);

  // Ends a run left over from before (its level may be gone: no OnEnd), then looks the
  // tutorial up; null, with one log line, for an unknown name or one without frames.
  TTutorial* Prepare(const str& name);
  // Runs the prepared tutorial's OnStart.
  void Launch(TTutorial* tutorial);

private:
  void Step();
  void ShowFrame();
  void EndRun();
  void HideArrows();
  void Park();

  boost::shared_ptr<TSprite> mArrow1;
  boost::shared_ptr<TSprite> mArrow2;
  TTutorial* mTutorial;
  int mHintX;
  int mHintY;
  TTutorialCollection mCollection;
  bool mVisible;
  bool mFinished;
  float mArrow1Angle;
  float mArrow2Angle;
  const char* mHintChild;
  const char* mSkipGlobal;
  TTutorialPanel** mSkipOwner;
};

// Registers "GVPanelTutorial" and "SHPanelTutorial", in that order, for the scripts.
void RegisterTutorialWindowTypes(TWindowManager* manager);

#endif
