#ifndef GASTROVA_RESTAURANT_GVFXCROWD_H
#define GASTROVA_RESTAURANT_GVFXCROWD_H

#include "core/base/random.h"
#include "core/base/str.h"

// The studio audience of restaurant 5, read from "config/5/crowd.xml": the applause
// strength of each combo count, of the goal and of the expert score, and per audience
// size (small for levels 1 to 4 of the restaurant, medium for 5 to 8, large from 9) the
// zone where hats may land and the seats, one TGVFXHumanOfCrowd each (the members live in
// their registry, not here). The level's successes reach it through the room contract;
// every reaction does nothing outside restaurant 5. One crowd lives while restaurant 5's
// room does. A missing file or element reads as one without attributes. Main thread only.
class TGVFXCrowd
{
public:
  static const char* const kConfigFile;
  static const char* const kSoundPattern;
  // Hats in the air above which no more are thrown (so at most one more than this flies).
  static constexpr int kMaxHatsInAir = 6;
  static constexpr int kMaxCombo = 6;

  // A new crowd with its members; an earlier one is deleted first with its members, so a
  // second room never doubles the audience.
  static void Create();
  // The crowd; made by Create when there is none in restaurant 5 only, so nothing
  // elsewhere leaves an audience behind.
  static TGVFXCrowd* GetInstance();
  static void Destroy();

  virtual ~TGVFXCrowd();

  // Reads the file and places the members.
  void Init();
  void StartComboApplause(int count);
  void StartGoalApplause();
  void StartExpertApplause();
  void ComboSound(int count);
  void GoalSound();
  // n hats for the latest success (the budget is set, not added), thrown by applauding
  // members in passes until a pass throws none.
  void AddHat(int count);

  float ApplauseProbability(float x) const;
  bool HatSpawnNeed() const;
  void HatSpawned();
  void HatFallenDown();
  // A hat landing at or past an edge of the hat zone flies back into it or straight.
  int AdjustSide(float x, int side);

  // 1 for levels 1 to 4 of the restaurant, 2 for 5 to 8, 3 from 9.
  static int LevelBand();
  // 1 up to a count of 3, 2 for 4 and 5, 3 from 6.
  static int ComboBand(int count);

  float GetStrength() const { return mStrength; }
  float GetComboStrength(int count) const;
  float GetGoalStrength() const { return mGoal; }
  float GetExpertStrength() const { return mExpert; }
  int GetHatBudget() const { return mHatBudget; }
  int GetHatsInAir() const { return mHatsInAir; }
  float GetHatZoneLeft() const { return mHatMinX; }
  float GetHatZoneRight() const { return mHatMaxX; }
  // The live crowd without making one.
  static TGVFXCrowd* Current() { return mCrowd; }
  // Reseeds the crowd's generator: for tests that need a known seed.
  void Seed(unsigned seed) { mRandom.Seed(seed); }

private:
  TGVFXCrowd();
  TGVFXCrowd(const TGVFXCrowd&) = delete;
  TGVFXCrowd& operator=(const TGVFXCrowd&) = delete;

  static bool InStudio();
  void StartApplause(float strength);

  static TGVFXCrowd* mCrowd;

  TRandom mRandom;
  float mHatMinX;
  float mHatMaxX;
  float mCombo[kMaxCombo + 1];
  float mGoal;
  float mExpert;
  float mStrength;
  int mHatBudget;
  int mHatsInAir;
};

#endif
