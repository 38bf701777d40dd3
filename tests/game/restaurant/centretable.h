#ifndef GASTROVA_TESTS_GAME_RESTAURANT_CENTRETABLE_H
#define GASTROVA_TESTS_GAME_RESTAURANT_CENTRETABLE_H

// The centre table of a test restaurant: the chef, his item places and the centre
// dispensers in round numbers, and a level object that records what it is handed.

#include <vector>

#include "level/gvgameobject.h"

namespace restauranttest {

const char kMainCentre[] = R"(
<main_center>
  <cook pos_x="300" pos_y="200" control_pnt_x="18" control_pnt_y="14" layer="40"
        order_queue_pos_x="10" order_queue_pos_y="-50" order_off_x="20" order_off_y="-5"
        max_num_orders="3" cook_time_item01="2" cook_time_item02="3" upg_time_decrease="0.5"/>
  <item_place101 pos_x="350" pos_y="250" control_pnt_x="20" control_pnt_y="15" layer="30"
                 pointer1_off_x="0" pointer1_off_y="-30" pointer1_layer_off="1"/>
  <item_place201 pos_x="340" pos_y="250" control_pnt_x="19" control_pnt_y="15" layer="30"/>
  <item_place202 pos_x="370" pos_y="250" control_pnt_x="21" control_pnt_y="15" layer="31"/>
  <bbox_item_place a="-10" b="-10" c="10" d="-10" e="10" f="10" g="-10" h="10"/>
  <unready_item101 pos_x="400" pos_y="300" control_pnt_x="25" control_pnt_y="18" layer="20"/>
  <unready_item102 pos_x="450" pos_y="300" control_pnt_x="27" control_pnt_y="18" layer="21"/>
  <bbox_unready_item a="0" b="0" c="40" d="0" e="40" f="30" g="0" h="30"/>
</main_center>)";

// Takes an item when it accepts and remembers every offer.
class TRecordingObject : public TGVGameObject
{
public:
  explicit TRecordingObject(bool accepts = true) : mAccepts(accepts) {}
  bool SetItem(sItemInfo item) override
  {
    mOffers.push_back(item.code);
    if (!mAccepts) return false;
    return TGVGameObject::SetItem(item);
  }
  bool mAccepts;
  std::vector<int> mOffers;
};

}  // namespace restauranttest

#endif
