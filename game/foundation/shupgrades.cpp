#include "foundation/shupgrades.h"

#include "foundation/leveldata.h"

// The six tables are defined here in this order, so they are built in it before main.
const str TSHUpgrades::msXmlTag[kUpgCount] = {
  "vessa_speed_up",
  "quenby_speed_up",
  "coffee_power_up",
  "smoothie_double",
  "mc_two_places",
  "ml_double",
  "ml_speed_up",
  "mr_double",
  "mr_speed_up",
  "counters",
  "jukebox",
  "interior01",
  "chili",
  "coffee",
  "floor",
  "wall",
  "ml_super_flame",
  "mr_super_flame",
  "chair",
  "interior02",
  "interior03",
  "chili_power_up",
  "jukebox_power_up",
};

const str TSHUpgrades::msBaseTextures[kUpgCount] = {
  "shop/common/objects/vessa/upg01",
  "shop/%d/objects/quenby/upg01",
  "shop/%d/objects/coffee_st/upg02",
  "shop/%d/objects/smoothie_st/upg01",
  "restaurants/%d/interior/center_table_w1",
  "shop/%d/objects/main_left/upg01",
  "shop/%d/objects/main_left/upg02",
  "shop/%d/objects/main_right/upg01",
  "shop/%d/objects/main_right/upg02",
  "shop/common/stub",
  "shop/common/stub",
  "shop/common/stub",
  "shop/common/stub",
  "shop/common/stub",
  "restaurants/%d/interior/floor01",
  "restaurants/%d/interior/wall01",
  "shop/common/stub",
  "shop/common/stub",
  "shop/common/stub",
  "restaurants/%d/interior/upgrade02",
  "restaurants/%d/interior/upgrade03",
  "restaurants/common/objects/chili_st/chili_st",
  "restaurants/common/objects/jukebox/jukebox",
};

const str TSHUpgrades::msBlinkTextures[kUpgCount] = {
  "shop/common/objects/vessa/upg02",
  "shop/%d/objects/quenby/upg02",
  "shop/%d/objects/coffee_st/upg03",
  "shop/%d/objects/smoothie_st/upg02",
  "restaurants/%d/interior/center_table_w2",
  "shop/%d/objects/main_left/upg02",
  "shop/%d/objects/main_left/upg03",
  "shop/%d/objects/main_right/upg02",
  "shop/%d/objects/main_right/upg03",
  "shop/common/stub",
  "restaurants/common/objects/jukebox/jukebox",
  "restaurants/%d/interior/upgrade01",
  "restaurants/common/objects/chili_st/chili_st",
  "shop/%d/objects/coffee_st/upg02",
  "restaurants/%d/interior/floor02",
  "restaurants/%d/interior/wall02",
  "restaurants/stove_button",
  "restaurants/stove_button",
  "shop/common/stub",
  "restaurants/%d/interior/upg_upgrade02",
  "restaurants/%d/interior/upg_upgrade03",
  "restaurants/common/objects/chili_st/chili_st02",
  "restaurants/common/objects/jukebox/jukebox02",
};

// The owned picture is the hovered one; kept as its own table because readers use both.
const str TSHUpgrades::msUpgradeTextures[kUpgCount] = {
  "shop/common/objects/vessa/upg02",
  "shop/%d/objects/quenby/upg02",
  "shop/%d/objects/coffee_st/upg03",
  "shop/%d/objects/smoothie_st/upg02",
  "restaurants/%d/interior/center_table_w2",
  "shop/%d/objects/main_left/upg02",
  "shop/%d/objects/main_left/upg03",
  "shop/%d/objects/main_right/upg02",
  "shop/%d/objects/main_right/upg03",
  "shop/common/stub",
  "restaurants/common/objects/jukebox/jukebox",
  "restaurants/%d/interior/upgrade01",
  "restaurants/common/objects/chili_st/chili_st",
  "shop/%d/objects/coffee_st/upg02",
  "restaurants/%d/interior/floor02",
  "restaurants/%d/interior/wall02",
  "restaurants/stove_button",
  "restaurants/stove_button",
  "shop/common/stub",
  "restaurants/%d/interior/upg_upgrade02",
  "restaurants/%d/interior/upg_upgrade03",
  "restaurants/common/objects/chili_st/chili_st02",
  "restaurants/common/objects/jukebox/jukebox02",
};

const str TSHUpgrades::msIconTextures[kUpgCount] = {
  "shop/common/icons/vessa/upg02",
  "shop/%d/icons/quenby/upg02",
  "shop/%d/icons/coffee_st/upg02",
  "shop/%d/icons/smoothie_st/upg02",
  "shop/%d/icons/main_center/upg02",
  "shop/%d/icons/main_left/upg02",
  "shop/%d/icons/main_left/upg03",
  "shop/%d/icons/main_right/upg02",
  "shop/%d/icons/main_right/upg03",
  "shop/%d/icons/counters/upg02",
  "shop/common/icons/jukebox/upg01",
  "shop/%d/icons/interior/upg01",
  "shop/common/icons/chili_st/upg01",
  "shop/%d/icons/coffee_st/upg01",
  "shop/%d/icons/interior/floor",
  "shop/%d/icons/interior/wall",
  "shop/common/icons/super_flame/stove_button",
  "shop/common/icons/super_flame/stove_button",
  "shop/%d/icons/interior/chair",
  "shop/%d/icons/interior/upgrade02",
  "shop/%d/icons/interior/upgrade03",
  "shop/common/icons/chili_st/upg02",
  "shop/common/icons/jukebox/upg02",
};

const str TSHUpgrades::msIconDisTextures[kUpgCount] = {
  "shop/common/icons/vessa/upg02_d",
  "shop/%d/icons/quenby/upg02_d",
  "shop/%d/icons/coffee_st/upg02_d",
  "shop/%d/icons/smoothie_st/upg02_d",
  "shop/%d/icons/main_center/upg02_d",
  "shop/%d/icons/main_left/upg02_d",
  "shop/%d/icons/main_left/upg03_d",
  "shop/%d/icons/main_right/upg02_d",
  "shop/%d/icons/main_right/upg03_d",
  "shop/%d/icons/counters/upg02_d",
  "shop/common/icons/jukebox/upg01_d",
  "shop/%d/icons/interior/upg01_d",
  "shop/common/icons/chili_st/upg01_d",
  "shop/%d/icons/coffee_st/upg01_d",
  "shop/%d/icons/interior/floor_d",
  "shop/%d/icons/interior/wall_d",
  "shop/common/icons/super_flame/stove_button_dis",
  "shop/common/icons/super_flame/stove_button_dis",
  "shop/%d/icons/interior/chair_d",
  "shop/%d/icons/interior/upgrade02_d",
  "shop/%d/icons/interior/upgrade03_d",
  "shop/common/icons/chili_st/upg02_d",
  "shop/common/icons/jukebox/upg02_d",
};

namespace
{
typedef TSHUpgrades::TCounter TCounter;

const TCounter kVessa[] = {{&TLevelData::upgvessa, "upgvessa", 2}};
const TCounter kQuenby[] = {{&TLevelData::upgquenby, "upgquenby", 2}};
const TCounter kCoffee[] = {{&TLevelData::upgcoffee, "upgcoffee", 2}};
const TCounter kSmoothie2[] = {{&TLevelData::upgsmoothie2, "upgsmoothie2", 1}};
const TCounter kVegetPlace[] = {{&TLevelData::upgvegetplace, "upgvegetplace", 1}};
const TCounter kGarnish2[] = {{&TLevelData::upggarnishst2, "upggarnishst2", 2}};
const TCounter kGarnishBoth[] = {{&TLevelData::upggarnishst1, "upggarnishst1", 2},
                                 {&TLevelData::upggarnishst2, "upggarnishst2", 2}};
const TCounter kMeat2[] = {{&TLevelData::upgmeatst2, "upgmeatst2", 2}};
const TCounter kMeatBoth[] = {{&TLevelData::upgmeatst1, "upgmeatst1", 2},
                              {&TLevelData::upgmeatst2, "upgmeatst2", 2}};
const TCounter kCounters[] = {{&TLevelData::counters, "counters", 2}};
const TCounter kJukebox[] = {{&TLevelData::upgjukebox, "upgjukebox", 2}};
const TCounter kInterior01[] = {{&TLevelData::upginterior01, "upginterior01", 1}};
const TCounter kChili[] = {{&TLevelData::upgchili, "upgchili", 2}};
const TCounter kFloor[] = {{&TLevelData::upgfloor, "upgfloor", 1}};
const TCounter kWall[] = {{&TLevelData::upgwall, "upgwall", 1}};
const TCounter kFlamesLeft[] = {{&TLevelData::upgflamesleft, "upgflamesleft", 1}};
const TCounter kFlamesRight[] = {{&TLevelData::upgflamesright, "upgflamesright", 1}};
const TCounter kInterior02[] = {{&TLevelData::upginterior02, "upginterior02", 1}};
const TCounter kInterior03[] = {{&TLevelData::upginterior03, "upginterior03", 1}};

struct TIdCounters
{
  const TCounter* mCounters;
  int mCount;
};

#define GV_COUNTERS(table) {table, int(sizeof(table) / sizeof(table[0]))}
const TIdCounters kIdCounters[TSHUpgrades::kUpgCount] = {
  GV_COUNTERS(kVessa),
  GV_COUNTERS(kQuenby),
  GV_COUNTERS(kCoffee),
  GV_COUNTERS(kSmoothie2),
  GV_COUNTERS(kVegetPlace),
  GV_COUNTERS(kGarnish2),
  GV_COUNTERS(kGarnishBoth),
  GV_COUNTERS(kMeat2),
  GV_COUNTERS(kMeatBoth),
  GV_COUNTERS(kCounters),
  GV_COUNTERS(kJukebox),
  GV_COUNTERS(kInterior01),
  GV_COUNTERS(kChili),
  GV_COUNTERS(kCoffee),
  GV_COUNTERS(kFloor),
  GV_COUNTERS(kWall),
  GV_COUNTERS(kFlamesLeft),
  GV_COUNTERS(kFlamesRight),
  {nullptr, 0},
  GV_COUNTERS(kInterior02),
  GV_COUNTERS(kInterior03),
  GV_COUNTERS(kChili),
  GV_COUNTERS(kJukebox),
};
#undef GV_COUNTERS
}

bool TSHUpgrades::IsDecoration(int id)
{
  switch (id)
  {
  case kUpgCounters:
  case kUpgInterior01:
  case kUpgFloor:
  case kUpgWall:
  case kUpgChair:
  case kUpgInterior02:
  case kUpgInterior03:
    return true;
  default:
    return false;
  }
}

str TSHUpgrades::TextureName(const str* table, int id, int restaurant)
{
  if (!table || !IsValid(id))
    return str();
  // The entries are our own fixed names holding at most one "%d".
  return str::getFormatted(table[id].c_str(), restaurant);
}

int TSHUpgrades::GetCounters(int id, const TCounter** counters)
{
  if (!IsValid(id))
  {
    if (counters)
      *counters = nullptr;
    return 0;
  }
  if (counters)
    *counters = kIdCounters[id].mCounters;
  return kIdCounters[id].mCount;
}

bool TSHUpgrades::ApplyPurchase(int id, TLevelData& data)
{
  const TCounter* counters = nullptr;
  int count = GetCounters(id, &counters);
  bool changed = false;
  for (int i = 0; i < count; ++i)
  {
    int& field = data.*(counters[i].mField);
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
  if (count == 0)
    return false;
  for (int i = 0; i < count; ++i)
  {
    if (unsigned(data.*(counters[i].mField) + 1) <= unsigned(counters[i].mMax))
      return false;
  }
  return true;
}
