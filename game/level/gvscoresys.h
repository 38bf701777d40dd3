#ifndef GASTROVA_LEVEL_GVSCORESYS_H
#define GASTROVA_LEVEL_GVSCORESYS_H

#include "core/base/str.h"
#include "core/base/vec.h"

// Turns the events of a level into points on the level score of the player's record in
// play, with three combo runs (deliveries, payments, clearings) and a floating message for
// every gain or loss. One instance lives with the level window (Create and Delete there);
// Init at every level start re-reads the current restaurant's amounts. Main thread only.
class TGVScoreSys
{
public:
  // Indices of the amounts, in the order of the attributes of "config/%d/scores.xml".
  enum eValue
  {
    kDonut = 0,
    kYoghurt = 1,
    kCoffee = 2,
    kSmoothie = 3,
    kDish = 4,
    kDessert = 5,
    kDeliver = 6,
    kClear = 7,
    kPenalty = 8,
    kColor = 9,
    kExtraTips = 10,
    kStar = 11,
    kTipsMin = 12,
    kTipsMax = 13,
    kMaxMood = 14,
    kGoodCooking = 15,
    kFoodLoss = 16,
    kValueCount = 17,
  };
  static constexpr int kMaxCombo = 6;
  static constexpr int kFlyLayer = 900;
  static const char* const kCurveLeft;
  static const char* const kCurveCenter;
  static const char* const kCurveRight;

  // Deletes an existing instance first.
  static TGVScoreSys* Create();
  // Null before Create and after Delete.
  static TGVScoreSys* GetInstance() { return msInstance; }
  static void Delete();
  virtual ~TGVScoreSys();

  // All combos back to 1, then the amounts of the current restaurant.
  void Init();
  // 0 outside 0 to 16.
  int GetCost(int index) const;
  // The score never falls below 0.
  void AddScore(int points);
  void AddDeliver(const TVec2& position, bool goodCooking, bool dessert);
  void AddMoney(const TVec2& position, int price, int mood);
  void AddClear(const TVec2& position);
  void AddColor(int colour, int count, const TVec2& position);
  void AddPenalty(const TVec2& position);
  void AddTrashPenalty(const TVec2& position, int count);

  // The tip a payer of that mood leaves (0 to 9); max_mood is paid instead at 10.
  int Tip(int mood) const;
  // Six hexadecimal digits of a seat colour 1 to 6; empty for any other.
  static str ColorCode(int colour);

  int GetDeliverCombo() const { return mDeliverCombo; }
  int GetPayCombo() const { return mPayCombo; }
  int GetClearCombo() const { return mClearCombo; }

private:
  TGVScoreSys();
  TGVScoreSys(const TGVScoreSys&) = delete;
  TGVScoreSys& operator=(const TGVScoreSys&) = delete;

  void Fly(const str& text, const TVec2& position, const char* curve);
  void Crowd(int count);

  int mValues[kValueCount];
  int mDeliverCombo;
  int mPayCombo;
  int mClearCombo;

  static TGVScoreSys* msInstance;
};

#endif
