#ifndef GASTROVA_LEVEL_TUTORIAL_H
#define GASTROVA_LEVEL_TUTORIAL_H

#include "core/base/str.h"
#include "core/base/vec.h"

class TGVLevel;
class TSHUpgradesListBase;
class TXmlNode;

// A small step machine that walks the player through one feature: it locks parts of the
// running level (or the shop's offers), waits until the player has done the expected
// thing, then unlocks the next part and advances. Its step number is the number of the
// hint frame the hint window shows, read from the tutorial's element of
// "config/levels/tutorial.xml". Owned by a TTutorialCollection; the level or list it is
// handed is borrowed from OnStart until OnEnd. Main thread only.
class TTutorial
{
public:
  enum eDirection
  {
    kLeft = 0,
    kRight = 1,
    kUp = 2,
    kDown = 3,
  };
  // The arrows of one frame; an arrow points from the side its direction names.
  struct sArrows
  {
    bool mArrow1 = false;
    TVec2 mEnd1;
    int mDirection1 = kDown;
    bool mArrow2 = false;
    TVec2 mEnd2;
    int mDirection2 = kDown;
  };

  static const char* const kTutorialXml;

  virtual ~TTutorial() {}

  // Once when the hint window starts the tutorial.
  virtual void OnStart() {}
  // Once when it ends or is skipped; releases what the steps locked.
  virtual void OnEnd() {}
  // One step: waits, or acts and advances.
  virtual void Process() = 0;

  // Step 0 over the element; a null element (none in the file) has no frames.
  void Init(TXmlNode* element);
  void SetLevel(TGVLevel* level) { mLevel = level; }
  void SetUpgradesList(TSHUpgradesListBase* list) { mUpgradesList = list; }
  // Runs one step, then tells whether the step reached differs from the frame shown.
  bool FrameChanged();
  void DataRetrieved() { mFrameShown = mCurrentFrame; }
  // The current frame's text, box position and arrows; a missing frame reads as empty.
  str GetFrameText();
  int GetX();
  int GetY();
  sArrows GetArrows();
  // A direction word; any other text points down.
  static int ParseDirection(const str& word);

  TXmlNode* GetElement() const { return mElement; }
  int GetCurrentFrame() const { return mCurrentFrame; }
  int GetFrameShown() const { return mFrameShown; }
  int GetFrameCount() const { return mFrameCount; }
  float GetCountdown() const { return mCountdown; }
  // The step at which the machine stops for good.
  int GetLastStep() const { return mLastStep; }
  // The frame now reached is the last one this run shows: the frame count, or the step
  // the machine stops at.
  bool AtLastFrame() const { return mCurrentFrame >= mFrameCount || mCurrentFrame >= mLastStep; }

protected:
  explicit TTutorial(int lastStep);

  void Advance() { ++mCurrentFrame; }
  // Runs the countdown down by the last tick of that TUtils timer.
  void RunCountdown(int timer);
  TXmlNode* Frame();

  TGVLevel* mLevel;
  TSHUpgradesListBase* mUpgradesList;
  TXmlNode* mElement;
  int mCurrentFrame;
  int mFrameShown;
  int mFrameCount;
  float mCountdown;

private:
  TTutorial(const TTutorial&) = delete;
  TTutorial& operator=(const TTutorial&) = delete;

  int mLastStep;
};

#endif
