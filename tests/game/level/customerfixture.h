#ifndef GASTROVA_TESTS_LEVEL_CUSTOMERFIXTURE_H
#define GASTROVA_TESTS_LEVEL_CUSTOMERFIXTURE_H

// What the customer tests share: round numbers for the customers' configuration, and the
// item graphic's acceptance rules for builds without the restaurant library (with it the
// level fixture installs the real one).

#include <initializer_list>
#include <memory>

#include "core/io/xmlnode.h"
#include "foundation/resourcemanager.h"
#include "level/gvcustomer.h"
#include "level/gvroomcontract.h"

namespace leveltest {

class TStandInItem : public TGVItemBase
{
public:
  bool SetItem(sItemInfo item) override
  {
    const int held = mItem.code;
    if (item.code == 0 || (held == 0 && TGVItemCodes::IsSimple(item.code)))
    {
      mItem = item;
      return true;
    }
    if ((held >= 1 && held <= 100) || item.code <= 100) return false;
    item.code = TGVItemCodes::WithPlate(item.code);
    mItem = item;
    return true;
  }
  void SetAlpha(float alpha) override { mAlpha = alpha; }
  void SetScale(float scale) override { mScale = scale; }
  void SetVisible(bool) override {}
  float mAlpha = 1.0f;
  float mScale = 1.0f;
};

class TStandInContract : public TGVRoomContract
{
public:
  TGVItemBase* CreateItem() override { return new TStandInItem; }
};

struct sPoints
{
  const char* name;
  const char* value;
};

// Round numbers, so every expectation can be worked out by hand.
const sPoints kCustomer[] = {
  {"stand_wait_time", "11"},      {"sit_wait_time", "22"},          {"sit_read_time", "3"},
  {"sit_wait_dessert_time", "4"}, {"eat_dish_time", "5"},           {"chili_eat_time", "6"},
  {"powered_chili_eat_time", "7"}, {"eat_donut_time", "2"},         {"eat_yoghurt_time", "2.5"},
  {"drink_time", "1.5"},          {"eat_dessert_time", "3"},        {"mood_to_order_dessert", "5"},
  {"fast_service_inc_mood_points", "2"}, {"deliver_inc_mood_time", "1"}, {"pay_inc_mood_time", "1"},
  {"coffee_inc_mood_points1", "2"}, {"coffee_inc_mood_points2", "3"}, {"jukebox_inc_mood_points", "1"},
  {"powered_jukebox_inc_mood_points", "4"}, {"sound_angry_delay", "2"}, {"interaction_delay_min", "5"},
  {"interaction_delay_max", "5"}, {"stand_mood_off_x", "1"},       {"stand_mood_off_y", "-90"},
  {"sit_mood_off_x", "2"},        {"sit_mood_off_y", "-70"},        {"cloud_off_x", "40"},
  {"cloud_off_y", "-100"},        {"plate_off_x", "-5"},            {"plate_off_y", "20"},
  {"legs_off_x", "3"},            {"legs_off_y", "30"},             {"off_from_chair_x", "10"},
  {"off_from_chair_y", "-4"},     {"steam_off_x", "12"},            {"steam_off_y", "-60"},
  {"sit_steam_off_x", "1"},       {"sit_steam_off_y", "5"},         {"donut_layer_off", "1"},
};

inline TXmlNode* Element(const char* path, const char* root, const str& name)
{
  TXmlNode* tree = TResourceManager::GetInstance()->GetXml(path);
  TXmlNode* top = tree->GetChild(root);
  if (!top) top = tree->CreateChild(root);
  TXmlNode* element = top->GetChild(name.c_str());
  return element ? element : top->CreateChild(name.c_str());
}

// The kind's element holds the round numbers above, changed by extra.
inline void Configure(int kind, std::initializer_list<sPoints> extra)
{
  TXmlNode* element = Element(TGVCustomer::kCustomersXml, "customers", TGVCustomer::ElementName(kind));
  for (const sPoints& p : kCustomer) element->SetAttribute(p.name, p.value);
  for (const sPoints& p : extra) element->SetAttribute(p.name, p.value);
}

// Installs the stand-in when the restaurant library is not built.
inline void InstallItemStandIn()
{
#ifndef GASTROVA_HAVE_RESTAURANTS
  TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TStandInContract));
#endif
}

}  // namespace leveltest

#endif
