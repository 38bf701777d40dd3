#ifndef GASTROVA_FOUNDATION_USERDATA_H
#define GASTROVA_FOUNDATION_USERDATA_H

#include <cstdint>

#include "core/base/str.h"
#include "foundation/gamenames.h"
#include "foundation/leveldata.h"
#include "foundation/scriptbinder.h"

class THbHiscores;
class TPrefs;
class TXmlNode;

// The current player's record: game mode, story position, the parameters of the level in
// play, one record per story level, the working, previous and endless records, medals,
// restaurants and best endless scores; and the rules that move the player through the
// story. Made and deleted by the settings, which own the preference store and hiscore
// tables it writes to. Level play, the shop, the map and the panels read and write the
// public members directly. Main thread only.
class TUserData
{
public:
  enum EGameMode
  {
    kStory = 0,
    kEndlessEasy = 1,
    kEndlessMedium = 2,
    kEndlessHard = 3
  };
  // Medal flags, in the order of HBGAMEMEDALNAMES.
  enum EMedal
  {
    kMedalCompleted = 0,
    kMedalExpert = 1,
    kMedalTotalScore = 2,
    kMedalWorld1 = 3,
    kMedalWorld2 = 4,
    kMedalWorld3 = 5,
    kMedalWorld4 = 6,
    kMedalWorld5 = 7,
    kMedalSuperService = 8
  };

  static const unsigned kLevelCount = 50;
  static const unsigned kLevelsPerWorld = 10;
  static const int kWorldCount = 5;
  static const int kMedalCount = kGameMedalCount;
  static const int kDifficultyCount = 3;
  // A story high score above this earns the total-score medal.
  static const unsigned kTotalScoreMedal = 350000;
  // The endless game may lose this many customers, less the game mode.
  static const int kEndlessLosable = 6;

  // Deletes an existing record first; the record keeps both pointers but owns neither.
  static TUserData* Create(TPrefs* prefs, THbHiscores* hiscores);
  // Null before Create and after Delete.
  static TUserData* GetInstance() { return mInstance; }
  static void Delete();
  virtual ~TUserData();

  // Progress of the current player ("curuser"); Save writes nothing without one.
  void Save();
  // Starts from a fresh record, so nothing of the player loaded before remains.
  void Load();
  void SaveEndless();
  void LoadEndless();

  // Makes a level current (1 to 50; 51 ends the story) and reads its parameters from its
  // level pack; other numbers are refused.
  void SetCurrLevelNum(unsigned int level);
  // Stores the working record as the current story level's record and saves.
  void UpdateLevelData(bool upgradesOnly);
  void SetHighLevelNum(unsigned int level, bool force);
  // The shop's money: the best scores of this restaurant's levels before the current one.
  int64_t GetCash() const;
  void CheckForMedals();
  void LogHighScore();
  // The record whose upgrades a restaurant's room shows.
  TLevelData* GetHighLevelDataForWorld(unsigned int world);
  void ResetEndlessData();
  // The record in play: the endless record in an endless mode, else the working record.
  TLevelData& GetPlayData();
  const TLevelData& GetPlayData() const;
  unsigned int GetLevelScore() const;
  bool ExpertCollect() const;
  bool GoalCollect() const;
  int IsIntroPictureRequired();
  // Looks the level nodes up again from the current position, for after the configuration
  // documents were read anew.
  void ResolveNodes();

  // Readers that the scripts share; "Str" forms are the number as "%d".
  int GetCurrGameMode() const { return mGameMode; }
  unsigned int GetCurrLevelNum() const { return mCurrLevel; }
  str GetCurrLevelNumStr() const;
  unsigned int GetHighScore() const { return mHighScore; }
  float GetLevelTime() const { return mLevelTime; }
  float GetTimeLeft() const { return mTimeLeft; }
  unsigned int GetLevelGoal() const { return mGoal; }
  str GetLevelGoalStr() const;
  unsigned int GetLevelExpert() const { return mExpert; }
  str GetLevelExpertStr() const;
  int GetCustomersLost() const;
  str GetCustomersLostStr() const;
  str GetCustomersLostEndlessStr() const;
  int GetCustomersServed() const;
  str GetCustomersServedStr() const;
  str GetCustomersServedEndlessStr() const;
  // 1 or 0, numbers for the scripts.
  int GetExpertAchieved() const { return ExpertCollect() ? 1 : 0; }
  int GetLevelWin() const { return GoalCollect() ? 1 : 0; }
  int GetIntroPictureOffX() const { return mIntroOffX; }
  int GetIntroPictureOffY() const { return mIntroOffY; }
  str GetIntroPictureName() const { return mIntroPath; }
  void StartHelpScreenTimer();
  void StopMetricTimers();

  TPrefs* GetPrefs() const { return mPrefs; }

  // Never changed.
  const TLevelData mDefaultData;
  // The story level being played or shopped for.
  TLevelData mWorkData;
  // A copy of the record of the level before the current one.
  TLevelData mPrevData;
  // The endless game being played.
  TLevelData mEndlessData;
  // By story level; record 0 is never loaded or saved and keeps its defaults.
  TLevelData mLevels[kLevelCount + 1];
  // Restaurants 1 to 5 unlocked on the map.
  int mWorlds[kWorldCount];
  int mGameMode;
  // Sum of the best scores of levels 1 to 50, clamped to the hiscore tables' range.
  unsigned int mHighScore;
  unsigned int mCurrLevel;
  // 51 once the last level is done.
  unsigned int mHighLevel;
  unsigned int mLevelInWorld;
  unsigned int mWorld;
  float mLevelTime;
  float mTimeLeft;
  unsigned int mGoal;
  int mMinGoal;
  unsigned int mExpert;
  int mEndlessGoalsPending;
  int mEndlessUpgradesOpen;
  float mEndlessSpeed;
  // Owned by the resource manager; null when the pack or node is missing.
  TXmlNode* mPackDoc;
  TXmlNode* mLevelNode;
  // Null on the first level of a restaurant.
  TXmlNode* mPrevLevelNode;
  TXmlNode* mPathNode;
  int mMedals[kMedalCount];
  int mIntroOffX;
  int mIntroOffY;
  str mIntroPath;
  // -1 no tutorial, 0 a tutorial is shown, 1 the player skipped it.
  int mTutorialState;
  // By restaurant 1 to 5 and difficulty (game mode - 1).
  int mEndlessBest[kWorldCount][kDifficultyCount];
  int mFlamesTutorialShown;

private:
  TUserData(TPrefs* prefs, THbHiscores* hiscores);
  TUserData(const TUserData&) = delete;
  TUserData& operator=(const TUserData&) = delete;

  // Every member but the stores back to its state at construction.
  void ResetProgress();
  int CurrentPlayer() const;
  void SetWorldFromLevel(unsigned int level);
  void ReadLevelParameters();
  void RecomputeHighScore();
  // Sum of the best scores of levels first to last - 1, in 64 bits.
  int64_t SumBestScores(unsigned int first, unsigned int last) const;

  TPrefs* mPrefs;
  THbHiscores* mHiscores;
  TScriptBinder<TUserData> mBinder;

  static TUserData* mInstance;
};

#endif
