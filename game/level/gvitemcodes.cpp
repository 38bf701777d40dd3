/*
 * Takes composed item codes apart, adds the plate to them and names the picture of a single part.
 * A code is a sum with one decimal place per part, so integer division is enough to split it.
 * TextureName knows single parts, not sums, so a dish goes through Decode first and each part is
 * then looked up on its own.
 */
#include "level/gvitemcodes.h"

TGVItemCodes::sDish TGVItemCodes::Decode(int code)
{
  sDish dish;
  // Dividing and multiplying back keeps just the top place. For 121100 the sauce is 100000, the
  // rest 21100 gives right 20000, then 1100 gives left 1000 and plate 100.
  dish.sauce = code / kItemSauce1 * kItemSauce1;
  int rest = code - dish.sauce;
  dish.right = rest / kItemRight1 * kItemRight1;
  rest -= dish.right;
  dish.left = rest / kItemLeft1 * kItemLeft1;
  dish.plate = rest - dish.left;
  return dish;
}

int TGVItemCodes::WithPlate(int code)
{
  // 1000 becomes 1100, while 1100 stays as it has its plate. The first test keeps 0 and the bare
  // plate, 100, unchanged.
  if (code > kItemPlate && code % kItemLeft1 == 0) return code + kItemPlate;
  return code;
}

str TGVItemCodes::TextureName(int code, int world)
{
  // Pictures every restaurant shares carry no number.
  struct sEntry
  {
    int code;
    bool common;
    const char* name;
  };
  static const sEntry kTable[] = {
    {kItemDirtyPlate, true, "dirty_plate01"},  {kItemSnackBottom, false, "snack_bottom01"},
    {kItemSnackTop1, false, "snack_top01"},    {kItemSnackTop2, false, "snack_top02"},
    {kItemCoffee, true, "coffee01"},           {kItemSmoothie1, false, "smoothie01"},
    {kItemSmoothie2, false, "smoothie02"},     {kItemDessert, false, "dessert01"},
    {kItemCentre1, false, "mc_item01"},        {kItemCentre2, false, "mc_item02"},
    {kItemLeftRaw1, false, "ml_item_raw01"},   {kItemLeftRaw2, false, "ml_item_raw02"},
    {kItemLeftRaw3, false, "ml_item_raw03"},   {kItemRightRaw1, false, "mr_item_raw01"},
    {kItemRightRaw2, false, "mr_item_raw02"},  {kItemRightRaw3, false, "mr_item_raw03"},
    {kItemLeftBurnt1, false, "ml_item_bad01"}, {kItemLeftBurnt2, false, "ml_item_bad02"},
    {kItemLeftBurnt3, false, "ml_item_bad03"}, {kItemRightBurnt1, false, "mr_item_bad01"},
    {kItemRightBurnt2, false, "mr_item_bad02"}, {kItemRightBurnt3, false, "mr_item_bad03"},
    {kItemFruit1, false, "fruit01"},           {kItemFruit2, false, "fruit02"},
    {kItemPlate, true, "empty_plate01"},       {kItemLeft1, false, "ml_item01"},
    {kItemLeft2, false, "ml_item02"},          {kItemLeft3, false, "ml_item03"},
    {kItemRight1, false, "mr_item01"},         {kItemRight2, false, "mr_item02"},
    {kItemRight3, false, "mr_item03"},         {kItemSauce1, true, "souse01"},
    {kItemSauce2, true, "souse02"},
  };
  for (const sEntry& entry : kTable)
  {
    // The whole code must match: 1000 finds a picture, 1100 falls through to the empty string.
    if (entry.code != code) continue;
    if (entry.common) return str::getFormatted("restaurants/common/items/%s", entry.name);
    return str::getFormatted("restaurants/%d/items/%s", world, entry.name);
  }
  return str();
}
