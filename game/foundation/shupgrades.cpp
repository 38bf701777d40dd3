/*
 * Describes each shop upgrade by one constant record and answers questions about it by id, which
 * is the index into the record array. Lookups pass through Record, which turns an id out of range
 * into null and so into an empty string, false or a count of 0. Purchases do not name level fields
 * in code: a record points to a list of counters, and ApplyPurchase and IsExhausted walk that list
 * over the TLevelData the caller passes. Nothing here keeps state between calls.
 */
#include "foundation/shupgrades.h"

#include "foundation/leveldata.h"

namespace
{
typedef TSHUpgrades::TCounter TCounter;

// Each entry holds a pointer to a TLevelData member, so one loop can raise different fields. The
// last number is the highest value allowed: with 2, purchases at 0 and 1 count and one at 2
// changes nothing.
const TCounter kVessa[] = {{&TLevelData::upgvessa, "upgvessa", 2}};
const TCounter kQuenby[] = {{&TLevelData::upgquenby, "upgquenby", 2}};
// Shared by kUpgCoffee and kUpgCoffeePowerUp, as kJukebox and kChili are by their own pairs. Two
// ids on one counter are steps of the same value: from 0 the first purchase gives 1, the second 2,
// and then IsExhausted is true for both.
const TCounter kCoffee[] = {{&TLevelData::upgcoffee, "upgcoffee", 2}};
const TCounter kSmoothie2[] = {{&TLevelData::upgsmoothie2, "upgsmoothie2", 1}};
const TCounter kVegetPlace[] = {{&TLevelData::upgvegetplace, "upgvegetplace", 1}};
// The doubling raises only the second station, the speed-up both. From 0 and 0, doubling gives 0
// and 1, a speed-up then 1 and 2, and another speed-up 2 and 2, as the second is already at its
// maximum. The meat tables work the same way.
const TCounter kGarnish2[] = {{&TLevelData::upggarnishst2, "upggarnishst2", 2}};
const TCounter kGarnishBoth[] = {{&TLevelData::upggarnishst1, "upggarnishst1", 2},
                                 {&TLevelData::upggarnishst2, "upggarnishst2", 2}};
const TCounter kMeat2[] = {{&TLevelData::upgmeatst2, "upgmeatst2", 2}};
const TCounter kMeatBoth[] = {{&TLevelData::upgmeatst1, "upgmeatst1", 2},
                              {&TLevelData::upgmeatst2, "upgmeatst2", 2}};
const TCounter kCounters[] = {{&TLevelData::counters, "counters", 2}};
const TCounter kJukebox[] = {{&TLevelData::upgjukebox, "upgjukebox", 2}};
// A maximum of 1 makes this a single step, from 0 to 1.
const TCounter kInterior01[] = {{&TLevelData::upginterior01, "upginterior01", 1}};
const TCounter kChili[] = {{&TLevelData::upgchili, "upgchili", 2}};
const TCounter kFloor[] = {{&TLevelData::upgfloor, "upgfloor", 1}};
const TCounter kWall[] = {{&TLevelData::upgwall, "upgwall", 1}};
const TCounter kFlamesLeft[] = {{&TLevelData::upgflamesleft, "upgflamesleft", 1}};
const TCounter kFlamesRight[] = {{&TLevelData::upgflamesright, "upgflamesright", 1}};
const TCounter kInterior02[] = {{&TLevelData::upginterior02, "upginterior02", 1}};
const TCounter kInterior03[] = {{&TLevelData::upginterior03, "upginterior03", 1}};

// Fills two fields of a record, the list and its length. It needs a real array, since sizeof on a
// pointer would give a wrong count; the chair has no list and writes nullptr and 0 itself.
#define GV_COUNTERS(table) table, int(sizeof(table) / sizeof(table[0]))
// The position is the id, so records must stand in the order of the kUpg constants. A new id needs
// kUpgCount raised and its record at the matching place; a record left out at the end would be
// filled with null names.
const TSHUpgrades::TRecord kRecords[TSHUpgrades::kUpgCount] = {
    // kUpgVessaSpeedUp
    {"vessa_speed_up", "shop/common/objects/vessa/upg01", "shop/common/objects/vessa/upg02",
     "shop/common/icons/vessa/upg02", "shop/common/icons/vessa/upg02_d", GV_COUNTERS(kVessa),
     false},
    // kUpgQuenbySpeedUp
    {"quenby_speed_up", "shop/%d/objects/quenby/upg01", "shop/%d/objects/quenby/upg02",
     "shop/%d/icons/quenby/upg02", "shop/%d/icons/quenby/upg02_d", GV_COUNTERS(kQuenby), false},
    // kUpgCoffeePowerUp
    {"coffee_power_up", "shop/%d/objects/coffee_st/upg02", "shop/%d/objects/coffee_st/upg03",
     "shop/%d/icons/coffee_st/upg02", "shop/%d/icons/coffee_st/upg02_d", GV_COUNTERS(kCoffee),
     false},
    // kUpgSmoothieDouble
    {"smoothie_double", "shop/%d/objects/smoothie_st/upg01", "shop/%d/objects/smoothie_st/upg02",
     "shop/%d/icons/smoothie_st/upg02", "shop/%d/icons/smoothie_st/upg02_d",
     GV_COUNTERS(kSmoothie2), false},
    // kUpgMCTwoPlaces
    {"mc_two_places", "restaurants/%d/interior/center_table_w1",
     "restaurants/%d/interior/center_table_w2", "shop/%d/icons/main_center/upg02",
     "shop/%d/icons/main_center/upg02_d", GV_COUNTERS(kVegetPlace), false},
    // kUpgMLDouble
    {"ml_double", "shop/%d/objects/main_left/upg01", "shop/%d/objects/main_left/upg02",
     "shop/%d/icons/main_left/upg02", "shop/%d/icons/main_left/upg02_d", GV_COUNTERS(kGarnish2),
     false},
    // kUpgMLSpeedUp
    {"ml_speed_up", "shop/%d/objects/main_left/upg02", "shop/%d/objects/main_left/upg03",
     "shop/%d/icons/main_left/upg03", "shop/%d/icons/main_left/upg03_d", GV_COUNTERS(kGarnishBoth),
     false},
    // kUpgMRDouble
    {"mr_double", "shop/%d/objects/main_right/upg01", "shop/%d/objects/main_right/upg02",
     "shop/%d/icons/main_right/upg02", "shop/%d/icons/main_right/upg02_d", GV_COUNTERS(kMeat2),
     false},
    // kUpgMRSpeedUp
    {"mr_speed_up", "shop/%d/objects/main_right/upg02", "shop/%d/objects/main_right/upg03",
     "shop/%d/icons/main_right/upg03", "shop/%d/icons/main_right/upg03_d", GV_COUNTERS(kMeatBoth),
     false},
    // kUpgCounters
    {"counters", "shop/common/stub", "shop/common/stub", "shop/%d/icons/counters/upg02",
     "shop/%d/icons/counters/upg02_d", GV_COUNTERS(kCounters), true},
    // kUpgJukeBox
    {"jukebox", "shop/common/stub", "restaurants/common/objects/jukebox/jukebox",
     "shop/common/icons/jukebox/upg01", "shop/common/icons/jukebox/upg01_d", GV_COUNTERS(kJukebox),
     false},
    // kUpgInterior01
    {"interior01", "shop/common/stub", "restaurants/%d/interior/upgrade01",
     "shop/%d/icons/interior/upg01", "shop/%d/icons/interior/upg01_d", GV_COUNTERS(kInterior01),
     true},
    // kUpgChili
    {"chili", "shop/common/stub", "restaurants/common/objects/chili_st/chili_st",
     "shop/common/icons/chili_st/upg01", "shop/common/icons/chili_st/upg01_d", GV_COUNTERS(kChili),
     false},
    // kUpgCoffee
    {"coffee", "shop/common/stub", "shop/%d/objects/coffee_st/upg02",
     "shop/%d/icons/coffee_st/upg01", "shop/%d/icons/coffee_st/upg01_d", GV_COUNTERS(kCoffee),
     false},
    // kUpgFloor
    {"floor", "restaurants/%d/interior/floor01", "restaurants/%d/interior/floor02",
     "shop/%d/icons/interior/floor", "shop/%d/icons/interior/floor_d", GV_COUNTERS(kFloor), true},
    // kUpgWall
    {"wall", "restaurants/%d/interior/wall01", "restaurants/%d/interior/wall02",
     "shop/%d/icons/interior/wall", "shop/%d/icons/interior/wall_d", GV_COUNTERS(kWall), true},
    // kUpgSuperFlameLeft
    {"ml_super_flame", "shop/common/stub", "restaurants/stove_button",
     "shop/common/icons/super_flame/stove_button", "shop/common/icons/super_flame/stove_button_dis",
     GV_COUNTERS(kFlamesLeft), false},
    // kUpgSuperFlameRight
    {"mr_super_flame", "shop/common/stub", "restaurants/stove_button",
     "shop/common/icons/super_flame/stove_button", "shop/common/icons/super_flame/stove_button_dis",
     GV_COUNTERS(kFlamesRight), false},
    // kUpgChair
    {"chair", "shop/common/stub", "shop/common/stub", "shop/%d/icons/interior/chair",
     "shop/%d/icons/interior/chair_d", nullptr, 0, true},
    // kUpgInterior02
    {"interior02", "restaurants/%d/interior/upgrade02", "restaurants/%d/interior/upg_upgrade02",
     "shop/%d/icons/interior/upgrade02", "shop/%d/icons/interior/upgrade02_d",
     GV_COUNTERS(kInterior02), true},
    // kUpgInterior03
    {"interior03", "restaurants/%d/interior/upgrade03", "restaurants/%d/interior/upg_upgrade03",
     "shop/%d/icons/interior/upgrade03", "shop/%d/icons/interior/upgrade03_d",
     GV_COUNTERS(kInterior03), true},
    // kUpgChiliPowerUp
    {"chili_power_up", "restaurants/common/objects/chili_st/chili_st",
     "restaurants/common/objects/chili_st/chili_st02", "shop/common/icons/chili_st/upg02",
     "shop/common/icons/chili_st/upg02_d", GV_COUNTERS(kChili), false},
    // kUpgJukeBoxPowerUp
    {"jukebox_power_up", "restaurants/common/objects/jukebox/jukebox",
     "restaurants/common/objects/jukebox/jukebox02", "shop/common/icons/jukebox/upg02",
     "shop/common/icons/jukebox/upg02_d", GV_COUNTERS(kJukebox), false},
};
#undef GV_COUNTERS

// Null also for kUpgNone, which equals kUpgCount and so lies just past the last record.
const TSHUpgrades::TRecord* Record(int id)
{
  return TSHUpgrades::IsValid(id) ? &kRecords[id] : nullptr;
}
}  // namespace

// Each table stores only which field of TRecord to read, so a change in kRecords shows in every
// table. The constexpr constructor sets them up before any run-time initialisation of globals.
const TSHUpgrades::TTable TSHUpgrades::msXmlTag(&TRecord::mXmlTag);
const TSHUpgrades::TTable TSHUpgrades::msBaseTextures(&TRecord::mBaseTexture);
const TSHUpgrades::TTable TSHUpgrades::msBlinkTextures(&TRecord::mBlinkTexture);
// The owned picture is the hovered one; a table of its own because readers use both.
const TSHUpgrades::TTable TSHUpgrades::msUpgradeTextures(&TRecord::mBlinkTexture);
const TSHUpgrades::TTable TSHUpgrades::msIconTextures(&TRecord::mIconTexture);
const TSHUpgrades::TTable TSHUpgrades::msIconDisTextures(&TRecord::mIconDisTexture);

str TSHUpgrades::TTable::operator[](int id) const
{
  const TRecord* record = Record(id);
  return record ? str(record->*mField) : str();
}

bool TSHUpgrades::IsDecoration(int id)
{
  const TRecord* record = Record(id);
  return record && record->mDecoration;
}

// Icon 4 for restaurant 2 gives "shop/2/icons/main_center/upg02". The entry itself serves as the
// format, so a new name may hold no other percent sign. A null table gives an empty name.
str TSHUpgrades::TextureName(const TTable* table, int id, int restaurant)
{
  if (!table || !IsValid(id))
    return str();
  // The entries are our own fixed names holding at most one "%d".
  return str::getFormatted((*table)[id].c_str(), restaurant);
}

// The list pointer is set to null when there is no record, and the caller may pass null to get the
// count alone.
int TSHUpgrades::GetCounters(int id, const TCounter** counters)
{
  const TRecord* record = Record(id);
  if (counters) *counters = record ? record->mCounters : nullptr;
  return record ? record->mCounterCount : 0;
}

bool TSHUpgrades::ApplyPurchase(int id, TLevelData& data)
{
  const TCounter* counters = nullptr;
  int count = GetCounters(id, &counters);
  bool changed = false;
  for (int i = 0; i < count; ++i)
  {
    int& field = data.*(counters[i].mField);
    // Tests the value the counter would get. At a maximum of 2, a 1 becomes 2 and a 2 stays; -1
    // may rise to 0, while anything lower turns huge as unsigned and is left alone. Counters are
    // tested one by one, so a full one does not stop the other.
    if (unsigned(field + 1) <= unsigned(counters[i].mMax))
    {
      ++field;
      changed = true;
    }
  }
  return changed;
}

bool TSHUpgrades::IsExhausted(int id, const TLevelData& data)
{
  const TCounter* counters = nullptr;
  int count = GetCounters(id, &counters);
  // Without this the loop would not run and the chair, or an id out of range, would count as
  // exhausted. ApplyPurchase returns false for these as well, so its false alone does not mean a
  // maximum was reached.
  if (count == 0)
    return false;
  for (int i = 0; i < count; ++i)
  {
    // Must stay the same test as in ApplyPurchase: one counter with room is enough for a purchase
    // to change something.
    if (unsigned(data.*(counters[i].mField) + 1) <= unsigned(counters[i].mMax))
      return false;
  }
  return true;
}
