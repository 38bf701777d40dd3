#ifndef GASTROVA_FOUNDATION_LEVELDATA_H
#define GASTROVA_FOUNDATION_LEVELDATA_H

#include <climits>

// One level's record: the upgrades bought for it, its counters level, its last and best
// score and its customer counts. The fields are named after their save keys; the player
// record (TUserData) keeps one per story level plus the working, previous and endless ones.
class TLevelData
{
public:
  // How one field is defaulted, stored and copied.
  struct TField
  {
    int TLevelData::*mField;
    // The save key after the level number; null for a field that is never stored.
    const char* mKey;
    int mDefault;
    // A stored value outside [mMin, mMax] is refused when loading.
    int mMin;
    int mMax;
    // Copied by operator=.
    bool mCopied;
  };

  static const int kFieldCount = 45;
  // The upgrade counters are the first fields, in this order.
  static const int kUpgradeCount = 35;
  static const TField kFields[kFieldCount];

  TLevelData();
  // A full copy; only assignment is partial.
  TLevelData(const TLevelData& other) = default;
  virtual ~TLevelData();

  // Copies what moves between records: the upgrades, the endless chairs, the counters level
  // and the endless allowed-lost count. Scores, the expert flag and customer counts stay.
  TLevelData& operator=(const TLevelData& other);

  // Every field back to its default, scores and counts included.
  void Clear();

  // The stored form of the expert flag: 1 only for a field of exactly 1.
  int ExpertSaveValue() const { return expertcollected == 1 ? 1 : 0; }

  int upgvessa;
  int upgquenby;
  int upgcoffee;
  int upgdonut;
  int upgyoghurt1;
  int upgyoghurt2;
  int upgdessert;
  int upgsmoothie1;
  int upgsmoothie2;
  int upggarnishst1;
  int upggarnishst2;
  int upgmeatst1;
  int upgmeatst2;
  int upgvegetplace;
  int upgfruit1;
  int upgfruit2;
  int upgvegetprod1;
  int upgvegetprod2;
  int upggarnishprod1;
  int upggarnishprod2;
  int upggarnishprod3;
  int upgmeatprod1;
  int upgmeatprod2;
  int upgmeatprod3;
  int upgsouse1;
  int upgsouse2;
  int upgchili;
  int upgjukebox;
  int upginterior01;
  int upginterior02;
  int upginterior03;
  int upgfloor;
  int upgwall;
  int upgflamesleft;
  int upgflamesright;
  // Extra chairs of the endless game, 0 to 3; never stored.
  int endlesschairs;
  int counters;
  int levelscore;
  int levelhighscore;
  // Customers the endless game may still lose; never stored.
  int customerscanlose;
  int expertcollected;
  int customerstotal;
  int customerslostontable;
  int customerslostonqueue;
  // Never stored.
  int customersserved;
};

#endif
