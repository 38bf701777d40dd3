// The level record: every field's save key, default, load range and copy rule, and the
// partial assignment that moves upgrades between records.
#include "foundation/leveldata.h"

#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

struct TExpected
{
  const char* key;  // "" for a field that is never stored
  int def;
  int min;
  int max;
  bool copied;
};

const int kAny0 = INT_MIN;
const int kAny1 = INT_MAX;

// In field order, as the save files have always had them.
const TExpected kExpected[TLevelData::kFieldCount] = {
  {"upgvessa", 1, 0, 2, true},
  {"upgquenby", 1, 0, 2, true},
  {"upgcoffee", 0, 0, 2, true},
  {"upgdonut", 0, 0, 1, true},
  {"upgyoghurt1", 0, 0, 1, true},
  {"upgyoghurt2", 0, 0, 1, true},
  {"upgdessert", 0, 0, 1, true},
  {"upgsmoothie1", 0, 0, 1, true},
  {"upgsmoothie2", 0, 0, 1, true},
  {"upggarnishst1", 0, 0, 2, true},
  {"upggarnishst2", 0, 0, 2, true},
  {"upgmeatst1", 0, 0, 2, true},
  {"upgmeatst2", 0, 0, 2, true},
  {"upgvegetplace", 0, 0, 1, true},
  {"upgfruit1", 0, 0, 1, true},
  {"upgfruit2", 0, 0, 1, true},
  {"upgvegetprod1", 0, 0, 1, true},
  {"upgvegetprod2", 0, 0, 1, true},
  {"upggarnishprod1", 0, 0, 1, true},
  {"upggarnishprod2", 0, 0, 1, true},
  {"upggarnishprod3", 0, 0, 1, true},
  {"upgmeatprod1", 0, 0, 1, true},
  {"upgmeatprod2", 0, 0, 1, true},
  {"upgmeatprod3", 0, 0, 1, true},
  {"upgsouse1", 0, 0, 1, true},
  {"upgsouse2", 0, 0, 1, true},
  {"upgchili", 0, 0, 2, true},
  {"upgjukebox", 0, 0, 2, true},
  {"upginterior01", 0, 0, 1, true},
  {"upginterior02", 0, 0, 1, true},
  {"upginterior03", 0, 0, 1, true},
  {"upgfloor", 0, 0, 1, true},
  {"upgwall", 0, 0, 1, true},
  {"upgflamesleft", 0, 0, 1, true},
  {"upgflamesright", 0, 0, 1, true},
  {"", 0, 0, 3, true},  // endless chairs
  {"counters", 1, 0, 2, true},
  {"levelscore", 0, kAny0, kAny1, false},
  {"levelhighscore", 0, kAny0, kAny1, false},
  {"", 0, kAny0, kAny1, true},  // customers the endless game may still lose
  {"expertcollected", 0, kAny0, kAny1, false},
  {"customerstotal", 0, kAny0, kAny1, false},
  {"customerslostontable", 0, kAny0, kAny1, false},
  {"customerslostonqueue", 0, kAny0, kAny1, false},
  {"", 0, kAny0, kAny1, false},  // customers served
};

TEST(TLevelData, FieldTableHoldsEveryKeyDefaultRangeAndCopyRule)
{
  TLevelData fresh;
  std::set<std::string> keys;
  for (int i = 0; i < TLevelData::kFieldCount; ++i)
  {
    SCOPED_TRACE(i + 1);
    const TLevelData::TField& f = TLevelData::kFields[i];
    const TExpected& e = kExpected[i];
    EXPECT_EQ(std::string(f.mKey ? f.mKey : ""), e.key);
    EXPECT_EQ(f.mDefault, e.def);
    EXPECT_EQ(fresh.*f.mField, e.def);
    if (*e.key)
    {
      EXPECT_EQ(f.mMin, e.min);
      EXPECT_EQ(f.mMax, e.max);
      EXPECT_TRUE(keys.insert(e.key).second) << "key twice: " << e.key;
    }
    EXPECT_EQ(f.mCopied, e.copied);
    // Every field appears once: the table is the one list the save code walks.
    for (int j = 0; j < i; ++j) EXPECT_NE(TLevelData::kFields[j].mField, f.mField);
  }
  EXPECT_EQ(keys.size(), 42u);
  // The upgrade block is the first 35 fields and all of them carry an upg key.
  for (int i = 0; i < TLevelData::kUpgradeCount; ++i)
    EXPECT_EQ(std::string(TLevelData::kFields[i].mKey).substr(0, 3), "upg");
}

TEST(TLevelData, AssignmentMovesUpgradesChairsCountersAndAllowedLostOnly)
{
  TLevelData from;
  int v = 2;
  for (const TLevelData::TField& f : TLevelData::kFields) from.*f.mField = v++;
  TLevelData to;
  to = from;
  for (int i = 0; i < TLevelData::kFieldCount; ++i)
  {
    const TLevelData::TField& f = TLevelData::kFields[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(to.*f.mField, f.mCopied ? from.*f.mField : f.mDefault);
  }
  EXPECT_EQ(to.endlesschairs, from.endlesschairs);
  EXPECT_EQ(to.customerscanlose, from.customerscanlose);
  EXPECT_EQ(to.levelscore, 0);
  EXPECT_EQ(to.customersserved, 0);

  // A copy is whole; Clear brings every field back, scores included.
  TLevelData copy(from);
  EXPECT_EQ(copy.levelhighscore, from.levelhighscore);
  copy.Clear();
  for (const TLevelData::TField& f : TLevelData::kFields) EXPECT_EQ(copy.*f.mField, f.mDefault);
}

TEST(TLevelData, ExpertFlagIsStoredAsOneOnlyForOne)
{
  TLevelData d;
  for (int value : {0, 1, 2, -1, 7})
  {
    d.expertcollected = value;
    EXPECT_EQ(d.ExpertSaveValue(), value == 1 ? 1 : 0) << value;
  }
}

}  // namespace
